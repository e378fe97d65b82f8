/*
 * Reads skill ratings from small JSON objects, writes them back, and runs the three list
 * operations on a vector of ratings. The reading tests show one fallback at a time. The editing
 * test takes a single vector through a fixed sequence of calls, so each expectation there depends
 * on what the calls before it left behind.
 */
#include "model/SkillLevel.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// No clamping: a stored level outside 1 to 5 stays as it is.
TEST(SkillLevelTest, LevelReadsOrFallsBackToThree)
{
    // Whole numbers such as 9 and 0 are kept. A text, a fraction and null are not whole numbers
    // and give 3, just like a missing key.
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
    // The id was created while reading, so equality here shows that it is written out and not
    // replaced on the next read.
    EXPECT_EQ(roundTrip(*s), s);
    EXPECT_EQ(writtenKeys(encode(*s)), (QStringList{"skillId", "level"}));
}

TEST(SkillLevelTest, EditsFindTheSkillByIdAndSayWhetherTheyChangedTheList)
{
    const QUuid statik = QUuid::createUuid();
    const QUuid bim = QUuid::createUuid();
    const QUuid fremd = QUuid::createUuid();
    std::vector<SkillLevel> skills{{statik, 2}, {bim, 7}};

    // The result reports a change, not a match: 7 becomes 5 and gives true, while the same call
    // again finds 5 in place and gives false.
    EXPECT_TRUE(skillLevelSetzen(skills, bim, 5));
    EXPECT_FALSE(skillLevelSetzen(skills, bim, 5));
    EXPECT_FALSE(skillLevelSetzen(skills, fremd, 4)) << "a skill not held gets no level";
    EXPECT_EQ(skills, (std::vector<SkillLevel>{{statik, 2}, {bim, 5}}));

    EXPECT_FALSE(skillZuordnen(skills, statik)) << "held already: level kept";
    // A newly assigned skill goes to the end of the list with level 3.
    EXPECT_TRUE(skillZuordnen(skills, fremd));
    EXPECT_EQ(skills.back(), (SkillLevel{fremd, 3}));

    // A hand-edited file may hold a skill twice: removing takes every entry.
    skills.push_back({statik, 1});
    EXPECT_TRUE(skillEntfernen(skills, statik));
    EXPECT_FALSE(skillEntfernen(skills, statik));
    EXPECT_EQ(skills, (std::vector<SkillLevel>{{bim, 5}, {fremd, 3}}));
}

} // namespace
} // namespace kx
