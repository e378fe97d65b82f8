/*
 * Tests the whole path of an update: checking a signed release, downloading and unpacking it,
 * swapping the installed program by a generated shell script, and handing over a copy where no
 * swap is possible. The fixture pairs a loopback release with a temporary installation, and the
 * tests alter one side and look at the status, the error text, the host's request log and the
 * files on disk. A swap needs the steps in order: the check yields a manifest, the download turns
 * it into an unpacked folder, and the script puts that folder behind the link "current". Refusals
 * are proved by comparing a listing of the install root before and after.
 */
#include "UpdateFixture.h"

#include "update/UpdateFehler.h"
#include "update/Updater.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "base/SystemFehler.h"
#include "support/DateiGrenze.h"
#include "support/EndlosServer.h"
#include "support/QtMeldungen.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "sync/ServerFehler.h"
#include "sync/ServerKontoStore.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

using namespace kx;
using namespace kx::test;

namespace {

// Holds one release host and one installation per test. Nothing is offered at first, so a test
// that skips anbieten meets a host without any release.
class UpdateInstall : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The constructor writes files below env().root(), so it runs after the base's SetUp;
        // hence the optional.
        inst.emplace(env().root());
    }

    // Every file below the install root with its content, to see that nothing changed.
    QStringList abbild() const
    {
        QStringList liste;
        // Hidden and System take in dot files and dangling links, so a leftover helper entry shows
        // up too. Links are not descended into, so the program behind "current" is listed once,
        // under its own folder.
        QDirIterator it(inst->wurzel, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            QFile f(pfad);
            const QFileInfo info(pfad);
            // A link is recorded by its target, so pointing "current" elsewhere changes the
            // listing even if no file does. Folders cannot be opened as files and stand with empty
            // content.
            liste << pfad + u'=' + (info.isSymLink() ? info.symLinkTarget()
                                    : f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
        }
        // Directory order is not fixed; sorted lists can be compared directly.
        liste.sort();
        return liste;
    }

    // Writes the swap script, runs it to its end and returns its exit code, 0 for success. The
    // expectations inside hold for failing swaps too: the script must be closed to group and
    // others, and must be gone afterwards either way.
    int tauschAusfuehren(const Updater::Tausch& tausch)
    {
        const QString skript = Updater::tauschSchreiben(tausch);
        EXPECT_EQ(QFileInfo(skript).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        QProcess bash;
        bash.start(QStringLiteral("/bin/bash"), QStringList{skript});
        EXPECT_TRUE(bash.waitForFinished(60000));
        EXPECT_FALSE(QFileInfo::exists(skript)) << "the script removes itself";
        return bash.exitCode();
    }

    TestFreigabe freigabe;
    std::optional<TestInstallation> inst;
};

} // namespace

