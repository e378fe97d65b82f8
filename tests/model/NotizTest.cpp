/*
 * Checks notes with their numbered versions, and the effect of notes on the project that holds
 * them. The first half covers JSON reading and writing, the current version, derived titles and
 * labels, and the rules for changing draft and released texts. The second half builds projects
 * from notes and suggestions that cite a note by id, then releases, evaluates, withdraws and
 * reconciles them. Many tests keep a copy from before the call and compare the whole object, so an
 * unwanted side effect fails as well. New times are compared with now(), so the clock must not
 * move during a test.
 */
#include "model/Notiz.h"
#include "model/Project.h"
#include "model/Todo.h"

#include "RecordTesting.h"

#include <QTimeZone>

#include <functional>

using namespace kx;
using namespace kx::testing_records;

namespace {

// Fixed ids, because some tests compare the written JSON byte for byte.
const QUuid autorInA = uuid("11111111-2222-3333-4444-555555555555");
const QUuid autorTom = uuid("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");

// The number is added to the time, so version 1 gets 763599601 and version 2 gets 763599602, and
// versions differ in more than their text.
NotizFassung fassung(int nummer, const QString& text)
{
    return NotizFassung{QUuid::createUuid(), nummer, text, Date{763599600.0 + nummer}, autorInA};
}

// Takes the versions as given, including an empty list or numbers out of order, which several
// tests below depend on.
Notiz notiz(Notiz::Zustand zustand, std::vector<NotizFassung> fassungen)
{
    return Notiz{.id = QUuid::createUuid(), .zustand = zustand, .erstelltAm = Date{763599600}, .autorId = autorInA,
                 .fassungen = std::move(fassungen)};
}

// Keeps the stored order, so a comparison checks position as well as which versions survived.
std::vector<int> nummern(const Notiz& n)
{
    std::vector<int> out;
    for (const auto& f : n.fassungen)
        out.push_back(f.nummer);
    return out;
}

class NotizTest : public PinnedClock {};

} // namespace

TEST_F(NotizTest, RoundTripOfAReleasedNoteWithMinutes)
{
    Notiz note = notiz(Notiz::Zustand::ausgewertet, {fassung(1, "Anruf Brandt:\nGerüst später"), fassung(2, "Anruf Brandt:\nGerüst 2 Wochen später ")});
    note.projektId = "20250101-080000";
    note.titel = "Gerüst";
    note.herkunft = Notiz::Herkunft::gespraech;
    // One version without an author beside one with an author, so both forms go through the same
    // round trip. The texts also carry a line break and a trailing space that must not be trimmed.
    note.fassungen[1].autorId = std::nullopt;
    note.protokoll = ProtokollDoc{.titel = "Telefonat Gerüst", .festlegungen = {"Gerüst ab KW 14"}};
    EXPECT_EQ(roundTrip(note), note);
}

TEST_F(NotizTest, EmptyObjectReadsAsDraftWithOneEmptyVersion)
{
    const auto note = decode<Notiz>("{}");
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->id.isNull());
    EXPECT_EQ(note->projektId, QString(""));
    EXPECT_EQ(note->titel, QString(""));
    EXPECT_EQ(note->herkunft, Notiz::Herkunft::chat);
    EXPECT_EQ(note->zustand, Notiz::Zustand::entwurf);
    EXPECT_EQ(note->erstelltAm, now());
    EXPECT_FALSE(note->autorId);
    EXPECT_FALSE(note->protokoll);
    ASSERT_EQ(note->fassungen.size(), 1u);
    EXPECT_FALSE(note->fassungen[0].id.isNull());
    EXPECT_EQ(note->fassungen[0].nummer, 1);
    EXPECT_EQ(note->fassungen[0].text, QString(""));
    EXPECT_EQ(note->fassungen[0].zeitpunkt, now());
    EXPECT_FALSE(note->fassungen[0].autorId);
}

// Four ways to end up without a usable version: key absent, empty list, only malformed elements,
// and a text in place of the list. Each must yield one fresh version, so code working on a note
// that was read finds at least one.
TEST_F(NotizTest, VersionListIsNeverEmptyAfterReading)
{
    const char* autor = R"("autorId":"11111111-2222-3333-4444-555555555555","erstelltAm":0,)";
    for (const char* list : {"", R"("fassungen":[],)", R"("fassungen":[7,"Text"],)", R"("fassungen":"Text",)"}) {
        // An empty list fragment means the key is left out entirely; the other fragments bring
        // their own trailing comma, which keeps the JSON valid.
        const auto note = decodeJson<Notiz>("{" + QByteArray(autor) + list + R"("titel":"T"})");
        ASSERT_TRUE(note) << list;
        ASSERT_EQ(note->fassungen.size(), 1u) << list;
        EXPECT_EQ(note->fassungen[0].nummer, 1) << list;
        EXPECT_EQ(note->fassungen[0].zeitpunkt, now()) << list; // not erstelltAm
        EXPECT_FALSE(note->fassungen[0].autorId) << list;                        // not the note's author
    }
    // One malformed element drops only itself.
    const auto note = decode<Notiz>(R"({"fassungen":[{"nummer":1,"text":"a"},null,{"nummer":2,"text":"b"}]})");
    ASSERT_TRUE(note);
    EXPECT_EQ(nummern(*note), (std::vector<int>{1, 2}));
}

