/*
 * Decides from the command line whether the process runs a diagnostic mode instead of the app.
 * run() collects the arguments, decide() looks for the first table row that applies, and execute()
 * calls its target, either directly or as a coroutine inside an event loop. A test-like name that
 * no row accepts ends with a usage text, so that a mistyped call does not open the graphical app.
 * run() comes back to its caller only when the app is to start. Targets are expected to end the
 * process themselves; one that returns leads to an abort.
 */
#include "app/SelfTestDispatcher.h"

#include "selftest/NamenDiagnostic.h"
#include "selftest/AktenplanDiagnostic.h"
#include "selftest/AktenProbe.h"
#include "selftest/AnbieterDiagnostic.h"
#include "selftest/AufrufDiagnostic.h"
#include "selftest/AntwortDateiPruefung.h"
#include "selftest/AuslastungDiagnostic.h"
#include "selftest/BerichtDiagnostic.h"
#include "selftest/BewertungDiagnostic.h"
#include "selftest/BudgetDiagnostic.h"
#include "selftest/ConsolidateDiagnostic.h"
#include "selftest/DeadlineDiagnostic.h"
#include "selftest/DemoSeed.h"
#include "selftest/DokumentDiagnostic.h"
#include "selftest/DublettenDiagnostic.h"
#include "selftest/FlowDiagnostic.h"
#include "selftest/GateDiagnostic.h"
#include "selftest/HerkunftDiagnostic.h"
#include "selftest/NotizDiagnostic.h"
#include "selftest/HygieneDiagnostic.h"
#include "selftest/I18nDiagnostic.h"
#include "selftest/KIRegelDiagnostic.h"
#include "selftest/MethodeDiagnostic.h"
#include "selftest/MicDiagnostic.h"
#include "selftest/MixDiagnostic.h"
#include "selftest/NameFixDiagnostic.h"
#include "selftest/OrchestrierungDiagnostic.h"
#include "selftest/PoolDiagnostic.h"
#include "selftest/ProtokollDiagnostic.h"
#include "selftest/RaciConsolidateDiagnostic.h"
#include "selftest/RechenprobeDiagnostic.h"
#include "selftest/RechteDiagnostic.h"
#include "selftest/RessourcenDiagnostic.h"
#include "selftest/RohJSONDiagnostic.h"
#include "selftest/SchreibprobeDiagnostic.h"
#include "selftest/StammdatenDiagnostic.h"
#include "selftest/StummDiagnostic.h"
#include "selftest/TranscribeDiagnostic.h"
#include "selftest/UpdateDiagnostic.h"
#include "selftest/VertragDiagnostic.h"
#include "selftest/TimelineDiagnostic.h"
#include "selftest/VisuellDiagnostic.h"
#include "selftest/ZeitDiagnostic.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace kx {

