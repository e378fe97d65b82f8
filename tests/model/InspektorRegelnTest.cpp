/*
 * Exercises the rules behind the task inspector: which sections and rows appear, what an edit does
 * to the project, and how effort, names and links are derived. The fixture holds one project with
 * one task and one participant. Rules that edit get the project and a task id, while rules that
 * compute get the task itself and often a project pointer that may be null. Tests change the
 * fixture step by step, so later expectations in a test often rest on state set earlier.
 */
#include "model/InspektorRegeln.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"

using namespace kx;
using namespace kx::testing_records;
namespace R = kx::InspektorRegeln;

namespace {

using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;
using S = R::Sektion;

// Starts each test with the task "Statik" and the participant Anna, who is not yet assigned to it.
class InspektorRegelnTest : public PinnedClock {
protected:
    void SetUp() override
    {
        // An override replaces the base version, so the clock setup has to be called explicitly.
        PinnedClock::SetUp();
        p.aufgaben.push_back(aufgabe(QStringLiteral("Statik")));
        id = p.aufgaben.front().id;
        anna.id = QUuid::createUuid();
        anna.name = QStringLiteral("Anna");
        p.beteiligte.push_back(anna);
    }
    // Fetches the task anew on each call. A reference kept across a push_back to p.aufgaben could
    // dangle when the vector reallocates.
    ProjektAufgabe& task() { return p.aufgaben.front(); }

