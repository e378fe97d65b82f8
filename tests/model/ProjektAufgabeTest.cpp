/*
 * Checks the task record: its JSON form, its tolerance for unreadable values, and the rules for
 * responsibility and booked effort. The JSON tests decode small objects or write a task and read
 * it back, comparing whole records where they can. Single bad values fall back to defaults and bad
 * list elements are skipped, but something other than an object is no task. The rules are checked
 * with tables of cases, most of them as parameterised tests with a label for each case.
 */
#include "model/ProjektAufgabe.h"

#include "RecordTesting.h"

#include <cmath>
#include <limits>

namespace kx {
namespace {

using namespace testing_records;
using Status = ProjektAufgabe::Status;

// The pinned clock is needed because a task without a stored creation time gets the current one,
// which is compared for equality.
class ProjektAufgabeTest : public PinnedClock {};

const QUuid eva = uuid("A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF");
const QUuid ole = uuid("0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9");

// A task with every field set, but without documents: they would get new ids.
ProjektAufgabe schnittstellenKonzept()
{
    ProjektAufgabe a;
    a.id = uuid("5E0A1C3B-7D2F-4B6A-8E9C-1D3F5B7A9C0E");
    a.titel = QStringLiteral("Schnittstellenkonzept für das ERP abstimmen");
    a.art = ProjektAufgabe::Art::milestone;
    a.status = Status::zurAbnahme;
    a.fortschritt = 80;
    a.faellig = Date{795'000'000.0};
    a.verantwortlich = QStringLiteral("Eva Maier / Ole Sand");
    a.verantwortlichId = eva;
    a.gateId = uuid("C0FFEE00-1234-4567-89AB-CDEF01234567");
    a.notizen = QStringLiteral("Entwurf liegt vor.\nRückfragen an IT offen.");
    a.quelle = QStringLiteral("manuell");
    // The half checks that the fraction of a time survives writing and reading.
    a.createdAt = Date{794'000'000.5};
    a.erledigtAm = Date{794'900'000.0};
    a.aufwandPT = 5.5;
    a.restaufwandPT = 1.25;
    a.skillIds = {uuid("D1D2D3D4-0000-4000-8000-000000000001")};
    a.abhaengigkeiten = {uuid("D1D2D3D4-0000-4000-8000-000000000002"), uuid("D1D2D3D4-0000-4000-8000-000000000003")};
    a.subtasks = {SubAufgabe{uuid("E1E2E3E4-0000-4000-8000-000000000001"), QStringLiteral("Felder klären"),
                             Status::abgenommen, 0.5}};
    a.prueftFuerId = uuid("F1F2F3F4-0000-4000-8000-000000000001");
    // Differs from the responsible person above, so that mixing up the two members would show.
    a.zugewiesenId = ole;
    KontextRef link;
    link.id = uuid("F1F2F3F4-0000-4000-8000-000000000002");
    link.titel = QStringLiteral("Wiki: ERP");
    link.url = QStringLiteral("https://wiki.example.org/erp");
    a.kontext = {link};
    a.checkliste = {ChecklistenPunkt{uuid("F1F2F3F4-0000-4000-8000-000000000003"), QStringLiteral("Freigabe IT"), true}};
    a.nummer = 17;
    a.herkunftSessionId = QStringLiteral("20260305-143000");
    a.herkunftTodoId = uuid("F1F2F3F4-0000-4000-8000-000000000004");
    a.budgetPT = 6.0;
    Taetigkeit buchung;
    buchung.id = uuid("F1F2F3F4-0000-4000-8000-000000000005");
    buchung.datum = Date{794'100'000.0};
    buchung.stunden = 4.0;
    buchung.erstelltAm = Date{794'100'500.0};
    a.taetigkeiten = {buchung};
    a.kategorie = QStringLiteral("Konzept");
    a.storyPoints = 8.0;
    a.sprintId = uuid("F1F2F3F4-0000-4000-8000-000000000006");
    return a;
}

TEST_F(ProjektAufgabeTest, RoundTripOfAFullTaskIsEqual)
{
    const ProjektAufgabe written = schnittstellenKonzept();
    // A failed read fails here too, because an empty optional never equals a task.
    EXPECT_EQ(roundTrip(written), written);
}

TEST_F(ProjektAufgabeTest, EmptyObjectGivesANewTask)
{
    const auto a = decodeObject<ProjektAufgabe>("{}");
    ProjektAufgabe expected;
    // A task without a stored id gets a new one at each reading, so it is copied before comparing.
    // That would hide a null id, which is why it is checked on its own below.
    expected.id = a.id;
    expected.createdAt = now();
    EXPECT_EQ(a, expected);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_EQ(a.art, ProjektAufgabe::Art::task);
    EXPECT_EQ(a.status, Status::geplant);
}

TEST_F(ProjektAufgabeTest, TaskWithoutOptionalsWritesEighteenKeys)
{
    ProjektAufgabe a;
    a.id = uuid("5E0A1C3B-7D2F-4B6A-8E9C-1D3F5B7A9C0E");
    const QByteArray json = encode(a);
    // The comparison includes the order of the keys. Empty texts and empty lists are written; only
    // optionals without a value are left out.
    EXPECT_EQ(writtenKeys(json),
              QStringList({"id", "titel", "art", "status", "fortschritt", "verantwortlich", "notizen", "quelle",
                           "createdAt", "skillIds", "abhaengigkeiten", "subtasks", "kontext", "checkliste",
                           "nummer", "taetigkeiten", "dokumente", "kategorie"}));
    EXPECT_EQ(decodeObject<ProjektAufgabe>(json.constData()), a);
}

// Pairs a text as it may stand in a file with the status it must be read as.
struct StatusCase {
    const char* stored;
    Status status;
};

// GoogleTest finds this through the type's namespace and prints the text in failures instead of
// raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.stored;
}

// The parameter interface is used because PinnedClock is already a test fixture. TestWithParam
// would bring in a second Test base.
class ProjektAufgabeStatusText : public PinnedClock, public testing::WithParamInterface<StatusCase> {};

// Only the stored texts are read; the case names and other spellings are not.
TEST_P(ProjektAufgabeStatusText, ReadsOnlyTheStoredText)
{
    // The text goes into the JSON unescaped, so a case must not contain quotes or backslashes. The
    // title shows that an unknown status does not disturb its neighbours.
    const QByteArray json = QByteArray(R"({"titel":"Abnahme","status":")") + GetParam().stored + "\"}";
    const auto a = decodeObject<ProjektAufgabe>(json.constData());
    EXPECT_EQ(a.status, GetParam().status);
    EXPECT_EQ(a.titel, QStringLiteral("Abnahme"));
}

// Stored texts and enumerators differ in three places: "offen" is geplant, "inArbeit" is
// inBearbeitung and "erledigt" is abgenommen. Hence the text "abgenommen" is unknown and reads as
// geplant. Capitals and trailing spaces count as well. Changing a stored text would turn tasks in
// existing files back to geplant.
INSTANTIATE_TEST_SUITE_P(Status, ProjektAufgabeStatusText, testing::Values(
    StatusCase{"offen", Status::geplant},
    StatusCase{"imPool", Status::imPool},
    StatusCase{"inArbeit", Status::inBearbeitung},
    StatusCase{"inTest", Status::inTest},
    StatusCase{"zurAbnahme", Status::zurAbnahme},
    StatusCase{"erledigt", Status::abgenommen},
    StatusCase{"abgenommen", Status::geplant},
    StatusCase{"inBearbeitung", Status::geplant},
    StatusCase{"Erledigt", Status::geplant},
    StatusCase{"erledigt ", Status::geplant}));

TEST_F(ProjektAufgabeTest, StatusIsWrittenAsItsStoredText)
{
    // These are the three statuses whose stored text differs from the enumerator's name.
    const std::pair<Status, const char*> cases[] = {
        {Status::geplant, R"("status":"offen")"},
        {Status::inBearbeitung, R"("status":"inArbeit")"},
        {Status::abgenommen, R"("status":"erledigt")"},
    };
    for (const auto& [status, member] : cases) {
        ProjektAufgabe a;
        a.status = status;
        EXPECT_TRUE(encode(a).contains(member)) << member;
    }
}

TEST_F(ProjektAufgabeTest, UnreadableValuesFallBackOneByOne)
{
    // A number in quotes is not a number, and 12.5 is not rounded for a whole-number member but
    // gives 0. The whole number 3 is fine where a fraction is allowed and reads as 3.0.
    const auto a = decodeObject<ProjektAufgabe>(R"({
        "titel": "Go-Live", "art": "epic", "fortschritt": 12.5, "nummer": "4",
        "faellig": "2026-04-01", "aufwandPT": 3, "verantwortlich": 7, "sprintId": null
    })");
    EXPECT_EQ(a.titel, QStringLiteral("Go-Live"));
    EXPECT_EQ(a.art, ProjektAufgabe::Art::task);
    EXPECT_EQ(a.fortschritt, 0);
    EXPECT_EQ(a.nummer, 0);
    EXPECT_EQ(a.faellig, std::nullopt);
    EXPECT_EQ(a.aufwandPT, 3.0);
    EXPECT_EQ(a.verantwortlich, QString());
    EXPECT_EQ(a.sprintId, std::nullopt);
    EXPECT_EQ(decodeObject<ProjektAufgabe>(R"({"fortschritt":"50"})").fortschritt, 0);
}

