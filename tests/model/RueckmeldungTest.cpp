/*
 * Checks the feedback entries attached to tasks: their JSON form, their defaults, and how their
 * texts are shown. Stored texts and source keys stay the same whatever the interface language;
 * textAnzeige() and quelleAnzeige() translate them only for display. A translation applies to
 * texts the program itself produced, and everything else passes through unchanged. The clock is
 * pinned because a missing date is read as the current time.
 */
#include "model/Rueckmeldung.h"

#include "model/PLVorschlagText.h"

#include "RecordTesting.h"
#include "support/Sprache.h"

namespace kx {
namespace {

using namespace testing_records;

class RueckmeldungTest : public PinnedClock {};

TEST_F(RueckmeldungTest, RoundTripIsEqual)
{
    Rueckmeldung m;
    m.id = uuid("3C4D5E6F-7A8B-4C9D-8E0F-1A2B3C4D5E6F");
    m.aufgabeId = uuid("5E0A1C3B-7D2F-4B6A-8E9C-1D3F5B7A9C0E");
    m.typ = Rueckmeldung::Typ::verzoegerung;
    m.text = QStringLiteral("Lieferant liefert erst nächste Woche.");
    m.restaufwandPT = 2.5;
    m.statusAlt = ProjektAufgabeStatus::inBearbeitung;
    m.statusNeu = ProjektAufgabeStatus::imPool;
    // The fraction .125 is exact in binary, so the date must come back equal to the last digit.
    m.datum = Date{794'400'000.125};
    m.quelle = QStringLiteral("hygiene");
    EXPECT_EQ(roundTrip(m), m);
}

// Without a readable task id the entry belongs to no task.
TEST_F(RueckmeldungTest, EmptyObjectGivesAStatusChangeOfNoTask)
{
    const auto m = decodeObject<Rueckmeldung>(R"({"aufgabeId":"Aufgabe 17"})");
    // Starts from a default entry and copies over the two ids that reading makes up. The
    // comparison then covers all remaining fields, with the date coming from the pinned clock.
    Rueckmeldung expected;
    expected.id = m.id;
    expected.aufgabeId = m.aufgabeId;
    expected.datum = now();
    EXPECT_EQ(m, expected);
    // The unreadable task id is replaced by a new one rather than a null id, and it is not the
    // entry's own id either.
    EXPECT_FALSE(m.aufgabeId.isNull());
    EXPECT_NE(m.aufgabeId, m.id);
    EXPECT_EQ(m.typ, Rueckmeldung::Typ::statuswechsel);
    EXPECT_EQ(m.quelle, QStringLiteral("manuell"));
}

TEST_F(RueckmeldungTest, StatusesUseTheStoredTexts)
{
    const auto m = decodeObject<Rueckmeldung>(R"({"statusAlt":"imPool","statusNeu":"inArbeit"})");
    EXPECT_EQ(m.statusAlt, ProjektAufgabeStatus::imPool);
    // The stored text differs from the enumerator's name: "inArbeit" stands for inBearbeitung. An
    // unknown status such as "abgenommen" leaves the field unset instead of picking a default.
    EXPECT_EQ(m.statusNeu, ProjektAufgabeStatus::inBearbeitung);
    EXPECT_EQ(decodeObject<Rueckmeldung>(R"({"statusNeu":"abgenommen"})").statusNeu, std::nullopt);
}

// The remaining effort and both statuses have no key while unset, whereas the empty text is still
// written.
TEST_F(RueckmeldungTest, AbsentOptionalsAreLeftOut)
{
    Rueckmeldung m;
    m.typ = Rueckmeldung::Typ::thema;
    const QByteArray json = encode(m);
    EXPECT_EQ(writtenKeys(json), QStringList({"id", "aufgabeId", "typ", "text", "datum", "quelle"}));
    EXPECT_TRUE(json.contains(R"("typ":"thema")"));
    // Uses decode(), since decodeObject() would itself report a failure when nothing can be read.
    EXPECT_FALSE(decode<Rueckmeldung>("[]"));
}

// The notes operations write are stored German and read in the interface
// language; what a user typed and keys of other origins stay as stored.
TEST_F(RueckmeldungTest, TheProgramsNotesAreStoredGermanAndShownInTheInterfaceLanguage)
{
    using V = Rueckmeldung::Vermerk;
    // Each pair holds the stored text and the English display expected for it. The title "Kran %1"
    // contains a placeholder on purpose: it must come out literally and not be filled in as part
    // of the translated pattern.
    const std::pair<QString, QString> texte[] = {
        {Rueckmeldung::vermerk(V::zugewiesen), QStringLiteral("assigned")},
        {Rueckmeldung::vermerk(V::zuweisungEntfernt), QStringLiteral("assignment removed")},
        {Rueckmeldung::vermerk(V::abnahmeBestaetigt), QStringLiteral("acceptance confirmed (review task)")},
        {Rueckmeldung::vermerk(V::abnahmeAbgelehnt), QStringLiteral("acceptance rejected (review task)")},
        {Rueckmeldung::vermerk(V::fertigGemeldet), QStringLiteral("reported as done")},
        {Rueckmeldung::zusammengefuehrt(QStringLiteral("Kran %1")), QStringLiteral("Merged: “Kran %1” was merged into this task.")},
        // An accepted suggestion brings its description along.
        {PLVorschlagText::externMeldung(QStringLiteral("Kran"), QStringLiteral("fertig")), QStringLiteral("“Kran”: reported as done")},
    };
    const std::pair<QString, QString> quellen[] = {
        {QStringLiteral("manuell"), QStringLiteral("manual")},
        {QStringLiteral("automatisch"), QStringLiteral("automatic")},
        {QStringLiteral("ki"), QStringLiteral("AI")},
    };
    // German display returns the stored text as it is. These loops have to run before English is
    // switched on below.
    for (const auto& [gespeichert, englisch] : texte)
        EXPECT_EQ(Rueckmeldung::textAnzeige(gespeichert), gespeichert);
    for (const auto& [gespeichert, englisch] : quellen)
        EXPECT_EQ(Rueckmeldung::quelleAnzeige(gespeichert), gespeichert);

    const test::Englisch englisch;
    for (const auto& [gespeichert, text] : texte)
        EXPECT_EQ(Rueckmeldung::textAnzeige(gespeichert), text) << gespeichert.toStdString();
    for (const auto& [gespeichert, text] : quellen)
        EXPECT_EQ(Rueckmeldung::quelleAnzeige(gespeichert), text);
    // Even with English active, the functions that produce notes return German, so stored data
    // does not depend on the language of whoever wrote it.
    EXPECT_EQ(Rueckmeldung::vermerk(V::zugewiesen), QStringLiteral("zugewiesen"));
    EXPECT_EQ(Rueckmeldung::zusammengefuehrt(QStringLiteral("Kran")),
              QStringLiteral("Zusammengeführt: „Kran“ ist in dieser Aufgabe aufgegangen."));

    // A note is recognised by its complete, exact text. A sentence that merely begins with "fertig
    // gemeldet" and the capitalised "Zugewiesen" count as typed by a user and stay untranslated.
    for (const QString& eigen : {QStringLiteral("fertig gemeldet, Beton ist drin"), QStringLiteral("Zugewiesen"),
                                 QStringLiteral("Lieferant liefert erst nächste Woche.")})
        EXPECT_EQ(Rueckmeldung::textAnzeige(eigen), eigen);
    // Source keys are matched exactly as well: "ki" is translated above, "KI" is not.
    for (const QString& schluessel : {QStringLiteral("meeting:20260305-143000"), QStringLiteral("hygiene"),
                                      QStringLiteral("statuslink:m1"), QStringLiteral("KI")})
        EXPECT_EQ(Rueckmeldung::quelleAnzeige(schluessel), schluessel);
}

} // namespace
} // namespace kx
