/*
 * Writes and reads sub-tasks and checks the defaults, the stored status texts and the refusal of
 * anything but an object.
 */
#include "model/SubAufgabe.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

TEST(SubAufgabeTest, RoundTripIsEqual)
{
    const SubAufgabe written{uuid("E1E2E3E4-0000-4000-8000-000000000001"), QStringLiteral("Feldzuordnung prüfen"),
                             ProjektAufgabeStatus::inTest, 0.75};
    EXPECT_EQ(roundTrip(written), written);
}

TEST(SubAufgabeTest, EmptyObjectGivesAPlannedSubTask)
{
    const auto s = decodeObject<SubAufgabe>("{}");
    SubAufgabe expected;
    // The new id cannot be predicted, so it is copied over and the comparison covers the remaining
    // members.
    expected.id = s.id;
    EXPECT_EQ(s, expected);
    EXPECT_FALSE(s.id.isNull());
}

TEST(SubAufgabeTest, StatusUsesTheStoredTexts)
{
    // Stored texts are not the case names: "erledigt" reads as abgenommen, while "abgenommen" is
    // unknown and falls back to geplant, which is written as "offen".
    EXPECT_EQ(decodeObject<SubAufgabe>(R"({"status":"erledigt"})").status, ProjektAufgabeStatus::abgenommen);
    EXPECT_EQ(decodeObject<SubAufgabe>(R"({"status":"abgenommen"})").status, ProjektAufgabeStatus::geplant);

    SubAufgabe neu;
    neu.id = uuid("E1E2E3E4-0000-4000-8000-000000000001");
    const QByteArray json = encode(neu);
    EXPECT_TRUE(json.contains(R"("status":"offen")"));
    EXPECT_EQ(writtenKeys(json), QStringList({"id", "titel", "status"}));
}

TEST(SubAufgabeTest, OnlyAnObjectIsASubTask)
{
    EXPECT_FALSE(decode<SubAufgabe>(R"("Felder klären")"));
}

} // namespace
} // namespace kx