namespace {

using A = ArgumentKind;
using R = RunKind;

// An optional name arrives as a list of one element or as an empty list.
std::optional<QString> optionalName(const QStringList& arguments)
{
    // front() needs at least one element, so the empty list is sorted out first.
    return arguments.isEmpty() ? std::nullopt : std::optional(arguments.front());
}

// A mode joins the dispatcher by giving its row a target.
constexpr std::array<SelfTestSwitch, 46> switchTable{{
    {"--mictest", A::none, R::direct, [](const QStringList&) { MicDiagnostic::runAndExit(); }},
    {"--mixtest", A::next, R::direct, [](const QStringList& a) { MixDiagnostic::runAndExit(a.value(0)); }},
    {"--transcribetest", A::restAtLeastOne, R::direct,
     [](const QStringList& a) { TranscribeDiagnostic::runAndExit(a); }},
    {"--timelinetest", A::next, R::mainActor, [](const QStringList& a) { TimelineDiagnostic::runAndExit(a.value(0)); }},
    {"--deadlinetest", A::next, R::task, nullptr,
     [](QStringList a) { return DeadlineDiagnostic::runAndExit(std::move(a)); }},
    {"--protokolltest", A::restAtLeastOne, R::task, nullptr,
     [](QStringList a) { return ProtokollDiagnostic::runAndExit(std::move(a), ProtokollDiagnostic::mitLlm); }},
    {"--namefixtest", A::next, R::task, nullptr,
     [](QStringList a) { return NameFixDiagnostic::runAndExit(std::move(a)); }},
    {"--racitest", A::next, R::task, nullptr, [](QStringList a) { return RaciConsolidateDiagnostic::runAndExit(std::move(a)); }},
    {"--pooltest", A::next, R::direct, [](const QStringList& a) { PoolDiagnostic::runAndExit(a.value(0)); }},
    {"--orchtest", A::next, R::task, nullptr, [](QStringList a) { return OrchestrierungDiagnostic::runAndExit(std::move(a)); }},
    {"--hygienetest", A::next, R::task, nullptr, [](QStringList a) { return HygieneDiagnostic::runAndExit(std::move(a)); }},
    {"--consolidatetest", A::next, R::task, nullptr,
     [](QStringList a) { return ConsolidateDiagnostic::runAndExit(std::move(a)); }},
    {"--auslastungtest", A::none, R::direct, [](const QStringList&) { AuslastungDiagnostic::runAndExit(); }},
    {"--budgettest", A::next, R::direct, [](const QStringList& a) { BudgetDiagnostic::runAndExit(a.value(0)); }},
    {"--bewertungtest", A::next, R::direct, [](const QStringList& a) { BewertungDiagnostic::runAndExit(a.value(0)); }},
    {"--ressourcentest", A::none, R::direct, [](const QStringList&) { RessourcenDiagnostic::runAndExit(); }},
    {"--demoexport", A::next, R::direct, [](const QStringList& a) { DemoSeed::runAndExit(a.value(0)); }},
    {"--i18ntest", A::rest, R::direct, [](const QStringList& a) { I18nDiagnostic::runAndExit(a); }},
    {"--flowtest", A::next, R::direct, [](const QStringList& a) { FlowDiagnostic::runAndExit(a.value(0)); }},
    {"--zeittest", A::none, R::direct, [](const QStringList&) { ZeitDiagnostic::runAndExit(); }},
    {"--vertragstest", A::none, R::direct, [](const QStringList&) { VertragDiagnostic::runAndExit(); }},
    {"--methodetest", A::none, R::direct, [](const QStringList&) { MethodeDiagnostic::runAndExit(); }},
    {"--namenstest", A::none, R::direct, [](const QStringList&) { NamenDiagnostic::runAndExit(); }},
    {"--releasekey", A::none, R::direct, [](const QStringList&) { UpdateDiagnostic::schluesselErzeugen(); }},
    {"--releasesign", A::next, R::direct, [](const QStringList& a) { UpdateDiagnostic::unterschreiben(a.value(0)); }},
    {"--schreibprobe", A::next, R::direct, [](const QStringList& a) { SchreibprobeDiagnostic::runAndExit(a.value(0)); }},
    {"--aufruftest", A::rest, R::direct, [](const QStringList& a) { AufrufDiagnostic::runAndExit(a); }},
    {"--herkunfttest", A::none, R::direct, [](const QStringList&) { HerkunftDiagnostic::runAndExit(); }},
    {"--jsondatei", A::next, R::direct, [](const QStringList& a) { AntwortDateiPruefung::runAndExit(a.value(0)); }},
    {"--jsontest", A::none, R::direct, [](const QStringList&) { RohJSONDiagnostic::runAndExit(); }},
    {"--aktenplantest", A::none, R::direct, [](const QStringList&) { AktenplanDiagnostic::runAndExit(); }},
    {"--aktenprobe", A::none, R::direct, [](const QStringList&) { AktenProbe::runAndExit(); }},
    {"--updatelive", A::none, R::task, nullptr, UpdateDiagnostic::liveAndExit},
    {"--updatetest", A::none, R::direct, [](const QStringList&) { UpdateDiagnostic::runAndExit(); }},
    {"--dokumenttest", A::none, R::direct, [](const QStringList&) { DokumentDiagnostic::runAndExit(); }},
    {"--anbietertest", A::none, R::direct, [](const QStringList&) { AnbieterDiagnostic::runAndExit(); }},
    {"--stammdatentest", A::none, R::direct, [](const QStringList&) { StammdatenDiagnostic::runAndExit(); }},
    {"--stummtest", A::none, R::direct, [](const QStringList&) { StummDiagnostic::runAndExit(); }},
    {"--notiztest", A::none, R::direct, [](const QStringList&) { NotizDiagnostic::runAndExit(); }},
    {"--rechtetest", A::optionalList, R::direct, [](const QStringList& a) { RechteDiagnostic::runAndExit(a); }},
    {"--berichttest", A::optionalName, R::direct, [](const QStringList& a) { BerichtDiagnostic::runAndExit(optionalName(a)); }},
    {"--gatetest", A::optionalName, R::direct, [](const QStringList& a) { GateDiagnostic::runAndExit(optionalName(a)); }},
    {"--visuelltest", A::next, R::mainActor, [](const QStringList& a) { VisuellDiagnostic::runAndExit(a.value(0)); }},
    {"--rechenprobe", A::optionalList, R::direct, [](const QStringList& a) { RechenprobeDiagnostic::runAndExit(a); }},
    {"--kitest", A::optionalList, R::direct, [](const QStringList& a) { KIRegelDiagnostic::runAndExit(a); }},
    {"--dublettentest", A::next, R::direct, [](const QStringList& a) { DublettenDiagnostic::runAndExit(a.value(0)); }},
}};

// The arguments a row takes, or nothing when the row does not apply.
std::optional<QStringList> cutArguments(const SelfTestSwitch& row, const QStringList& arguments)
{
    // The whole argument must equal the name, and it may stand anywhere in the list. For "app
    // --mixtest a.wav b.wav" the index is 1, the rest is a.wav and b.wav, and a row of kind next
    // takes just a.wav.
    const qsizetype at = arguments.indexOf(QLatin1String(row.name));
    if (at < 0)
        return std::nullopt;
    // For a switch in last place this is an empty list, not an error.
    const QStringList after = arguments.mid(at + 1);
    switch (row.argument) {
    // Whatever follows the switch is ignored.
    case ArgumentKind::none:
        return QStringList{};
    case ArgumentKind::next:
    case ArgumentKind::restAtLeastOne:
        // A switch without its required argument counts as not applying. decide() then goes on to
        // the later rows and at last to guardOffender(), which reports "--mixtest" standing alone.
        if (after.isEmpty())
            return std::nullopt;
        return row.argument == ArgumentKind::next ? after.mid(0, 1) : after;
    // Unlike restAtLeastOne this may be empty, and the row still applies.
    case ArgumentKind::rest:
        return after;
    // Both kinds take one argument if there is one, and the row applies without it too. They are
    // cut alike; turning the list into an optional name is left to the row's target.
    case ArgumentKind::optionalList:
    case ArgumentKind::optionalName:
        return after.mid(0, 1);
    }
    return std::nullopt;
}

// Returns the first argument that looks like a diagnostic mode: two dashes in front and "test" or
// "probe" at the end. It is asked only after no row has applied, so it finds a known switch that
// lacks its argument as well as a misspelt one such as "--mixxtest". Arguments with other endings
// are not reported.
std::optional<QString> guardOffender(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--"))
            && (argument.endsWith(QLatin1String("test")) || argument.endsWith(QLatin1String("probe"))))
            return argument;
    }
    return std::nullopt;
}

