/*
 * Checks what a status change does to a task and to its project. setStatus adjusts the task's
 * fields, writes a history entry and, when a task starts waiting for acceptance, may append a
 * review task that points back through prueftFuerId. pruefTaskEntscheiden then accepts both tasks,
 * or sends the reviewed one back and deletes the review. The fixture holds one task that the tests
 * move through these steps; the last two tests cover the effective remaining effort and the status
 * labels without a project.
 */
#include "model/Project.h"

#include "LabelTranslator.h"
#include "RecordTesting.h"
#include "TaskFixtures.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

using Status = ProjektAufgabe::Status;

class ProjectStatusTest : public PinnedClock {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so its setup has to be called here; the tests
        // compare stored times with now().
        PinnedClock::SetUp();
        // Review tasks are opened only while planning is active.
        p.planungAktiv = true;
        ProjektAufgabe a = aufgabe("Statik rechnen", Status::inBearbeitung);
        // Gate and skills are filled because a review task takes them over. Effort and responsible
        // person are filled to show that it does not.
        a.gateId = QUuid::createUuid();
        a.skillIds = {QUuid::createUuid(), QUuid::createUuid()};
        a.aufwandPT = 4.0;
        a.verantwortlich = QStringLiteral("Anna Weber");
        p.aufgaben.push_back(a);
        // Kept as a copy, because a reference into p.aufgaben could dangle once a review task is
        // appended.
        id = a.id;
    }

    // Relies on the original task staying in front; review tasks are appended behind it. Reading
    // it afresh on each call avoids a stale reference after the vector grows.
    const ProjektAufgabe& task() const { return p.aufgaben.front(); }
    std::vector<QUuid> pruefungenVon(const QUuid& geprueft) const
    {
        std::vector<QUuid> result;
        for (const auto& a : p.aufgaben)
            if (a.prueftFuerId == geprueft)
                result.push_back(a.id);
        return result;
    }

    Project p;
    QUuid id;
};

} // namespace

TEST_F(ProjectStatusTest, SameStatusOrUnknownTaskChangesNothing)
{
    // Comparing whole projects also proves that no history entry and no review task was added.
    const Project before = p;
    p.setStatus(id, Status::inBearbeitung, "egal", "manuell");
    p.setStatus(QUuid::createUuid(), Status::abgenommen, "egal", "manuell");
    EXPECT_EQ(p, before);
}

TEST_F(ProjectStatusTest, EachRealChangeWritesOneEntry)
{
    p.setStatus(id, Status::inTest, QString(), "ki");
    ASSERT_EQ(p.rueckmeldungen.size(), 1u);
    const Rueckmeldung& r = p.rueckmeldungen.front();
    // The id is generated, so the test can only require that it is not null.
    EXPECT_FALSE(r.id.isNull());
    EXPECT_EQ(r.aufgabeId, id);
    EXPECT_EQ(r.typ, Rueckmeldung::Typ::statuswechsel);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.statusAlt, Status::inBearbeitung);
    EXPECT_EQ(r.statusNeu, Status::inTest);
    // A plain status change reports no effort, although the task itself has one.
    EXPECT_FALSE(r.restaufwandPT);
    EXPECT_EQ(r.datum, now());
    EXPECT_EQ(r.quelle, "ki");
    EXPECT_EQ(task().status, Status::inTest);
}

