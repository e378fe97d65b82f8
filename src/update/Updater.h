#pragma once

#include "update/Installation.h"
#include "update/UpdateManifest.h"
#include "update/UpdateStand.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace kx {

// The manual updater: releases come only from the sync server of the
// signed-in account, are checked against the release key built into the
// program, and are installed only when the user asks for it. The release
// is three files below "update/linux-x86_64" on the server: update.json,
// its detached Ed25519 signature update.json.sig and the ZIP package.
namespace Updater {

inline const QString serverOrdner = QStringLiteral("update");
inline const QString plattform = QStringLiteral("linux-x86_64");

// The release public key (Base64 of 32 raw bytes), a build setting; empty
// switches updating off.
QString oeffentlicherSchluessel();
// The identity every package must carry in its kontorix-paket.json.
QString eigeneKennung();

// The installed build: the build number, else the short version, else
// "Entwicklungsstand".
QString installierteFassung();
QString installierteFassung(const std::optional<QString>& kurz, const std::optional<QString>& bau);

// Release checks. None of them throws.
// False, and the German reason in `fehler`, when the signature module does not load.
[[nodiscard]] bool signaturGueltig(const QByteArray& manifest, const QString& signaturBase64,
                     const std::optional<QString>& schluesselBase64 = std::nullopt, QString* fehler = nullptr);
bool istNeuer(const QString& kandidat, const QString& als);
QString sha256(const QByteArray& bytes);
bool paketPasst(const QString& programmOrdner, const QString& erwarteteKennung);

// The checks of a fetched release in their order: signature (before any
// field is read), reading, completeness, comparison.
UpdateStand pruefeFreigabe(const QByteArray& manifest, const QByteArray& signaturDatei, const QString& schluessel,
                           const QString& installiert);

// Where one check or download gets its release from and what it checks
// against; the defaults come from the account and the running program.
struct Quelle {
    QUrl feed; // the folder of the release on the server; invalid without an account
    QString schluessel;
    QString installiert;
    QString kennung;
    int pruefzeitMs = 60000; // for the whole check, however slowly the server answers
};
// The feed of the account in server.json; invalid without a usable one.
QUrl feedAdresse();
Quelle standardQuelle();

// The update check; never throws, never unbekannt.
QCoro::Task<UpdateStand> nachsehen();
QCoro::Task<UpdateStand> nachsehen(Quelle quelle);

// An update check with the manifest it checked: there once the signature,
// reading and completeness passed, also when the release is not newer.
// Whoever downloads after a check downloads by exactly this manifest.
struct Pruefung {
    UpdateStand stand;
    std::optional<UpdateManifest> manifest;
};
QCoro::Task<Pruefung> pruefen(Quelle quelle);

// Downloads, verifies and unpacks a release into the private work folder;
// returns the verified program folder. Throws UpdateFehler, ServerFehler
// (keineURL, antwort) or TransportFehler.
QCoro::Task<QString> herunterladen(UpdateManifest manifest);
QCoro::Task<QString> herunterladen(UpdateManifest manifest, Quelle quelle);

// Whether the install root takes the changes the swap makes (a new folder,
// a renamed folder, a link renamed over another). False when the program
// does not run from an installation.
bool tauschMoeglich();
bool tauschMoeglich(const Installation& installation);

// One swap: the verified program folder neu becomes the folder named build
// in the installation's root, and "current" is turned to it, once the
// process pid (with that start time) has ended.
struct Tausch {
    Installation installation;
    QString neu;
    QString build;
    qint64 pid = 0;
    std::optional<qint64> startzeit;
};
// The unpack folder the swap may remove afterwards: the parent of neu when
// it is an "entpackt" folder of an update work folder and holds neither
// the install root nor the installed program; else none.
std::optional<QString> aufraeumOrdner(const Tausch& tausch);
QString tauschSkript(const Tausch& tausch);
// Writes the script (0700) into the private temporary folder; its path.
QString tauschSchreiben(const Tausch& tausch);

// Installs: writes and starts the swap script for the running program and
// asks the application to quit (ending the process 3 s later at the latest).
void einspielen(const QString& neu, const QString& build);

// Copies the verified program folder to where the user can take it (the
// Downloads folder, else "update" in the data folder) as "Kontorix <build>";
// its path. Throws UpdateFehler when no place takes it.
QString bereitstellen(const QString& programm, const QString& build);

// A copy of a folder tree with its mode bits; links are copied as links.
[[nodiscard]] bool ordnerKopieren(const QString& quelle, const QString& ziel, QString* fehler = nullptr);
// Removes a file, a link (never what it points at) or a folder tree.
void entfernen(const QString& pfad);

// The user message of whatever an updater operation threw.
QString meldung(std::exception_ptr fehler);

} // namespace Updater
} // namespace kx
