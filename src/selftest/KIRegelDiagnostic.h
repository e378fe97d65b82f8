#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// --kitest [ordner]: a lint over the sources for two rules of the AI work.
// A: an LLM task starts only from a user action (a button, a menu entry),
//    never from a constructor, a show, paint or other event handler, a
//    timer or a data-change signal.
// B: code run as part of an LLM run adds no task and sets no status itself;
//    results wait for the project lead's confirmation.
// Functions are cut from the text by name and braces; the mark "reaches the
// LLM" spreads three calls up and three calls down, a call resolving to the
// unit's own function of that name, else to one of the units it includes.
// The handler of a connect on a user action is its own function that
// nothing calls, so wiring a button is clean; a widget's own signal that
// only relays a click counts as the click. Default folder: "src".
namespace KIRegelDiagnostic {

// Writes the report; answers the exit code: 2 without source files, 1 with
// a violation, 0 otherwise.
int run(std::ostream& out, const QStringList& args);

[[noreturn]] void runAndExit(const QStringList& args);

} // namespace KIRegelDiagnostic
} // namespace kx
