/*
 * Takes bookings through writing and reading and checks what happens to missing, damaged and
 * optional members. One fully filled booking serves as the starting point, and tests change only
 * the part they are about. Documents need separate handling because they come back with new ids,
 * so a booking that has some is not equal to its own round trip.
 */
#include "model/Taetigkeit.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// The pinned clock lets datum and erstelltAm be compared with now() when they fall back to the
// current time.
class TaetigkeitTest : public PinnedClock {};

// Sets every member except the documents to something other than its default, for example
// fakturierbar to false, so that a member lost on the way shows up as a difference.
Taetigkeit workshopVorbereitung()
{
    Taetigkeit t;
    t.id = uuid("0D6E3B2A-5C1F-4E8A-9B7D-2F4A6C8E0B1D");
    t.datum = Date{794'361'600.0};
    t.stunden = 3.75;
    t.notiz = QStringLiteral("Workshop vorbereitet, Agenda an Ole");
    t.personId = uuid("A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF");
    t.fakturierbar = false;
    t.abrechnungsartId = uuid("11111111-2222-4333-8444-555555555555");
    t.erstelltAm = Date{794'400'123.5};
    return t;
}

TEST_F(TaetigkeitTest, RoundTripWithoutDocumentsIsEqual)
{
    const Taetigkeit written = workshopVorbereitung();
    EXPECT_EQ(roundTrip(written), written);
}

TEST_F(TaetigkeitTest, DocumentsComeBackWithNewIds)
{
    Taetigkeit written = workshopVorbereitung();
    ProjektDokument beleg;
    beleg.id = QUuid::createUuid();
    beleg.name = QStringLiteral("Beleg.pdf");
    beleg.addedAt = Date{794'400'000.0};
    written.dokumente = {beleg};

    auto read = roundTrip(written);
    ASSERT_TRUE(read);
    EXPECT_NE(*read, written);
    ASSERT_EQ(read->dokumente.size(), 1u);
    // The old id is put back to show that it was the only difference.
    read->dokumente[0].id = beleg.id;
    EXPECT_EQ(*read, written);
}

TEST_F(TaetigkeitTest, EmptyObjectGivesABillableBookingNow)
{
    const auto t = decodeObject<Taetigkeit>("{}");
    Taetigkeit expected;
    expected.id = t.id;
    expected.datum = now();
    expected.erstelltAm = now();
    EXPECT_EQ(t, expected);
    EXPECT_FALSE(t.id.isNull());
    EXPECT_TRUE(t.fakturierbar);
}

TEST_F(TaetigkeitTest, OnlyJsonFalseMakesABookingNotBillable)
{
    // Neither 0 nor the text "false" is a Boolean, so both give the default, true, just as null
    // does.
    const std::pair<const char*, bool> cases[] = {
        {R"({"fakturierbar":false})", false},
        {R"({"fakturierbar":true})", true},
        {R"({"fakturierbar":null})", true},
        {R"({"fakturierbar":"false"})", true},
        {R"({"fakturierbar":0})", true},
        {R"({})", true},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(decodeObject<Taetigkeit>(json).fakturierbar, expected) << json;
}

TEST_F(TaetigkeitTest, UnreadableValuesFallBackOneByOne)
{
    const auto badPerson = decodeObject<Taetigkeit>(R"({"personId":"Eva Maier","stunden":2,"notiz":"Abstimmung"})");
    EXPECT_EQ(badPerson.personId, std::nullopt);
    EXPECT_EQ(badPerson.stunden, 2.0);
    EXPECT_EQ(badPerson.notiz, QStringLiteral("Abstimmung"));

    const auto badHours = decodeObject<Taetigkeit>(
        R"({"stunden":"4","notiz":"Review","personId":"a1b2c3d4-e5f6-4711-8899-aabbccddeeff"})");
    EXPECT_EQ(badHours.stunden, 0.0);
    EXPECT_EQ(badHours.notiz, QStringLiteral("Review"));
    EXPECT_EQ(badHours.personId, uuid("A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF"));

    // Only datum is damaged and takes the pinned time; 12.5 is a number and keeps its fraction.
    const auto badDate = decodeObject<Taetigkeit>(R"({"datum":"2026-03-05","erstelltAm":12.5})");
    EXPECT_EQ(badDate.datum, now());
    EXPECT_EQ(badDate.erstelltAm, Date{12.5});
}

// One bad element loses only itself, not the booking's other documents.
TEST_F(TaetigkeitTest, UnreadableDocumentIsSkipped)
{
    // 42 is no document, so the list closes up and b.pdf moves from index 2 to index 1.
    const auto t = decodeObject<Taetigkeit>(
        R"({"notiz":"Abnahme","dokumente":[{"name":"a.pdf"},42,{"name":"b.pdf"}]})");
    EXPECT_EQ(t.notiz, QStringLiteral("Abnahme"));
    ASSERT_EQ(t.dokumente.size(), 2u);
    EXPECT_EQ(t.dokumente[0].name, QStringLiteral("a.pdf"));
    EXPECT_EQ(t.dokumente[1].name, QStringLiteral("b.pdf"));
}

TEST_F(TaetigkeitTest, AbsentPersonAndBillingTypeAreLeftOut)
{
    Taetigkeit t = workshopVorbereitung();
    t.personId.reset();
    t.abrechnungsartId.reset();
    // The two optional ids lose their keys when they are absent, while the empty document list is
    // still written.
    const QByteArray json = encode(t);
    EXPECT_EQ(writtenKeys(json),
              QStringList({"id", "datum", "stunden", "notiz", "dokumente", "erstelltAm", "fakturierbar"}));
    EXPECT_EQ(decodeObject<Taetigkeit>(json.constData()), t);
}

} // namespace
} // namespace kx