// Matching is exact, so "Offen" with a capital letter becomes entwurf and not offen. A wrong type
// such as 1 is treated like an unknown text.
TEST_F(NotizTest, UnknownEnumTextsFallBackToTheirDefaults)
{
    const struct {
        const char* json;
        Notiz::Herkunft herkunft;
        Notiz::Zustand zustand;
    } cases[] = {
        {R"({"herkunft":"telefonat","zustand":"abgelegt"})", Notiz::Herkunft::telefonat, Notiz::Zustand::abgelegt},
        {R"({"herkunft":"gespraech","zustand":"ausgewertet"})", Notiz::Herkunft::gespraech, Notiz::Zustand::ausgewertet},
        {R"({"herkunft":"sonstiges","zustand":"offen"})", Notiz::Herkunft::sonstiges, Notiz::Zustand::offen},
        {R"({"herkunft":"email","zustand":"Offen"})", Notiz::Herkunft::chat, Notiz::Zustand::entwurf},
        {R"({"herkunft":"Gespräch","zustand":1})", Notiz::Herkunft::chat, Notiz::Zustand::entwurf},
    };
    for (const auto& c : cases) {
        const auto note = decode<Notiz>(c.json);
        ASSERT_TRUE(note) << c.json;
        EXPECT_EQ(note->herkunft, c.herkunft) << c.json;
        EXPECT_EQ(note->zustand, c.zustand) << c.json;
    }
    EXPECT_FALSE(decode<Notiz>("[]"));
}

TEST_F(NotizTest, WritesKeysInOrderWithoutAbsentAuthorAndMinutes)
{
    // The author id serves here as the version's id merely to have a known value in the expected
    // text.
    Notiz note{.id = autorTom, .herkunft = Notiz::Herkunft::telefonat, .zustand = Notiz::Zustand::offen, .erstelltAm = Date{86400},
               .fassungen = {{autorInA, 1, "", Date{0.5}, std::nullopt}}};
    // Whole seconds are written without a fraction (86400), others with one (0.5). Empty texts
    // keep their keys, while the absent authors and minutes leave none.
    EXPECT_EQ(encode(note),
              QByteArray(R"({"id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","projektId":"","titel":"","herkunft":"telefonat",)"
                         R"("zustand":"offen","erstelltAm":86400,)"
                         R"("fassungen":[{"id":"11111111-2222-3333-4444-555555555555","nummer":1,"text":"","zeitpunkt":0.5}]})"));
    // Once set, the author belongs between erstelltAm and fassungen and the minutes come last.
    // Minutes without content are still written with all their keys, which sets them apart from
    // absent minutes.
    note.autorId = autorInA;
    note.protokoll = ProtokollDoc{};
    const QByteArray json = encode(note);
    EXPECT_TRUE(json.contains(R"("erstelltAm":86400,"autorId":"11111111-2222-3333-4444-555555555555","fassungen":)")) << json.constData();
    EXPECT_TRUE(json.endsWith(R"(}],"protokoll":{"projekt":"","titel":"","anlass":"","teilnehmende":"","hinweis":"","kontext":[],)"
                              R"("verantwortlichkeiten":[],"festlegungen":[],"todos":[],"termine":[],"naechster_meilenstein":""}})"))
        << json.constData();
}

TEST_F(NotizTest, AuswertbarOnlyWhenReleased)
{
    EXPECT_FALSE(Notiz::auswertbar(Notiz::Zustand::entwurf));
    EXPECT_TRUE(Notiz::auswertbar(Notiz::Zustand::offen));
    EXPECT_TRUE(Notiz::auswertbar(Notiz::Zustand::ausgewertet));
    EXPECT_FALSE(Notiz::auswertbar(Notiz::Zustand::abgelegt));
}

// Decided by number and not by position: 7 wins over the later 5. Of two versions numbered 7 the
// first in the list is taken.
TEST_F(NotizTest, CurrentVersionIsTheHighestNumber)
{
    const Notiz note = notiz(Notiz::Zustand::offen, {fassung(3, "drei"), fassung(7, "sieben"), fassung(5, "fünf"), fassung(7, "zweite sieben")});
    EXPECT_EQ(note.aktuelleFassung(), note.fassungen[1]);

    // Without versions a fresh one is returned by value, and the note itself stays empty, as the
    // last check confirms.
    const Notiz empty = notiz(Notiz::Zustand::offen, {});
    const NotizFassung fresh = empty.aktuelleFassung();
    EXPECT_EQ(fresh.nummer, 1);
    EXPECT_EQ(fresh.text, QString(""));
    EXPECT_EQ(fresh.zeitpunkt, now());
    EXPECT_FALSE(fresh.autorId);
    EXPECT_TRUE(empty.fassungen.empty());
}

TEST_F(NotizTest, IstLeerLooksAtTheCurrentVersionTrimmed)
{
    // Trimming has to cover the Unicode line separator and the no-break space, not just ASCII
    // blanks.
    EXPECT_TRUE(notiz(Notiz::Zustand::entwurf, {fassung(1, " \n\t\u2028\u00a0")}).istLeer());
    EXPECT_TRUE(notiz(Notiz::Zustand::entwurf, {}).istLeer());
    EXPECT_FALSE(notiz(Notiz::Zustand::entwurf, {fassung(1, "\n x")}).istLeer());
    // Version 2 is current although it stands first, so its blank text decides and the "Text" of
    // version 1 does not count.
    EXPECT_TRUE(notiz(Notiz::Zustand::offen, {fassung(2, " "), fassung(1, "Text")}).istLeer());
}