TEST_F(ProjectStatusTest, StatusFieldsFollowAcceptanceAndReopening)
{
    // The first fields after the label describe the task before the change, the ones after nach
    // describe it afterwards.
    struct Case {
        const char* what;
        Status von;
        int fortschritt;
        std::optional<double> rest;
        Status nach;
        int fortschrittNachher;
        bool erledigt;
        std::optional<double> restNachher;
        std::optional<double> effektiv;
    };
    // Acceptance sets progress to 100 and remaining effort to 0. Reopening clears the remaining
    // effort, so the effective value falls back to the 4.0 of aufwandPT from SetUp. It resets
    // progress only from 100: a task at 80 stays at 80.
    const Case cases[] = {
        {"planned straight to accepted", Status::geplant, 10, 3.0, Status::abgenommen, 100, true, 0.0, 0.0},
        {"reopened from 100", Status::abgenommen, 100, 0.0, Status::inBearbeitung, 0, false, std::nullopt, 4.0},
        {"reopened keeps other progress", Status::abgenommen, 80, 0.0, Status::geplant, 80, false, std::nullopt, 4.0},
        {"ordinary change leaves fields", Status::geplant, 30, 2.5, Status::inTest, 30, false, 2.5, 2.5},
    };
    for (const Case& c : cases) {
        // The rows share one task, so the fields that setStatus touches are set again for each
        // row. History entries pile up but are not checked here.
        ProjektAufgabe& a = p.aufgaben.front();
        a.status = c.von;
        a.fortschritt = c.fortschritt;
        a.restaufwandPT = c.rest;
        // A task that starts out accepted needs a date, so that reopening it has something to
        // clear.
        a.erledigtAm = c.von == Status::abgenommen ? std::optional<Date>(Date{}) : std::nullopt;
        p.setStatus(id, c.nach, "", "manuell");
        EXPECT_EQ(task().fortschritt, c.fortschrittNachher) << c.what;
        EXPECT_EQ(task().erledigtAm, c.erledigt ? std::optional<Date>(now()) : std::nullopt) << c.what;
        EXPECT_EQ(task().restaufwandPT, c.restNachher) << c.what;
        EXPECT_EQ(task().effektiverRestaufwandPT(8.0), c.effektiv) << c.what;
    }
}

TEST_F(ProjectStatusTest, WaitingForAcceptanceOpensOneReviewTask)
{
    p.setStatus(id, Status::zurAbnahme, "fertig", "manuell");
    ASSERT_EQ(p.aufgaben.size(), 2u);

    // Only the generated id is copied from the result. Fields not set here are checked against
    // their defaults, which shows that the review does not inherit effort or responsible person.
    // Its remaining effort is a fixed 0.5, not a share of the task's 4.0.
    ProjektAufgabe expected;
    expected.id = p.aufgaben[1].id;
    expected.titel = QStringLiteral("Prüfen & abnehmen: Statik rechnen");
    expected.gateId = task().gateId;
    expected.quelle = QStringLiteral("automatisch");
    expected.createdAt = now();
    expected.restaufwandPT = 0.5;
    expected.skillIds = task().skillIds;
    expected.prueftFuerId = id;
    EXPECT_EQ(p.aufgaben[1], expected);
    EXPECT_EQ(p.aufgaben[1].effektiverRestaufwandPT(8.0), 0.5);
    EXPECT_EQ(p.rueckmeldungen.size(), 1u); // the review task itself has no entry

    // Back to work and again waiting: the first review is still open.
    p.setStatus(id, Status::inBearbeitung, "", "manuell");
    p.setStatus(id, Status::zurAbnahme, "", "manuell");
    EXPECT_EQ(pruefungenVon(id).size(), 1u);

    // A review task waiting for acceptance gets none of its own.
    p.setStatus(p.aufgaben[1].id, Status::zurAbnahme, "", "manuell");
    EXPECT_EQ(p.aufgaben.size(), 2u);
}

TEST_F(ProjectStatusTest, NoReviewTaskOutsidePlanningOrForOtherKinds)
{
    // The copy keeps the task ids, so id is valid in it as well.
    Project ohnePlanung = p;
    ohnePlanung.planungAktiv = false;
    ohnePlanung.setStatus(id, Status::zurAbnahme, "", "manuell");
    EXPECT_EQ(ohnePlanung.aufgaben.size(), 1u);

    // Waiting for acceptance opens a review for tasks of kind task, but not for these three kinds.
    for (auto art : {ProjektAufgabe::Art::milestone, ProjektAufgabe::Art::topic, ProjektAufgabe::Art::termin}) {
        Project q = p;
        q.aufgaben.front().art = art;
        q.setStatus(id, Status::zurAbnahme, "", "manuell");
        EXPECT_EQ(q.aufgaben.size(), 1u);
    }
}

