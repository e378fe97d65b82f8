/*
 * Checks how a PLVorschlag is written to JSON and read back. One fully filled suggestion serves as
 * the sample for the round trip and, with its optionals cleared, for the smallest written form.
 * The other tests feed hand-written JSON to the decoder and look at what missing, mistyped or
 * unknown members turn into. They all rest on the pinned clock, because a suggestion without a
 * creation date takes the time of reading.
 */
#include "model/PLVorschlag.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

class PLVorschlagTest : public PinnedClock {};

// Keys written whatever the suggestion holds, even when a text is empty. QStringList compares in
// order, so the sequence counts as well as the set, and one extra key fails the test.
const QStringList immerGeschrieben{"id",        "quelle",     "quelleLabel", "typ",
                                                "beschreibung", "belegText", "neuerTitel",  "neueArt",
                                                "ownerName", "zustand",    "erstelltAm"};

// Sets all the optional members too, so a key lost on writing or reading shows up as an
// inequality. The fractions .25, .5 and .375 are exact in binary, which lets the round trip be
// compared with plain equality.
PLVorschlag duplikatVorschlag()
{
    PLVorschlag s;
    s.id = QUuid::createUuid();
    s.quelle = QStringLiteral("notiz:") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    s.quelleLabel = QStringLiteral("Telefonat „Abstimmung Netz“ · 2026-03-05");
    s.typ = PLVorschlag::Typ::duplikat;
    s.beschreibung = QStringLiteral("Zwei Aufgaben zur Firewall");
    s.belegText = QStringLiteral("Ohne Zitat — aus Titelähnlichkeit abgeleitet");
    s.belegSessionId = QStringLiteral("20260305-143015");
    s.belegZeitmarke = 754.25;
    s.belegNotizId = QUuid::createUuid();
    s.belegFassung = 3;
    s.aufgabeId = QUuid::createUuid();
    s.duplikatVonId = QUuid::createUuid();
    s.zielStatus = ProjektAufgabeStatus::zurAbnahme;
    s.restaufwandPT = 1.5;
    s.neuerTitel = QStringLiteral("Firewall freischalten");
    s.gateId = QUuid::createUuid();
    s.neueArt = QStringLiteral("milestone");
    s.faellig = Date{794620800.0};
    s.ownerName = QStringLiteral("Jörg");
    s.score = 87;
    s.zustand = PLVorschlag::Zustand::angepasst;
    s.erstelltAm = Date{794016000.375};
    s.entschiedenAm = Date{794102400.5};
    return s;
}

TEST_F(PLVorschlagTest, FullSuggestionReadsBackEqual)
{
    const PLVorschlag s = duplikatVorschlag();
    EXPECT_EQ(roundTrip(s), s);
}

TEST_F(PLVorschlagTest, EmptyObjectGivesAnOpenTopicMadeNow)
{
    const auto s = decodeJson<PLVorschlag>("{}");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->id.isNull());
    // The id is random and has to be copied over; everything else must equal a default-constructed
    // suggestion dated to the pinned time.
    PLVorschlag expected;
    expected.id = s->id;
    expected.erstelltAm = now();
    EXPECT_EQ(*s, expected);
    EXPECT_EQ(s->typ, PLVorschlag::Typ::thema);
    EXPECT_EQ(s->zustand, PLVorschlag::Zustand::offen);
    EXPECT_EQ(writtenKeys(encode(*s)), immerGeschrieben);
}

TEST_F(PLVorschlagTest, ReadingEmptyObjectTwiceGivesUnequalSuggestions)
{
    const auto first = decodeJson<PLVorschlag>("{}");
    // The pinned clock does not move by itself; without this step both creation dates would be
    // equal. The ids differ regardless, since each read makes a new one.
    Clock::advance(1000);
    const auto second = decodeJson<PLVorschlag>("{}");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->erstelltAm, second->erstelltAm);
}