TEST_F(UpdateInstall, SignedReleaseIsInstalledBySwappingTheLink)
{
    const QByteArray paket = zipVon(programmPaket(QStringLiteral("0.2.0"), inst->protokoll));
    const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), paket);

    // The check has to hand back the very manifest that was offered, since the download below is
    // driven by it.
    const UpdateStand stand = warte(Updater::nachsehen(freigabe.quelle()));
    ASSERT_EQ(stand, UpdateStand::verfuegbar(m));
    const QString neu = warte(Updater::herunterladen(m, freigabe.quelle()));
    // The path is built from the work folder named after the build, the unpack folder "entpackt"
    // and the package's own top folder. Two steps up from neu is therefore the work folder.
    EXPECT_TRUE(neu.endsWith(QStringLiteral("/kontx-update-0.2.0/entpackt/kontorix"))) << neu.toStdString();
    // The private work folder and the executable launcher.
    EXPECT_EQ(QFileInfo(neu + QStringLiteral("/../..")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_TRUE(QFileInfo(neu + QStringLiteral("/bin/kontorix")).isExecutable());
    EXPECT_EQ(inst->stand(), "ALT") << "nothing installed before the swap";

    // The new folder is named after m.build, which is why the link then ends in 0.2.0.
    ASSERT_EQ(tauschAusfuehren({inst->installation(), neu, m.build, 999999, std::nullopt}), 0);
    EXPECT_EQ(inst->aktuellerName(), "0.2.0");
    EXPECT_EQ(inst->stand(), "NEU");
    EXPECT_TRUE(QFileInfo(inst->wurzel + QStringLiteral("/current")).isSymLink());
    EXPECT_TRUE(QFileInfo(inst->wurzel + QStringLiteral("/current/bin/kontorix")).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(inst->alt + QStringLiteral("/kennung.txt"))) << "the old program folder stays";
    // The parent of neu is "entpackt", which goes; its parent, kontx-update-0.2.0, is expected to
    // remain.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(neu).absolutePath())) << "the unpack folder is removed";
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(QFileInfo(neu).absolutePath()).absolutePath())) << "the work folder stays";
    EXPECT_TRUE(QDir(inst->wurzel).entryList(QStringList{QStringLiteral(".kontx-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    // The relaunch goes through the link, detached from the script.
    const auto gestartet = [&] {
        // The launcher notes $0, so this text appears only if it was started through the link. A
        // start by way of the folder 0.2.0 would leave a different path.
        QFile f(inst->protokoll);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("current/bin/kontorix");
    };
    // The script does not wait for the program it launches, so the note may come after its exit.
    EXPECT_TRUE(warteBis(gestartet, 5000));

    // The swapped installation is what the program then finds itself in.
    const auto danach = Installation::von(inst->wurzel + QStringLiteral("/current/bin/kontorix"));
    ASSERT_TRUE(danach);
    // Resolved through the link, so the program's folder is the real 0.2.0 and not "current".
    EXPECT_EQ(danach->programm, QFileInfo(inst->wurzel + QStringLiteral("/0.2.0")).canonicalFilePath());
    // The same release judged again with 0.2.0 as the installed build is no longer an update, so
    // it is not offered twice.
    EXPECT_EQ(Updater::pruefeFreigabe(m.json(), Ed25519::unterschreiben(freigabe.schluessel.privat, m.json())->toBase64(),
                                      freigabe.oeffentlich(), QStringLiteral("0.2.0")),
              UpdateStand::aktuell(QStringLiteral("0.2.0")));
}

// Each block offers its own faulty release at the same addresses, replacing what the block before
// served. One listing taken at the start covers them all, because none may touch the install root.
TEST_F(UpdateInstall, RefusedReleasesLeaveTheInstallationUntouched)
{
    const QStringList vorher = abbild();
    const QString unterschrift =
        QStringLiteral("Die Freigabe auf dem Server ist nicht korrekt unterschrieben. Sie wird nicht eingespielt.");

    // A manifest changed after signing.
    {
        const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"))));
        UpdateManifest boese = m;
        // 64 zeros have the length of a SHA-256 digest in hex, so the manifest keeps its form and
        // only the signature can give the change away.
        boese.sha256 = QString(64, u'0');
        // The signature is made over the first manifest while the altered one is served.
        freigabe.manifestAnbieten(boese.json(), m.json());
        EXPECT_EQ(warte(Updater::nachsehen(freigabe.quelle())), UpdateStand::fehler(unterschrift));
    }
    // Signed by another key than the program's.
    {
        const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"))));
        Updater::Quelle q = freigabe.quelle();
        // The release stays correctly signed; the program merely expects the public half of a
        // different pair.
        q.schluessel = QString::fromLatin1(Ed25519::erzeugen()->oeffentlich.toBase64());
        EXPECT_EQ(warte(Updater::nachsehen(q)), UpdateStand::fehler(unterschrift));
    }
    // An older build.
    {
        freigabe.anbieten(QStringLiteral("0.0.9"), zipVon(programmPaket(QStringLiteral("0.0.9"))));
        // An older build is no error: 0.0.9 is below 0.1.0, and the status names the installed
        // build, not the offered one.
        EXPECT_EQ(warte(Updater::nachsehen(freigabe.quelle())), UpdateStand::aktuell(QStringLiteral("0.1.0")));
    }
    // A package whose fingerprint is not the signed one.
    {
        UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"))));
        // m keeps the digest of the first package while the host now serves one with another
        // identity. The message about the signature, not the one about a different app, shows that
        // the digest is compared before the content is looked at.
        freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/") + m.datei,
                               {zipVon(programmPaket(QStringLiteral("0.2.0"), QString(), QStringLiteral("x.y")))});
        const auto e = fehlerVon<UpdateFehler>(Updater::herunterladen(m, freigabe.quelle()));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->meldung(), "Das geladene Paket stimmt nicht mit der Unterschrift überein. Abgebrochen.");
        // No download in this test has succeeded so far, so a work folder here could come only
        // from the refused package.
        EXPECT_FALSE(QFileInfo::exists(env().runtimeDir() + QStringLiteral("/kontorix-") + QString::number(getuid())
                                       + QStringLiteral("/kontx-update-0.2.0")))
            << "nothing written before the fingerprint holds";
    }
    // Signed, matching, but with entries that climb out of the unpack folder.
    {
        std::vector<ZipEintrag> eintraege = programmPaket(QStringLiteral("0.2.0"));
        // The first ".." cancels "kontorix" and leaves the unpack folder; the other four lead past
        // the work folder, the folder of the user id and the runtime folder to the one above it.
        // From there the name aims at the installed marker.
        eintraege.push_back({QStringLiteral("kontorix/../../../../../opt/kontorix/current/kennung.txt"), "BOESE"});
        eintraege.push_back({QStringLiteral("../ausbruch.txt"), "BOESE"});
        const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(eintraege));
        // The signature covers the manifest, and the manifest only the package's digest. The check
        // therefore accepts this release, and the refusal has to come from unpacking.
        ASSERT_EQ(warte(Updater::nachsehen(freigabe.quelle())).art, UpdateStand::Art::verfuegbar);
        const auto e = fehlerVon<UpdateFehler>(Updater::herunterladen(m, freigabe.quelle()));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->meldung(), "Das Paket ließ sich nicht entpacken.");
    }
    // Another program, and no program at all.
    {
        // Digest and signature fit here as well, so the identity in kontorix-paket.json decides.
        const UpdateManifest m = freigabe.anbieten(
            QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"), QString(), QStringLiteral("org.example.fremd"))));
        const auto e = fehlerVon<UpdateFehler>(Updater::herunterladen(m, freigabe.quelle()));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->meldung(), "Das Paket enthält eine andere App. Abgebrochen.");
        // One loose file without a program folder: it unpacks, but there is nothing to install.
        const UpdateManifest leer = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon({{QStringLiteral("liesmich.txt"), "x"}}));
        const auto e2 = fehlerVon<UpdateFehler>(Updater::herunterladen(leer, freigabe.quelle()));
        ASSERT_TRUE(e2);
        EXPECT_EQ(e2->meldung(), "Im Paket steckt keine App.");
    }
    // Covers names, contents and link targets, after all the refusals above.
    EXPECT_EQ(abbild(), vorher);
    EXPECT_FALSE(QFileInfo::exists(env().root() + QStringLiteral("/ausbruch.txt")));
}

