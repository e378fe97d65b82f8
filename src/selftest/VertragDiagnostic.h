#pragma once

#include <QString>

#include <iosfwd>

namespace kx {

// --vertragstest: pins down the protocol contract between this client and
// the sync server, and checks that the server's web client still passes
// whole documents through when it saves. Contacts no server and loads
// nothing from the data folder.
namespace VertragDiagnostic {

// Writes the report; answers the exit code (0 or 1). The web client's
// script is looked up below arbeitsordner, then below its parent.
int run(std::ostream& out, const QString& arbeitsordner);

// Runs against the working folder and ends the process.
[[noreturn]] void runAndExit();

} // namespace VertragDiagnostic

} // namespace kx
