#pragma once

#include "update/Updater.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// The updater's command-line modes and the release tools.
// "--updatetest": build order, manifest signature, package fingerprint,
//   package identity and the swap script, against built-in cases and two
//   scratch folders; no network, no data folder, nothing left behind.
// "--updatelive": the real update chain against the account's server,
//   without installing anything.
// "--releasekey" / "--releasesign <datei>": make the release key pair in the
//   working folder (never over an existing key: installed programs trust
//   only the key they were built with) and sign a manifest with it.
namespace UpdateDiagnostic {

int run(std::ostream& out);
[[noreturn]] void runAndExit();

QCoro::Task<int> live(std::ostream& out);
QCoro::Task<int> live(std::ostream& out, Updater::Quelle quelle);
QCoro::Task<> liveAndExit(QStringList arguments);

int schluessel(std::ostream& out);
[[noreturn]] void schluesselErzeugen();
// eingebaut: the public key the signature is meant for (the program's own).
int signieren(const QString& pfad, std::ostream& out, const QString& eingebaut);
[[noreturn]] void unterschreiben(const QString& pfad);

} // namespace UpdateDiagnostic
} // namespace kx