// Goes from no server address over a missing key to a host that answers wrongly. The request log
// matters as much as the status: the first two cases must end before any request is sent.
TEST_F(UpdateInstall, CheckWithoutAccountKeyOrServer)
{
    // No server.json: no request at all.
    EXPECT_FALSE(Updater::feedAdresse().isValid());
    // The host is already running, so an empty log means that nothing was asked, not that nothing
    // could be reached.
    Updater::Quelle ohne = freigabe.quelle();
    ohne.feed = Updater::feedAdresse();
    EXPECT_EQ(warte(Updater::nachsehen(ohne)),
              UpdateStand::fehler(QStringLiteral("Kein Server eingetragen — Updates kommen über den Sync-Server.")));
    EXPECT_TRUE(freigabe.host.anfragen().isEmpty());
    // An empty manifest is enough, as the missing address is reported before the package matters.
    const auto keineUrl = fehlerVon<ServerFehler>(Updater::herunterladen(UpdateManifest{}, ohne));
    ASSERT_TRUE(keineUrl);
    EXPECT_EQ(keineUrl->art(), ServerFehler::Art::keineURL);

    // Without a key nothing is fetched either.
    Updater::Quelle ohneSchluessel = freigabe.quelle();
    ohneSchluessel.schluessel.clear();
    // A missing key gives a status of its own rather than an error, even though the feed is valid.
    EXPECT_EQ(warte(Updater::nachsehen(ohneSchluessel)), UpdateStand::abgeschaltet());
    EXPECT_TRUE(freigabe.host.anfragen().isEmpty());

    // The feed comes from the account's address; nothing there yet is a 404.
    ServerKonto konto;
    // Spaces around the address and the slash at its end must not reach the feed: it has to equal
    // the one built by the fixture, without a double slash.
    konto.url = QStringLiteral("  ") + freigabe.host.adresse(QStringLiteral("/")).toString() + QStringLiteral("  ");
    EXPECT_EQ(ServerKontoStore::save(konto, Paths::dataFolder()), std::nullopt);
    EXPECT_EQ(Updater::feedAdresse(), freigabe.feed());
    Updater::Quelle mitKonto = freigabe.quelle();
    mitKonto.feed = Updater::feedAdresse();
    EXPECT_EQ(warte(Updater::nachsehen(mitKonto)), UpdateStand::fehler(QStringLiteral("Server nicht erreichbar.")));
    // The manifest is the first file requested, here the one that is not there.
    EXPECT_EQ(freigabe.host.anfragen().value(0), "/update/linux-x86_64/update.json");

    // Any status other than 200 counts as not reachable.
    const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"))));
    // 203 lies in the success range and is refused all the same. The manifest itself still comes
    // with 200, so the signature's status alone fails the check.
    freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/update.json.sig"), {"x", 203});
    EXPECT_EQ(warte(Updater::nachsehen(mitKonto)), UpdateStand::fehler(QStringLiteral("Server nicht erreichbar.")));
    freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/") + m.datei, {"", 404});
    // In the download the status surfaces as a ServerFehler of the kind antwort, where the check
    // turns it into a text.
    const auto antwort = fehlerVon<ServerFehler>(Updater::herunterladen(m, mitKonto));
    ASSERT_TRUE(antwort);
    EXPECT_EQ(antwort->art(), ServerFehler::Art::antwort);
    // A transfer cut off before the announced end is the transport's failure.
    const QByteArray paket = zipVon(programmPaket(QStringLiteral("0.2.0")));
    // Sends 100 bytes but announces the full size, so the end comes too early. That must not
    // surface as a wrong digest.
    DateiHost::Datei abgebrochen{paket.left(100)};
    abgebrochen.angekuendigt = paket.size();
    freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/") + m.datei, abgebrochen);
    EXPECT_TRUE(fehlerVon<TransportFehler>(Updater::herunterladen(m, mitKonto)));
}