struct TitelCase {
    const char* name;
    QString titel;
    QString text;
    QString expected;
};

// gtest finds this by argument-dependent lookup, so it has to sit in the same namespace as
// TitelCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const TitelCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotizAnzeigeTitel : public testing::TestWithParam<TitelCase> {};

// The title given to the note takes precedence; the single version's text matters only when that
// title is blank after trimming.
TEST_P(NotizAnzeigeTitel, DerivesTheShownTitle)
{
    Notiz note = notiz(Notiz::Zustand::entwurf, {fassung(1, GetParam().text)});
    note.titel = GetParam().titel;
    EXPECT_EQ(note.anzeigeTitel(), GetParam().expected);
}

// "Angebot" has 7 letters, so ten repeats give exactly 70, the longest title shown uncut.
const QString seventy = QString("Angebot").repeated(10);
const QString withAccent = QString("e\u0301").repeated(70); // 70 characters in 140 code units

// Leading empty lines are skipped, but a line of blanks counts as the first line and trims to
// nothing, which gives "Notiz". A carriage return with line feed forms one user-perceived
// character and so does not split. At 71 characters the title is cut to 70 and " …" is appended;
// with the combining accent that is 140 code units, so counting units would cut at half the
// length.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotizAnzeigeTitel,
    testing::Values(
        TitelCase{"ExplicitTitleTrimmed", " \tGerüst\n", "Text", "Gerüst"},
        TitelCase{"FirstNonEmptyLine", "  ", "\n\n  Angebot rausschicken \nRest", "Angebot rausschicken"},
        TitelCase{"BlankFirstLine", "", "   \nWorte", "Notiz"},
        TitelCase{"EmptyText", "", "", "Notiz"},
        TitelCase{"TabsTrimmed", "", "\tEingerückt\t\nx", "Eingerückt"},
        TitelCase{"CarriageReturnLineFeedDoesNotSplit", "", "eins\r\nzwei", "eins\r\nzwei"},
        TitelCase{"SeventyCharacters", "", seventy + "\nRest", seventy},
        TitelCase{"SeventyOneCharacters", "", seventy + "X", seventy + " …"},
        TitelCase{"CountsUserPerceivedCharacters", "", withAccent, withAccent},
        TitelCase{"CutsBetweenUserPerceivedCharacters", "", withAccent + "e\u0301", withAccent + " …"}),
    [](const auto& info) { return std::string(info.param.name); });

// The label joins the origin, the shown title and the day. With no title set, the first line of
// the text stands in, and sonstiges is labelled plainly as "Notiz".
TEST_F(NotizTest, QuelleLabelNamesOriginTitleAndLocalDay)
{
    Notiz note = notiz(Notiz::Zustand::offen, {fassung(1, "Angebot rausschicken\nan Brandt")});
    note.herkunft = Notiz::Herkunft::telefonat;
    // The expected day is one later than the UTC date, so a label built from UTC would fail here.
    note.erstelltAm = Date::fromDateTime(QDateTime(QDate(2025, 3, 13), QTime(23, 30), QTimeZone::utc())); // 00:30 in Berlin
    EXPECT_EQ(note.quelleLabel(), QString("Telefonat „Angebot rausschicken“ · 2025-03-14"));
    note.herkunft = Notiz::Herkunft::sonstiges;
    note.titel = "Rückruf";
    EXPECT_EQ(note.quelleLabel(), QString("Notiz „Rückruf“ · 2025-03-14"));
    note.herkunft = Notiz::Herkunft::gespraech;
    EXPECT_TRUE(note.quelleLabel().startsWith(QString("Gespräch „")));
}

// Only a draft can be overwritten; on a released note the call changes nothing.
TEST_F(NotizTest, DraftTextOverwritesTheLastVersionByPosition)
{
    Notiz released = notiz(Notiz::Zustand::offen, {fassung(1, "alt")});
    const Notiz before = released;
    released.setzeEntwurfstext("neu");
    EXPECT_EQ(released, before);

    Notiz draft = notiz(Notiz::Zustand::entwurf, {fassung(1, "eins"), fassung(2, "zwei")});
    // Copied before the edit, since only the text may change: id, number, time and author must
    // stay as they were, even when the new text is empty.
    const NotizFassung second = draft.fassungen[1];
    draft.setzeEntwurfstext("");
    EXPECT_EQ(draft.fassungen[1], (NotizFassung{second.id, 2, "", second.zeitpunkt, second.autorId}));
    EXPECT_EQ(draft.fassungen[0].text, QString("eins"));

    // The last element is written even though it is number 1 and the current version is number 2
    // at the front. This differs from aktuelleFassung, which goes by number.
    Notiz reordered = notiz(Notiz::Zustand::entwurf, {fassung(2, "zwei"), fassung(1, "eins")});
    reordered.setzeEntwurfstext(" Neu ");
    EXPECT_EQ(reordered.fassungen[1].text, QString(" Neu "));
    EXPECT_EQ(reordered.fassungen[0].text, QString("zwei"));

    // With no version to overwrite, number 1 is created and takes its author from the note and its
    // time from the clock.
    Notiz empty = notiz(Notiz::Zustand::entwurf, {});
    empty.setzeEntwurfstext("Erster Text");
    ASSERT_EQ(empty.fassungen.size(), 1u);
    EXPECT_EQ(empty.fassungen[0].nummer, 1);
    EXPECT_EQ(empty.fassungen[0].text, QString("Erster Text"));
    EXPECT_EQ(empty.fassungen[0].autorId, autorInA);
    EXPECT_EQ(empty.fassungen[0].zeitpunkt, now());
}

