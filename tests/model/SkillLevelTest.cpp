#include "model/SkillLevel.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// No clamping: a stored level outside 1 to 5 stays as it is.
TEST(SkillLevelTest, LevelReadsOrFallsBackToThree)
{
    const std::pair<const char*, int> cases[] = {
        {"{}", 3},
        {R"({"level":9})", 9},
        {R"({"level":0})", 0},
        {R"({"level":"4"})", 3},
        {R"({"level":4.5})", 3},
        {R"({"level":null})", 3},
    };
    for (const auto& [json, level] : cases) {
        const auto s = decodeJson<SkillLevel>(json);
        ASSERT_TRUE(s) << json;
        EXPECT_EQ(s->level, level) << json;
    }
}

TEST(SkillLevelTest, MissingSkillIdGetsANewOneAndRoundTrips)
{
    const auto s = decodeJson<SkillLevel>(R"({"level":2})");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->skillId.isNull());
    EXPECT_EQ(roundTrip(*s), s);
    EXPECT_EQ(writtenKeys(encode(*s)), (QStringList{"skillId", "level"}));
}

} // namespace
} // namespace kx
