/*
 * Checks how a project removes a task and how it merges one task into another. The fixture builds
 * four linked tasks under a pinned clock, each test changes them through the project, and the
 * result is looked up by id. A merge takes the source first and the target second: the source
 * disappears, its content goes to the target, and links and history entries that named it name the
 * target afterwards.
 */
#include "model/Project.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

class ProjectTaskMergeTest : public PinnedClock {
protected:
    // A, B, C, D in this order; C depends on A twice, D reviews A.
    void SetUp() override
    {
        // This override hides the base version, so it has to be called here. The merge entry's
        // date is later compared with now() for equality.
        PinnedClock::SetUp();
        p.aufgaben = {aufgabe("A"), aufgabe("B"), aufgabe("C"), aufgabe("D")};
        a = p.aufgaben[0].id;
        b = p.aufgaben[1].id;
        c = p.aufgaben[2].id;
        d = p.aufgaben[3].id;
        // The doubled a is deliberate: removing must drop both occurrences, leaving {b}, and
        // merging must repoint both.
        p.aufgaben[2].abhaengigkeiten = {a, b, a};
        p.aufgaben[3].prueftFuerId = a;
    }

    // These accessors go by position and fit only before a merge or removal. Once A is gone, index
    // 0 holds B, so the tests then search by id.
    ProjektAufgabe& A() { return p.aufgaben[0]; }
    ProjektAufgabe& B() { return p.aufgaben[1]; }

    Project p;
    QUuid a, b, c, d;
};

} // namespace

TEST_F(ProjectTaskMergeTest, RemovingUnlinksTheTaskEverywhere)
{
    // This history entry belongs to the task being removed and must outlive it.
    p.rueckmeldungen.push_back(Rueckmeldung::neu(a, Rueckmeldung::Typ::thema, "x", "manuell"));
    p.removeAufgabe(a);
    EXPECT_EQ(titel(p), (std::vector<QString>{"B", "C", "D"}));
    EXPECT_EQ(aufgabeIn(p, c).abhaengigkeiten, std::vector<QUuid>{b});
    EXPECT_FALSE(aufgabeIn(p, d).prueftFuerId); // the review task stays, now ordinary
    EXPECT_EQ(p.rueckmeldungen.size(), 1u);

    const Project before = p;
    p.removeAufgabe(QUuid::createUuid());
    EXPECT_EQ(p, before);
}

TEST_F(ProjectTaskMergeTest, MergingIntoItselfOrAnUnknownTaskChangesNothing)
{
    // The whole project is compared, so a refused merge must not leave a history entry either.
    // Without the check for equal ids, a merge of a into a would end up removing the task itself.
    const Project before = p;
    p.aufgabenZusammenfuehren(a, a);
    p.aufgabenZusammenfuehren(a, QUuid::createUuid());
    p.aufgabenZusammenfuehren(QUuid::createUuid(), b);
    EXPECT_EQ(p, before);
}