TEST_F(NotizTest, NeueFassungRefusesUnchangedOrEmptyTexts)
{
    Notiz note = notiz(Notiz::Zustand::offen, {fassung(1, "Café bestellen")});
    // Texts are compared trimmed and by canonical equivalence, so "e" plus a combining accent
    // equals "é". A text of blanks only is refused too.
    for (const QString& same : {QString("  Café bestellen  "), QString("Café bestellen\n"), QString("Cafe\u0301 bestellen"),
                                QString("   "), QString("\n\t")})
        EXPECT_EQ(note.neueFassung(same, autorTom), std::nullopt) << same.toStdString();
    EXPECT_EQ(note.fassungen.size(), 1u);

    // A draft gets no new versions, even for a changed text; its text is replaced through
    // setzeEntwurfstext.
    Notiz draft = notiz(Notiz::Zustand::entwurf, {fassung(1, "a")});
    EXPECT_EQ(draft.neueFassung("b", autorTom), std::nullopt);
    EXPECT_EQ(draft.fassungen.size(), 1u);
}

TEST_F(NotizTest, NeueFassungAppendsTheNextNumberUntrimmed)
{
    Notiz note = notiz(Notiz::Zustand::ausgewertet, {fassung(1, "Café bestellen")});
    // A change of case alone counts as a new text. Trimming serves the comparison only: the blanks
    // and the line break are stored as typed.
    EXPECT_EQ(note.neueFassung("  café bestellen \n", autorTom), 2);
    ASSERT_EQ(note.fassungen.size(), 2u);
    const NotizFassung& added = note.fassungen[1];
    EXPECT_EQ(added.nummer, 2);
    EXPECT_EQ(added.text, QString("  café bestellen \n"));
    EXPECT_EQ(added.autorId, autorTom);
    EXPECT_EQ(added.zeitpunkt, now());
    EXPECT_NE(added.id, note.fassungen[0].id);

    // The next number is the highest plus one, here 7 + 1 = 8. Neither the list size (3) nor the
    // last element's number (5) would give that.
    Notiz gaps = notiz(Notiz::Zustand::abgelegt, {fassung(3, "drei"), fassung(7, "sieben"), fassung(5, "fünf")});
    EXPECT_EQ(gaps.aktuelleFassung().text, QString("sieben"));
    EXPECT_EQ(gaps.neueFassung("acht", std::nullopt), 8);
    EXPECT_FALSE(gaps.fassungen.back().autorId);
}

// Starts exactly at the limit. Adding 51 drops number 1 and leaves 2 to 51; adding 52 drops number
// 2, so the front is then 3. Numbers keep rising and are not reused after a version is dropped.
TEST_F(NotizTest, NeueFassungKeepsTheNewestFifty)
{
    std::vector<NotizFassung> fifty;
    for (int n = 1; n <= 50; ++n)
        fifty.push_back(fassung(n, QString("Fassung %1").arg(n)));
    Notiz note = notiz(Notiz::Zustand::offen, fifty);
    EXPECT_EQ(note.neueFassung("Fassung 51", autorInA), 51);
    std::vector<int> expected;
    for (int n = 2; n <= 51; ++n)
        expected.push_back(n);
    EXPECT_EQ(nummern(note), expected);
    EXPECT_EQ(note.neueFassung("Fassung 52", autorInA), 52);
    EXPECT_EQ(note.fassungen.size(), 50u);
    EXPECT_EQ(note.fassungen.front().nummer, 3);
}

namespace {

using VZ = PLVorschlag::Zustand;
using NZ = Notiz::Zustand;

// A note with one version numbered 1 in project "p", without authors; the tests add further
// versions where they need them.
Notiz wirkungsNotiz(NZ zustand, const QString& text)
{
    Notiz n{.id = QUuid::createUuid(), .projektId = "p", .zustand = zustand, .erstelltAm = Date{763599600}};
    n.fassungen.push_back(NotizFassung{QUuid::createUuid(), 1, text, Date{763599600}, std::nullopt});
    return n;
}

// A suggestion that cites the given note, or none at all with an empty id.
PLVorschlag notizZitat(const std::optional<QUuid>& notizId, VZ zustand)
{
    PLVorschlag v{.id = QUuid::createUuid(), .typ = PLVorschlag::Typ::neuerTask, .belegNotizId = notizId,
                  .neuerTitel = "Etwas", .zustand = zustand};
    // A decided suggestion carries a decision time, which gives the withdrawal test an old value
    // that must not be overwritten.
    if (zustand != VZ::offen)
        v.entschiedenAm = Date{763599000};
    return v;
}

class ProjectNotizenTest : public PinnedClock {};

} // namespace

