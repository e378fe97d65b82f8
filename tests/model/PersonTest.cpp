/*
 * Checks how a Person survives being written to JSON and read back, and how the reader copes with
 * incomplete or wrong input. Two tests start from one filled-in person; the others feed short JSON
 * texts to decodeJson and look at single fields. Together they fix the reader's contract: a top
 * level that is no object gives no person, while a bad or missing member falls back to its own
 * default and leaves its neighbours alone.
 */
#include "model/Person.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// Shared by the round-trip and equality tests. Umlauts, typographic quotes and a start date with a
// fraction of a second are there because a careless writer or reader would lose them first.
Person realisticPerson()
{
    return Person{
        .id = QUuid("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}"),
        .name = QStringLiteral("Jörg Müller"),
        .typ = Person::Typ::intern,
        .email = QStringLiteral("j.mueller@example.org"),
        .telefon = QStringLiteral("+49 30 1234567"),
        .notizen = QStringLiteral("Ansprechpartner für „Netz“"),
        .skills = {{.skillId = QUuid("{8D3C2F0A-1B2C-4D5E-8F90-123456789ABC}"), .level = 4},
                   {.skillId = QUuid("{8D3C2F0A-1B2C-4D5E-8F90-123456789ABD}"), .level = 2}},
        .kapazitaetPT = 3.5,
        .budgetProWoche = std::nullopt,
        .tagessatz = 920.0,
        .nummer = 7,
        .teamId = QUuid("{0C1D2E3F-4A5B-4C6D-8E7F-901234567890}"),
        .verfuegbarkeit = {{.id = QUuid("{11111111-2222-4333-8444-555555555555}"),
                            .von = Date{794016000.125},
                            .bis = Date{794620800.0},
                            .prozent = 50,
                            .art = Verfuegbarkeit::Art::teilzeit,
                            .notiz = QStringLiteral("Elternzeit")}},
        .regionCode = QStringLiteral("BY"),
        .benutzerId = QStringLiteral("u-42"),
    };
}

TEST(PersonTest, RealisticPersonReadsBackEqual)
{
    const Person p = realisticPerson();
    EXPECT_EQ(roundTrip(p), p);

    // Swaps which optionals are filled: kapazitaetPT is now empty and budgetProWoche set, so both
    // fields are round-tripped once with and once without a value.
    Person agent = p;
    agent.typ = Person::Typ::kiAgent;
    agent.kapazitaetPT.reset();
    agent.budgetProWoche = 250.0;
    EXPECT_EQ(roundTrip(agent), agent);
}

TEST(PersonTest, EmptyObjectGivesDefaultsAndWritesOnlyPresentKeys)
{
    const auto p = decodeJson<Person>("{}");
    ASSERT_TRUE(p);
    // The id has no neutral default: without one in the JSON the reader makes a new id instead of
    // leaving it null.
    EXPECT_FALSE(p->id.isNull());
    EXPECT_EQ(p->name, QString());
    EXPECT_EQ(p->typ, Person::Typ::intern);
    EXPECT_TRUE(p->skills.empty());
    EXPECT_FALSE(p->kapazitaetPT || p->budgetProWoche || p->tagessatz || p->teamId || p->benutzerId);
    EXPECT_EQ(p->nummer, 0);
    EXPECT_TRUE(p->verfuegbarkeit.empty());
    EXPECT_EQ(p->regionCode, QString());

    // Empty optionals such as tagessatz and teamId leave no key behind, while empty texts and
    // lists are still written. The lists are compared in order, so moving a key fails here too.
    EXPECT_EQ(writtenKeys(encode(*p)), (QStringList{"id", "name", "typ", "email", "telefon", "notizen", "skills",
                                                         "nummer", "verfuegbarkeit", "regionCode"}));
}

TEST(PersonTest, BadMembersFallBackOneByOne)
{
    const auto p = decodeJson<Person>(R"({
        "id": "3f2504e0-4f89-41d3-9a0c-0305e82c3301",
        "name": "Ada", "typ": "Agent", "email": 5, "nummer": 2.5,
        "kapazitaetPT": "2.5", "tagessatz": 800, "teamId": "kein-team", "benutzerId": null
    })");
    ASSERT_TRUE(p);
    // The JSON has this id in lower case; QUuid compares the value, not the spelling.
    EXPECT_EQ(p->id, QUuid("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}"));
    EXPECT_EQ(p->name, "Ada");
    EXPECT_EQ(p->typ, Person::Typ::intern);
    EXPECT_EQ(p->email, QString());
    // 2.5 is no whole number and gives the default 0, not a truncated 2. The text "2.5" is
    // likewise not converted for kapazitaetPT, but the whole number 800 is accepted for tagessatz.
    EXPECT_EQ(p->nummer, 0);
    EXPECT_EQ(p->kapazitaetPT, std::nullopt);
    EXPECT_EQ(p->tagessatz, 800.0);
    EXPECT_EQ(p->teamId, std::nullopt);
    EXPECT_EQ(p->benutzerId, std::nullopt);
}

TEST(PersonTest, KindReadsOnlyFromExactRawText)
{
    EXPECT_EQ(decodeJson<Person>(R"({"typ":"kiAgent"})")->typ, Person::Typ::kiAgent);
    EXPECT_EQ(decodeJson<Person>(R"({"typ":"KIAgent"})")->typ, Person::Typ::intern);
}

// One unreadable list element costs only itself, not the person's whole list.
TEST(PersonTest, UnreadableListElementsAreSkippedOthersKept)
{
    const auto p = decodeJson<Person>(R"({
        "skills": [{"skillId": "8D3C2F0A-1B2C-4D5E-8F90-123456789ABC", "level": 5}, "Java", null, {"level": 1}],
        "verfuegbarkeit": [7, {"prozent": 20, "art": "krank"}]
    })");
    ASSERT_TRUE(p);
    // "Java" and null are dropped, but an object without a skillId still counts as readable, so
    // the element with level 1 moves up from index 3 to index 1.
    ASSERT_EQ(p->skills.size(), 2u);
    EXPECT_EQ(p->skills[0].skillId, QUuid("{8D3C2F0A-1B2C-4D5E-8F90-123456789ABC}"));
    EXPECT_EQ(p->skills[0].level, 5);
    EXPECT_EQ(p->skills[1].level, 1);
    ASSERT_EQ(p->verfuegbarkeit.size(), 1u);
    EXPECT_EQ(p->verfuegbarkeit[0].prozent, 20);
    EXPECT_EQ(p->verfuegbarkeit[0].art, Verfuegbarkeit::Art::krank);
}

TEST(PersonTest, MissingIdIsNewOnEveryRead)
{
    const QByteArray json = R"({"name":"Ohne Id"})";
    const auto first = decodeJson<Person>(json);
    const auto second = decodeJson<Person>(json);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    // The two differ in nothing but the generated id, so this also shows that equality includes
    // it.
    EXPECT_NE(*first, *second);
}

TEST(PersonTest, OnlyAnObjectIsAPerson)
{
    for (const char* json : {"[]", "null", "\"Ada\"", "3"})
        EXPECT_FALSE(decodeJson<Person>(json)) << json;
}

TEST(PersonTest, EqualityCoversEveryField)
{
    const Person p = realisticPerson();
    Person other = p;
    other.verfuegbarkeit[0].notiz = QStringLiteral("Sabbatical");
    EXPECT_NE(p, other);
    // Starts again from the original so that the second difference, a cleared benutzerId, is
    // tested alone.
    other = p;
    other.benutzerId.reset();
    EXPECT_NE(p, other);
}

} // namespace
} // namespace kx
