/*
 * Checks that the analysis of a meeting can be stored, and that an imperfect answer from a
 * language model still yields a usable record. Decoding takes what fits and drops the rest key by
 * key or element by element; only a top level that is no object fails. Ids need care in
 * comparisons: reading gives topics new ids, and action items too when they have no usable one, so
 * withoutIds() clears them on both sides. The last test covers eintragsStellen(), which finds list
 * entries again after the list has changed.
 */
#include "model/Analysis.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

// Topic ids are not stored; action-item ids without a stored one are new.
Analysis withoutIds(Analysis a)
{
    // The parameter is taken by value, so clearing ids here leaves the caller's analysis intact.
    for (auto& t : a.themen)
        t.id = QUuid();
    for (auto& t : a.todos)
        t.id = QUuid();
    return a;
}

} // namespace

TEST(AnalysisTest, RoundTripKeepsEverythingButTheTopicIds)
{
    // The second topic and the second action item leave their optional values unset, so both the
    // filled and the empty form make the trip.
    const Analysis analysis{
        .titel = "Kick-off Lager Nord",
        .summary = "Start des Umbaus besprochen.",
        .teilnehmer = {"Ina Öz (Bauherr)", "Tom Brandt"},
        .themen = {{QUuid::createUuid(), "Zeitplan", {"Rohbau bis Mai", "Fassade offen"}, "Plan steht", "00:01:30"},
                   {QUuid::createUuid(), "Budget", {}, "", std::nullopt}},
        .entscheidungen = {"Jour fixe dienstags"},
        .todos = {{QUuid::createUuid(), "Pläne freigeben", "Ina", "Freitag", Date{763599600}, "00:12:00", false},
                  {QUuid::createUuid(), "Protokoll", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}},
        .offeneFragen = {"Wer zahlt die Gerüste?"},
        .empfehlungen = {"Risiko Fassade beobachten"},
    };
    const auto read = roundTrip(analysis);
    ASSERT_TRUE(read);
    EXPECT_EQ(withoutIds(*read), withoutIds(analysis));
    // Action items are compared with their ids, because those are written; only topics lose
    // theirs.
    EXPECT_EQ(read->todos, analysis.todos);
    EXPECT_EQ(read->themen[1].ergebnis, QString(""));
}

TEST(AnalysisTest, EmptyObjectReadsEmptyAndWritesAllEightKeys)
{
    const Analysis empty = decodeObject<Analysis>("{}");
    // The analysis itself carries no id, so two empty ones are equal, unlike records that draw an
    // id on reading.
    EXPECT_EQ(empty, Analysis{});
    // Empty lists are written as [] and not left out. Of the eight keys, offene_fragen is the one
    // spelled differently from its member.
    EXPECT_EQ(encode(empty),
              QByteArray(R"({"titel":"","summary":"","teilnehmer":[],"themen":[],"entscheidungen":[],"todos":[],)"
                         R"("offene_fragen":[],"empfehlungen":[]})"));
}

TEST(AnalysisTest, TopicIsWrittenWithoutIdAndZeitmarkeOnlyWhenPresent)
{
    // One topic without and one with a time mark, side by side, show that the key is left out and
    // not written as null.
    const Analysis analysis{.themen = {{QUuid::createUuid(), "A", {"p"}, "", std::nullopt},
                                       {QUuid::createUuid(), "B", {}, "ok", "03:10"}}};
    const QByteArray json = encode(analysis);
    EXPECT_TRUE(json.contains(R"("themen":[{"titel":"A","punkte":["p"],"ergebnis":""},)"
                              R"({"titel":"B","punkte":[],"ergebnis":"ok","zeitmarke":"03:10"}])"))
        << json.constData();
}

struct AnswerCase {
    const char* name;
    const char* json;
    Analysis expected; // ids left null
};

// GoogleTest finds this function by argument lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnalysisAnswer : public testing::TestWithParam<AnswerCase> {};