// A redirect is an answer other than 200: neither the check nor the
// download follows it to another place.
TEST_F(UpdateInstall, RedirectsAreNotFollowed)
{
    const QByteArray paket = zipVon(programmPaket(QStringLiteral("0.2.0")));
    const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), paket);
    const QString manifestPfad = QStringLiteral("/update/linux-x86_64/update.json");
    // The targets hold the right manifest and package, so a followed redirect would find what it
    // needs and show up in the log.
    freigabe.host.anbieten(QStringLiteral("/anderswo/update.json"), {m.json()});
    freigabe.host.anbieten(QStringLiteral("/anderswo/paket.zip"), {paket});
    // Permanent and temporary redirects, both the older codes and those that keep the request
    // method.
    for (const int status : {301, 302, 307, 308}) {
        DateiHost::Datei umleitung{"", status};
        umleitung.weiterleitung = freigabe.host.adresse(QStringLiteral("/anderswo/update.json")).toEncoded();
        freigabe.host.anbieten(manifestPfad, umleitung);
        EXPECT_EQ(warte(Updater::nachsehen(freigabe.quelle())), UpdateStand::fehler(QStringLiteral("Server nicht erreichbar.")))
            << status;
        umleitung.weiterleitung = freigabe.host.adresse(QStringLiteral("/anderswo/paket.zip")).toEncoded();
        // The manifest address still redirects at this point. That does not disturb the download,
        // which takes m as given and needs just the package.
        freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/") + m.datei, umleitung);
        const auto antwort = fehlerVon<ServerFehler>(Updater::herunterladen(m, freigabe.quelle()));
        ASSERT_TRUE(antwort) << status;
        EXPECT_EQ(antwort->art(), ServerFehler::Art::antwort);
    }
    // The log covers all four rounds, so one followed redirect in any of them would be seen.
    EXPECT_FALSE(freigabe.host.anfragen().contains(QStringLiteral("/anderswo/update.json")));
    EXPECT_FALSE(freigabe.host.anfragen().contains(QStringLiteral("/anderswo/paket.zip")));
}

