/*
 * Checks the to-do record from JSON to its use in a project. One filled sample record feeds the
 * round trip, key list and equality tests, which change single fields of a copy. The reading tests
 * feed small JSON texts and expect a default for each bad value while its neighbours stay. Times
 * left out of the JSON are compared with now(), so the clock must not move between reading and
 * checking. The last test covers handing a to-do over to a Project.
 */
#include "model/LoseAufgabe.h"
#include "model/Project.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

class LoseAufgabeTest : public PinnedClock {};

// Fills the optionals and uses times with fractions such as .125 and .25, which a double holds
// exactly, so the round trip can be compared with plain equality.
LoseAufgabe erledigteAufgabe()
{
    LoseAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = QStringLiteral("Angebot Stadtwerke prüfen");
    a.notiz = QStringLiteral("Mit Vertrieb abstimmen");
    a.verlauf = {{.id = QUuid::createUuid(), .zeit = Date{794016000.125}, .text = QStringLiteral("Angerufen")},
                 {.id = QUuid::createUuid(), .zeit = Date{794102400.5}, .text = QStringLiteral("Rückruf „morgen“")}};
    a.kontext = AufgabenKontext::akquise;
    a.erledigt = true;
    a.erledigtAm = Date{794188800.0};
    a.faellig = Date{794275200.0};
    a.aufwandPT = 0.5;
    a.verantwortlichId = QUuid::createUuid();
    a.createdAt = Date{793929600.25};
    a.nummer = 12;
    return a;
}

TEST_F(LoseAufgabeTest, DoneToDoWithLogReadsBackEqual)
{
    const LoseAufgabe a = erledigteAufgabe();
    EXPECT_EQ(roundTrip(a), a);
}

TEST_F(LoseAufgabeTest, EmptyObjectReadsLikeANewToDo)
{
    const auto a = decodeJson<LoseAufgabe>("{}");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->id.isNull());
    LoseAufgabe neu = LoseAufgabe::neu();
    EXPECT_FALSE(neu.id.isNull());
    // Both ids are generated independently; aligning them lets the comparison cover the remaining
    // fields.
    neu.id = a->id;
    EXPECT_EQ(*a, neu);
    EXPECT_EQ(a->createdAt, now());
    EXPECT_EQ(a->kontext, AufgabenKontext::intern);
    EXPECT_EQ(a->nummer, 0);
}

TEST_F(LoseAufgabeTest, OpenToDoWritesExactlyEightKeys)
{
    LoseAufgabe a = erledigteAufgabe();
    // Clears the done flag and the four optionals, which leaves the keys that are written for any
    // to-do.
    a.erledigt = false;
    a.erledigtAm.reset();
    a.faellig.reset();
    a.aufwandPT.reset();
    a.verantwortlichId.reset();
    EXPECT_EQ(writtenKeys(encode(a)), (QStringList{"id", "titel", "notiz", "verlauf", "kontext", "erledigt",
                                                              "createdAt", "nummer"}));
}

// Matching is exact: "Akquise" with a capital letter, an unknown word and a number each end up as
// intern.
TEST_F(LoseAufgabeTest, ContextReadsOnlyFromTheSixRawTexts)
{
    const std::pair<const char*, AufgabenKontext> cases[] = {
        {R"({"kontext":"akquise"})", AufgabenKontext::akquise},
        {R"({"kontext":"lead"})", AufgabenKontext::lead},
        {R"({"kontext":"Akquise"})", AufgabenKontext::intern},
        {R"({"kontext":"vertrieb"})", AufgabenKontext::intern},
        {R"({"kontext":3})", AufgabenKontext::intern},
    };
    for (const auto& [json, kontext] : cases)
        EXPECT_EQ(decodeJson<LoseAufgabe>(json)->kontext, kontext) << json;
}

// A date text is not accepted as a time, and the number 1 is not accepted as true. An unreadable
// createdAt becomes the time of reading, whereas the optional times become empty.
TEST_F(LoseAufgabeTest, BadTimesFallBackEachOnItsOwn)
{
    const auto a = decodeJson<LoseAufgabe>(
        R"({"createdAt": "2026-03-05", "faellig": null, "erledigtAm": "gestern", "erledigt": 1, "titel": "Steuer"})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->createdAt, now());
    EXPECT_EQ(a->faellig, std::nullopt);
    EXPECT_EQ(a->erledigtAm, std::nullopt);
    EXPECT_FALSE(a->erledigt);
    EXPECT_EQ(a->titel, "Steuer");
}

// A broken log element costs only itself; the rest of the log survives.
TEST_F(LoseAufgabeTest, UnreadableLogElementIsSkippedOthersKept)
{
    const auto a = decodeJson<LoseAufgabe>(R"({
        "titel": "Reisekosten",
        "verlauf": [{"id": "0C1D2E3F-4A5B-4C6D-8E7F-901234567890", "zeit": 100.5, "text": "Belege gesammelt"},
                    "kaputt",
                    {"text": "Eingereicht"}],
        "nummer": 4
    })");
    ASSERT_TRUE(a);
    // Of three elements the bare string is dropped, so the third one moves up to index 1. The
    // later indexing needs this size, hence the ASSERT.
    ASSERT_EQ(a->verlauf.size(), 2u);
    EXPECT_EQ(a->verlauf[0].text, "Belege gesammelt");
    EXPECT_EQ(a->verlauf[0].zeit, Date{100.5});
    EXPECT_EQ(a->verlauf[1].text, "Eingereicht");
    EXPECT_EQ(a->titel, "Reisekosten");
    EXPECT_EQ(a->nummer, 4);
}

TEST_F(LoseAufgabeTest, EqualityCoversLogAndNumber)
{
    const LoseAufgabe a = erledigteAufgabe();
    LoseAufgabe other = a;
    // Changes a text deep inside the log, so equality has to compare the elements and not just
    // their count.
    other.verlauf[1].text = QStringLiteral("Rückruf übermorgen");
    EXPECT_NE(a, other);
    other = a;
    other.nummer = 13;
    EXPECT_NE(a, other);
}

TEST_F(LoseAufgabeTest, OnlyAnObjectIsAToDo)
{
    for (const char* json : {"[]", "null", "\"Steuer\"", "true"})
        EXPECT_FALSE(decodeJson<LoseAufgabe>(json)) << json;
}

// An empty note leaves the project's notes alone ("vorher" stays), but the group is replaced in
// both cases: lead gives "Leads", and intern clears "Alt" to an empty text.
TEST_F(LoseAufgabeTest, AProjectMadeFromAToDoTakesItsNoteAndTheLeadGroup)
{
    const struct {
        const char* was;
        QString notiz;
        AufgabenKontext kontext;
        QString notes;
        QString gruppe;
    } faelle[] = {
        {"lead without note", QString(), AufgabenKontext::lead, QStringLiteral("vorher"), QStringLiteral("Leads")},
        {"internal with note", QStringLiteral("Rückruf"), AufgabenKontext::intern, QStringLiteral("Rückruf"), QString()},
    };
    for (const auto& f : faelle) {
        Project projekt;
        projekt.notes = QStringLiteral("vorher");
        projekt.gruppe = QStringLiteral("Alt");
        LoseAufgabe a = LoseAufgabe::neu();
        a.notiz = f.notiz;
        a.kontext = f.kontext;
        inProjektUebernehmen(projekt, a);
        EXPECT_EQ(projekt.notes, f.notes) << f.was;
        EXPECT_EQ(projekt.gruppe, f.gruppe) << f.was;
    }
}

} // namespace
} // namespace kx
