/*
 * Exercises the updater against built-in cases, walks the real update chain against a server
 * without installing, and holds the release tools that make a key pair and sign a manifest. The
 * self-test runs its groups one after the other into one report, whose closing gives the exit
 * code. The live mode passes one source through kette(), where the manifest checked in the first
 * step is also the one the download goes by. The release tools share .release-key in the working
 * folder, so the key has to be made before anything can be signed. Functions that take a stream
 * return a code; those without one end the process.
 */
#include "selftest/UpdateDiagnostic.h"

#include "update/Produktversion.h"
#include "update/Ed25519.h"
#include "update/Installation.h"
#include "update/Updater.h"
#include "base/AtomicFile.h"
#include "base/SafePath.h"
#include "selftest/SelbsttestBericht.h"
#include "sync/ServerFehler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>

namespace kx::UpdateDiagnostic {

namespace {

// An identity that differs from the program's own; kennung() writes it into a package file that
// paketPasst() is then expected to refuse.
const QString fremdeKennung = QStringLiteral("org.example.fremd");

QString neueUuid()
{
    // Without braces the text goes straight into a folder name, where it keeps two runs from
    // sharing a scratch folder.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Truncates first, so that a rewrite with shorter content leaves no old bytes behind. The parent
// folder has to exist already: QFile creates the file but not the folders above it.
void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        datei.write(inhalt);
}

void schreibePaketDatei(const QString& kennung, const QString& programm)
{
    // The identity goes into the JSON as it is, so it must hold no quote and no backslash.
    schreibe(QDir(programm).filePath(Installation::paketDatei),
             QByteArrayLiteral("{\"kennung\":\"") + kennung.toUtf8() + QByteArrayLiteral("\"}"));
}

// A program folder in a given state: its marker, its package file and a
// launcher stand-in that notes how it was started in the log.
void lege(const QString& programm, const QString& inhalt, const QString& protokoll)
{
    // Creates the program folder along with bin; the writes below rely on both being there.
    QDir().mkpath(QDir(programm).filePath(QStringLiteral("bin")));
    schreibe(QDir(programm).filePath(QStringLiteral("kennung.txt")), inhalt.toUtf8());
    schreibePaketDatei(Updater::eigeneKennung(), programm);
    const QString starter = QDir(programm).filePath(Installation::starter);
    schreibe(starter, QByteArrayLiteral("#!/bin/bash\necho \"$0\" >> '") + protokoll.toUtf8() + QByteArrayLiteral("'\n"));
    // A file written by QFile has no execute bit, and without one the launcher could not be
    // started as a program.
    QFile::setPermissions(starter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Reads the marker that lege() wrote. A missing or unreadable file gives a dash, which equals
// neither ALT nor NEU, so a check on either of them fails.
QString inhaltVon(const QString& programm)
{
    QFile datei(QDir(programm).filePath(QStringLiteral("kennung.txt")));
    if (!datei.open(QIODevice::ReadOnly))
        return QStringLiteral("—");
    return QString::fromUtf8(datei.readAll()).trimmed();
}

// The scratch installation of the swap checks: an install root with the old
// program behind "current", and the new one where the updater unpacks.
struct Tauschordner {
    // Parent of all the other paths; removing it clears the whole scratch installation.
    QString basis;
    QString wurzel;
    QString alt;
    QString neu;
    // Lies directly in basis, outside the folders that einrichten() clears. Lines from an earlier
    // swap therefore stay in it, and gestartet() proves a relaunch only after the first swap.
    QString protokoll;

    // Members are initialised in declaration order, so basis and wurzel have to stay declared
    // ahead of the paths built from them. Nothing touches the disk before einrichten().
    explicit Tauschordner(const QString& tmp)
        : basis(QDir(tmp).filePath(QStringLiteral("updateswap-") + neueUuid()))
        , wurzel(basis + QStringLiteral("/Programme"))
        , alt(wurzel + QStringLiteral("/0.2.0.342"))
        , neu(basis + QStringLiteral("/kontx-update-9.9.9.9/entpackt/kontorix"))
        , protokoll(basis + QStringLiteral("/geoeffnet.txt"))
    {
    }

    // Puts the starting state back, so that each scenario begins with ALT behind "current",
    // whatever the swap before it left.
    void einrichten() const
    {
        Updater::entfernen(wurzel);
        Updater::entfernen(QFileInfo(QFileInfo(neu).absolutePath()).absolutePath());
        lege(alt, QStringLiteral("ALT"), protokoll);
        lege(neu, QStringLiteral("NEU"), protokoll);
        // The target is relative and resolves inside wurzel. QFile::link does not replace an
        // existing entry, which is one reason why wurzel is removed first.
        QFile::link(QStringLiteral("0.2.0.342"), wurzel + QStringLiteral("/current"));
    }

    QString installiert() const { return wurzel + QStringLiteral("/current"); }

    // Writes the updater's own swap script into the scratch folder and runs it under bash. Answers
    // the script's exit code, or -1 when it could not be started, took longer than 60 seconds or
    // ended abnormally, so 0 means that the script itself reported success.
    int fuehreAus(qint64 pid, std::optional<qint64> startzeit) const
    {
        const Updater::Tausch tausch{Installation{wurzel, alt}, neu, QStringLiteral("9.9.9.9"), pid, startzeit};
        const QString skript = basis + QStringLiteral("/tausch.sh");
        schreibe(skript, Updater::tauschSkript(tausch).toUtf8());
        QProcess bash;
        bash.start(QStringLiteral("/bin/bash"), QStringList{skript});
        if (!bash.waitForFinished(60000)) {
            bash.kill();
            // Waits for the killed bash to be gone before the QProcess is destroyed.
            bash.waitForFinished();
            return -1;
        }
        return bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1;
    }

    // Leftovers of a swap in the install root: the copy and the new link.
    bool zwischenstandDa() const
    {
        // The names begin with a dot, so the listing would miss them without QDir::Hidden.
        // QDir::System brings in a link whose target no longer exists.
        return !QDir(wurzel).entryList(QStringList{QStringLiteral(".kontx-*")}, QDir::AllEntries | QDir::Hidden | QDir::System)
                    .isEmpty();
    }

    // The relaunch runs detached; give it a moment to leave its line.
    bool gestartet() const
    {
        // Looks every 50 ms for up to five seconds, and at least once, because the deadline is
        // tested at the end of the loop. The text searched for holds "current", so a start through
        // the versioned folder does not count.
        QDeadlineTimer frist(5000);
        do {
            QFile datei(protokoll);
            if (datei.open(QIODevice::ReadOnly) && datei.readAll().contains("current/bin/kontorix"))
                return true;
            QThread::msleep(50);
        } while (!frist.hasExpired());
        return false;
    }
};

void versionen(SelbsttestBericht& b)
{
    b.zeile(QStringLiteral("Welche Fassung ist neuer:"));
    struct Fall {
        const char* label;
        const char* a;
        const char* b;
        bool erwartet;
    };
    const Fall faelle[] = {
        {"0.2.0.343 > 0.2.0.342", "0.2.0.343", "0.2.0.342", true},
        {"0.2.1.1 > 0.2.0.999", "0.2.1.1", "0.2.0.999", true},
        {"gleich ist nicht neuer", "0.2.0.342", "0.2.0.342", false},
        {"älter ist nicht neuer", "0.2.0.341", "0.2.0.342", false},
        {"0.2.0.10 > 0.2.0.9", "0.2.0.10", "0.2.0.9", true},
        {"und NICHT umgekehrt", "0.2.0.9", "0.2.0.10", false},
        {"saubere Fassung schlägt Zwischenstand", "0.2.0.342", "0.2.0.342+", true},
        {"Zwischenstand schlägt saubere NICHT", "0.2.0.342+", "0.2.0.342", false},
        {"kurze gegen lange Kennung", "0.3", "0.2.0.342", true},
    };
    for (const Fall& f : faelle)
        b.pruefe(QString::fromUtf8(f.label), Updater::istNeuer(QString::fromUtf8(f.a), QString::fromUtf8(f.b)), f.erwartet);
}

// False when M1 could not be signed.
bool unterschrift(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Unterschrift:"));
    // m1 is the manifest that gets signed. m2 differs from it only in the build and plays the
    // manifest altered after signing.
    const QByteArray m1 = QByteArrayLiteral("{\"build\":\"0.2.0.343\",\"sha256\":\"abc\"}");
    const QByteArray m2 = QByteArrayLiteral("{\"build\":\"9.9.9.9\",\"sha256\":\"abc\"}");
    const auto k1 = Ed25519::erzeugen();
    // Stays empty when no key pair could be made as well as when signing failed, so the one test
    // below covers both.
    const auto sig = k1 ? Ed25519::unterschreiben(k1->privat, m1) : std::nullopt;
    if (!sig) {
        b.vorbereitungFehlgeschlagen(QStringLiteral("konnte nicht unterschreiben"));
        return false;
    }
    const QString s = QString::fromLatin1(sig->toBase64());
    const QString pub1 = QString::fromLatin1(k1->oeffentlich.toBase64());
    // A second, unrelated pair, whose public half must not verify a signature made with the first.
    const auto k2 = Ed25519::erzeugen();
    const QString pub2 = k2 ? QString::fromLatin1(k2->oeffentlich.toBase64()) : QString();
    b.pruefe(QStringLiteral("echte Unterschrift wird angenommen"), Updater::signaturGueltig(m1, s, pub1), true);
    b.pruefe(QStringLiteral("verändertes Manifest wird abgelehnt"), Updater::signaturGueltig(m2, s, pub1), false);
    b.pruefe(QStringLiteral("fremder Schlüssel wird abgelehnt"), Updater::signaturGueltig(m1, s, pub2), false);
    b.pruefe(QStringLiteral("leere Unterschrift wird abgelehnt"), Updater::signaturGueltig(m1, QString(), pub1), false);
    b.pruefe(QStringLiteral("Unsinn statt base64 wird abgelehnt"),
             Updater::signaturGueltig(m1, QStringLiteral("nicht base64 !!"), pub1), false);
    b.pruefe(QStringLiteral("ohne hinterlegten Schlüssel wird abgelehnt"), Updater::signaturGueltig(m1, s, QString()),
             false);
    // Says only that the checks were run; their results are in the report.
    return true;
}

// Takes one folder through three states: a package file with the program's own identity, the same
// file rewritten with a foreign one, and no folder at all.
void kennung(SelbsttestBericht& b, const QString& tmp)
{
    b.abschnitt(QStringLiteral("Paket-Kennung:"));
    const QString ordner = QDir(tmp).filePath(QStringLiteral("updatetest-") + neueUuid());
    const QString programm = ordner + QStringLiteral("/Test");
    QDir().mkpath(programm);
    schreibePaketDatei(Updater::eigeneKennung(), programm);
    b.pruefe(QStringLiteral("richtige Kennung passt"), Updater::paketPasst(programm, Updater::eigeneKennung()), true);
    schreibePaketDatei(fremdeKennung, programm);
    b.pruefe(QStringLiteral("fremde Kennung wird abgelehnt"), Updater::paketPasst(programm, Updater::eigeneKennung()),
             false);
    // Has to come before the last check, which needs the package file to be missing; it clears the
    // scratch folder in the same step.
    Updater::entfernen(ordner);
    b.pruefe(QStringLiteral("fehlendes kontorix-paket.json wird abgelehnt"),
             Updater::paketPasst(programm, Updater::eigeneKennung()), false);
}

// Runs the swap script in three scenarios: the app is already gone, the app ignores the request to
// end, and the copy has to fail. Each one starts from a fresh einrichten().
void austausch(SelbsttestBericht& b, const QString& tmp)
{
    b.abschnitt(QStringLiteral("Austausch:"));
    const Tauschordner t(tmp);
    // The process ID passed for an app that is no longer running. It goes with an empty start
    // time, as there is no process to read one from.
    constexpr qint64 abwesend = 999999;
    t.einrichten();
    b.pruefe(QStringLiteral("Skript läuft durch"), t.fuehreAus(abwesend, std::nullopt) == 0, true);
    b.pruefe(QStringLiteral("am Zielort steht jetzt der neue Stand"), inhaltVon(t.installiert()) == u"NEU", true);
    b.pruefe(QStringLiteral("die Beiseite-Kopie ist aufgeräumt"), t.zwischenstandDa(), false);
    b.pruefe(QStringLiteral("die App wurde wieder gestartet"), t.gestartet(), true);

    t.einrichten();
    QProcess stur;
    stur.setStandardOutputFile(QProcess::nullDevice());
    stur.setStandardErrorFile(QProcess::nullDevice());
    // This shell ignores TERM and loops forever, so it takes a signal that cannot be trapped, such
    // as KILL, to end it.
    stur.start(QStringLiteral("/bin/sh"),
               QStringList{QStringLiteral("-c"), QStringLiteral("trap '' TERM; while true; do sleep 1; done")});
    // Has to come before processId(), which answers 0 as long as the process has not started.
    stur.waitForStarted();
    QElapsedTimer uhr;
    uhr.start();
    const qint64 pid = stur.processId();
    // The start time is read while the process is still there. Process ID and start time together
    // tell it from a later process that is given the same number.
    const int status = t.fuehreAus(pid, Installation::startzeit(pid));
    const qint64 dauer = uhr.elapsed();
    // No end within one more second is taken as the shell still running. It is then killed below,
    // so that the endless loop does not outlive the test.
    const bool lebt = !stur.waitForFinished(1000);
    b.pruefe(QStringLiteral("hartnäckige App wird beendet"), !lebt, true);
    b.pruefe(QStringLiteral("und danach wird trotzdem getauscht"), status == 0 && inhaltVon(t.installiert()) == u"NEU",
             true);
    b.pruefe(QStringLiteral("in unter 30 Sekunden"), dauer < 30000, true);
    if (lebt) {
        stur.kill();
        stur.waitForFinished();
    }

    t.einrichten();
    // Without the new program folder the script has nothing to copy, which is the failure this
    // scenario needs.
    Updater::entfernen(t.neu);
    b.pruefe(QStringLiteral("scheiterndes Kopieren meldet Fehler"), t.fuehreAus(abwesend, std::nullopt) != 0, true);
    b.pruefe(QStringLiteral("und der alte Stand ist zurück"), inhaltVon(t.installiert()) == u"ALT", true);
    // The relaunches run detached; let them finish before the folder goes.
    QThread::msleep(300);
    Updater::entfernen(t.basis);
}

// Reads the private key from the working folder. Answers nullopt when the file cannot be read,
// when its trimmed text is not strict base64, or when no public key can be derived from the bytes;
// signieren() treats these cases alike.
std::optional<QByteArray> gespeicherterSchluessel()
{
    const auto bytes = SafePath::readRegularFile(QDir::current().filePath(QStringLiteral(".release-key")));
    if (!bytes)
        return std::nullopt;
    const auto roh = Ed25519::base64Streng(QString::fromUtf8(*bytes).trimmed());
    if (!roh || !Ed25519::oeffentlichAus(*roh))
        return std::nullopt;
    return roh;
}

// std::endl flushes after each line, so the progress of the live chain can be seen while the next
// step still waits for the network.
void ausgeben(std::ostream& out, const QString& text)
{
    out << text.toStdString() << std::endl;
}

// The chain after the first two lines; true when a link of it failed.
QCoro::Task<bool> kette(std::ostream& out, Updater::Quelle quelle)
{
    // Collects the findings that do not stop the chain: a build other than the announced one, and
    // an install folder that cannot be written. The other failures return true at once, because
    // the next step would lack its input.
    bool gestoert = false;
    const Updater::Pruefung pruefung = co_await Updater::pruefen(quelle);
    const UpdateStand& stand = pruefung.stand;
    // aktuell goes on just like verfuegbar: the package is downloaded and checked even when it is
    // no newer than the installed one, so the chain can be tried without a new release.
    switch (stand.art) {
    case UpdateStand::Art::fehler:
        ausgeben(out, QStringLiteral("✗ ") + stand.text);
        co_return true;
    case UpdateStand::Art::unbekannt:
        ausgeben(out, QStringLiteral("✗ Unerwarteter Zustand."));
        co_return true;
    case UpdateStand::Art::abgeschaltet:
        ausgeben(out, QStringLiteral("✗ Kein öffentlicher Schlüssel einkompiliert."));
        co_return true;
    case UpdateStand::Art::aktuell:
        ausgeben(out, QStringLiteral("· Manifest geladen, Unterschrift gültig — ") + stand.text
                          + QStringLiteral(" ist aktuell."));
        break;
    case UpdateStand::Art::verfuegbar:
        ausgeben(out, QStringLiteral("· Manifest geladen, Unterschrift gültig — ") + stand.manifest.build
                          + QStringLiteral(" wäre neuer."));
        break;
    }
    // Downloaded by the manifest whose signature was checked, never by a
    // second copy fetched afterwards.
    const std::optional<UpdateManifest>& manifest = pruefung.manifest;
    if (!manifest) {
        ausgeben(out, QStringLiteral("✗ Unerwarteter Zustand."));
        co_return true;
    }
    ausgeben(out, QStringLiteral("· Paket laut Manifest: ") + manifest->datei);
    QString programm;
    QString fehler;
    // A failed download arrives as an exception and is turned into text here. programm then stays
    // empty, and the test after the block goes by that.
    try {
        programm = co_await Updater::herunterladen(*manifest, quelle);
    } catch (...) {
        fehler = Updater::meldung(std::current_exception());
    }
    if (programm.isEmpty()) {
        ausgeben(out, QStringLiteral("✗ ") + fehler);
        co_return true;
    }
    ausgeben(out, QStringLiteral("· Geladen, Prüfsumme stimmt, entpackt, Kennung passt."));
    const auto paket = SafePath::readRegularFile(QDir(programm).filePath(Installation::paketDatei));
    const auto doc = paket ? JsonDocument::parse(QByteArrayView(*paket)) : std::nullopt;
    if (!doc) {
        ausgeben(out, QStringLiteral("✗ ") + Installation::paketDatei + QStringLiteral(" nicht lesbar."));
        co_return true;
    }
    // A package without a build entry gives "?", which then counts as a mismatch with the
    // manifest.
    const QString build = doc->root().member("build").toString().value_or(QStringLiteral("?"));
    if (build == manifest->build) {
        ausgeben(out, QStringLiteral("· Im Paket steckt ") + build + QStringLiteral(" — wie angekündigt."));
    } else {
        ausgeben(out, QStringLiteral("✗ Manifest sagt ") + manifest->build + QStringLiteral(", im Paket steckt ")
                          + build + u'.');
        gestoert = true;
    }
    // The work folder: two levels above the program folder.
    Updater::entfernen(QFileInfo(QFileInfo(programm).absolutePath()).absolutePath());
    const QString ordner = QFileInfo(Installation::laufenderProgrammOrdner()).absolutePath();
    if (QFileInfo(ordner).isWritable()) {
        ausgeben(out, QStringLiteral("· Tauschbar: ") + ordner + QStringLiteral(" ist beschreibbar."));
    } else {
        ausgeben(out, QStringLiteral("✗ ") + ordner + QStringLiteral(" ist nicht beschreibbar — Tausch nicht möglich."));
        gestoert = true;
    }
    co_return gestoert;
}

} // namespace

// A failed check is recorded and the run goes on; only a signature that could not be made ends it
// early, with code 1 and without the closing lines.
int run(std::ostream& out)
{
    SelbsttestBericht b(QStringLiteral("Update"), out);
    const QString tmp = QDir::tempPath();
    versionen(b);
    if (!unterschrift(b))
        return 1;
    b.abschnitt(QStringLiteral("Prüfsumme:"));
    // The expected text is the well-known SHA-256 result for the three bytes "abc". The comparison
    // minds case, so sha256() has to answer in lower-case hex.
    b.pruefe(QStringLiteral("SHA-256 von \"abc\""),
             Updater::sha256(QByteArrayLiteral("abc"))
                 == u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
             true);
    kennung(b, tmp);
    austausch(b, tmp);
    b.abschnitt(QStringLiteral("Eingerichtet:"));
    // Written as a plain line with no expected value: a build without a public key has its updates
    // switched off, and the line only says so.
    const bool hinterlegt = !Updater::oeffentlicherSchluessel().isEmpty();
    b.zeile(QStringLiteral("   ") + (hinterlegt ? u'·' : u'!') + QStringLiteral(" öffentlicher Schlüssel hinterlegt: ")
            + (hinterlegt ? QStringLiteral("ja") : QStringLiteral("NEIN — Update ist abgeschaltet")));
    return b.abschluss(QStringLiteral("Versionsvergleich und Signaturprüfung tragen."));
}

void runAndExit()
{
    SelbsttestBericht::runAndExit([](std::ostream& out) {
        // QCoreApplication keeps referring to argc and argv, so both are declared before app and
        // outlive it.
        int argc = 1;
        char name[] = "kontorix";
        char* argv[] = {name, nullptr};
        std::optional<QCoreApplication> app;
        // Qt allows one application object per process, so an existing one is used.
        if (!QCoreApplication::instance())
            app.emplace(argc, argv);
        return run(out);
    });
}

// Takes the program's standard source; the overload below does the work and lets the caller choose
// feed and installed build.
QCoro::Task<int> live(std::ostream& out)
{
    co_return co_await live(out, Updater::standardQuelle());
}

QCoro::Task<int> live(std::ostream& out, Updater::Quelle quelle)
{
    ausgeben(out, QStringLiteral("Laufende Fassung: ") + quelle.installiert);
    ausgeben(out, QStringLiteral("Feed: ")
                      + (quelle.feed.isValid() ? quelle.feed.toString() : QStringLiteral("— kein Server eingetragen")));
    // The source is moved away here, so its fields have to be printed before this line.
    const bool gestoert = co_await kette(out, std::move(quelle));
    if (gestoert) {
        ausgeben(out, QStringLiteral("\n✗ Update-Kette gestört."));
        co_return 1;
    }
    ausgeben(out, QStringLiteral("\n✓ Update-Kette gegen den echten Server in Ordnung."));
    co_return 0;
}

// Ends the process from inside the coroutine, so a caller waiting for it is not resumed. std::exit
// does not destroy local objects, so whatever must be finished has to be done before it.
QCoro::Task<> liveAndExit(QStringList)
{
    const int code = co_await live(SelbsttestBericht::standardAusgabe());
    std::fflush(stdout);
    std::exit(code);
}

// Writes the private half to .release-key and prints the public half as a build setting. Answers 1
// when a key is already there, when no pair could be made or when the file could not be written.
int schluessel(std::ostream& out)
{
    const QString pfad = QDir::current().filePath(QStringLiteral(".release-key"));
    // exists() follows links and answers false for one whose target is missing; the second test
    // catches that case, so such a link blocks the new key too.
    if (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink()) {
        ausgeben(out, QStringLiteral("releasekey: ") + pfad
                          + QStringLiteral(" ist schon vorhanden und wird nicht ersetzt — mit einem neuen Schlüssel "
                                           "lehnen installierte Programme jede spätere Version ab."));
        return 1;
    }
    QString grund;
    const auto paar = Ed25519::erzeugen(&grund);
    if (!paar) {
        ausgeben(out, QStringLiteral("releasekey: konnte keinen Schlüssel erzeugen") + (grund.isEmpty() ? QString() : QStringLiteral(" — ") + grund));
        return 1;
    }
    // Owner-only from the first byte: the file is the release's trust anchor,
    // and one that turned up meanwhile stays.
    if (!AtomicFile::write(pfad, paar->privat.toBase64(), AtomicFile::Access::owner, &grund,
                           AtomicFile::Target::mustBeNew)) {
        ausgeben(out, QStringLiteral("releasekey: konnte ") + pfad + QStringLiteral(" nicht schreiben — ") + grund);
        return 1;
    }
    ausgeben(out, QStringLiteral("Privater Schlüssel: ") + pfad + QStringLiteral(" (0600, gehört in .gitignore)"));
    ausgeben(out, QString());
    ausgeben(out, QStringLiteral("Diese Bau-Einstellung eintragen:"));
    // signieren() compares public keys as base64 text, so the value has to be taken over exactly
    // as printed.
    ausgeben(out, QStringLiteral("    -DKONTORIX_RELEASE_PUBLIC_KEY=") + QString::fromLatin1(paar->oeffentlich.toBase64()));
    return 0;
}

// Prints the signature only after it has been verified with the public key derived from the
// private one, and after that key has proved equal to eingebaut. Otherwise it prints a message and
// answers 1.
int signieren(const QString& pfad, std::ostream& out, const QString& eingebaut)
{
    const auto privat = gespeicherterSchluessel();
    if (!privat) {
        ausgeben(out, QStringLiteral("releasesign: .release-key fehlt oder ist unlesbar — erst `--releasekey` ausführen"));
        return 1;
    }
    // A relative path is taken from the working folder; filePath() leaves an absolute one as it
    // is.
    QFile datei(QDir::current().filePath(pfad));
    if (!datei.open(QIODevice::ReadOnly)) {
        ausgeben(out, QStringLiteral("releasesign: ") + pfad + QStringLiteral(" nicht lesbar"));
        return 1;
    }
    // The signature covers these exact bytes, so reformatting the manifest afterwards, even by one
    // line break, makes it invalid.
    const QByteArray bytes = datei.readAll();
    const auto signatur = Ed25519::unterschreiben(*privat, bytes);
    if (!signatur) {
        ausgeben(out, QStringLiteral("releasesign: Unterschrift fehlgeschlagen"));
        return 1;
    }
    const QString oeffentlich = QString::fromLatin1(Ed25519::oeffentlichAus(*privat).value_or(QByteArray()).toBase64());
    const QString text = QString::fromLatin1(signatur->toBase64());
    if (!Updater::signaturGueltig(bytes, text, oeffentlich)) {
        ausgeben(out, QStringLiteral("releasesign: eigene Unterschrift nicht verifizierbar — abgebrochen"));
        return 1;
    }
    // A pair can verify its own signature and still be the wrong one, for instance after
    // .release-key was made anew, so the verification above does not replace this comparison.
    if (oeffentlich != eingebaut) {
        ausgeben(out, QStringLiteral("releasesign: WARNUNG — der private Schlüssel passt NICHT zu"));
        ausgeben(out, QStringLiteral("             Updater.oeffentlicherSchluessel. Kein Client wird"));
        ausgeben(out, QStringLiteral("             dieses Paket annehmen."));
        return 1;
    }
    // On success this is the only line written, so the output can be used as the signature
    // directly.
    ausgeben(out, text);
    return 0;
}

void schluesselErzeugen()
{
    SelbsttestBericht::runAndExit(schluessel);
}

void unterschreiben(const QString& pfad)
{
    // Capturing pfad by reference holds because the lambda runs while this call is still active.
    SelbsttestBericht::runAndExit([&pfad](std::ostream& out) { return signieren(pfad, out, Updater::oeffentlicherSchluessel()); });
}

} // namespace kx::UpdateDiagnostic