// The expected pair is open first, taken over second. An adapted suggestion counts as taken over,
// so one angepasst and one uebernommen give {0, 2}; rejected and withdrawn ones count in neither.
TEST_F(ProjectNotizenTest, WirkungCountsOpenAndTakenOverOnlyForThatNote)
{
    const QUuid id = QUuid::createUuid();
    struct Fall {
        const char* name;
        std::vector<PLVorschlag> vorschlaege;
        Project::NotizWirkung erwartet;
    };
    const std::vector<Fall> faelle{
        {"keine Vorschläge", {}, {0, 0}},
        {"zwei offen", {notizZitat(id, VZ::offen), notizZitat(id, VZ::offen)}, {2, 0}},
        {"abgelehnt und zurückgezogen zählen nicht",
         {notizZitat(id, VZ::abgelehnt), notizZitat(id, VZ::quelleZurueckgezogen)}, {0, 0}},
        {"angepasst zählt als übernommen", {notizZitat(id, VZ::angepasst), notizZitat(id, VZ::uebernommen)}, {0, 2}},
        {"fremde Notiz und ohne Notiz", {notizZitat(QUuid::createUuid(), VZ::offen), notizZitat(std::nullopt, VZ::offen)}, {0, 0}},
    };
    for (const Fall& f : faelle) {
        Project p{.id = "p", .vorschlaege = f.vorschlaege};
        // Counting must leave the project as it was.
        const Project vorher = p;
        EXPECT_EQ(p.notizWirkung(id), f.erwartet) << f.name;
        EXPECT_EQ(p, vorher) << f.name;
    }
}

// The returned number is how many open suggestions were withdrawn; those already decided keep
// their state. A filed note stays filed, yet its two open suggestions still go, hence 2. If the
// note is not in the project, its suggestions stay open and the result is 0.
TEST_F(ProjectNotizenTest, ZurueckziehenTable)
{
    struct Fall {
        const char* name;
        std::optional<NZ> notiz; // none: the note is not in the project
        std::vector<VZ> vorschlaege;
        qint64 erwartet;
        NZ notizDanach;
        std::vector<VZ> danach;
    };
    const std::vector<Fall> faelle{
        {"offen, ein offener und ein übernommener", NZ::offen, {VZ::offen, VZ::uebernommen}, 1, NZ::entwurf,
         {VZ::quelleZurueckgezogen, VZ::uebernommen}},
        {"ausgewertet ohne Vorschläge", NZ::ausgewertet, {}, 0, NZ::entwurf, {}},
        {"abgelegt bleibt abgelegt, Offene gehen trotzdem", NZ::abgelegt, {VZ::offen, VZ::offen, VZ::abgelehnt}, 2,
         NZ::abgelegt, {VZ::quelleZurueckgezogen, VZ::quelleZurueckgezogen, VZ::abgelehnt}},
        {"nicht im Projekt: nichts ändert sich", std::nullopt, {VZ::offen, VZ::angepasst}, 0, NZ::entwurf,
         {VZ::offen, VZ::angepasst}},
    };
    for (const Fall& f : faelle) {
        // Built even when the note is not put into the project, because the suggestions need an id
        // to cite.
        Notiz n = wirkungsNotiz(f.notiz.value_or(NZ::offen), "Text");
        Project p{.id = "p"};
        if (f.notiz)
            p.notizen.push_back(n);
        for (VZ z : f.vorschlaege)
            p.vorschlaege.push_back(notizZitat(n.id, z));
        p.vorschlaege.push_back(notizZitat(QUuid::createUuid(), VZ::offen)); // another note's stays open
        const Project vorher = p;

        EXPECT_EQ(p.notizZurueckziehen(n.id), f.erwartet) << f.name;

        // For a missing note the whole project is compared, so the expected states in that row are
        // not read.
        if (!f.notiz) {
            EXPECT_EQ(p, vorher) << f.name;
            continue;
        }
        EXPECT_EQ(p.notizen.front().zustand, f.notizDanach) << f.name;
        // The extra one is the other note's suggestion, added last. The row's own suggestions
        // therefore keep their indexes, which the loop below relies on.
        ASSERT_EQ(p.vorschlaege.size(), f.danach.size() + 1) << f.name;
        for (std::size_t i = 0; i < f.danach.size(); ++i) {
            EXPECT_EQ(p.vorschlaege[i].zustand, f.danach[i]) << f.name << " #" << i;
            // Judged by the state before the call: only what was open receives the time of the
            // withdrawal.
            if (vorher.vorschlaege[i].zustand == VZ::offen)
                EXPECT_EQ(p.vorschlaege[i].entschiedenAm, std::optional<Date>(now())) << f.name;
            else
                EXPECT_EQ(p.vorschlaege[i].entschiedenAm, vorher.vorschlaege[i].entschiedenAm) << f.name;
        }
        EXPECT_EQ(p.vorschlaege.back(), vorher.vorschlaege.back()) << f.name;
    }
}

