/*
 * Checks that the key for a pair of ids is the same whichever id comes first, so that a pair can
 * be looked up without knowing its order.
 */
#include "model/Project.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(ProjectPairKeyTest, OrderIndependentUpperCase)
{
    const QUuid x = uuid("{b3f0c2aa-0000-4000-8000-000000000001}");
    const QUuid y = uuid("{1a2b3c4d-0000-4000-8000-00000000000f}");
    const QString key = Project::duplikatPaarKey(x, y);
    EXPECT_EQ(key, "1A2B3C4D-0000-4000-8000-00000000000F|B3F0C2AA-0000-4000-8000-000000000001");
    // Two ids of 36 characters without braces and one separator: 36 + 1 + 36.
    EXPECT_EQ(key.size(), 73);
    EXPECT_EQ(Project::duplikatPaarKey(y, x), key);
    EXPECT_EQ(Project::duplikatPaarKey(x, x),
              "B3F0C2AA-0000-4000-8000-000000000001|B3F0C2AA-0000-4000-8000-000000000001");
}