// Each pause of a trickling server stays below the silence limit; the
// check as a whole still ends at its own limit.
TEST_F(UpdateInstall, TheWholeCheckEndsAtItsTimeLimit)
{
    const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"))));
    DateiHost::Datei langsam{m.json()};
    langsam.tropfenMs = 400;
    freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/update.json"), langsam);
    Updater::Quelle q = freigabe.quelle();
    // With pauses of 400 ms, three fit into 1500 ms (1200 ms) and the fourth would end after it,
    // so the limit falls while the answer is still arriving.
    q.pruefzeitMs = 1500;
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(warte(Updater::nachsehen(q)), UpdateStand::fehler(QStringLiteral("Server nicht erreichbar.")));
    EXPECT_LT(uhr.elapsed(), 5000);
    // The lower bound rules out a check that failed at once for some other reason; the 100 ms
    // below the limit leave room for timer tolerance. The upper bound of 5 s leaves room for a
    // slow machine.
    EXPECT_GE(uhr.elapsed(), 1400);
}

// A release file that never ends, or unpacks far beyond the file's bound
// (1 MB for the manifest), stops at the bound in every framing, with the
// bound as the check's reason: also one cut short, which is no unreachable
// server.
TEST_F(UpdateInstall, AnEndlessFileStopsAtItsBoundInEveryFraming)
{
    for (const auto& fall : EndlosServer::jenseitsDerGrenze()) {
        SCOPED_TRACE(fall.was);
        // Created before the server and the request, so that Qt's messages from the whole round
        // can be looked at below.
        const QtMeldungen meldungen;
        EndlosServer endlos(fall.rahmen, fall.form);
        Updater::Quelle q = freigabe.quelle();
        // Only the feed changes. The key stays set, since without one the check would end before
        // any request.
        q.feed = endlos.adresse(QStringLiteral("/update/linux-x86_64"));
        QElapsedTimer uhr;
        uhr.start();
        EXPECT_EQ(warte(Updater::nachsehen(q)),
                  UpdateStand::fehler(QStringLiteral("Die Antwort des Servers ist größer als 1 MB und wurde nicht gelesen.")));
        EXPECT_LT(uhr.elapsed(), 2000);
        // The client has to hang up by itself, as the server has no end of its own to reach. It
        // may notice that a little later than the check returns, hence the wait.
        EXPECT_TRUE(warteBis([&] { return endlos.getrennt(); }, 5000));
        // 1 << 20 is 1048576 bytes, the 1 MB of the message. The allowance on top is for bytes the
        // server has sent but the check never took in.
        EXPECT_LT(endlos.gesendet(), (1 << 20) + EndlosServer::unterwegs()) << endlos.gesendet() / 1024 << " KiB sent";
        // Breaking off a running transfer must not make Qt print warnings either.
        EXPECT_TRUE(meldungen.alle().isEmpty()) << meldungen.alle().join(u'\n').toStdString();
    }
}

TEST_F(UpdateInstall, UpperCaseDigestAndRepeatedDownload)
{
    const QByteArray paket = zipVon(programmPaket(QStringLiteral("0.2.0")));
    UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), paket);
    // Changes the local copy only; the host goes on serving the digest as it was written. The
    // download has to compare it without regard to case.
    m.sha256 = m.sha256.toUpper();
    const QString erst = warte(Updater::herunterladen(m, freigabe.quelle()));
    // A file the package does not contain. If the second download unpacked over the first folder,
    // it would still be there.
    QFile rest(erst + QStringLiteral("/alt.txt"));
    ASSERT_TRUE(rest.open(QIODevice::WriteOnly));
    rest.close();
    const QString zweit = warte(Updater::herunterladen(m, freigabe.quelle()));
    // The path depends on the build and not on the attempt, so the second run meets the first
    // one's folder and has to empty it.
    EXPECT_EQ(erst, zweit);
    EXPECT_FALSE(QFileInfo::exists(zweit + QStringLiteral("/alt.txt"))) << "a second download starts afresh";
}

