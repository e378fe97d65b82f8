#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// --i18ntest [ordner]: a developer's check of the source tree. It gathers
// the German texts the code hands to tr() and QCoreApplication::translate(),
// compares them with translations/kontorix_en.ts beside the source folder,
// and reports texts without an English entry, entries no text uses,
// duplicate entries, sentences glued together from literals, and German
// sentences handed to a widget without tr(), directly, through one of the
// program's own functions that shows them, or kept in a QString that is
// drawn later. Default folder: "src".
namespace I18nDiagnostic {

// Writes the report; answers the exit code: 2 without source files, 1 when
// a failing finding remains, 0 otherwise.
int run(std::ostream& out, const QStringList& args);

[[noreturn]] void runAndExit(const QStringList& args);

} // namespace I18nDiagnostic
} // namespace kx