// Writes the whole text with one call so it cannot interleave with other output.
void printAtOnce(const QString& text)
{
    // The length written is that of the UTF-8 bytes, not of the string: an "ä" is one character
    // but two bytes.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Output to a pipe or a file is buffered in full, so the flush hands the text over now and not
    // at some later point.
    std::fflush(stdout);
}

// A task body ends the process itself; if it finishes or throws instead, the
// loop stops so the caller can abort rather than hang.
QCoro::Task<> runTaskBody(SelfTestSwitch::TaskTarget target, QStringList arguments)
{
    // Nobody awaits this task, so an exception would stay stored in it unseen and quit() would be
    // skipped. Catching everything lets both ways out reach the quit() below.
    try {
        // Target and arguments are parameters by value, so they live in the coroutine's own frame
        // and stay valid while the body is suspended.
        co_await target(std::move(arguments));
    } catch (...) {
    }
    QCoreApplication::quit();
}

// Gives a coroutine target the event loop it needs and never returns. The target normally ends the
// process from within the loop; if exec() does come back, the body finished or threw without doing
// so.
[[noreturn]] void runTask(SelfTestSwitch::TaskTarget target, const QStringList& arguments, int& argc, char** argv)
{
    // Qt allows one application object per process, so one is created only if the caller has none
    // yet. argc is passed by reference all the way because QCoreApplication keeps that reference
    // for its lifetime.
    std::optional<QCoreApplication> ownApp;
    if (!QCoreApplication::instance())
        ownApp.emplace(argc, argv);
    // Lives outside the lambda so that the task is held until exec() returns. Starting it before
    // exec() would not do: a body that finished at once would call quit() with no loop running,
    // which has no effect, and the loop would then run on forever.
    std::optional<QCoro::Task<>> task;
    // Started inside the loop, so whatever the body hands back to the main thread runs.
    QTimer::singleShot(0, [&] { task.emplace(runTaskBody(target, arguments)); });
    QCoreApplication::exec();
    // Aborts, so a mode that ended without a result of its own cannot pass for a success.
    qFatal("unreachable");
}

} // namespace