TEST_F(UpdateInstall, SwapProbeAndCleanupBoundaries)
{
    EXPECT_TRUE(Updater::tauschMoeglich(inst->installation()));
    // The probe may try out writing in the install root, but must leave no helper entry behind.
    EXPECT_TRUE(QDir(inst->wurzel).entryList(QStringList{QStringLiteral(".kontx-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    // Root writes regardless of permission bits, so the refusal can be tested only as another
    // user.
    if (::geteuid() != 0) {
        QFile::setPermissions(inst->wurzel, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(Updater::tauschMoeglich(inst->installation()));
        // Given back at once, because the root has to be writable again when the test's folders
        // are removed.
        QFile::setPermissions(inst->wurzel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Only an "entpackt" folder of an update work folder is cleaned up, and
    // never one that holds the installation.
    const QString werk = env().root() + QStringLiteral("/kontx-update-0.2.0/entpackt");
    // The folders must exist, since a canonical path is empty for anything that does not.
    QDir().mkpath(werk + QStringLiteral("/kontorix"));
    Updater::Tausch t{inst->installation(), werk + QStringLiteral("/kontorix"), QStringLiteral("0.2.0"), 1, std::nullopt};
    EXPECT_EQ(Updater::aufraeumOrdner(t), QFileInfo(werk).canonicalFilePath());
    // The parent of neu is now the install root, which is neither called "entpackt" nor part of a
    // work folder. Removing it would delete the installation.
    t.neu = inst->wurzel + QStringLiteral("/0.1.0");
    EXPECT_EQ(Updater::aufraeumOrdner(t), std::nullopt);
    // Name and place of the unpack folder are right this time, but the installation lies inside
    // it, in "opt". Both conditions have to hold before a folder is given out for removal.
    Updater::Tausch umschliesst{{werk + QStringLiteral("/opt"), werk + QStringLiteral("/opt/0.1.0")},
                                werk + QStringLiteral("/kontorix"), QStringLiteral("0.2.0"), 1, std::nullopt};
    QDir().mkpath(werk + QStringLiteral("/opt/0.1.0"));
    EXPECT_EQ(Updater::aufraeumOrdner(umschliesst), std::nullopt);

    // A path with a quote stays one shell word.
    Updater::Tausch quote = t;
    // Inside single quotes the shell expands nothing, so $(...) stays text. The quote itself
    // becomes '\'': close, an escaped quote, open again. The script is only built as text here and
    // never run.
    quote.installation.wurzel = QStringLiteral("/tmp/O'Brien $(rm -rf ~)");
    EXPECT_TRUE(Updater::tauschSkript(quote).contains(QStringLiteral("WURZEL='/tmp/O'\\''Brien $(rm -rf ~)'")));
}

TEST_F(UpdateInstall, FailedCopyKeepsTheOldProgram)
{
    const QStringList vorher = abbild();
    // This folder is never created, so the script has nothing to copy and must stop before it
    // touches the link.
    const QString fehlt = env().root() + QStringLiteral("/kontx-update-0.2.0/entpackt/kontorix");
    EXPECT_NE(tauschAusfuehren({inst->installation(), fehlt, QStringLiteral("0.2.0"), 999999, std::nullopt}), 0);
    EXPECT_EQ(inst->stand(), "ALT");
    // Also rules out a half-copied 0.2.0 or a helper entry left in the root, which the marker
    // alone would not show.
    EXPECT_EQ(abbild(), vorher);
}

// The installed folder stands in for an unpacked package, as a hand-over merely copies a program
// folder. The copy's name comes from the build passed in, so it reads 0.2.0 although the content
// is 0.1.0.
TEST_F(UpdateInstall, HandOverCopyLandsInDownloadsOrTheDataFolder)
{
    const QString programm = inst->alt;
    const QString downloads = env().homeDir() + QStringLiteral("/Downloads");
    const QString abgelegt = Updater::bereitstellen(programm, QStringLiteral("0.2.0"));
    EXPECT_EQ(abgelegt, downloads + QStringLiteral("/Kontorix 0.2.0"));
    EXPECT_TRUE(QFileInfo(abgelegt + QStringLiteral("/bin/kontorix")).isExecutable());
    if (::geteuid() != 0) {
        // Takes the first copy away, so the second call starts with Downloads empty of it and has
        // to choose its place anew.
        Updater::entfernen(abgelegt);
        // Readable but not writable: the folder is still found, yet the copy fails there and moves
        // on to the data folder.
        QFile::setPermissions(downloads, QFile::ReadOwner | QFile::ExeOwner);
        const QString ersatz = Updater::bereitstellen(programm, QStringLiteral("0.2.0"));
        EXPECT_EQ(ersatz, Paths::dataFolder() + QStringLiteral("/update/Kontorix 0.2.0"));
        QFile::setPermissions(downloads, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A copy that fits nowhere names each place tried and why it failed there.
TEST_F(UpdateInstall, AHandOverCopyThatFitsNowhereNamesEachPlaceAndWhy)
{
    const QString downloads = env().homeDir() + QStringLiteral("/Downloads");
    const QString update = Paths::dataFolder() + QStringLiteral("/update");
    // One way to make both places fail. stoerung returns a guard that keeps the disturbance up for
    // as long as it lives; shared_ptr<void> can hold any such guard and still runs its proper
    // destructor. grund is the system's text expected in the message.
    struct Fall {
        const char* name;
        bool ordnerAlsDatei;
        std::function<std::shared_ptr<void>()> stoerung;
        QString grund;
    };
    // Two causes with different system errors. With files limited to 4 bytes, the marker ALT would
    // still fit with its 3, but the package file and the launcher do not, so the copy breaks off
    // part way.
    const Fall faelle[] = {
        // A file where each folder belongs, which stops root too.
        {"kein Ordner", true, [] { return std::shared_ptr<void>(); }, systemFehlerText(ENOTDIR)},
        {"Datei zu groß", false, [] { return std::make_shared<DateiGrenze>(rlim_t(4)); }, systemFehlerText(EFBIG)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const QString& ordner : {downloads, update}) {
            // Both places start out absent, so nothing from the round before can decide the
            // outcome. Only the parent is made again, because the place itself may have to be a
            // file.
            Updater::entfernen(ordner);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(ordner).path()));
            // Opening creates an empty file under the folder's name. It stays after belegt is
            // closed, and no folder can then be made below it. In the other case belegt is never
            // opened and creates nothing.
            QFile belegt(ordner);
            if (f.ordnerAlsDatei)
                ASSERT_TRUE(belegt.open(QIODevice::WriteOnly));
        }
        QString meldung;
        {
            // The guard ends with this block, so the limit is lifted before the checks below run
            // and any output is written.
            const auto aktiv = f.stoerung();
            try {
                (void)Updater::bereitstellen(inst->alt, QStringLiteral("0.2.0"));
                ADD_FAILURE() << "no error";
            } catch (const UpdateFehler& e) {
                meldung = e.meldung();
            }
        }
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Das geprüfte Paket ließ sich nirgends ablegen: "))) << meldung.toStdString();
        for (const QString& ordner : {downloads, update}) {
            const QString ziel = ordner + QStringLiteral("/Kontorix 0.2.0");
            // Each place appears as reason, colon and full target path. Both must be in the one
            // message, so the first failure may not be lost when the second place is tried.
            EXPECT_TRUE(meldung.contains(f.grund + QStringLiteral(": ") + ziel)) << meldung.toStdString();
            // Matters most for the size limit, where copying has begun before it fails.
            EXPECT_FALSE(QFileInfo::exists(ziel)) << "no half copy stays";
        }
        for (const QString& ordner : {downloads, update})
            Updater::entfernen(ordner);
    }
}

TEST_F(UpdateInstall, InstallingOutsideAnInstallationWritesNoScript)
{
    // The test program runs from the build tree, which is no installation.
    EXPECT_FALSE(Installation::laufende());
    // Without an argument the question is about the running program, unlike the calls with
    // inst->installation() above.
    EXPECT_FALSE(Updater::tauschMoeglich());
    try {
        // inst->alt is a complete program folder, so the refusal can only come from the missing
        // installation and not from the package.
        Updater::einspielen(inst->alt, QStringLiteral("0.2.0"));
        ADD_FAILURE() << "no error";
    } catch (const UpdateFehler& e) {
        EXPECT_EQ(e.meldung(), "Diese Fassung läuft nicht aus einem Installationsordner — Update nicht möglich.");
    }
    // Looks for the swap script by its name pattern: the refusal has to come before anything is
    // written.
    const QString privat = SafePath::privateTempDir();
    EXPECT_TRUE(QDir(privat).entryList(QStringList{QStringLiteral("kontx-update-*.sh")}, QDir::Files).isEmpty());
}