TEST_F(ProjectTaskMergeTest, MergeRepointsLinksAndHistory)
{
    // Traced for a into b: B's own {a, c} loses a, which would now point at B itself, and keeps c.
    // From A's {c, b, null} the c is already there and b would be a self-link, so only the null id
    // is added, giving {c, null}.
    B().abhaengigkeiten = {a, c};
    A().abhaengigkeiten = {c, b, QUuid{}};
    p.rueckmeldungen = {Rueckmeldung::neu(a, Rueckmeldung::Typ::thema, "von A", "ki"),
                        Rueckmeldung::neu(c, Rueckmeldung::Typ::thema, "von C", "ki")};
    p.aufgabenZusammenfuehren(a, b);

    EXPECT_EQ(titel(p), (std::vector<QString>{"B", "C", "D"}));
    EXPECT_EQ(aufgabeIn(p, b).abhaengigkeiten, (std::vector<QUuid>{c, QUuid{}}));
    // In other tasks the ids are replaced one for one without removing duplicates: {a, b, a}
    // becomes {b, b, b}.
    EXPECT_EQ(aufgabeIn(p, c).abhaengigkeiten, (std::vector<QUuid>{b, b, b}));
    EXPECT_EQ(aufgabeIn(p, d).prueftFuerId, b);

    ASSERT_EQ(p.rueckmeldungen.size(), 3u);
    EXPECT_EQ(p.rueckmeldungen[0].aufgabeId, b);
    EXPECT_EQ(p.rueckmeldungen[1].aufgabeId, c);
    // The merge appends its own entry after the existing ones, which keep their order.
    const Rueckmeldung& merge = p.rueckmeldungen[2];
    EXPECT_EQ(merge.aufgabeId, b);
    EXPECT_EQ(merge.typ, Rueckmeldung::Typ::statuswechsel);
    EXPECT_EQ(merge.text, "Zusammengeführt: „A“ ist in dieser Aufgabe aufgegangen.");
    EXPECT_EQ(merge.quelle, "hygiene");
    EXPECT_EQ(merge.datum, now());
    // The entry has the status change type but carries no status and no remaining effort, because
    // the target's status is untouched.
    EXPECT_FALSE(merge.statusAlt || merge.statusNeu || merge.restaufwandPT);
}

TEST_F(ProjectTaskMergeTest, TargetKeepsItsFieldsAndGainsTheSourceContent)
{
    const QUuid s1 = QUuid::createUuid(), s2 = QUuid::createUuid(), s3 = QUuid::createUuid();
    A().skillIds = {s2, s3};
    A().subtasks = {SubAufgabe{QUuid::createUuid(), "a-sub", {}, {}}};
    A().kontext = {KontextRef{}};
    A().checkliste = {ChecklistenPunkt{}};
    A().status = ProjektAufgabe::Status::abgenommen;
    A().aufwandPT = 9.0;
    A().titel = QStringLiteral("A");
    B().skillIds = {s1, s2};
    B().subtasks = {SubAufgabe{QUuid::createUuid(), "b-sub", {}, {}}};
    B().status = ProjektAufgabe::Status::inTest;
    B().aufwandPT = 2.0;
    // Both sides are copied before the merge, since the source can no longer be read afterwards.
    const ProjektAufgabe quelle = A();
    const ProjektAufgabe ziel = B();
    p.aufgabenZusammenfuehren(a, b);

    const ProjektAufgabe& merged = aufgabeIn(p, b);
    EXPECT_EQ(merged.titel, "B");
    EXPECT_EQ(merged.status, ProjektAufgabe::Status::inTest);
    EXPECT_EQ(merged.aufwandPT, 2.0);
    // {s1, s2} joined with {s2, s3} keeps the target's order and adds only the missing s3.
    EXPECT_EQ(merged.skillIds, (std::vector<QUuid>{s1, s2, s3}));
    EXPECT_EQ(merged.subtasks, (std::vector<SubAufgabe>{ziel.subtasks[0], quelle.subtasks[0]}));
    EXPECT_EQ(merged.kontext, quelle.kontext);
    EXPECT_EQ(merged.checkliste, quelle.checkliste);
}

TEST_F(ProjectTaskMergeTest, BookingsAndDocumentsMoveToTheTarget)
{
    A().taetigkeiten = {buchung(3.5), buchung(1.0)};
    A().dokumente = {dokument("Angebot.pdf")};
    B().taetigkeiten = {buchung(2.0)};
    B().dokumente = {dokument("Plan.pdf")};
    // 3.5 + 1.0 + 2.0. These values are exact in binary, so the sum can be compared without a
    // tolerance.
    const double vorher = 6.5;
    p.aufgabenZusammenfuehren(a, b);

    const ProjektAufgabe& merged = aufgabeIn(p, b);
    double stunden = 0;
    for (const auto& t : merged.taetigkeiten)
        stunden += t.stunden;
    EXPECT_EQ(stunden, vorher);
    EXPECT_EQ(merged.taetigkeiten.size(), 3u);
    ASSERT_EQ(merged.dokumente.size(), 2u);
    EXPECT_EQ(merged.dokumente[0].name, "Plan.pdf");
    EXPECT_EQ(merged.dokumente[1].name, "Angebot.pdf");
}