TEST_F(ProjectStatusTest, AcceptingTheReviewClosesBothInOrder)
{
    p.setStatus(id, Status::zurAbnahme, "", "manuell");
    const QUuid pruefung = p.aufgaben[1].id;
    // Accepting works on the reviewed task first and on the review second. Entry 0 comes from the
    // setStatus call above, entry 1 from accepting the task and entry 2 from accepting the review,
    // which has no text.
    p.pruefTaskEntscheiden(pruefung, true);

    EXPECT_EQ(task().status, Status::abgenommen);
    EXPECT_EQ(task().fortschritt, 100);
    EXPECT_EQ(task().restaufwandPT, 0.0);
    EXPECT_EQ(p.aufgaben[1].status, Status::abgenommen);
    ASSERT_EQ(p.rueckmeldungen.size(), 3u);
    EXPECT_EQ(p.rueckmeldungen[1].aufgabeId, id);
    EXPECT_EQ(p.rueckmeldungen[1].text, "Abnahme bestätigt (Prüfaufgabe)");
    EXPECT_EQ(p.rueckmeldungen[1].quelle, "manuell");
    EXPECT_EQ(p.rueckmeldungen[2].aufgabeId, pruefung);
    EXPECT_EQ(p.rueckmeldungen[2].text, "");

    // Reopened and waiting again: the accepted review does not block a new one.
    p.setStatus(id, Status::inBearbeitung, "", "manuell");
    p.setStatus(id, Status::zurAbnahme, "", "manuell");
    // One accepted review and one new one.
    EXPECT_EQ(pruefungenVon(id).size(), 2u);
}

TEST_F(ProjectStatusTest, RejectingTheReviewSendsTheTaskBackAndDeletesTheReview)
{
    p.setStatus(id, Status::zurAbnahme, "", "manuell");
    const QUuid pruefung = p.aufgaben[1].id;
    // Gives the review a history entry of its own, so the test can see that the entry outlives the
    // deleted review.
    p.setStatus(pruefung, Status::inBearbeitung, "", "manuell");
    p.pruefTaskEntscheiden(pruefung, false);

    EXPECT_EQ(titel(p), std::vector<QString>{"Statik rechnen"});
    EXPECT_EQ(task().status, Status::inBearbeitung);
    ASSERT_EQ(p.rueckmeldungen.size(), 3u);
    EXPECT_EQ(p.rueckmeldungen[1].aufgabeId, pruefung); // the review's history stays
    EXPECT_EQ(p.rueckmeldungen[2].text, "Abnahme abgelehnt (Prüfaufgabe)");
    // The reviewed task returns to being worked on, whatever status the review itself had.
    EXPECT_EQ(p.rueckmeldungen[2].statusNeu, Status::inBearbeitung);
}

TEST_F(ProjectStatusTest, DecidingWhatIsNoReviewChangesNothing)
{
    const Project before = p;
    // id belongs to an ordinary task and the second id to none. One call accepts and the other
    // rejects, so both decisions are covered.
    p.pruefTaskEntscheiden(id, true);
    p.pruefTaskEntscheiden(QUuid::createUuid(), false);
    EXPECT_EQ(p, before);
}