    Project p;
    QUuid id;
    Beteiligter anna;
};

TEST_F(InspektorRegelnTest, SectionsFollowTheKind)
{
    struct Fall {
        Art art;
        bool rueck;
        std::vector<S> erwartet;
    };
    // The order of the sections is part of the expectation. Among these kinds statusmodell appears
    // for the task alone, and taetigkeiten for task and milestone. The flag rueck adds
    // rueckmeldungen between notizen and melden.
    const std::vector<Fall> faelle{
        {Art::task, false, {S::kopf, S::statusmodell, S::planung, S::taetigkeiten, S::arbeitskontext, S::dokumente,
                            S::checkliste, S::notizen, S::melden, S::loeschen}},
        {Art::milestone, true, {S::kopf, S::planung, S::taetigkeiten, S::arbeitskontext, S::dokumente, S::checkliste,
                                S::notizen, S::rueckmeldungen, S::melden, S::loeschen}},
        {Art::topic, false, {S::kopf, S::planung, S::arbeitskontext, S::dokumente, S::checkliste, S::notizen,
                             S::melden, S::loeschen}},
        {Art::termin, false, {S::kopf, S::planung, S::arbeitskontext, S::dokumente, S::checkliste, S::notizen,
                              S::melden, S::loeschen}},
    };
    for (const Fall& f : faelle) {
        task().art = f.art;
        // The kind is printed as a number so that a failure can be traced to its row.
        EXPECT_EQ(R::sektionen(task(), f.rueck), f.erwartet) << int(f.art);
    }
}

TEST_F(InspektorRegelnTest, PlanningRowsFollowKindMethodAndAccount)
{
    p.methode = Projektmethode::scrum;
    p.schaetzEinheit = Schaetzeinheit::storyPoints;
    // A scrum project estimating in story points shows a plain task every row except budget, which
    // the milestone below gets instead.
    R::PlanungsZeilen voll{true, true, true, true, true, true, true, true, true, true};
    voll.budget = false;
    EXPECT_EQ(R::planungsZeilen(&p, task(), true), voll);

    p.methode = Projektmethode::kanban;
    EXPECT_FALSE(R::planungsZeilen(&p, task(), true).sprint);
    // The last argument must be true for the extern_ row, and even then an accepted task does not
    // show it.
    EXPECT_FALSE(R::planungsZeilen(&p, task(), false).extern_);
    task().status = Status::abgenommen;
    EXPECT_FALSE(R::planungsZeilen(&p, task(), true).extern_);
    // Without a project there is no estimation unit to go by, so both rows that depend on it stay
    // off.
    EXPECT_FALSE(R::planungsZeilen(nullptr, task(), true).storyPoints);
    EXPECT_FALSE(R::planungsZeilen(nullptr, task(), true).aufwandInPT);

    task().art = Art::milestone;
    const R::PlanungsZeilen m = R::planungsZeilen(&p, task(), true);
    EXPECT_TRUE(m.budget);
    EXPECT_FALSE(m.aufwand || m.kategorie || m.skills || m.abhaengigkeiten || m.extern_ || m.subtasks || m.sprint);
    // A milestone has no subtasks row while it has none, but existing ones must remain reachable.
    task().subtasks.push_back({QUuid::createUuid(), {}, Status::geplant, {}});
    EXPECT_TRUE(R::planungsZeilen(&p, task(), true).subtasks);
}

TEST_F(InspektorRegelnTest, AssigningMovesOnlyBetweenPlannedAndPool)
{
    struct Fall {
        Status vorher;
        bool jemand;
        Status nachher;
        QString kommentar; // empty: no history entry
    };
    // Only two rows change the status: assigning moves geplant to imPool, and removing the
    // assignment moves imPool back to geplant. Work already under way keeps its status, and
    // without a status change there is no history entry, even though the assignee changes.
    const Fall faelle[] = {
        {Status::geplant, true, Status::imPool, QStringLiteral("zugewiesen")},
        {Status::inBearbeitung, true, Status::inBearbeitung, {}},
        {Status::imPool, false, Status::geplant, QStringLiteral("Zuweisung entfernt")},
        {Status::inBearbeitung, false, Status::inBearbeitung, {}},
        {Status::geplant, false, Status::geplant, {}},
    };
    for (const Fall& f : faelle) {
        task().status = f.vorher;
        // Emptied for each row, so that the size check counts the entries of this one call.
        p.rueckmeldungen.clear();
        R::zuweisen(p, id, f.jemand ? std::optional(anna) : std::nullopt);
        EXPECT_EQ(task().status, f.nachher);
        EXPECT_EQ(task().zugewiesenId, f.jemand ? std::optional(anna.id) : std::nullopt);
        if (f.kommentar.isEmpty()) {
            EXPECT_TRUE(p.rueckmeldungen.empty());
        } else {
            ASSERT_EQ(p.rueckmeldungen.size(), 1u);
            EXPECT_EQ(p.rueckmeldungen[0].text, f.kommentar);
            EXPECT_EQ(p.rueckmeldungen[0].quelle, QStringLiteral("manuell"));
        }
    }
    // The responsible person never moves the status.
    task().status = Status::geplant;
    R::verantwortlichSetzen(p, id, anna);
    EXPECT_EQ(task().verantwortlich, anna.name);
    EXPECT_EQ(task().status, Status::geplant);
    // Clearing must reset both the name and the id; a leftover name would still show the old
    // person.
    R::verantwortlichSetzen(p, id, std::nullopt);
    EXPECT_EQ(task().verantwortlich, QString());
    EXPECT_FALSE(task().verantwortlichId);
}

TEST_F(InspektorRegelnTest, PoolPersonBecomesOneParticipant)
{
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = QStringLiteral("Eva");
    eva.email = QStringLiteral("eva@example.org");
    eva.telefon = QStringLiteral("0711");
    // The last argument picks the role: false makes the person the assignee, true the responsible
    // one. Assigning goes through the same status move as above, from geplant to imPool.
    R::ausPool(p, id, eva, false);
    ASSERT_EQ(p.beteiligte.size(), 2u);
    // A copy, not a reference, so it stays valid if the next call makes the vector grow.
    const Beteiligter neu = p.beteiligte.back();
    EXPECT_EQ(neu.personId, eva.id);
    EXPECT_EQ(neu.email, eva.email);
    EXPECT_EQ(neu.telefon, eva.telefon);
    // The pool entry supplies name and contact data; the project-specific fields start empty.
    EXPECT_TRUE(neu.funktion.isEmpty() && neu.organisation.isEmpty());
    EXPECT_EQ(task().zugewiesenId, neu.id);
    EXPECT_EQ(task().status, Status::imPool);

    // Eva is recognised as already taken over, so the same participant gets the second role and
    // the list stays at two.
    R::ausPool(p, id, eva, true);
    EXPECT_EQ(p.beteiligte.size(), 2u);
    EXPECT_EQ(task().verantwortlichId, neu.id);

    // Free-text names are taken over each time, and also without the task.
    R::verantwortlichUebernehmen(p, id, QStringLiteral("Nora"));
    R::verantwortlichUebernehmen(p, QUuid::createUuid(), QStringLiteral("Nora"));
    // Counts two Noras: unlike pool persons, typed names are not matched against existing
    // participants.
    EXPECT_EQ(std::count_if(p.beteiligte.begin(), p.beteiligte.end(),
                            [](const Beteiligter& b) { return b.name == u"Nora"; }),
              2);
    EXPECT_EQ(task().verantwortlich, QStringLiteral("Nora"));
}

TEST_F(InspektorRegelnTest, TogglesRemoveEveryCopyAndAppendNew)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    std::vector<QUuid> ids{a, b, a};
    // Both copies of a go in one call, so an id stored twice does not need two clicks to switch
    // off.
    R::umschalten(ids, a);
    EXPECT_EQ(ids, (std::vector<QUuid>{b}));
    R::umschalten(ids, c);
    EXPECT_EQ(ids, (std::vector<QUuid>{b, c}));
    R::umschalten(ids, c);
    EXPECT_EQ(ids, (std::vector<QUuid>{b}));
}

