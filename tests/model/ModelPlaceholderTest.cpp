/*
 * Holds one test that passes without touching any model code.
 */
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { EXPECT_TRUE(true); }
