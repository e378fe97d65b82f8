/*
 * Checks how a Project resolves people, and separately how it picks billing types. Three tests
 * share a fixture of four participants: one turns a task into its responsible participants, one
 * turns a pool person into matching participants, and one asks whether a task belongs to such a
 * person. In all three, stored ids take precedence over names given as text. The last test needs
 * no participants and filters a pool of billing types by a project's selection.
 */
#include "model/Project.h"

#include "RecordTesting.h"
#include "support/Datensaetze.h"

using namespace kx;
using namespace kx::testing_records;
using kx::test::beteiligter;
using kx::test::poolPerson;

namespace {

// Order is kept, so a comparison also checks the sequence of the participants found.
QStringList namen(const std::vector<Beteiligter>& list)
{
    QStringList result;
    for (const auto& b : list)
        result.append(b.name);
    return result;
}

// Anna Schmidt, Jan Müller, Jana Peters, Jörg Kühn (linked to a pool person).
class ProjectResponsibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "Jan" is also the start of "Jana", so a match on part of a name would show up as a wrong
        // or extra participant.
        p.beteiligte = {beteiligter("Anna Schmidt"), beteiligter("Jan Müller"), beteiligter("Jana Peters"),
                        beteiligter("Jörg Kühn", pooled)};
    }
    const Beteiligter& anna() const { return p.beteiligte[0]; }
    const Beteiligter& jan() const { return p.beteiligte[1]; }

    // These initialisers run before SetUp, so pooled already has its value when the fourth
    // participant is linked to it. No participant carries nobody, which makes it a dangling id.
    QUuid pooled = QUuid::createUuid();
    QUuid nobody = QUuid::createUuid();
    Project p;
};

} // namespace

TEST_F(ProjectResponsibilityTest, ResponsibleLinksBeforeText)
{
    struct Case {
        const char* what;
        std::optional<QUuid> zugewiesen;
        std::optional<QUuid> verantwortlich;
        const char* text;
        QStringList expected;
    };
    // Assignment is tried first, then the responsible id, then the text. In the second row nobody
    // matches no one, so Anna's id decides and the text is not used. In the slash row the text
    // names Jana first, but the result follows p.beteiligte, hence Anna before Jana.
    const Case cases[] = {
        {"assigned wins", jan().id, anna().id, "Jana Peters", {"Jan Müller"}},
        {"dangling assignment falls through", nobody, anna().id, "Jana Peters", {"Anna Schmidt"}},
        {"both dangling: text decides", nobody, nobody, "Jana Peters", {"Jana Peters"}},
        {"two names by slash in list order", {}, {}, "Jana Peters / Anna Schmidt", {"Anna Schmidt", "Jana Peters"}},
        {"two names by und", {}, {}, "jan müller und ANNA SCHMIDT", {"Anna Schmidt", "Jan Müller"}},
        {"first name alone names nobody", {}, {}, "Jan", {}},
        {"empty text", {}, {}, "", {}},
    };
    for (const Case& c : cases) {
        ProjektAufgabe a;
        a.zugewiesenId = c.zugewiesen;
        a.verantwortlichId = c.verantwortlich;
        a.verantwortlich = QString::fromUtf8(c.text);
        EXPECT_EQ(namen(p.zustaendige(a)), c.expected) << c.what;
    }
}

TEST_F(ProjectResponsibilityTest, ParticipantsOfAPoolPerson)
{
    // Name comparison ignores case, accents and surplus spaces.
    EXPECT_EQ(namen(p.beteiligteFuer(poolPerson("  anna   schmídt "))), QStringList{"Anna Schmidt"});
    EXPECT_EQ(namen(p.beteiligteFuer(poolPerson("Jan Muller"))), QStringList{"Jan Müller"});
    EXPECT_TRUE(p.beteiligteFuer(poolPerson("Jan Mueller")).empty()); // no transliteration
    // An empty name must not match participants.
    EXPECT_TRUE(p.beteiligteFuer(poolPerson("")).empty());

    // Linked to another pool person: never by name; linked to this one: whatever the name.
    EXPECT_TRUE(p.beteiligteFuer(poolPerson("Jörg Kühn")).empty());
    Person joerg = poolPerson("J. Kühn");
    // The name differs from the participant's, so only the id can produce this match.
    joerg.id = pooled;
    EXPECT_EQ(namen(p.beteiligteFuer(joerg)), QStringList{"Jörg Kühn"});
}

TEST_F(ProjectResponsibilityTest, TaskBelongsToPerson)
{
    const Person janPerson = poolPerson("Jan Müller");
    struct Case {
        const char* what;
        std::optional<QUuid> zugewiesen;
        std::optional<QUuid> verantwortlich;
        const char* text;
        bool expected;
    };
    // Unlike zustaendige, a responsible id that is set but dangling does not fall back to the text
    // here. The text decides in the two rows without ids.
    const Case cases[] = {
        {"assigned to his participant, text names another", jan().id, {}, "Anna Schmidt", true},
        {"responsible id is his", {}, jan().id, "", true},
        {"responsible id is another, text names him", {}, anna().id, "Jan Müller", false},
        {"dangling id, text names him", {}, nobody, "Jan Müller", false},
        {"no ids, text names him", {}, {}, "Anna Schmidt / Jan Müller", true},
        {"no ids, text names another", {}, {}, "Anna Schmidt", false},
    };
    for (const Case& c : cases) {
        ProjektAufgabe a;
        a.zugewiesenId = c.zugewiesen;
        a.verantwortlichId = c.verantwortlich;
        a.verantwortlich = QString::fromUtf8(c.text);
        EXPECT_EQ(p.gehoert(a, janPerson), c.expected) << c.what;
    }
}

TEST(ProjectBillingTypesTest, SelectionOrderAndRetiredTypes)
{
    // The last flag marks a retired type, here t2. The flag before it differs between t1 and t3
    // but has no influence on the selection.
    Abrechnungsart t1{QUuid::createUuid(), "T1", true, false};
    Abrechnungsart t2{QUuid::createUuid(), "T2", true, true};
    Abrechnungsart t3{QUuid::createUuid(), "T3", false, false};
    const std::vector<Abrechnungsart> pool{t1, t2, t3};
    struct Case {
        std::vector<QUuid> auswahl;
        std::vector<Abrechnungsart> expected;
    };
    // An empty selection means all types not retired, in pool order. Otherwise the selection sets
    // the order: t3, t1 stays t3, t1. Unknown and retired ids are skipped, and an id selected
    // twice appears twice.
    const Case cases[] = {
        {{}, {t1, t3}},
        {{t3.id, t1.id}, {t3, t1}},
        {{t2.id}, {}},
        {{t3.id, QUuid::createUuid(), t3.id}, {t3, t3}},
    };
    for (const Case& c : cases) {
        Project p;
        p.abrechnungsartIds = c.auswahl;
        EXPECT_EQ(p.abrechnungsarten(pool), c.expected);
        EXPECT_TRUE(p.abrechnungsarten({}).empty());
    }
}
