/*
 * Checks how a ProtokollDoc is written to JSON and read back. Records go through encode() and
 * decodeObject() from the shared test helpers and are compared as whole values, so a single lost
 * or altered field fails the test. The written form is fixed down to the key order, while reading
 * is lenient: a member of the wrong type falls back to its default and the rest is kept. A root
 * that is not an object is refused with a reason.
 */
#include "model/ProtokollDoc.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(ProtokollDocTest, RoundTripKeepsEveryField)
{
    // The values are chosen to trip careless encoding: quotes and a line break inside a list
    // entry, umlauts, outer blanks that must survive, and empty members next to filled ones.
    const ProtokollDoc doc{
        .projekt = "P-12 Umbau Lager Nord",
        .titel = "Baubesprechung 7",
        .anlass = "Abstimmung der Ausführungsplanung",
        .teilnehmende = "Bauherr: Frau Öz; Planung: Herr Brandt, Frau Lind",
        .hinweis = "",
        .kontext = {"### Stand", "- Rohbau fertig", "Die Fassade verzögert sich um \"zwei\" Wochen.\nGrund: Lieferung."},
        .verantwortlichkeiten = {{"Herr Brandt", "Planung", "Fassadenpläne"}, {"Team Elektro", "", "Verteilung"}},
        .festlegungen = {"Jour fixe dienstags", "  Protokoll binnen 2 Tagen  "},
        .todos = {{"Pläne freigeben", "Frau Öz", "Ende KW 12"}},
        .termine = {{"14.03.", "Begehung"}, {"", "Abnahme"}},
        .naechsterMeilenstein = "Richtfest am 2. Mai",
    };
    // roundTrip() returns an optional, so a failed decode compares unequal here instead of passing
    // as an empty record.
    EXPECT_EQ(roundTrip(doc), doc);
}

TEST(ProtokollDocTest, EmptyRecordWritesAllElevenKeysInOrder)
{
    const ProtokollDoc empty = decodeObject<ProtokollDoc>("{}");
    EXPECT_EQ(empty, ProtokollDoc{});
    // Compared byte by byte, so reordering the writer's keys breaks this test. The milestone key
    // is snake case although the field is camel case.
    EXPECT_EQ(encode(empty),
              QByteArray(R"({"projekt":"","titel":"","anlass":"","teilnehmende":"","hinweis":"","kontext":[],)"
                         R"("verantwortlichkeiten":[],"festlegungen":[],"todos":[],"termine":[],"naechster_meilenstein":""})"));
}

TEST(ProtokollDocTest, NestedRecordsWriteAllTheirKeys)
{
    ProtokollDoc doc;
    // One element with nothing set, not an empty list: it must still be written as an object with
    // its three keys.
    doc.verantwortlichkeiten = {{}};
    doc.todos = {{.aufgabe = "A"}};
    doc.termine = {{.was = "W"}};
    const QByteArray json = encode(doc);
    EXPECT_TRUE(json.contains(R"("verantwortlichkeiten":[{"person":"","rolle":"","verantwortung":""}])")) << json.constData();
    EXPECT_TRUE(json.contains(R"("todos":[{"aufgabe":"A","verantwortlich":"","termin":""}])")) << json.constData();
    EXPECT_TRUE(json.contains(R"("termine":[{"termin":"","was":"W"}])")) << json.constData();
}

struct IrregularCase {
    const char* name;
    const char* json;
    ProtokollDoc expected;
};

// GoogleTest finds this overload by argument type and prints the case name; otherwise it would
// dump the raw bytes of the struct.
void PrintTo(const IrregularCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProtokollDocIrregular : public testing::TestWithParam<IrregularCase> {};

TEST_P(ProtokollDocIrregular, AbsorbsTheFaultFieldByField)
{
    EXPECT_EQ(decodeObject<ProtokollDoc>(GetParam().json), GetParam().expected) << GetParam().json;
}

// A bad element drops only itself; the readable ones stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtokollDocIrregular,
    testing::Values(
        IrregularCase{"KontextAsOneText", R"({"kontext":"Alles besprochen","titel":"T"})", {.titel = "T"}},
        IrregularCase{"KontextWithNumber", R"({"kontext":["a",3,"b"],"anlass":"X"})",
                      {.anlass = "X", .kontext = {"a", "b"}}},
        IrregularCase{"TitelAsNumber", R"({"titel":42,"projekt":"P"})", {.projekt = "P"}},
        IrregularCase{"NullMembers", R"({"titel":null,"todos":null,"hinweis":"H"})", {.hinweis = "H"}},
        IrregularCase{"TodoWithOnlyAufgabe", R"({"todos":[{"aufgabe":"Angebot"}]})",
                      {.todos = {{.aufgabe = "Angebot"}}}},
        IrregularCase{"TodoFieldsWrongType", R"({"todos":[{"aufgabe":1,"verantwortlich":"Ina","termin":false}]})",
                      {.todos = {{.verantwortlich = "Ina"}}}},
        IrregularCase{"TodosWithText", R"({"todos":[{"aufgabe":"A"},"B erledigen",null]})",
                      {.todos = {{.aufgabe = "A"}}}},
        IrregularCase{"EmptyElementObjects", R"({"verantwortlichkeiten":[{}],"termine":[{}]})",
                      {.verantwortlichkeiten = {{}}, .termine = {{}}}},
        IrregularCase{"MilestoneCamelCaseIgnored", R"({"naechsterMeilenstein":"Go-live"})", {}},
        IrregularCase{"MilestoneSnakeCase", R"({"naechster_meilenstein":"Go-live"})",
                      {.naechsterMeilenstein = "Go-live"}},
        IrregularCase{"TextsKeptUntrimmed", R"({"titel":"  Zwei\r\nZeilen  "})", {.titel = "  Zwei\r\nZeilen  "}}),
    [](const auto& info) { return std::string(info.param.name); });

// Leniency ends at the root. Even "[{}]", an array around a valid object, gives no record, and the
// caller gets a non-empty reason.
TEST(ProtokollDocTest, OnlyAnObjectDecodes)
{
    for (const char* json : {"[]", "[{}]", "\"Protokoll\"", "3", "null"}) {
        QString reason;
        EXPECT_FALSE(decodeJson<ProtokollDoc>(QByteArrayView(json), &reason)) << json;
        EXPECT_FALSE(reason.isEmpty()) << json;
    }
}