// A bad element costs only itself: the rest of its list and the other lists stay.
TEST_F(ProjektAufgabeTest, UnreadableListElementsAreSkipped)
{
    // Ids are accepted in upper and lower case. Of the skills, the plain word and the 3 are
    // dropped; of the bookings, the 5 is dropped and the one with 1.5 hours moves to index 1.
    const auto a = decodeObject<ProjektAufgabe>(R"({
        "skillIds": ["D1D2D3D4-0000-4000-8000-000000000001", "Projektleitung", 3],
        "abhaengigkeiten": ["d1d2d3d4-0000-4000-8000-000000000002"],
        "taetigkeiten": [{"stunden": 2}, 5, {"stunden": 1.5}],
        "subtasks": ["Felder klären", {"titel": "Mapping"}],
        "checkliste": [{"text": "Freigabe IT"}, {"unbekannt": 1}],
        "dokumente": [{"name": "Konzept.pdf"}]
    })");
    EXPECT_EQ(a.skillIds, std::vector<QUuid>{uuid("D1D2D3D4-0000-4000-8000-000000000001")});
    EXPECT_EQ(a.abhaengigkeiten, std::vector<QUuid>{uuid("D1D2D3D4-0000-4000-8000-000000000002")});
    ASSERT_EQ(a.taetigkeiten.size(), 2u);
    EXPECT_EQ(a.taetigkeiten[1].stunden, 1.5);
    ASSERT_EQ(a.subtasks.size(), 1u);
    EXPECT_EQ(a.subtasks[0].titel, QStringLiteral("Mapping"));
    ASSERT_EQ(a.checkliste.size(), 2u); // an element with only unknown keys reads with its defaults
    // The missing id was filled in, as it is for a task.
    EXPECT_FALSE(a.checkliste[1].id.isNull());
    ASSERT_EQ(a.dokumente.size(), 1u);
}

