/*
 * Drives the program's update switches from outside, as child processes, and compares standard
 * output, exit codes and the files left on disk. Where a case needs a public key, a source or a
 * program folder of the test's own choosing, it calls the diagnostic classes directly in the test
 * process instead. Files go below the root of the isolated environment, and the child processes
 * get that environment handed over. The key test is one long sequence: its steps build on the key
 * file and manifest that earlier steps left in the same folder, so their order matters.
 */
#include "UpdateFixture.h"

#include "update/Updater.h"
#include "selftest/SchreibprobeDiagnostic.h"
#include "selftest/UpdateDiagnostic.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx;
using namespace kx::test;

namespace {

// Empty parts are kept, so blank output lines hold their index and a final line break adds one
// empty entry: "a\n\nb\n" gives four entries. The fixed indices and line counts in the tests rely
// on this.
QStringList zeilen(const QString& text)
{
    return text.split(u'\n');
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers notice
// a missing file through the size or content they compare.
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces existing content, because WriteOnly truncates. The return type has to be void for
// ASSERT_TRUE, and a failed assertion leaves only this helper, not the calling test.
void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Runs in a working folder of the test and goes back afterwards.
struct ImOrdner {
    // Initialised before the constructor body changes the folder, so it holds the old one. The
    // current folder belongs to the whole process, and without the way back later tests would
    // start in this one.
    QString vorher = QDir::currentPath();
    explicit ImOrdner(const QString& ordner) { QDir::setCurrent(ordner); }
    ~ImOrdner() { QDir::setCurrent(vorher); }
};

} // namespace

class UpdateProgram : public IsolatedTest {};

TEST_F(UpdateProgram, SelfTestRunsItsChecksAndLeavesNothingBehind)
{
    const ProgramResult r = runProgram({QStringLiteral("--updatetest")}, processEnvironment(), 90000);
    // Asserted first, because the exit code and output of a run that hit the 90 second limit say
    // nothing about the checks.
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList z = zeilen(r.out);
    // value() returns an empty string for a missing index, so output that is too short fails the
    // comparison instead of crashing the test.
    EXPECT_EQ(z.value(0), "Welche Fassung ist neuer:");
    EXPECT_TRUE(z.contains(QStringLiteral("   · echte Unterschrift wird angenommen")));
    EXPECT_TRUE(z.contains(QStringLiteral("   · hartnäckige App wird beendet")));
    EXPECT_TRUE(z.contains(QStringLiteral("   · und der alte Stand ist zurück")));
    // The expected line follows the key compiled into the test itself, so the test and the program
    // it starts have to be built with the same key setting.
    EXPECT_TRUE(r.out.contains(Updater::oeffentlicherSchluessel().isEmpty()
                                   ? QStringLiteral("   ! öffentlicher Schlüssel hinterlegt: NEIN — Update ist abgeschaltet")
                                   : QStringLiteral("   · öffentlicher Schlüssel hinterlegt: ja")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("\n✓ Update: Versionsvergleich und Signaturprüfung tragen.\n")));
    // Hidden entries count too; a single leftover file or folder of the self-test makes this fail.
    EXPECT_TRUE(QDir(env().tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(env().tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
}

TEST_F(UpdateProgram, ReleaseKeyAndSignature)
{
    const QString ordner = env().root() + QStringLiteral("/freigabe");
    QDir().mkpath(ordner);
    // The checksum is only well-formed, 64 hex digits, and belongs to no package: this test goes
    // as far as signature and version and never loads the file named here.
    const QByteArray manifest = R"({"build":"0.2.0","datei":"kontorix-0.2.0.zip","sha256":")" + QByteArray(64, 'a') + "\"}";
    schreibe(ordner + QStringLiteral("/update.json"), manifest);
    const auto env2 = processEnvironment();

    // Signing before a key exists has to fail. The bare file name works because the last argument
    // makes the folder the working folder of the child process.
    ProgramResult r = runProgram({QStringLiteral("--releasesign"), QStringLiteral("update.json")}, env2, 30000, ordner);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "releasesign: .release-key fehlt oder ist unlesbar — erst `--releasekey` ausführen\n");

    r = runProgram({QStringLiteral("--releasekey")}, env2, 30000, ordner);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QString schluesselDatei = ordner + QStringLiteral("/.release-key");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(schluesselDatei).constData(), &st), 0);
    // The mask drops the file type bits: a regular file with mode 0100600 leaves 0600, readable
    // and writable by the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(lies(schluesselDatei).size(), 44);
    const QStringList z = zeilen(r.out);
    EXPECT_EQ(z.value(0), QStringLiteral("Privater Schlüssel: ") + schluesselDatei + QStringLiteral(" (0600, gehört in .gitignore)"));
    EXPECT_EQ(z.value(1), "");
    const QString praefix = QStringLiteral("    -DKONTORIX_RELEASE_PUBLIC_KEY=");
    // Has to hold before the cut below: without the prefix, mid() would return some other text,
    // and the rest of the test would work with a wrong key.
    ASSERT_TRUE(z.value(3).startsWith(praefix));
    // The printed build option is the test's source for the public key; the signing and checking
    // steps further down use this value.
    const QString oeffentlich = z.value(3).mid(praefix.size());
    EXPECT_EQ(oeffentlich.size(), 44);