// The object stays in the list: every bad member falls back on its own.
TEST_F(PLVorschlagTest, WrongTypesFallBackToDefaults)
{
    const auto s = decodeJson<PLVorschlag>(R"({
        "id": "abc", "typ": "unbekannt", "zustand": 3, "erstelltAm": "heute",
        "belegZeitmarke": null, "belegFassung": "2", "score": 87.5, "aufgabeId": 17,
        "faellig": "2026-03-05", "beschreibung": "bleibt", "neuerTitel": false
    })");
    ASSERT_TRUE(s);
    // "abc" is no UUID, so the suggestion gets a new id rather than a null one.
    EXPECT_FALSE(s->id.isNull());
    EXPECT_EQ(s->typ, PLVorschlag::Typ::thema);
    EXPECT_EQ(s->zustand, PLVorschlag::Zustand::offen);
    EXPECT_EQ(s->erstelltAm, now());
    EXPECT_EQ(s->belegZeitmarke, std::nullopt);
    // Nothing is converted: the text "2" is not taken as a number, 87.5 is not rounded to a whole
    // score, and an ISO date text does not count as a due date.
    EXPECT_EQ(s->belegFassung, std::nullopt);
    EXPECT_EQ(s->score, std::nullopt);
    EXPECT_EQ(s->aufgabeId, std::nullopt);
    EXPECT_EQ(s->faellig, std::nullopt);
    EXPECT_EQ(s->beschreibung, "bleibt");
    EXPECT_EQ(s->neuerTitel, QString());
}

TEST_F(PLVorschlagTest, KindsAndStatesReadFromTheirRawTexts)
{
    const auto s = decodeJson<PLVorschlag>(R"({"typ":"externRueckmeldung","zustand":"quelleZurueckgezogen"})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->typ, PLVorschlag::Typ::externRueckmeldung);
    EXPECT_EQ(s->zustand, PLVorschlag::Zustand::quelleZurueckgezogen);
    // A text that matches no kind gives thema, the same result as a missing typ.
    EXPECT_EQ(decodeJson<PLVorschlag>(R"({"typ":"NeuerTask"})")->typ, PLVorschlag::Typ::thema);
}

// The target status is read from the stored task texts, never from the case names.
TEST_F(PLVorschlagTest, TargetStatusReadsFromStoredTaskTexts)
{
    const std::pair<const char*, std::optional<ProjektAufgabeStatus>> cases[] = {
        {R"({"zielStatus":"erledigt"})", ProjektAufgabeStatus::abgenommen},
        {R"({"zielStatus":"offen"})", ProjektAufgabeStatus::geplant},
        {R"({"zielStatus":"inArbeit"})", ProjektAufgabeStatus::inBearbeitung},
        {R"({"zielStatus":"geplant"})", std::nullopt},
        {R"({"zielStatus":"abgenommen"})", std::nullopt},
        {R"({"zielStatus":null})", std::nullopt},
    };
    for (const auto& [json, status] : cases)
        EXPECT_EQ(decodeJson<PLVorschlag>(json)->zielStatus, status) << json;

    // Writing goes through the same stored texts: abgenommen becomes "erledigt", which the first
    // case above reads back as abgenommen.
    PLVorschlag s;
    s.zielStatus = ProjektAufgabeStatus::abgenommen;
    EXPECT_TRUE(encode(s).contains(R"("zielStatus":"erledigt")"));
}

TEST_F(PLVorschlagTest, OpenSuggestionWithoutOptionalsWritesElevenKeys)
{
    // Of the 23 members set in the sample, the twelve optionals are cleared, which leaves the
    // eleven fixed keys. Kind and state stay duplikat and angepasst, so an absent key comes from
    // the empty optional alone.
    PLVorschlag s = duplikatVorschlag();
    s.belegSessionId.reset();
    s.belegZeitmarke.reset();
    s.belegNotizId.reset();
    s.belegFassung.reset();
    s.aufgabeId.reset();
    s.duplikatVonId.reset();
    s.zielStatus.reset();
    s.restaufwandPT.reset();
    s.gateId.reset();
    s.faellig.reset();
    s.score.reset();
    s.entschiedenAm.reset();
    EXPECT_EQ(writtenKeys(encode(s)), immerGeschrieben);
    EXPECT_EQ(roundTrip(s), s);
}

} // namespace
} // namespace kx