TEST_F(ProjektAufgabeTest, OnlyAnObjectIsATask)
{
    // An empty object is a valid task, but a text or a list gives no result at all.
    EXPECT_FALSE(decode<ProjektAufgabe>(R"("Go-Live")"));
    EXPECT_FALSE(decode<ProjektAufgabe>("[]"));
}

// One question to a task: the first two values after the label describe the task, fragtId and
// fragtName the person asked about.
struct VerantwortlichCase {
    const char* label;
    std::optional<QUuid> verantwortlichId;
    const char* verantwortlich;
    QUuid fragtId;
    const char* fragtName;
    bool expected;
};

void PrintTo(const VerantwortlichCase& c, std::ostream* os)
{
    *os << c.label;
}

class IstVerantwortlich : public testing::TestWithParam<VerantwortlichCase> {};

TEST_P(IstVerantwortlich, LinkDecidesBeforeFreeText)
{
    const auto& c = GetParam();
    ProjektAufgabe a;
    a.verantwortlichId = c.verantwortlichId;
    a.verantwortlich = QString::fromUtf8(c.verantwortlich);
    // The assignment names the asked person in each case, so the cases that expect false would
    // fail if it were considered.
    a.zugewiesenId = c.fragtId; // plays no part
    EXPECT_EQ(a.istVerantwortlich(c.fragtId, QString::fromUtf8(c.fragtName)), c.expected);
}