    // A second key would make installed programs refuse every later release.
    const QByteArray schluessel = lies(schluesselDatei);
    r = runProgram({QStringLiteral("--releasekey")}, env2, 30000, ordner);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("releasekey: ") + schluesselDatei
                         + QStringLiteral(" ist schon vorhanden und wird nicht ersetzt — mit einem neuen Schlüssel "
                                          "lehnen installierte Programme jede spätere Version ab.\n"));
    // The refusal must also leave the file byte for byte as it was, not just report an error.
    EXPECT_EQ(lies(schluesselDatei), schluessel);

    // An editor's trailing line break does not matter.
    schreibe(schluesselDatei, lies(schluesselDatei) + '\n');
    // This build carries another key (or none): the tool refuses to hand out a signature.
    r = runProgram({QStringLiteral("--releasesign"), QStringLiteral("update.json")}, env2, 30000, ordner);
    // The mismatch message also shows that the key file, now 45 bytes with the line break, was
    // still read: an unreadable key would give the message from the first run.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "releasesign: WARNUNG — der private Schlüssel passt NICHT zu\n"
                     "             Updater.oeffentlicherSchluessel. Kein Client wird\n"
                     "             dieses Paket annehmen.\n");

    // Built with the new key, the tool signs, and the updater accepts exactly these bytes.
    ImOrdner hier(ordner);
    // From here on the calls run in the test process, so the relative names resolve through the
    // folder set just above.
    std::ostringstream out;
    ASSERT_EQ(UpdateDiagnostic::signieren(QStringLiteral("update.json"), out, oeffentlich), 0);
    // On success the output is the bare signature and a line break, which trimmed() removes before
    // the length is compared.
    const QString signatur = QString::fromStdString(out.str()).trimmed();
    EXPECT_EQ(signatur.size(), 88);
    const QByteArray signaturDatei = signatur.toLatin1() + '\n';
    // The signature is passed with a trailing line break, as a file would hold it. 0.2.0 is newer
    // than the installed 0.1.0, so a valid signature leads to an offer.
    EXPECT_EQ(Updater::pruefeFreigabe(manifest, signaturDatei, oeffentlich, QStringLiteral("0.1.0")).art,
              UpdateStand::Art::verfuegbar);
    QByteArray geaendert = manifest;
    // Offset 2 is the middle digit, so 0.2.0 becomes 0.3.0. The manifest stays valid JSON and
    // still newer than 0.1.0, which leaves the signature as the reason for the refusal.
    geaendert[manifest.indexOf("0.2.0") + 2] = '3';
    EXPECT_EQ(Updater::pruefeFreigabe(geaendert, signaturDatei, oeffentlich, QStringLiteral("0.1.0")).art,
              UpdateStand::Art::fehler);

    std::ostringstream fehlt;
    EXPECT_EQ(UpdateDiagnostic::signieren(QStringLiteral("gibtsnicht.json"), fehlt, oeffentlich), 1);
    EXPECT_EQ(fehlt.str(), "releasesign: gibtsnicht.json nicht lesbar\n");

    // A new key once the old one was taken away: the old public key no longer matches.
    ASSERT_TRUE(QFile::remove(schluesselDatei));
    std::ostringstream neu;
    ASSERT_EQ(UpdateDiagnostic::schluessel(neu), 0);
    std::ostringstream danach;
    // Same manifest and same public key as in the successful call; only the private key changed,
    // and that alone turns the result into the warning.
    EXPECT_EQ(UpdateDiagnostic::signieren(QStringLiteral("update.json"), danach, oeffentlich), 1);
    EXPECT_TRUE(QString::fromStdString(danach.str()).startsWith(QStringLiteral("releasesign: WARNUNG")));
}