TEST_F(ProjectStatusTest, ReviewOfADeletedTaskIsStillDecided)
{
    p.setStatus(id, Status::zurAbnahme, "", "manuell");
    Project angenommen = p;
    const QUuid pruefung = p.aufgaben[1].id;
    // Removes the reviewed task directly, which leaves the review at the front.
    angenommen.aufgaben.erase(angenommen.aufgaben.begin());
    angenommen.aufgaben.front().prueftFuerId = id; // as if the link outlived the task
    // Taken before the first decision, because a review that has been accepted could not be used
    // to test rejection.
    Project abgelehnt = angenommen;

    // With no task left to change, accepting still closes the review, and rejecting still deletes
    // it.
    angenommen.pruefTaskEntscheiden(pruefung, true);
    EXPECT_EQ(angenommen.aufgaben.front().status, Status::abgenommen);
    abgelehnt.pruefTaskEntscheiden(pruefung, false);
    EXPECT_TRUE(abgelehnt.aufgaben.empty());
}

TEST(ProjektAufgabeRestaufwandTest, EffectiveRemainingEffort)
{
    const auto sub = [](Status s, std::optional<double> rest) { return SubAufgabe{QUuid::createUuid(), "", s, rest}; };
    struct Case {
        const char* what;
        ProjektAufgabe::Art art;
        Status status;
        std::vector<SubAufgabe> subtasks;
        std::optional<double> rest;
        std::optional<double> aufwand;
        std::optional<double> expected;
    };
    // Sub-tasks outrank the task's own status and effort: in the first row the accepted one is
    // skipped and 1.5 + 0.5 gives 2.0, despite the 9.0 and the accepted task. An appointment is 0
    // even with an open sub-task. Without sub-tasks, acceptance gives 0, then remaining effort is
    // used, then effort. If both are missing the result is empty, which differs from 0.
    const Case cases[] = {
        {"open sub-tasks, missing value counts 0.5", ProjektAufgabe::Art::task, Status::abgenommen,
         {sub(Status::abgenommen, 2.0), sub(Status::inBearbeitung, 1.5), sub(Status::geplant, std::nullopt)},
         9.0, 9.0, 2.0},
        {"all sub-tasks accepted", ProjektAufgabe::Art::task, Status::inBearbeitung,
         {sub(Status::abgenommen, 2.0)}, 3.0, 3.0, 0.0},
        {"appointment", ProjektAufgabe::Art::termin, Status::geplant, {sub(Status::geplant, 1.0)}, 3.0, 3.0, 0.0},
        {"accepted without sub-tasks", ProjektAufgabe::Art::task, Status::abgenommen, {}, 3.0, 3.0, 0.0},
        {"remaining effort first", ProjektAufgabe::Art::task, Status::inTest, {}, 1.25, 3.0, 1.25},
        {"else effort", ProjektAufgabe::Art::milestone, Status::geplant, {}, std::nullopt, 3.0, 3.0},
        {"neither", ProjektAufgabe::Art::task, Status::geplant, {}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ProjektAufgabe a;
        a.art = c.art;
        a.status = c.status;
        a.subtasks = c.subtasks;
        a.restaufwandPT = c.rest;
        a.aufwandPT = c.aufwand;
        EXPECT_EQ(a.effektiverRestaufwandPT(8.0), c.expected) << c.what;
    }
}

TEST(ProjektAufgabeStatusTest, LabelsGoThroughTheTranslationTable)
{
    const std::pair<Status, const char*> cases[] = {
        {Status::geplant, "geplant"},         {Status::imPool, "im Pool"},
        {Status::inBearbeitung, "in Bearbeitung"}, {Status::inTest, "in Test"},
        {Status::zurAbnahme, "zur Abnahme"},  {Status::abgenommen, "abgenommen"},
    };
    for (const auto& [status, label] : cases)
        EXPECT_EQ(uiLabel(status), label);
    // Created after the loop, because the loop expects the untranslated labels. The same call now
    // returns the translated text, so the label is looked up anew and not kept from the first use.
    LabelTranslator translator("ProjektAufgabeStatus");
    EXPECT_EQ(uiLabel(Status::zurAbnahme), "en:zur Abnahme");
}
