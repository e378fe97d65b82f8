/*
 * Tries out, in the folder that holds the program folder, what replacing the program would need:
 * writing a file, copying the program folder and renaming the copy. It then asks the updater for
 * its own verdict and tries the alternative way only if a swap is not possible. Each step adds its
 * finding as a line, and a failed step does not end the report. The probe files and copies are
 * removed again along the way.
 */
#include "selftest/SchreibprobeDiagnostic.h"

#include "base/AtomicFile.h"
#include "update/Installation.h"
#include "update/UpdateFehler.h"
#include "update/Updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace kx::SchreibprobeDiagnostic {

namespace {

QString jaOderNein(bool wert)
{
    return wert ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString teamKennung()
{
    return QStringLiteral("keines");
}

QStringList bericht(const QString& programm)
{
    // The parent folder, as "/opt/app" gives "/opt". A path ending in a slash would give the
    // program folder itself, so `programm` must come without one.
    const QString ordner = QFileInfo(programm).absolutePath();
    QStringList zeilen{QStringLiteral("Programmordner:  ") + programm, QStringLiteral("Ordner:  ") + ordner, QString()};
    zeilen << QStringLiteral("1) beschreibbar: ") + jaOderNein(QFileInfo(ordner).isWritable());

    // Permission bits alone do not settle it, so a file is really created, written and deleted.
    // `fehler` stays empty only if all three succeed.
    QFile probe(QDir(ordner).filePath(QStringLiteral(".kontx-schreibprobe")));
    QString fehler;
    if (!probe.open(QIODevice::WriteOnly) || probe.write("x", 1) != 1)
        fehler = probe.errorString();
    // Comes after the error text was fetched, because closing a QIODevice resets it.
    probe.close();
    if (fehler.isEmpty() && !probe.remove())
        fehler = probe.errorString();
    zeilen << (fehler.isEmpty() ? QStringLiteral("2) einfache Datei anlegen: ja")
                                : QStringLiteral("2) einfache Datei anlegen: NEIN — ") + fehler);

    const QString kopie = QDir(ordner).filePath(QStringLiteral("KontxProbe"));
    const QString kopie2 = QDir(ordner).filePath(QStringLiteral("KontxProbe2"));
    // Leftovers of an interrupted run have to go first: QFile::rename does not overwrite and would
    // fail on an existing target.
    Updater::entfernen(kopie);
    Updater::entfernen(kopie2);
    if (Updater::ordnerKopieren(programm, kopie, &fehler)) {
        zeilen << QStringLiteral("3a) Programmordner kopieren: ja");
        // Only the copy is renamed, so the running program's folder keeps its name. Whichever of
        // the two names the copy ends up with is the one removed.
        if (QFile::rename(kopie, kopie2)) {
            zeilen << QStringLiteral("3b) Programmordner verschieben: ja  → Update kann tauschen");
            Updater::entfernen(kopie2);
        } else {
            zeilen << QStringLiteral("3b) Programmordner verschieben: NEIN — ") + QFile(kopie).errorString();
            Updater::entfernen(kopie);
        }
    } else {
        zeilen << QStringLiteral("3a) Programmordner kopieren: NEIN — ") + fehler;
    }
    zeilen << QString();

    const auto installation = Installation::von(QDir(programm).filePath(Installation::starter));
    // Also false when no installation is recognised at that path; the alternative way is then
    // tried as well.
    const bool tauschbar = installation && Updater::tauschMoeglich(*installation);
    zeilen << QStringLiteral("4) Updater.tauschMoeglich: ") + jaOderNein(tauschbar);
    if (tauschbar) {
        zeilen << QStringLiteral("5) Ausweichweg nicht nötig (Tausch möglich)");
    } else {
        try {
            const QString abgelegt = Updater::bereitstellen(programm, QStringLiteral("probe"));
            zeilen << QStringLiteral("5) bereitgelegt unter: ") + abgelegt;
            zeilen << QStringLiteral("   existiert: ") + jaOderNein(QFileInfo::exists(abgelegt));
            Updater::entfernen(abgelegt);
        } catch (...) {
            // Whatever is thrown becomes a line of the report, so the findings collected so far
            // are not lost.
            zeilen << QStringLiteral("5) Bereitlegen FEHLGESCHLAGEN — ") + Updater::meldung(std::current_exception());
        }
    }
    zeilen << QString() << QStringLiteral("Signatur-Team: ") + teamKennung();
    return zeilen;
}

void runAndExit(const QString& berichtPfad)
{
    const QStringList zeilen = bericht(Installation::laufenderProgrammOrdner());
    QString grund;
    // The exit code follows from this write alone. Negative findings stand in the report and do
    // not change it.
    const bool geschrieben = AtomicFile::write(berichtPfad, zeilen.join(u'\n').toUtf8(), AtomicFile::Access::standard, &grund);
    if (!geschrieben)
        std::fprintf(stderr, "%s: %s\n", qPrintable(berichtPfad), qPrintable(grund));
    // Needed because std::_Exit does not promise to flush open C streams, and the message on
    // stderr should not be lost.
    std::fflush(nullptr);
    // The report is on disk; no static destructor runs under a thread the checks may have left.
    std::_Exit(geschrieben ? 0 : 1);
}

} // namespace kx::SchreibprobeDiagnostic