// libcrypto comes with the signature module, on the first key: a program
// without the module beside it says why in German and writes no key.
TEST_F(UpdateProgram, ReleaseKeyWithoutSignatureModuleSaysWhy)
{
    const QString ordner = env().root() + QStringLiteral("/ohne-module");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString kopie = ordner + QStringLiteral("/kontorix");
    // Only the executable is copied, with its permissions, so the new folder holds no module
    // beside it.
    ASSERT_TRUE(QFile::copy(programPath(), kopie));
    // Makes sure the module exists next to the original. Otherwise the failure below could come
    // from a build that has no module at all.
    ASSERT_TRUE(QFileInfo::exists(QFileInfo(programPath()).absolutePath() + QStringLiteral("/kontorix-signatur.so")));

    QProcess p;
    p.setProcessEnvironment(processEnvironment());
    p.setWorkingDirectory(ordner);
    p.start(kopie, {QStringLiteral("--releasekey")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 1) << out.toStdString();
    // Compared only up to the colon, because the reason after it comes from loading the module and
    // can differ between systems.
    EXPECT_TRUE(out.startsWith(QStringLiteral("releasekey: konnte keinen Schlüssel erzeugen — Das Programmmodul "
                                              "„kontorix-signatur.so“ lässt sich nicht laden: ")))
        << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/.release-key")));
}

TEST_F(UpdateProgram, LiveChainWithoutAccount)
{
    const ProgramResult r = runProgram({QStringLiteral("--updatelive")}, processEnvironment());
    EXPECT_EQ(r.exitCode, 1);
    const QStringList z = zeilen(r.out);
    EXPECT_TRUE(z.value(0).startsWith(QStringLiteral("Laufende Fassung: ")));
    EXPECT_EQ(z.value(1), "Feed: — kein Server eingetragen");
    // Without a key the missing key is reported, although the server is missing too; the server
    // message appears only in a build that has a key.
    EXPECT_EQ(z.value(2), Updater::oeffentlicherSchluessel().isEmpty()
                              ? QStringLiteral("✗ Kein öffentlicher Schlüssel einkompiliert.")
                              : QStringLiteral("✗ Kein Server eingetragen — Updates kommen über den Sync-Server."));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("\n✗ Update-Kette gestört.\n")));
}

// The live chain downloads by the manifest whose signature it checked: a
// manifest swapped on the server right after the check is never used.
TEST_F(UpdateProgram, LiveChainDownloadsByTheCheckedManifest)
{
    TestFreigabe freigabe;
    const UpdateManifest echt = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"))));
    // A complete package with a matching checksum in the swapped manifest. Were that manifest
    // used, the download itself would look consistent, so a checksum error cannot hide the
    // mistake.
    const QByteArray boesesPaket = zipVon(programmPaket(QStringLiteral("6.6.6")));
    UpdateManifest boese = echt;
    boese.build = QStringLiteral("6.6.6");
    boese.datei = QStringLiteral("boese.zip");
    boese.sha256 = Updater::sha256(boesesPaket);
    freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/boese.zip"), {boesesPaket});
    // The swap happens once the signature has been answered. Code that fetched the manifest after
    // that, or a second time, would receive the swapped one.
    freigabe.host.nachAntwort([&](const QString& pfad) {
        if (pfad.endsWith(QStringLiteral("/update.json.sig")))
            freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/update.json"), {boese.json()});
    });

    std::ostringstream out;
    warte(UpdateDiagnostic::live(out, freigabe.quelle()));
    const QStringList z = zeilen(QString::fromStdString(out.str()));
    EXPECT_TRUE(z.contains(QStringLiteral("· Manifest geladen, Unterschrift gültig — 0.2.0 wäre neuer."))) << out.str();
    EXPECT_TRUE(z.contains(QStringLiteral("· Paket laut Manifest: kontorix-0.2.0.zip"))) << out.str();
    EXPECT_TRUE(z.contains(QStringLiteral("· Im Paket steckt 0.2.0 — wie angekündigt."))) << out.str();
    // The request log backs up the printed text: the other package was not asked for, and the
    // manifest was fetched exactly once.
    EXPECT_FALSE(freigabe.host.anfragen().contains(QStringLiteral("/update/linux-x86_64/boese.zip")));
    EXPECT_EQ(freigabe.host.anfragen().count(QStringLiteral("/update/linux-x86_64/update.json")), 1);
}

