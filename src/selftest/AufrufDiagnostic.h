#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <vector>

namespace kx {

// --aufruftest [ordner]: lists every LLM task the sources call from more
// than one place, with the fields each place sets, and fails when one task
// is called with different fields: one place then takes a path the others
// never take. A place is `LLMClient().task(` with the task's parameter
// struct built in place; its fields are the designated initialisers
// (".name =") of that struct. Default folder: "src".
namespace AufrufDiagnostic {

struct Aufruf {
    QString aufgabe;
    QStringList felder; // sorted; a field set twice counts twice

    bool operator==(const Aufruf&) const = default;
};

// The calls of one source text in text order. A call still open at the
// end of the text is dropped, and nothing after it is read.
std::vector<Aufruf> aufrufe(const QString& text);

// Writes the report; answers the exit code: 1 when the folder cannot be
// listed, a task is called with different fields or no call was found.
int run(std::ostream& out, const QStringList& args);

[[noreturn]] void runAndExit(const QStringList& args);

} // namespace AufrufDiagnostic
} // namespace kx
