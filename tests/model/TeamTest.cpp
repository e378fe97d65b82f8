#include "model/Skill.h"
#include "model/Team.h"

#include "RecordTestSupport.h"

namespace kx {
namespace {

TEST(TeamTest, TeamReadsBackEqualAndLeavesOutAnAbsentLead)
{
    Team t{.id = QUuid::createUuid(), .name = QStringLiteral("Plattform"), .farbe = QStringLiteral("#3366CC"),
           .leadPersonId = QUuid::createUuid(), .nummer = 3};
    EXPECT_EQ(test::roundTrip(t), t);

    t.leadPersonId.reset();
    EXPECT_EQ(test::writtenKeys(t), (std::vector<std::string>{"id", "name", "farbe", "nummer"}));
    EXPECT_EQ(test::roundTrip(t), t);
}

TEST(TeamTest, SkillReadsBackEqualAndGetsAnIdWhenUnreadable)
{
    const Skill s{.id = QUuid::createUuid(), .name = QStringLiteral("Kubernetes")};
    EXPECT_EQ(test::roundTrip(s), s);

    const auto read = decodeJson<Skill>(R"({"id": 17, "name": "SAP"})");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->id.isNull());
    EXPECT_EQ(read->name, "SAP");
}

} // namespace
} // namespace kx