TEST_F(UpdateProgram, WriteProbeOfAnInstalledProgram)
{
    // The built program, installed the way the updater expects it.
    const QString wurzel = env().root() + QStringLiteral("/opt/kontorix");
    const QString programm = wurzel + QStringLiteral("/0.1.0");
    QDir().mkpath(programm + QStringLiteral("/bin"));
    const QString datei = programm + QStringLiteral("/bin/kontorix");
    // A hard link saves copying the program and still has its own path inside the installation,
    // whereas a symbolic link would resolve to the build folder. Linking fails across file
    // systems, hence the copy.
    if (::link(QFile::encodeName(programPath()).constData(), QFile::encodeName(datei).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(programPath(), datei));
    }
    schreibe(programm + QStringLiteral("/kontorix-paket.json"), R"({"kennung":"de.kontorix.desktop","build":"0.1.0"})");
    // The relative target is resolved from the folder of the link, so current points to the 0.1.0
    // beside it.
    QFile::link(QStringLiteral("0.1.0"), wurzel + QStringLiteral("/current"));
    QDir().mkpath(wurzel + QStringLiteral("/KontxProbe/alt")); // left over from an interrupted run

    const QString bericht = env().root() + QStringLiteral("/bericht.txt");
    QProcess lauf;
    lauf.setProcessEnvironment(processEnvironment());
    lauf.start(wurzel + QStringLiteral("/current/bin/kontorix"), {QStringLiteral("--schreibprobe"), bericht});
    ASSERT_TRUE(lauf.waitForFinished(60000));
    EXPECT_EQ(lauf.exitCode(), 0);
    // The report goes to the file named on the command line, so standard output has to stay empty.
    EXPECT_TRUE(lauf.readAllStandardOutput().isEmpty());
    const QStringList z = zeilen(QString::fromUtf8(lies(bericht)));
    // Has to be an assertion, because the indexing below does not tolerate a short list. The
    // signature line is the twelfth and last, so the report ends without a line break.
    ASSERT_EQ(z.size(), 12) << z.join(u'\n').toStdString();
    // The program was started through current, yet the report names the real version folder. Both
    // sides use resolved paths, so links in the path of the test root do not matter.
    EXPECT_EQ(z[0].toStdString(), QString(QStringLiteral("Programmordner:  ") + QFileInfo(programm).canonicalFilePath()).toStdString());
    EXPECT_EQ(z[1].toStdString(), QString(QStringLiteral("Ordner:  ") + QFileInfo(wurzel).canonicalFilePath()).toStdString());
    EXPECT_EQ(z[3].toStdString(), QStringLiteral("1) beschreibbar: true").toStdString());
    EXPECT_EQ(z[4].toStdString(), QStringLiteral("2) einfache Datei anlegen: ja").toStdString());
    EXPECT_EQ(z[5].toStdString(), QStringLiteral("3a) Programmordner kopieren: ja").toStdString());
    EXPECT_EQ(z[6].toStdString(), QStringLiteral("3b) Programmordner verschieben: ja  → Update kann tauschen").toStdString());
    EXPECT_EQ(z[8].toStdString(), QStringLiteral("4) Updater.tauschMoeglich: true").toStdString());
    EXPECT_EQ(z[9].toStdString(), QStringLiteral("5) Ausweichweg nicht nötig (Tausch möglich)").toStdString());
    EXPECT_EQ(z[11].toStdString(), QStringLiteral("Signatur-Team: keines").toStdString());
    // The leftover KontxProbe folder must be gone as well, along with the files of this run.
    // Sorting makes the comparison independent of the listing order.
    QStringList uebrig = QDir(wurzel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    uebrig.sort();
    EXPECT_EQ(uebrig.join(u' ').toStdString(), "0.1.0 current");
}

// Here the program folder is not a version folder beside a current link, so no swap is possible
// and the probe tries the hand-over instead. It gets the folder as an argument and runs in the
// test process.
TEST_F(UpdateProgram, WriteProbeOutsideAnInstallationHandsOver)
{
    const QString programm = env().root() + QStringLiteral("/build/kontorix");
    QDir().mkpath(programm + QStringLiteral("/bin"));
    schreibe(programm + QStringLiteral("/bin/kontorix"), "#!/bin/sh\n");
    const QStringList z = SchreibprobeDiagnostic::bericht(programm);
    // One line more than in the installed case: the hand-over reports the path and whether it
    // exists, which moves the signature line from index 11 to 12.
    ASSERT_EQ(z.size(), 13) << z.join(u'\n').toStdString();
    EXPECT_EQ(z[8].toStdString(), QStringLiteral("4) Updater.tauschMoeglich: false").toStdString());
    const QString abgelegt = env().homeDir() + QStringLiteral("/Downloads/Kontorix probe");
    EXPECT_EQ(z[9].toStdString(), QString(QStringLiteral("5) bereitgelegt unter: ") + abgelegt).toStdString());
    // The copy existed when the report was written; the last check finds it removed, so both
    // together show that it was really created.
    EXPECT_EQ(z[10].toStdString(), QStringLiteral("   existiert: true").toStdString());
    EXPECT_EQ(z[12].toStdString(), QStringLiteral("Signatur-Team: keines").toStdString());
    EXPECT_FALSE(QFileInfo::exists(abgelegt)) << "the probe removes the copy again";
}
