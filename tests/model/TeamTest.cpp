/*
 * Writes teams and skills and reads them back, with a look at the optional lead and at an
 * unreadable id.
 */
#include "model/Skill.h"
#include "model/Team.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

TEST(TeamTest, TeamReadsBackEqualAndLeavesOutAnAbsentLead)
{
    Team t{.id = QUuid::createUuid(), .name = QStringLiteral("Plattform"), .farbe = QStringLiteral("#3366CC"),
           .leadPersonId = QUuid::createUuid(), .nummer = 3};
    EXPECT_EQ(roundTrip(t), t);

    // Without a lead the key is left out, and the missing key reads back as no lead.
    t.leadPersonId.reset();
    EXPECT_EQ(writtenKeys(encode(t)), (QStringList{"id", "name", "farbe", "nummer"}));
    EXPECT_EQ(roundTrip(t), t);
}

TEST(TeamTest, SkillReadsBackEqualAndGetsAnIdWhenUnreadable)
{
    const Skill s{.id = QUuid::createUuid(), .name = QStringLiteral("Kubernetes")};
    EXPECT_EQ(roundTrip(s), s);

    // 17 is no id text, so a new id is created while the name is still read.
    const auto read = decodeJson<Skill>(R"({"id": 17, "name": "SAP"})");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->id.isNull());
    EXPECT_EQ(read->name, "SAP");
}

} // namespace
} // namespace kx