TEST_F(ProjectNotizenTest, VorschlagQuotesTheNoteAndReadsItsFields)
{
    Notiz n = wirkungsNotiz(NZ::offen, "Erste Fassung");
    // A second version makes it visible that the quote and its version number come from the
    // current one.
    n.fassungen.push_back(NotizFassung{QUuid::createUuid(), 2, "Anruf: Gerüst kommt später.", Date{763599700}, {}});
    Project p{.id = "p", .notizen = {n}};

    ASSERT_TRUE(p.notizVorschlagAnlegen(n, {.titel = "  Gerüst umplanen \n", .art = "Milestone", .owner = " Eva ",
                                            .frist = "Freitag", .beleg = ""}));
    ASSERT_TRUE(p.notizVorschlagAnlegen(n, {.titel = "Termin abstimmen", .art = "topic", .frist = "2026-03-20",
                                            .beleg = "Gerüst kommt später."}));
    ASSERT_EQ(p.vorschlaege.size(), 2u);
    // References are taken only after both insertions, because growing the vector could move its
    // elements and leave earlier references dangling.
    const PLVorschlag& a = p.vorschlaege[0];
    // The source key holds the note's id in upper case without braces.
    EXPECT_EQ(a.quelle, "notiz:" + n.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(a.quelleLabel, n.quelleLabel());
    EXPECT_EQ(a.typ, PLVorschlag::Typ::neuerTask);
    // The title is trimmed and fills both the description and the new title, whereas the owner
    // further down keeps its blanks.
    EXPECT_EQ(a.beschreibung, QString("Gerüst umplanen"));
    EXPECT_EQ(a.neuerTitel, QString("Gerüst umplanen"));
    EXPECT_EQ(a.neueArt, QString("task")); // only the exact words count
    EXPECT_EQ(a.ownerName, QString(" Eva "));
    // "Freitag" is not an ISO day, so the suggestion is created without a due date and not
    // refused.
    EXPECT_FALSE(a.faellig);
    // With an empty beleg the full text of the current version is quoted; the second suggestion
    // below keeps the passage it was given.
    EXPECT_EQ(a.belegText, QString("Anruf: Gerüst kommt später."));
    EXPECT_EQ(a.belegNotizId, std::optional<QUuid>(n.id));
    EXPECT_EQ(a.belegFassung, std::optional<qint64>(2));
    EXPECT_EQ(a.zustand, VZ::offen);
    EXPECT_EQ(a.erstelltAm, now());
    EXPECT_FALSE(a.entschiedenAm);
    const PLVorschlag& b = p.vorschlaege[1];
    EXPECT_EQ(b.neueArt, QString("topic"));
    EXPECT_EQ(b.faellig, Todo::isoDay.parse(u"2026-03-20"));
    EXPECT_EQ(b.belegText, QString("Gerüst kommt später."));
}

// A title is refused when it is blank, when a task already has it regardless of case, or when an
// open suggestion has it.
TEST_F(ProjectNotizenTest, VorschlagSkipsEmptyKnownAndOpenTitles)
{
    Notiz n = wirkungsNotiz(NZ::offen, "Text");
    Project p{.id = "p", .notizen = {n}};
    p.aufgaben.push_back(ProjektAufgabe{.titel = "Angebot rausschicken"});
    PLVorschlag abgelehnt = notizZitat(n.id, VZ::abgelehnt);
    abgelehnt.neuerTitel = "Kalkulation prüfen";
    p.vorschlaege.push_back(abgelehnt);

    EXPECT_FALSE(p.notizVorschlagAnlegen(n, {.titel = " \n "}));
    EXPECT_FALSE(p.notizVorschlagAnlegen(n, {.titel = "angebot Rausschicken"}));
    // A rejected suggestion does not block the same title again.
    EXPECT_TRUE(p.notizVorschlagAnlegen(n, {.titel = "Kalkulation prüfen"}));
    // The suggestion accepted just before is now open and blocks its own title. The list therefore
    // holds two: the rejected one and the new one.
    EXPECT_FALSE(p.notizVorschlagAnlegen(n, {.titel = "Kalkulation prüfen"}));
    EXPECT_EQ(p.vorschlaege.size(), 2u);
}

// An evaluation still applies when the note was already evaluated, but not when it was filed or
// removed. Refusal is an empty result, which differs from 0 new suggestions.
TEST_F(ProjectNotizenTest, AuswertungAppliesOnlyWhileTheNoteIsReleasedHere)
{
    const Notiz gesendet = wirkungsNotiz(NZ::offen, "Wortlaut beim Senden");
    // The second action equals the first except for case, so three actions give two suggestions.
    const std::vector<Project::NotizAktion> aktionen{{.titel = "Plan A"}, {.titel = "plan a"}, {.titel = "Plan B"}};
    struct Fall {
        const char* name;
        std::optional<NZ> jetzt; // none: gone from the project
        std::optional<qint64> erwartet;
    };
    const std::vector<Fall> faelle{
        {"offen", NZ::offen, 2},
        {"schon ausgewertet", NZ::ausgewertet, 2},
        {"abgelegt", NZ::abgelegt, std::nullopt},
        {"zurückgezogen", std::nullopt, std::nullopt},
    };
    for (const Fall& f : faelle) {
        Project p{.id = "p"};
        if (f.jetzt) {
            // Copied from the sent note and so has the same id, by which the project's note can be
            // matched to it.
            Notiz live = gesendet;
            live.zustand = *f.jetzt;
            // Corrected meanwhile: the suggestions still quote what was sent.
            live.fassungen.push_back(NotizFassung{QUuid::createUuid(), 2, "Später korrigiert", Date{763599800}, {}});
            p.notizen.push_back(live);
        }
        const Project vorher = p;
        EXPECT_EQ(p.notizAuswertungUebernehmen(gesendet, aktionen), f.erwartet) << f.name;
        if (!f.erwartet) {
            EXPECT_EQ(p, vorher) << f.name;
            continue;
        }
        EXPECT_EQ(p.notizen.front().zustand, NZ::ausgewertet) << f.name;
        ASSERT_EQ(p.vorschlaege.size(), 2u) << f.name;
        // The project's note now has version 2, yet the quote must name version 1 and its wording,
        // which is what the evaluation was based on.
        EXPECT_EQ(p.vorschlaege[0].belegFassung, std::optional<qint64>(1)) << f.name;
        EXPECT_EQ(p.vorschlaege[0].belegText, QString("Wortlaut beim Senden")) << f.name;
    }
}

// A note taken out of the project meanwhile (withdrawn, or gone by sync) is
// not brought back by an edit that was under way.
TEST_F(ProjectNotizenTest, EditsOfANoteGoneFromTheProjectChangeNothing)
{
    Project p{.id = "p"};
    p.notizen.push_back(wirkungsNotiz(NZ::offen, "Da"));
    // An id that no note in the project has; the note that is there must stay untouched too.
    const QUuid weg = QUuid::createUuid();
    const Project vorher = p;

    // The wrappers give three functions with different parameters one common signature, so a
    // single loop can check them.
    const std::pair<const char*, std::function<bool(Project&)>> faelle[] = {
        {"neue Fassung", [&](Project& x) { return notizNeueFassung(x, weg, "Neu", autorInA); }},
        {"ablegen", [&](Project& x) { return notizAblegen(x, weg); }},
        {"Protokoll", [&](Project& x) { return notizProtokollSetzen(x, weg, ProtokollDoc{}); }},
    };
    for (const auto& [was, edit] : faelle) {
        EXPECT_FALSE(edit(p)) << was;
        EXPECT_EQ(p, vorher) << was;
    }
    // A refusal for another reason: this note exists, but the text offered is the one it already
    // has.
    EXPECT_FALSE(notizNeueFassung(p, p.notizen[0].id, "Da", autorInA)) << "the text of the current version";
    EXPECT_EQ(p, vorher);
}

TEST_F(ProjectNotizenTest, AReleasedDraftComesFirstAndOpenAndLeavesWithItsOpenSuggestions)
{
    Project p{.id = "p"};
    p.notizen.push_back(wirkungsNotiz(NZ::ausgewertet, "Alt"));
    const Notiz entwurf = wirkungsNotiz(NZ::entwurf, "Neu");

    // The release puts the note in front of the older one and turns entwurf into offen, with its
    // versions unchanged.
    notizFreigeben(p, entwurf);
    ASSERT_EQ(p.notizen.size(), 2u);
    EXPECT_EQ(p.notizen[0].id, entwurf.id);
    EXPECT_EQ(p.notizen[0].zustand, NZ::offen);
    EXPECT_EQ(p.notizen[0].fassungen, entwurf.fassungen);

    // Index 1 is the older note by now, because the release went in before it.
    p.vorschlaege = {notizZitat(entwurf.id, VZ::offen), notizZitat(p.notizen[1].id, VZ::offen)};
    notizHerausnehmen(p, entwurf.id);
    // Only the cited note leaves. The remaining one keeps its state, and the suggestions stay in
    // the list, with just the removed note's open one marked as withdrawn.
    ASSERT_EQ(p.notizen.size(), 1u);
    EXPECT_EQ(p.notizen[0].zustand, NZ::ausgewertet);
    EXPECT_EQ(p.vorschlaege[0].zustand, VZ::quelleZurueckgezogen);
    EXPECT_EQ(p.vorschlaege[1].zustand, VZ::offen) << "another note's suggestion stays";
}

// A move between the drafts and a project cut short leaves the note in
// both files. The draft is a leftover copy only when it holds nothing the
// released note lacks; anything typed into it keeps it, under a new id.
TEST_F(ProjectNotizenTest, ADraftBesideItsReleasedNoteGoesOnlyWhenItHoldsNothingOfItsOwn)
{
    Notiz freigegeben = wirkungsNotiz(NZ::offen, "Gerüst später");
    freigegeben.titel = "Gerüst";
    freigegeben.autorId = autorInA;
    freigegeben.protokoll = ProtokollDoc{.titel = "Jour fixe"};
    freigegeben.fassungen.push_back(NotizFassung{QUuid::createUuid(), 2, "Gerüst nächste Woche", Date{763599700}, autorTom});
    Notiz kopie = freigegeben;
    // Apart from the state the copy equals the released note, so each row below introduces exactly
    // the one difference it names.
    kopie.zustand = NZ::entwurf;

    // The order matters: the first three rows hold nothing new and must vanish, the others must
    // stay. The second row loses version 2 and is left with the text of version 1, which the
    // released note also has.
    const std::vector<std::pair<const char*, std::function<void(Notiz&)>>> faelle = {
        {"copy of the release", [](Notiz&) {}},
        {"an earlier version's text", [](Notiz& d) { d.fassungen.pop_back(); }},
        {"no minutes of its own", [](Notiz& d) { d.protokoll.reset(); }},
        {"own text", [](Notiz& d) { d.setzeEntwurfstext("Gerüst erst im Mai"); }},
        {"typed title", [](Notiz& d) { d.titel = "Mein getippter Titel"; }},
        {"other origin", [](Notiz& d) { d.herkunft = Notiz::Herkunft::telefonat; }},
        {"other project", [](Notiz& d) { d.projektId = "q"; }},
        {"other author", [](Notiz& d) { d.autorId = autorTom; }},
        {"minutes of its own", [](Notiz& d) { d.protokoll = ProtokollDoc{.titel = "Baubesprechung"}; }},
    };
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        const auto& [was, aendern] = faelle[i];
        Notiz entwurf = kopie;
        aendern(entwurf);
        std::vector<Notiz> entwuerfe{entwurf};
        // The lookup returns the released note for its id and nullptr for any other. The result is
        // true in every row, since a draft that is dropped and one that gets a new id both change
        // the list.
        EXPECT_TRUE(notizDoppelteAufloesen(entwuerfe, [&](const QUuid& id) { return id == freigegeben.id ? &freigegeben : nullptr; }))
            << was;
        // Tied to the row order above; a new row for a vanishing draft has to go before index 3
        // and raise this limit.
        const bool bleibt = i >= 3;
        ASSERT_EQ(entwuerfe.size(), bleibt ? 1u : 0u) << was;
        if (!bleibt)
            continue;
        EXPECT_NE(entwuerfe[0].id, freigegeben.id) << was;
        // With the old id put back the draft must be equal in full, so nothing but the id was
        // changed.
        entwuerfe[0].id = entwurf.id;
        EXPECT_EQ(entwuerfe[0], entwurf) << was;
    }
}

