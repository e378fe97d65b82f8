/*
 * Checks how a KontextRef is read from and written to JSON: what survives a round trip, which
 * defaults replace absent or unreadable values, and which keys are written.
 */
#include "model/KontextRef.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// Gives the optionals a value and moves art, quelle and bestaetigt off their defaults, so a field
// lost in the round trip shows up as a difference.
KontextRef transkriptStelle()
{
    KontextRef k;
    k.id = uuid("2A3B4C5D-6E7F-4819-9A2B-3C4D5E6F7A8B");
    k.art = KontextRef::Art::snippet;
    k.titel = QStringLiteral("Transkript-Stelle");
    k.wissenId = uuid("2A3B4C5D-6E7F-4819-9A2B-3C4D5E6F7A8C");
    k.personId = uuid("2A3B4C5D-6E7F-4819-9A2B-3C4D5E6F7A8D");
    k.sessionId = QStringLiteral("20260305-143000");
    k.zeitmarke = 754.25;
    k.text = QStringLiteral("Ole übernimmt die Abstimmung mit der IT.");
    k.quelle = KontextRef::Quelle::ki;
    k.bestaetigt = false;
    return k;
}

TEST(KontextRefTest, RoundTripIsEqual)
{
    const KontextRef written = transkriptStelle();
    EXPECT_EQ(roundTrip(written), written);
}

TEST(KontextRefTest, EmptyObjectGivesAConfirmedManualLink)
{
    const auto k = decodeObject<KontextRef>("{}");
    KontextRef expected;
    // Reading generates the id when the object has none, so it is copied before the whole-record
    // comparison.
    expected.id = k.id;
    EXPECT_EQ(k, expected);
    EXPECT_FALSE(k.id.isNull());
    EXPECT_EQ(k.art, KontextRef::Art::link);
    EXPECT_EQ(k.quelle, KontextRef::Quelle::manuell);
    EXPECT_TRUE(k.bestaetigt);
}

// "KI" differs from a known text only in case and still falls back to manuell, while the valid art
// beside it is kept.
TEST(KontextRefTest, UnreadableValuesFallBackOneByOne)
{
    const auto k = decodeObject<KontextRef>(
        R"({"bestaetigt":"ja","quelle":"KI","zeitmarke":null,"art":"snippet","sessionId":20260305})");
    EXPECT_TRUE(k.bestaetigt);
    EXPECT_EQ(k.quelle, KontextRef::Quelle::manuell);
    EXPECT_EQ(k.zeitmarke, std::nullopt);
    EXPECT_EQ(k.sessionId, std::nullopt);
    EXPECT_EQ(k.art, KontextRef::Art::snippet);
    EXPECT_EQ(decodeObject<KontextRef>(R"({"quelle":"auto"})").quelle, KontextRef::Quelle::automatisch);
}

TEST(KontextRefTest, AbsentOptionalsAreLeftOut)
{
    const auto k = decodeObject<KontextRef>(R"({"art":"wissen","wissenId":"2a3b4c5d-6e7f-4819-9a2b-3c4d5e6f7a8c"})");
    // Empty texts such as titel and url are still written; only the optionals without a value drop
    // out.
    EXPECT_EQ(writtenKeys(encode(k)),
              QStringList({"id", "art", "titel", "url", "wissenId", "text", "quelle", "bestaetigt"}));
}

} // namespace
} // namespace kx