std::span<const SelfTestSwitch> SelfTestDispatcher::switches()
{
    // The table is a constant with static storage, so the span stays valid for the whole run.
    return switchTable;
}

// Only works out what to do and neither prints nor exits; run() acts on the result. The table is a
// parameter, so the decision depends on nothing but the two inputs.
SelfTestDispatcher::Decision SelfTestDispatcher::decide(std::span<const SelfTestSwitch> table, const QStringList& arguments)
{
    // The order of the table decides, not that of the command line: "--kitest --mictest" runs
    // --mictest, because its row comes first. Only one mode runs per process.
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A row applies by its name and arguments alone. Whether it has a target is looked at
        // afterwards, so a known mode without one is reported as not built and not as an unknown
        // name.
        if (auto cut = cutArguments(table[i], arguments))
            return {table[i].hasTarget() ? Decision::Kind::runSwitch : Decision::Kind::notBuilt, i, *cut, {}};
    }
    // Has to come after the loop, since valid switches such as "--mictest" have the same endings
    // and would be reported too.
    if (auto offender = guardOffender(arguments))
        return {Decision::Kind::usageGuard, 0, {}, *offender};
    return {};
}

// The lists of modes are written by hand and not taken from switchTable, so a new or renamed row
// has to be entered here as well.
QString SelfTestDispatcher::usageText(const QString& offender)
{
    return offender
        + QStringLiteral(": Argument fehlt oder Name unbekannt — die App wäre sonst grafisch gestartet und hätte nichts ausgegeben.\n"
                         "\n"
                         "Diagnosen MIT Projektnamen: --budgettest --bewertungtest --pooltest --flowtest --consolidatetest --racitest --dublettentest\n"
                         "Weitere mit eigenem Argument: --deadlinetest/--namefixtest <sessionId>, --timelinetest/--visuelltest <pfad>\n"
                         "Ohne Argument: --notiztest --namenstest --vertragstest --methodetest --zeittest --stummtest --stammdatentest "
                         "--anbietertest --dokumenttest --updatetest --auslastungtest --ressourcentest --i18ntest --kitest --rechtetest "
                         "--berichttest --gatetest --protokolltest --rechenprobe\n");
}

QString SelfTestDispatcher::notBuiltText(const QString& name)
{
    return name + QStringLiteral(": Dieser Modus ist in diesem Build nicht enthalten.\n");
}

// Meant to be called before the graphical app is set up: on a return the caller simply goes on
// starting it, in the other cases the process ends in here.
void SelfTestDispatcher::run(int& argc, char** argv)
{
    // Converted by hand from argv, because QCoreApplication::arguments() needs an application
    // object and there may be none yet. The program's own path is element 0 of the list.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    const Decision decision = decide(switches(), arguments);
    switch (decision.kind) {
    case Decision::Kind::startApp:
        return;
    case Decision::Kind::usageGuard:
        printAtOnce(usageText(decision.offender));
        // Status 2 lets a calling script see that no diagnostic ran. Both refusals use it.
        std::exit(2);
    case Decision::Kind::notBuilt:
        // The row is an index into the table given to decide(), so it must be read from the same
        // switches().
        printAtOnce(notBuiltText(QString::fromLatin1(switches()[decision.row].name)));
        std::exit(2);
    case Decision::Kind::runSwitch:
        // Needs no break, as execute() does not come back.
        execute(switches()[decision.row], decision.arguments, argc, argv);
    }
}

void SelfTestDispatcher::execute(const SelfTestSwitch& row, const QStringList& arguments, int& argc, char** argv)
{
    // runTask() does not return, so the lines below serve the other kinds alone; mainActor rows
    // are called right here, just like direct ones.
    if (row.run == RunKind::task)
        runTask(row.task, arguments, argc, argv);
    row.direct(arguments);
    // Reached only if the target returned instead of ending the process. Aborting keeps run() from
    // returning and the app from starting after a diagnostic.
    qFatal("unreachable");
}

} // namespace kx
