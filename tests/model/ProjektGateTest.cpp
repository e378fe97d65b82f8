/*
 * Checks how a gate travels through JSON: which values survive, which defaults fill the gaps and
 * which keys are left out. Bad input costs only the part that cannot be read, and the optional
 * date and budget appear only when they hold a value.
 */
#include "model/ProjektGate.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(ProjektGate, RoundTripKeepsEveryField)
{
    // The fraction .125 has an exact binary form, so it can be compared with ==, and a write that
    // cut it off would fail.
    const ProjektGate g{.id = QUuid::createUuid(),
                        .name = QStringLiteral("G2 Konzeptfreigabe"),
                        .zweck = QStringLiteral("Fachkonzept abnehmen"),
                        .kriterien = {QStringLiteral("Fachkonzept abgenommen"), QStringLiteral("Budget bestätigt")},
                        .zieldatum = Date{796867200.125},
                        .freigegeben = true,
                        .reihenfolge = 2,
                        .nummer = 3,
                        .budgetPT = 12.5};
    EXPECT_EQ(roundTrip(g), g);
}

TEST(ProjektGate, EmptyObjectTakesDefaultsAndWritesSevenKeys)
{
    const auto g = decodeObject<ProjektGate>("{}");
    EXPECT_FALSE(g.id.isNull());
    EXPECT_TRUE(g.name.isEmpty() && g.zweck.isEmpty() && g.kriterien.empty());
    EXPECT_EQ(g.zieldatum, std::nullopt);
    EXPECT_FALSE(g.freigegeben);
    EXPECT_EQ(g.reihenfolge, 0);
    EXPECT_EQ(g.nummer, 0);
    EXPECT_EQ(g.budgetPT, std::nullopt);
    // Nine fields less the two empty optionals, zieldatum and budgetPT, leave seven keys; empty
    // texts and lists are still written.
    EXPECT_EQ(writtenKeys(encode(g)), QStringList({"id", "name", "zweck", "kriterien", "freigegeben", "reihenfolge", "nummer"}));
}

// An unreadable criterion is dropped alone; the other criteria and fields stay.
TEST(ProjektGate, UnreadableCriterionIsSkipped)
{
    const auto g = decodeObject<ProjektGate>(
        R"({"name":"G1","kriterien":["Scope abgestimmt",3,null,"Team benannt"],"reihenfolge":1,"budgetPT":4})");
    EXPECT_EQ(g.kriterien, std::vector<QString>({QStringLiteral("Scope abgestimmt"), QStringLiteral("Team benannt")}));
    EXPECT_EQ(g.name, QStringLiteral("G1"));
    EXPECT_EQ(g.reihenfolge, 1);
    EXPECT_EQ(g.budgetPT, 4.0);
}

TEST(ProjektGate, UnreadableIdGivesFreshIdOnEveryRead)
{
    const char* json = R"({"id":"gate-1","name":"G1"})";
    // "gate-1" is no UUID. Both reads see the same text, so only the newly created ids can make
    // the two gates differ.
    EXPECT_NE(decodeObject<ProjektGate>(json), decodeObject<ProjektGate>(json));
}

TEST(ProjektGate, ZeroBudgetIsWrittenUnlikeNoBudget)
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.budgetPT = 0.0;
    // An optional holding 0.0 counts as present. Testing the number instead of has_value would
    // drop the key and break the round trip.
    EXPECT_TRUE(writtenKeys(encode(g)).contains("budgetPT"));
    EXPECT_TRUE(encode(g).contains(R"("budgetPT":0)"));
    EXPECT_EQ(roundTrip(g), g);
}
