/*
 * Checks how a command line is matched against the self-test switch table and how the chosen row
 * is then carried out. The decision cases go through expectDecision(), which calls decide() on a
 * copy of the table and compares the fields that matter for the expected kind; no target runs
 * there. The execution cases call execute() inside gtest death tests, because a run is expected to
 * end the process.
 */
#include "app/SelfTestDispatcher.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using kx::RunKind;
using kx::SelfTestDispatcher;
using kx::SelfTestSwitch;
using Kind = SelfTestDispatcher::Decision::Kind;

namespace {

// Neither fake is called by the decision cases; a non-null pointer in the row is enough to make it
// count as built.
void fakeDirect(const QStringList&) {}
QCoro::Task<> fakeTask(QStringList)
{
    // Makes the body a coroutine, so the call yields a real task; a plain empty body would run off
    // its end without returning a value.
    co_return;
}

// The real switch table with a stand-in target in every row, so the cases
// run against the real order and argument kinds.
std::vector<SelfTestSwitch> everySwitchBuilt()
{
    std::vector<SelfTestSwitch> table(SelfTestDispatcher::switches().begin(), SelfTestDispatcher::switches().end());
    for (SelfTestSwitch& row : table) {
        if (row.run == RunKind::task)
            row.task = &fakeTask;
        else
            row.direct = &fakeDirect;
    }
    return table;
}

struct DispatchCase {
    const char* what;
    QStringList arguments;  // after the program path
    Kind kind;
    // The expected row name for runSwitch and notBuilt, the expected offending element for
    // usageGuard; not compared for startApp.
    QString switchOrOffender;
    QStringList targetArguments;
};

void expectDecision(const std::vector<SelfTestSwitch>& table, const QStringList& arguments, const DispatchCase& c)
{
    SCOPED_TRACE(c.what);
    const auto decision = SelfTestDispatcher::decide(table, arguments);
    // Stops here on a wrong kind, before row is used as an index into the table. It leaves this
    // helper, not the test, so the following cases still run.
    ASSERT_EQ(decision.kind, c.kind);
    if (c.kind == Kind::runSwitch) {
        EXPECT_EQ(QString::fromLatin1(table[decision.row].name), c.switchOrOffender);
        EXPECT_EQ(decision.arguments, c.targetArguments);
    } else if (c.kind == Kind::notBuilt) {
        EXPECT_EQ(QString::fromLatin1(table[decision.row].name), c.switchOrOffender);
    } else if (c.kind == Kind::usageGuard) {
        EXPECT_EQ(decision.offender, c.switchOrOffender);
    }
}

} // namespace