TEST_F(InspektorRegelnTest, GatesByOrderStableAndCandidatesOnlyTasks)
{
    // EinsA and EinsB share the order number 1 and must keep their stored sequence, while Zwei is
    // stored first but sorts last.
    for (auto [name, rf] : {std::pair{"Zwei", 2}, {"EinsA", 1}, {"EinsB", 1}}) {
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = QString::fromLatin1(name);
        g.reihenfolge = rf;
        p.gates.push_back(g);
    }
    QStringList namen;
    for (const ProjektGate& g : R::gatesGeordnet(p))
        namen << g.name;
    EXPECT_EQ(namen, (QStringList{"EinsA", "EinsB", "Zwei"}));

    // The project holds just the task itself, and a task is no candidate for its own dependency.
    EXPECT_TRUE(R::abhaengigkeitsKandidaten(p, id).empty());
    for (Art art : {Art::milestone, Art::topic, Art::termin, Art::task}) {
        // All four additions are accepted, so the single hit shows that kind decides and that
        // accepted status does not exclude a candidate.
        ProjektAufgabe x = aufgabe(QStringLiteral("x"), Status::abgenommen);
        x.art = art;
        p.aufgaben.push_back(x);
    }
    const auto k = R::abhaengigkeitsKandidaten(p, id);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0]->art, Art::task);
}

TEST_F(InspektorRegelnTest, EffortFigures)
{
    EXPECT_DOUBLE_EQ(R::storyPointsPT(&p, 3), 3.0);
    // A factor of 0 counts as 1 person-day per point, so 3 points remain 3 days; 0.5 gives 1.5.
    p.ptProStoryPoint = 0;
    EXPECT_DOUBLE_EQ(R::storyPointsPT(&p, 3), 3.0);
    p.ptProStoryPoint = 0.5;
    EXPECT_DOUBLE_EQ(R::storyPointsPT(&p, 3), 1.5);

    struct Fall {
        std::optional<double> aufwand;
        std::optional<double> rest;
        double stunden;
        std::optional<double> stundenProTag;
        double erwartet;
    };
    // With an estimate the rest is estimate minus booked hours divided by hours per day: 3 - 12/8
    // = 1.5, and 3 - 40/8 would be -2 but stops at 0. Without an estimate the typed rest of 2
    // stands despite the bookings, and with neither the result is 0. Hours per day of 0 fall back
    // to 8, while 6 gives 3 - 12/6 = 1.
    const Fall faelle[] = {
        {3, {}, 12, {}, 1.5}, {3, {}, 40, {}, 0.0}, {{}, 2, 12, {}, 2.0}, {{}, {}, 12, {}, 0.0},
        {3, {}, 12, 0, 1.5},  {3, {}, 12, 6, 1.0},
    };
    for (const Fall& f : faelle) {
        p.stundenProTag = f.stundenProTag;
        task().aufwandPT = f.aufwand;
        task().restaufwandPT = f.rest;
        // Bookings of the previous row would otherwise add to this one.
        task().taetigkeiten = {};
        Taetigkeit t;
        t.stunden = f.stunden;
        task().taetigkeiten.push_back(t);
        EXPECT_DOUBLE_EQ(R::restaufwand(&p, task()), f.erwartet);
    }

    // A typed rest gives way to the bookings against an estimate; open
    // sub-tasks and an accepted task decide as they do everywhere.
    p.stundenProTag.reset();
    task().aufwandPT = 3;
    task().restaufwandPT = 2;
    task().taetigkeiten[0].stunden = 4;
    // 3 - 4/8 = 2.5, although 2 was typed. The task's own method must agree when given 8 hours per
    // day.
    EXPECT_DOUBLE_EQ(R::restaufwand(&p, task()), 2.5);
    EXPECT_EQ(task().effektiverRestaufwandPT(8), 2.5);
    // With no bookings left, the typed rest applies again in spite of the estimate.
    task().taetigkeiten.clear();
    EXPECT_DOUBLE_EQ(R::restaufwand(&p, task()), 2.0);
    Taetigkeit t;
    t.stunden = 4;
    task().taetigkeiten = {t};
    SubAufgabe sub;
    sub.id = QUuid::createUuid();
    task().subtasks = {sub, sub};
    // The open subtasks now decide; estimate and booking alone would give 2.5 as before.
    EXPECT_DOUBLE_EQ(R::restaufwand(&p, task()), 1.0);
    task().subtasks.clear();
    task().status = Status::abgenommen;
    // Acceptance outranks everything: estimate, typed rest and booking are still there, yet
    // nothing remains to be done.
    EXPECT_DOUBLE_EQ(R::restaufwand(&p, task()), 0.0);
}

