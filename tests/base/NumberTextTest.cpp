#include "base/NumberText.h"
#include "support/TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace kx {
namespace {

class NumberTextTest : public test::IsolatedTest {};

TEST_F(NumberTextTest, WritesAPointUnderAGermanLocale)
{
    // The German locale is really in force, or this test would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));

    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {12.5, 1, "12.5"},
        {10, 1, "10.0"},
        {66.67, 0, "67"},
        {1.75, 2, "1.75"},
        {1234567.891, 2, "1234567.89"}, // no grouping
        {0.125, 2, "0.12"},             // exactly half: to even, as printf
        {2.5, 0, "2"},
        {0.15, 1, "0.1"},               // 0.15 is stored just below
        {-0.04, 1, "-0.0"},
        {-3.25, 1, "-3.2"},
        {7, 0, "7"},
        {1e21, 0, "1000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::fixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

TEST_F(NumberTextTest, SignedFormAlwaysHasASign)
{
    EXPECT_EQ(NumberText::fixedSigned(25, 0), QStringLiteral("+25"));
    EXPECT_EQ(NumberText::fixedSigned(-24.6, 0), QStringLiteral("-25"));
    EXPECT_EQ(NumberText::fixedSigned(0, 0), QStringLiteral("+0"));
    EXPECT_EQ(NumberText::fixedSigned(0.5, 1), QStringLiteral("+0.5"));
}

} // namespace
} // namespace kx