// With --budgettest Alpha --mictest the expected row is --mictest, because its row stands earlier
// in the table although it comes last on the command line. A switch whose required argument is
// missing does not match: --pooltest then ends at the guard, like the other double-dash names here
// ending in test or probe, while --demoexport has no such ending and starts the app.
TEST(SelfTestDispatcher, TableOrderAndArgumentKindsDecideWhichSwitchRuns)
{
    const QStringList none;
    const std::vector<DispatchCase> cases{
        {"order of the table wins over the command line",
         {"--budgettest", "Alpha", "--mictest"}, Kind::runSwitch, "--mictest", none},
        {"next switch as last element falls to the guard", {"--pooltest"}, Kind::usageGuard, "--pooltest", none},
        {"element after a next switch is taken unchanged",
         {"--pooltest", "--budgettest"}, Kind::runSwitch, "--pooltest", {"--budgettest"}},
        {"rest-at-least-one switch as last element falls to the guard",
         {"--protokolltest"}, Kind::usageGuard, "--protokolltest", none},
        {"rest-at-least-one takes everything after it",
         {"--transcribetest", "a.wav", "small", "int8"}, Kind::runSwitch, "--transcribetest", {"a.wav", "small", "int8"}},
        {"tool switch without its argument starts the app", {"--demoexport"}, Kind::startApp, {}, none},
        {"signing switch without its file starts the app", {"--releasesign"}, Kind::startApp, {}, none},
        {"answer-file switch without its file starts the app", {"--jsondatei"}, Kind::startApp, {}, none},
        {"optional list as last element", {"--rechenprobe"}, Kind::runSwitch, "--rechenprobe", none},
        {"optional list passes only one element",
         {"--rechtetest", "src", "weiter"}, Kind::runSwitch, "--rechtetest", {"src"}},
        {"optional name as last element", {"--gatetest"}, Kind::runSwitch, "--gatetest", none},
        {"optional name with a name", {"--berichttest", "Alpha"}, Kind::runSwitch, "--berichttest", {"Alpha"}},
        {"rest passes every following element", {"--aufruftest", "a", "b"}, Kind::runSwitch, "--aufruftest", {"a", "b"}},
        {"rest may be empty", {"--i18ntest"}, Kind::runSwitch, "--i18ntest", none},
        {"two switches: the earlier row runs", {"--dokumenttest", "--aktenplantest"}, Kind::runSwitch, "--aktenplantest", none},
        {"switch given twice: the first occurrence counts",
         {"--pooltest", "Alpha", "--pooltest", "Beta"}, Kind::runSwitch, "--pooltest", {"Alpha"}},
        {"unknown test switch falls to the guard", {"--unbekannttest"}, Kind::usageGuard, "--unbekannttest", none},
        {"unknown probe switch falls to the guard", {"--x", "--schreibprobe"}, Kind::usageGuard, "--schreibprobe", none},
        {"the guard names the first offending element",
         {"--erstertest", "--zweiteprobe"}, Kind::usageGuard, "--erstertest", none},
        {"capital switch matches nothing", {"--MICTEST"}, Kind::startApp, {}, none},
        {"single dash and other double-dash arguments are ignored",
         {"-mictest", "--verbose", "--test-mode"}, Kind::startApp, {}, none},
        {"no arguments start the app", {}, Kind::startApp, {}, none},
    };
    const auto table = everySwitchBuilt();
    for (const DispatchCase& c : cases)
        expectDecision(table, QStringList{"/usr/bin/kontorix"} + c.arguments, c);
}

// Element 0 is searched like the others: a switch there runs, and a name ending in test there
// reaches the guard.
TEST(SelfTestDispatcher, ProgramPathTakesPartInTheSearch)
{
    const auto table = everySwitchBuilt();
    expectDecision(table, {"--mictest"}, {"switch as program path", {}, Kind::runSwitch, "--mictest", {}});
    expectDecision(table, {"--kontorixtest"}, {"guard on the program path", {}, Kind::usageGuard, "--kontorixtest", {}});
}

TEST(SelfTestDispatcher, RowWithoutTargetSaysSoWhereItsModeWouldRun)
{
    auto table = everySwitchBuilt();
    table.front().direct = nullptr; // --mictest not built
    expectDecision(table, {"kontorix", "--budgettest", "Alpha", "--mictest"},
                   {"unbuilt earlier row wins as a built one would", {}, Kind::notBuilt, "--mictest", {}});
    expectDecision(table, {"kontorix", "--budgettest", "Alpha"},
                   {"an unbuilt row not given", {}, Kind::runSwitch, "--budgettest", {"Alpha"}});

    // From here on no row has a target, so the outcome shows the matching: --pooltest without its
    // argument matches no row and gives the guard, --demoexport with a path matches and gives
    // notBuilt.
    for (SelfTestSwitch& row : table) {
        row.direct = nullptr;
        row.task = nullptr;
    }
    expectDecision(table, {"kontorix", "--pooltest"}, {"argument missing: the guard", {}, Kind::usageGuard, "--pooltest", {}});
    expectDecision(table, {"kontorix", "--demoexport", "/tmp/x"}, {"argument given", {}, Kind::notBuilt, "--demoexport", {}});

    // The source scans of this build run with their folder.
    const auto real = SelfTestDispatcher::switches();
    const std::vector<SelfTestSwitch> echt(real.begin(), real.end());
    const std::vector<DispatchCase> cases{
        {"timeline without its path", {"--timelinetest"}, Kind::usageGuard, "--timelinetest", {}},
        {"rights with a folder", {"--rechtetest", "src"}, Kind::runSwitch, "--rechtetest", {"src"}},
        {"AI source check", {"--kitest"}, Kind::runSwitch, "--kitest", {}},
        {"call check", {"--aufruftest", "a", "b"}, Kind::runSwitch, "--aufruftest", {"a", "b"}},
    };
    for (const DispatchCase& c : cases)
        expectDecision(echt, QStringList{"/usr/bin/kontorix"} + c.arguments, c);
    for (const SelfTestSwitch& row : echt)
        EXPECT_TRUE(row.direct || row.task) << row.name << " has no mode in this build";
    EXPECT_EQ(SelfTestDispatcher::notBuiltText(QStringLiteral("--kitest")),
              "--kitest: Dieser Modus ist in diesem Build nicht enthalten.\n");
}

