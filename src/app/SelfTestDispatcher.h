#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <span>

namespace kx {

// What a switch takes from the command line after its first occurrence.
enum class ArgumentKind {
    none,           // nothing
    next,           // the next element, unchanged; the switch does not apply when it is last
    restAtLeastOne, // every element after it; does not apply when there is none
    rest,           // every element after it, possibly none
    optionalList,   // a list of the next element alone, or an empty list
    optionalName,   // the next element, or no name (an empty list)
};

// How the dispatcher runs a switch's target.
enum class RunKind {
    direct,    // called synchronously on the main thread
    mainActor, // likewise; these targets render views and make their own QApplication
    task,      // started as a coroutine while the main thread runs an event loop
};

// One row of the switch table. Every target ends the process; it receives the
// arguments cut out as its kind says (for next, a list of one element).
struct SelfTestSwitch {
    using DirectTarget = void (*)(const QStringList& arguments);
    using TaskTarget = QCoro::Task<> (*)(QStringList arguments);

    const char* name;
    ArgumentKind argument;
    RunKind run;
    DirectTarget direct = nullptr; // direct and mainActor rows
    TaskTarget task = nullptr;     // task rows

    // A row whose mode does not exist yet says so when it applies.
    bool hasTarget() const { return run == RunKind::task ? task != nullptr : direct != nullptr; }
};

// The command-line dispatcher of self-test modes and tools. It runs in main()
// before any application object, store or window exists.
class SelfTestDispatcher {
public:
    struct Decision {
        enum class Kind { startApp, runSwitch, notBuilt, usageGuard };
        Kind kind = Kind::startApp;
        std::size_t row = 0;    // runSwitch, notBuilt: index into the table
        QStringList arguments;  // runSwitch: what the target receives
        QString offender;       // usageGuard: the mistyped or incomplete switch
    };

    // The switches in the order in which they are checked.
    static std::span<const SelfTestSwitch> switches();

    // Which row applies to the argument list (program path first), or whether
    // the usage guard catches it, or whether the application starts.
    static Decision decide(std::span<const SelfTestSwitch> table, const QStringList& arguments);

    // The guard's message for the offending argument, ending in a line feed.
    static QString usageText(const QString& offender);
    // The message of a switch whose mode this build does not have.
    static QString notBuiltText(const QString& name);

    // Returns only when the application is to start; otherwise a target or the
    // usage guard ends the process.
    static void run(int& argc, char** argv);

    // Runs one row's target with its arguments; never returns.
    [[noreturn]] static void execute(const SelfTestSwitch& row, const QStringList& arguments, int& argc, char** argv);
};

} // namespace kx
