/*
 * Checks how a Project groups tasks by sprint and measures velocity from them. A task is tied to
 * its sprint by sprintId alone, which the helpers below set. Velocity adds up the estimates of
 * accepted tasks in one sprint, and the mean velocity averages that sum over the most recently
 * ended closed sprints.
 */
#include "model/Project.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

using Status = ProjektAufgabe::Status;

// endTag counts days, so 10 becomes 864000 seconds. Without it the sprint has no end, which
// matters when sprints are sorted by age.
Sprint sprint(bool abgeschlossen, std::optional<int> endTag)
{
    Sprint s;
    s.id = QUuid::createUuid();
    s.abgeschlossen = abgeschlossen;
    if (endTag)
        s.ende = Date::fromSeconds(86400.0 * *endTag);
    return s;
}

// Takes both estimates, so a test can switch the project's unit without building new tasks.
ProjektAufgabe imSprint(const Sprint& s, Status status, std::optional<double> pt, std::optional<double> sp,
                        ProjektAufgabe::Art art = ProjektAufgabe::Art::task)
{
    ProjektAufgabe a = aufgabe("x", status);
    a.sprintId = s.id;
    a.aufwandPT = pt;
    a.storyPoints = sp;
    a.art = art;
    return a;
}

} // namespace

TEST(ProjectSprintsTest, TasksOfASprintOrTheBacklog)
{
    Project p;
    const Sprint s = sprint(false, 10);
    // Not stored in p.sprints, so its task points to a sprint the project does not have. That task
    // shows up neither in the backlog nor in the sprint s.
    const Sprint geloescht = sprint(false, 10);
    p.sprints = {s};
    p.aufgaben = {aufgabe("backlog", Status::abgenommen), imSprint(s, Status::geplant, {}, {}),
                  imSprint(s, Status::geplant, {}, {}, ProjektAufgabe::Art::termin), aufgabe("termin"),
                  imSprint(geloescht, Status::geplant, {}, {}), imSprint(s, Status::geplant, {}, {}, ProjektAufgabe::Art::topic)};
    // The indexes follow the list above. This appointment has no sprint and the one at index 2 has
    // one; both must be missing from the results, while the topic at index 5 stays.
    p.aufgaben[3].art = ProjektAufgabe::Art::termin;
    p.aufgaben[1].titel = QStringLiteral("im Sprint");
    p.aufgaben[5].titel = QStringLiteral("Thema im Sprint");

    const auto titelVon = [](const std::vector<ProjektAufgabe>& list) {
        std::vector<QString> result;
        for (const auto& a : list)
            result.push_back(a.titel);
        return result;
    };
    EXPECT_EQ(titelVon(p.aufgabenImSprint(std::nullopt)), std::vector<QString>{"backlog"});
    EXPECT_EQ(titelVon(p.aufgabenImSprint(s.id)), (std::vector<QString>{"im Sprint", "Thema im Sprint"}));
}

TEST(ProjectSprintsTest, VelocityCountsAcceptedEstimatesInTheCurrentUnit)
{
    Project p;
    const Sprint s = sprint(true, 10);
    p.aufgaben = {imSprint(s, Status::abgenommen, 2.0, 5.0), imSprint(s, Status::zurAbnahme, 3.0, 8.0),
                  imSprint(s, Status::abgenommen, std::nullopt, 3.0),
                  imSprint(s, Status::abgenommen, 1.0, 13.0, ProjektAufgabe::Art::termin),
                  imSprint(s, Status::abgenommen, 1.5, std::nullopt)};
    // In person days 2.0 + 1.5 = 3.5: the task waiting for acceptance, the appointment and the
    // missing estimate add nothing. In story points 5.0 + 3.0 = 8.0, and accepting the second task
    // below adds its 8.0 to make 16.0.
    EXPECT_EQ(p.velocity(s), 3.5);
    p.schaetzEinheit = Schaetzeinheit::storyPoints;
    EXPECT_EQ(p.velocity(s), 8.0);

    p.aufgaben[1].status = Status::abgenommen;
    EXPECT_EQ(p.velocity(s), 16.0);
    // A sprint without tasks has velocity zero.
    EXPECT_EQ(p.velocity(sprint(false, 1)), 0.0);
}

TEST(ProjectSprintsTest, MeanVelocityOfTheLastClosedSprints)
{
    struct SprintFall {
        bool abgeschlossen;
        std::optional<int> ende;
        double pt;
    };
    struct Case {
        const char* what;
        std::vector<SprintFall> sprints;
        int letzte;
        std::optional<double> expected;
    };
    // Closed sprints are ranked by end, and at most letzte of them enter the mean. With a missing
    // end ranked oldest, the 100.0 drops out and (3 + 6 + 9) / 3 gives 6.0. With fewer sprints
    // than asked for, the divisor is the number found: (4 + 2) / 2 = 3.0. No usable sprint, or n =
    // 0, gives no value instead of zero.
    const Case cases[] = {
        {"no sprints", {}, 3, std::nullopt},
        {"none closed", {{false, 5, 4.0}}, 3, std::nullopt},
        {"n = 0", {{true, 5, 4.0}}, 0, std::nullopt},
        {"fewer than n", {{true, 5, 4.0}, {true, 6, 2.0}}, 3, 3.0},
        {"one without end is the oldest", {{true, std::nullopt, 100.0}, {true, 3, 3.0}, {true, 1, 6.0}, {true, 2, 9.0}}, 3,
         6.0},
        {"equal ends: later stored is newer", {{true, 5, 4.0}, {true, 5, 8.0}}, 1, 8.0},
        {"open later sprint not counted", {{true, 5, 4.0}, {false, 9, 20.0}}, 1, 4.0},
        {"zero velocity counts", {{true, 5, 4.0}, {true, 6, 0.0}}, 3, 2.0},
        {"stored order does not matter", {{true, 9, 1.0}, {true, 2, 50.0}, {true, 5, 3.0}}, 2, 2.0},
    };
    for (const Case& c : cases) {
        Project p;
        for (const SprintFall& f : c.sprints) {
            p.sprints.push_back(sprint(f.abgeschlossen, f.ende));
            // A sprint with 0.0 gets no task at all, yet it still counts in the divisor: (4 + 0) /
            // 2 = 2.0.
            if (f.pt > 0)
                p.aufgaben.push_back(imSprint(p.sprints.back(), Status::abgenommen, f.pt, std::nullopt));
        }
        EXPECT_EQ(p.mittlereVelocity(c.letzte), c.expected) << c.what;
    }
}