TEST_F(InspektorRegelnTest, ChecklistTextAndSubtaskTick)
{
    // Only spaces and tabs are cut off at the ends. A line break stays and also shields what lies
    // behind it, so this is not the same as QString::trimmed.
    const std::pair<QString, QString> faelle[] = {
        {"  Abnahme  ", "Abnahme"}, {"\tA b\t ", "A b"}, {"   ", ""}, {" x\n", "x\n"}, {"\nx", "\nx"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(R::punktText(ein), aus) << ein.toStdString();

    EXPECT_EQ(R::subtaskGetickt(Status::inTest), Status::abgenommen);
    EXPECT_EQ(R::subtaskGetickt(Status::inBearbeitung), Status::abgenommen);
    // Unticking leads to geplant, as the status before the tick is not remembered.
    EXPECT_EQ(R::subtaskGetickt(Status::abgenommen), Status::geplant);
}

TEST_F(InspektorRegelnTest, CategoriesOverAllProjects)
{
    Project q;
    for (const char* k : {"b", "", "B", "a"}) {
        ProjektAufgabe x = aufgabe(QStringLiteral("x"));
        x.kategorie = QString::fromLatin1(k);
        q.aufgaben.push_back(x);
    }
    task().kategorie = QStringLiteral("a");
    // Blank categories drop out and the "a" found in both projects appears once. Sorting is by
    // character code, so "B" comes before "a", and "B" and "b" remain separate.
    EXPECT_EQ(R::vorhandeneKategorien(std::vector<Project>{p, q}), (std::vector<QString>{"B", "a", "b"}));
}

TEST_F(InspektorRegelnTest, StatusLinkNameAndEntry)
{
    Beteiligter bernd;
    bernd.id = QUuid::createUuid();
    bernd.name = QStringLiteral("Bernd");
    p.beteiligte.push_back(bernd);
    task().zugewiesenId = anna.id;
    task().verantwortlichId = bernd.id;
    // The assignee takes precedence; the responsible person is used once no one is assigned.
    EXPECT_EQ(R::externName(&p, task()), QStringLiteral("Anna"));
    task().zugewiesenId.reset();
    EXPECT_EQ(R::externName(&p, task()), QStringLiteral("Bernd"));
    // An id that matches no participant gives an empty name, as does a missing project.
    task().verantwortlichId = QUuid::createUuid();
    EXPECT_EQ(R::externName(&p, task()), QString());
    EXPECT_EQ(R::externName(nullptr, task()), QString());

    const KontextRef mit = R::statusLinkEintrag(QStringLiteral("http://h/s/1"), QStringLiteral("Anna"));
    EXPECT_EQ(mit.titel, QStringLiteral("Status-Link (extern: Anna)"));
    EXPECT_EQ(mit.url, QStringLiteral("http://h/s/1"));
    EXPECT_EQ(mit.art, KontextRef::Art::link);
    EXPECT_EQ(mit.quelle, KontextRef::Quelle::automatisch);
    // The entry counts as confirmed at once and carries its own id but no reference to knowledge,
    // person or session.
    EXPECT_TRUE(mit.bestaetigt && !mit.id.isNull() && !mit.wissenId && !mit.personId && !mit.sessionId);
    // An empty name drops the colon and the name, leaving a title that still reads well.
    EXPECT_EQ(R::statusLinkTitel(QString()), QStringLiteral("Status-Link (extern)"));
}

} // namespace