TEST_F(ProjectTaskMergeTest, TextsDatesResponsibilityAndEffortCombine)
{
    const Date frueh = Date::fromDateTime(QDateTime(QDate(2026, 4, 1), QTime(9, 0), Qt::UTC));
    const Date spaet = Date::fromDateTime(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    const QUuid anna = QUuid::createUuid(), jan = QUuid::createUuid();
    struct Seite {
        QString notizen, quelle;
        std::optional<Date> faellig;
        std::optional<QUuid> verantwortlichId;
        QString verantwortlich;
        std::optional<double> rest;
    };
    struct Case {
        const char* what;
        Seite quelle, ziel, expected;
    };
    // Notes join with the target's first. An origin already contained in the target's is not added
    // again, so "Meeting 3" adds nothing to "Meeting 3 · KI". Remaining efforts add up, as in 1.5
    // + 0.5 = 2.0, and a missing one leaves the other unchanged. The responsible person's id and
    // name are filled separately: in the third case Jan's id joins the text "Anna".
    const Case cases[] = {
        {"target keeps what it has",
         {"q", "Meeting 3", spaet, jan, "Jan", 0.0},
         {"z", "Meeting 3 · KI", frueh, anna, "Anna", 1.0},
         {"z\nq", "Meeting 3 · KI", frueh, anna, "Anna", 1.0}},
        {"target takes what it lacks",
         {"q", "KI", spaet, jan, "Jan", 2.5},
         {"", "", std::nullopt, std::nullopt, "", std::nullopt},
         {"q", "KI", spaet, jan, "Jan", 2.5}},
        {"different origins join, text stays when target has one",
         {"", "Notiz", std::nullopt, jan, "Jan", 1.5},
         {"z", "manuell", std::nullopt, std::nullopt, "Anna", 0.5},
         {"z", "manuell · Notiz", std::nullopt, jan, "Anna", 2.0}},
        {"same origin not repeated",
         {"", "manuell", std::nullopt, std::nullopt, "Jan", std::nullopt},
         {"", "manuell", std::nullopt, std::nullopt, "", 1.0},
         {"", "manuell", std::nullopt, std::nullopt, "Jan", 1.0}},
    };
    // Inside this loop c is the case and hides the fixture's id of task C.
    for (const Case& c : cases) {
        const auto setze = [](ProjektAufgabe& t, const Seite& s) {
            t.notizen = s.notizen;
            t.quelle = s.quelle;
            t.faellig = s.faellig;
            t.verantwortlichId = s.verantwortlichId;
            t.verantwortlich = s.verantwortlich;
            t.restaufwandPT = s.rest;
        };
        // Each case merges in its own copy, because the merge removes task A. The copies keep the
        // ids, so a and b still fit.
        Project q = p;
        setze(q.aufgaben[0], c.quelle);
        setze(q.aufgaben[1], c.ziel);
        q.aufgabenZusammenfuehren(a, b);
        const ProjektAufgabe& m = aufgabeIn(q, b);
        EXPECT_EQ(m.notizen, c.expected.notizen) << c.what;
        EXPECT_EQ(m.quelle, c.expected.quelle) << c.what;
        EXPECT_EQ(m.faellig, c.expected.faellig) << c.what;
        EXPECT_EQ(m.verantwortlichId, c.expected.verantwortlichId) << c.what;
        EXPECT_EQ(m.verantwortlich, c.expected.verantwortlich) << c.what;
        EXPECT_EQ(m.restaufwandPT, c.expected.rest) << c.what;
    }
}