// What does not fit is dropped, not converted: "Ina, Tom" in place of a list gives no participants
// and is not split at the comma, and a title of 12 stays empty. In a list, the plain text "Budget"
// goes while the topic "Zeitplan" beside it stays. An empty object still counts as a topic.
TEST_P(AnalysisAnswer, ImperfectLlmAnswerStaysUsable)
{
    // The expected records have null ids, so the ids drawn while decoding must be cleared before
    // comparing.
    EXPECT_EQ(withoutIds(decodeObject<Analysis>(GetParam().json)), GetParam().expected) << GetParam().json;
}

// A bad list element drops only itself; the readable ones stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisAnswer,
    testing::Values(
        AnswerCase{"NoThemen",
                   R"({"titel":"Alt","summary":"Text","teilnehmer":[],"entscheidungen":[],"todos":[],"offene_fragen":[],"empfehlungen":[]})",
                   {.titel = "Alt", .summary = "Text"}},
        AnswerCase{"TeilnehmerAsOneText", R"({"titel":"T","teilnehmer":"Ina, Tom","entscheidungen":["E"]})",
                   {.titel = "T", .entscheidungen = {"E"}}},
        AnswerCase{"TeilnehmerAsObjects", R"({"teilnehmer":[{"name":"Ina","rolle":"PL"}],"summary":"S"})", {.summary = "S"}},
        AnswerCase{"ThemaAndPlainText", R"({"themen":[{"titel":"Zeitplan"},"Budget"]})",
                   {.themen = {{.titel = "Zeitplan"}}}},
        AnswerCase{"OneEmptyThema", R"({"themen":[{}]})", {.themen = {Thema{}}}},
        AnswerCase{"TodoListWithNull", R"({"todos":[null,{"aufgabe":"A","owner":null,"frist_datum":null}]})",
                   {.todos = {{.aufgabe = "A"}}}},
        AnswerCase{"NumberForText", R"({"titel":12,"summary":true,"offene_fragen":["F"]})", {.offeneFragen = {"F"}}},
        AnswerCase{"KeysMatchExactly", R"({"offeneFragen":["F"],"Titel":"T","Summary":"S"})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisTest, ReadingTwiceGivesNewIds)
{
    const QByteArray withItems = R"({"themen":[{"titel":"A"}],"todos":[]})";
    // The same bytes read twice differ by the new topic id alone; without topics and action items,
    // the results are equal.
    EXPECT_NE(decodeJson<Analysis>(withItems), decodeJson<Analysis>(withItems));
    const QByteArray withoutItems = R"({"titel":"A","themen":[],"todos":[]})";
    EXPECT_EQ(decodeJson<Analysis>(withoutItems), decodeJson<Analysis>(withoutItems));
}

TEST(AnalysisTest, ActionItemsOfOneMeetingNeverShareAnId)
{
    const char* id = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    // Both %1 markers are replaced by the one arg() call, which gives the first two items the same
    // id.
    const QByteArray json = QStringLiteral(R"({"todos":[{"id":"%1","aufgabe":"A"},{"id":"%1","aufgabe":"B"},)"
                                           R"({"id":"00000000-0000-0000-0000-000000000000","aufgabe":"C"}]})")
                                .arg(id)
                                .toUtf8();
    const Analysis read = decodeObject<Analysis>(json.constData());
    ASSERT_EQ(read.todos.size(), 3u);
    // The first holder of an id keeps it, a repeated one is replaced, and the null id counts as
    // missing. Otherwise a change aimed at one item by its id could reach another.
    EXPECT_EQ(read.todos[0].id, uuid(id));
    EXPECT_NE(read.todos[1].id, uuid(id));
    EXPECT_FALSE(read.todos[2].id.isNull());
}

TEST(AnalysisTest, OnlyAnObjectDecodes)
{
    // Even null is refused here, though a null inside the object is merely skipped.
    for (const char* json : {"[]", R"("Analyse")", "null", "1"})
        EXPECT_FALSE(decode<Analysis>(json)) << json;
}

// Entries of the lists have no ids: each is followed by its text and its
// neighbours when a sync or another screen changed the list around it.
TEST(AnalysisTest, ListEntriesAreFollowedByTextAndNeighboursNotByPosition)
{
    using Stellen = std::vector<std::optional<std::size_t>>;
    // Marks an entry that has no place in the new list any more.
    constexpr std::nullopt_t weg = std::nullopt;
    // The result has one element per entry of vorher, holding its index in jetzt. With A, B, C
    // becoming B, C it is {weg, 0, 1}: A is gone, B is now at 0 and C at 1. Entries that are new
    // in jetzt do not appear in it.
    struct Fall {
        const char* name;
        std::vector<QString> vorher, jetzt;
        Stellen stellen;
        std::vector<QString> frueher = {}; // before the typing
    };
    // Neighbours settle what text cannot. B2 between A and C must be the edited B, and of two X
    // the one after A is told from the one before it. With every text changed there is nothing to
    // hold on to, unless the list has a single entry. The earlier text in frueher helps when jetzt
    // still shows the state before the typing, but it may not claim a place that another entry
    // already holds.
    const Fall faelle[] = {
        {"unchanged", {"A", "B", "C"}, {"A", "B", "C"}, {0, 1, 2}},
        {"earlier entry removed", {"A", "B", "C"}, {"B", "C"}, {weg, 0, 1}},
        {"earlier entry inserted", {"A", "B"}, {"N", "A", "B"}, {1, 2}},
        {"reordered", {"A", "B", "C"}, {"C", "A", "B"}, {1, 2, 0}},
        {"one text twice, an entry inserted before", {"X", "A", "X"}, {"N", "X", "A", "X"}, {1, 2, 3}},
        {"one text twice, the first removed", {"X", "A", "X"}, {"A", "X"}, {weg, 0, 1}},
        {"one text twice, the first removed and the last edited", {"X", "A", "X", "B"}, {"A", "X", "C"}, {weg, 0, 1, 2}},
        {"one text twice, one in front and one at the end", {"A", "X", "X", "B"}, {"N", "A", "X", "X"}, {1, 2, 3, weg}},
        {"empty entries", {"", "", "A"}, {"A", "", ""}, {1, 2, 0}},
        {"edited in place", {"A", "B", "C"}, {"A", "B2", "C"}, {0, 1, 2}},
        {"edited, and one added elsewhere", {"A", "B"}, {"A2", "B", "N"}, {0, 1}},
        {"edited, the only one", {"A"}, {"A2"}, {0}},
        {"removed, and one added at the end", {"A", "B", "C"}, {"B", "C", "D"}, {weg, 0, 1}},
        {"a neighbour removed as it was edited", {"A", "B", "C"}, {"A", "C2"}, {0, weg, weg}},
        {"rewritten whole", {"A", "B"}, {"C", "D"}, {weg, weg}},
        {"emptied", {"A", "B"}, {}, {weg, weg}},
        {"from nothing", {}, {"A"}, {}},
        {"a peer without the typing added one", {"Muster neu"}, {"Muster", "Termin"}, {0}, {"Muster"}},
        {"... unknown without the text before", {"Muster neu"}, {"Muster", "Termin"}, {weg}},
        {"the text before, moved", {"A", "B2"}, {"B", "A", "N"}, {1, 0}, {"A", "B"}},
        {"the text before only where no other entry stands", {"X", "Y"}, {"X"}, {0, weg}, {"X", "X"}},
        {"the text before twice, the other removed", {"X", "A", "X2"}, {"A", "X"}, {weg, 0, 1}, {"X", "A", "X"}},
        {"the text before twice, one inserted before", {"A", "X", "X2"}, {"N", "A", "X", "X"}, {1, 2, 3}, {"A", "X", "X"}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(eintragsStellen(f.vorher, f.jetzt, f.frueher), f.stellen) << f.name;

    // A list too long to weigh every pair of entries is followed by its texts alone.
    std::vector<QString> lang, umgedreht{"neu"};
    Stellen erwartet;
    // Inserting at index 1 keeps "neu" in front and reverses the numbers behind it: 599 ends at
    // index 1 and 0 at index 600, so entry i is found at 600 - i.
    for (int i = 0; i < 600; ++i) {
        lang.push_back(QString::number(i));
        umgedreht.insert(umgedreht.begin() + 1, QString::number(i));
        erwartet.push_back(600 - std::size_t(i));
    }
    EXPECT_EQ(eintragsStellen(lang, umgedreht), erwartet);
}