// With a link only the id counts: in the second case the text names Ole, but the link to Eva
// decides. Without a link the name must match one whole name in the text, regardless of case and
// umlauts, so "ole sand" is found in "Eva Maier / Ole Sand" but "Eva" does not match "Eva Maier".
INSTANTIATE_TEST_SUITE_P(ProjektAufgabe, IstVerantwortlich, testing::Values(
    VerantwortlichCase{"linked id, any name", eva, "", eva, "Irgendwer", true},
    VerantwortlichCase{"linked to someone else, text names him", eva, "Ole Sand", ole, "Ole Sand", false},
    VerantwortlichCase{"no link, second of two names", std::nullopt, "Eva Maier / Ole Sand", ole, "ole sand", true},
    VerantwortlichCase{"no link, umlaut folded", std::nullopt, "Jürgen Roth und Eva Maier", ole, "Jurgen Roth", true},
    VerantwortlichCase{"no link, first name only", std::nullopt, "Eva Maier", eva, "Eva", false},
    VerantwortlichCase{"no link, empty text", std::nullopt, "", eva, "Eva Maier", false}));

TEST(ProjektAufgabeGeleistetePT, SumsAllBookingsInPersonDays)
{
    const auto aufgabeMit = [](std::initializer_list<double> stunden) {
        ProjektAufgabe a;
        for (const double h : stunden) {
            Taetigkeit t;
            t.stunden = h;
            // Bookings over two hours are billable and the others are not. Both must count: 4 + 2
            // hours at 8 a day give 0.75.
            t.fakturierbar = h > 2.0;
            a.taetigkeiten.push_back(t);
        }
        return a;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(aufgabeMit({4.0, 2.0}).geleistetePT(8.0), 0.75);
    // A negative booking is subtracted: (4 + 2 - 2) / 8 = 0.5.
    EXPECT_DOUBLE_EQ(aufgabeMit({4.0, 2.0, -2.0}).geleistetePT(8.0), 0.5);
    EXPECT_DOUBLE_EQ(aufgabeMit({3.0}).geleistetePT(7.5), 0.4);
    EXPECT_EQ(aufgabeMit({}).geleistetePT(8.0), 0.0);
    // A day length of zero, below zero or NaN gives 0 instead of a meaningless quotient. NaN needs
    // care, because a test for proTag <= 0 is false for it.
    for (const double proTag : {0.0, -8.0, nan})
        EXPECT_EQ(aufgabeMit({4.0, 2.0}).geleistetePT(proTag), 0.0) << proTag;
}

struct OhneCase {
    const char* label;
    const char* verantwortlich;
    std::optional<QUuid> verantwortlichId;
    std::optional<QUuid> zugewiesenId;
    bool expected;
};

void PrintTo(const OhneCase& c, std::ostream* os)
{
    *os << c.label;
}

// Here an assignment does count as someone being in charge, unlike in the question whether a given
// person is responsible.
class OhneVerantwortlichen : public testing::TestWithParam<OhneCase> {};

TEST_P(OhneVerantwortlichen, NeedsNoLinkNoAssignmentAndNoName)
{
    const auto& c = GetParam();
    ProjektAufgabe a;
    a.verantwortlich = QString::fromUtf8(c.verantwortlich);
    a.verantwortlichId = c.verantwortlichId;
    a.zugewiesenId = c.zugewiesenId;
    EXPECT_EQ(a.ohneVerantwortlichen(), c.expected);
}

// One of link, assignment or name is enough for false. Spaces, tabs and the no-break space (the
// bytes C2 A0) count as blank, but a line break counts as text.
INSTANTIATE_TEST_SUITE_P(ProjektAufgabe, OhneVerantwortlichen, testing::Values(
    OhneCase{"empty", "", std::nullopt, std::nullopt, true},
    OhneCase{"two blanks", "  ", std::nullopt, std::nullopt, true},
    OhneCase{"tab and no-break space", "\t\xC2\xA0", std::nullopt, std::nullopt, true},
    OhneCase{"assigned", "", std::nullopt, ole, false},
    OhneCase{"linked", "", eva, std::nullopt, false},
    OhneCase{"line break", "\n", std::nullopt, std::nullopt, false},
    OhneCase{"name", " Eva ", std::nullopt, std::nullopt, false}));

} // namespace
} // namespace kx