namespace {

// Static storage, because Qt's application classes keep a reference to argc and need argv for as
// long as they live.
int argc = 1;
char programName[] = "kontorix";
char* argv[] = {programName, nullptr};

SelfTestSwitch row(const char* name, RunKind run)
{
    return {name, kx::ArgumentKind::rest, run};
}

// The targets run event loops; a forked copy of a threaded process is no place for that.
class SelfTestDispatcherRun : public ::testing::Test {
protected:
    // The threadsafe style starts the test program anew for the child. gtest restores its flags
    // after each test, so the setting stays within this fixture.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(SelfTestDispatcherRun, DirectTargetGetsItsArgumentsAndEndsTheProcess)
{
    auto direct = row("--x", RunKind::direct);
    direct.direct = [](const QStringList& arguments) {
        std::fprintf(stderr, "Ziel: %s\n", qPrintable(arguments.join(u'|')));
        std::exit(5);
    };
    // The bar is escaped because it means alternation in a regular expression: unescaped, a lone b
    // anywhere in the output would match.
    EXPECT_EXIT(SelfTestDispatcher::execute(direct, {"a", "b"}, argc, argv), ::testing::ExitedWithCode(5), "Ziel: a\\|b");
}

TEST_F(SelfTestDispatcherRun, TaskBodyRunsInsideTheEventLoop)
{
    auto task = row("--x", RunKind::task);
    // The list is taken by value: it moves into the coroutine's frame and is still there after the
    // wait, where a reference could dangle.
    task.task = [](QStringList arguments) -> QCoro::Task<> {
        // The wait is resumed by a timer, which needs a running event loop, so exit code 7 shows
        // that the loop turns.
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        std::fprintf(stderr, "nach dem Warten: %s\n", qPrintable(arguments.join(u'|')));
        std::exit(7);
    };
    EXPECT_EXIT(SelfTestDispatcher::execute(task, {"Alpha"}, argc, argv), ::testing::ExitedWithCode(7), "nach dem Warten: Alpha");
}

// Both targets return normally. execute() must then end the process with a failure and a message
// containing unreachable, instead of handing control back to its caller.
TEST_F(SelfTestDispatcherRun, TargetThatReturnsNeverReachesTheGraphicalStart)
{
    auto direct = row("--x", RunKind::direct);
    direct.direct = [](const QStringList&) {};
    EXPECT_DEATH(SelfTestDispatcher::execute(direct, {}, argc, argv), "unreachable");

    auto task = row("--x", RunKind::task);
    task.task = [](QStringList) -> QCoro::Task<> {
        // Suspends once, so the task finishes from inside the event loop and not before it has
        // started.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    };
    EXPECT_DEATH(SelfTestDispatcher::execute(task, {}, argc, argv), "unreachable");
}