// A draft released while its withdrawal has not yet taken its note out of
// the project: one note of that id, with what was typed into the draft as
// its current state and the versions before it kept, and the start-up
// settling takes a leftover of the draft beside it for a copy.
TEST_F(ProjectNotizenTest, ADraftReleasedBeforeItsWithdrawalEndedStaysOneNoteWithTheDraftsContent)
{
    Notiz freigegeben = wirkungsNotiz(NZ::ausgewertet, "Gerüst später");
    freigegeben.titel = "Gerüst";
    freigegeben.fassungen.push_back(NotizFassung{QUuid::createUuid(), 2, "Gerüst nächste Woche", Date{763599700}, autorTom});
    Notiz kopie = freigegeben;
    kopie.zustand = NZ::entwurf;

    // The third row makes an older wording current again: without version 2 the draft's text is
    // "Gerüst später", which the released note holds only as version 1.
    const std::vector<std::pair<const char*, std::function<void(Notiz&)>>> faelle = {
        {"unchanged", [](Notiz&) {}},
        {"own text", [](Notiz& d) { d.setzeEntwurfstext("Gerüst erst im Mai"); }},
        {"an earlier version's text", [](Notiz& d) { d.fassungen.pop_back(); }},
        {"typed title and origin", [](Notiz& d) {
             d.titel = "Mein getippter Titel";
             d.herkunft = Notiz::Herkunft::telefonat;
         }},
        {"minutes of its own", [](Notiz& d) { d.protokoll = ProtokollDoc{.titel = "Baubesprechung"}; }},
    };
    for (const auto& [was, aendern] : faelle) {
        Notiz entwurf = kopie;
        aendern(entwurf);
        // The other note stands first, so finding the result at index 1 shows that the existing
        // note was updated in its place and not moved to the front like a new release.
        Project p{.id = "p", .notizen = {wirkungsNotiz(NZ::offen, "Andere"), freigegeben}};

        notizFreigeben(p, entwurf);
        ASSERT_EQ(std::ranges::count(p.notizen, entwurf.id, &Notiz::id), 1) << was;
        ASSERT_EQ(p.notizen.size(), 2u) << was;
        // Refers into the project's list, so the project must not be changed while this reference
        // and the lookup below use it.
        const Notiz& n = p.notizen[1];
        EXPECT_EQ(n.aktuelleFassung().text, entwurf.aktuelleFassung().text) << was;
        EXPECT_EQ(n.titel, entwurf.titel) << was;
        EXPECT_EQ(n.herkunft, entwurf.herkunft) << was;
        // A draft without minutes must not erase those of the released note. In these rows only
        // the last draft has minutes; elsewhere both sides are empty.
        EXPECT_EQ(n.protokoll, entwurf.protokoll ? entwurf.protokoll : freigegeben.protokoll) << was;
        EXPECT_EQ(n.zustand, NZ::ausgewertet) << was << ": its suggestions still stand";
        // The draft's text may become current, but earlier wordings must still be found, since
        // suggestions can quote them.
        for (const NotizFassung& f : freigegeben.fassungen)
            EXPECT_TRUE(n.hatWortlaut(f.text)) << was << ": " << f.text.toStdString();

        // The same draft again, as if it had been left among the drafts. After the release the
        // project's note holds everything in it, so it has to disappear and not return under a new
        // id.
        std::vector<Notiz> liegengeblieben{entwurf};
        EXPECT_TRUE(notizDoppelteAufloesen(liegengeblieben, [&](const QUuid& id) { return id == n.id ? &n : nullptr; })) << was;
        EXPECT_TRUE(liegengeblieben.empty()) << was;
    }
}
