/*
 * Puts the whole update path to the test: how builds are ranked, how a signed release is judged,
 * and how its package is unpacked. A release has to pass a signature check over its raw bytes,
 * then parse as a manifest, then be complete, and only then is its build compared with the
 * installed one. The tests make their own key pairs and hand the public key over, so these results
 * do not depend on the key built into the program. The unpacking tests write small archives into
 * temporary folders and look at the error text, the file modes and what lies next to the target.
 */
#include "UpdateFixture.h"

#include "update/PaketEntpacker.h"
#include "update/UpdateFehler.h"
#include "update/Updater.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kx;
using namespace kx::test;

TEST(Updater, BuildOrder)
{
    struct Fall {
        const char* a;
        const char* b;
        bool neuer;
    };
    const Fall faelle[] = {
        {"0.2.0.343", "0.2.0.342", true},  {"0.2.1.1", "0.2.0.999", true},  {"0.2.0.342", "0.2.0.342", false},
        {"0.2.0.341", "0.2.0.342", false}, {"0.2.0.10", "0.2.0.9", true},   {"0.2.0.9", "0.2.0.10", false},
        {"0.2.0.342", "0.2.0.342+", true}, {"0.2.0.342+", "0.2.0.342", false}, {"0.3", "0.2.0.342", true},
        {"1.2", "1.2.0", false},           {"1.2.0", "1.2", false},         {"0.0.1", "Entwicklungsstand", true},
        {"0", "Entwicklungsstand", false}, {"1..2", "1.1", true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Updater::istNeuer(QString::fromUtf8(f.a), QString::fromUtf8(f.b)), f.neuer) << f.a << " / " << f.b;
}

TEST(Updater, InstalledBuildAndFingerprint)
{
    // The build number wins over the version and the version fills in when no build is known.
    // Without a version the result is "Entwicklungsstand" even though a build of 37 is there, and
    // by the ranking above any release greater than zero is then newer.
    const auto t = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    EXPECT_EQ(Updater::installierteFassung(t("2.1"), t("2.1.7")), "2.1.7");
    EXPECT_EQ(Updater::installierteFassung(t("2.1"), std::nullopt), "2.1");
    EXPECT_EQ(Updater::installierteFassung(std::nullopt, t("37")), "Entwicklungsstand");
    // The standard SHA-256 test value for "abc"; it also fixes the form as lowercase hex.
    EXPECT_EQ(Updater::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Updater, SignatureOverTheExactBytes)
{
    const auto k1 = Ed25519::erzeugen();
    const auto k2 = Ed25519::erzeugen();
    ASSERT_TRUE(k1 && k2);
    const QByteArray m = R"({"build":"0.2.0.343","sha256":"abc"})";
    const QString sig = QString::fromLatin1(Ed25519::unterschreiben(k1->privat, m)->toBase64());
    const QString pub1 = QString::fromLatin1(k1->oeffentlich.toBase64());
    const QString pub2 = QString::fromLatin1(k2->oeffentlich.toBase64());
    // 32 key bytes make 44 base64 characters with padding, and 64 signature bytes make 88.
    EXPECT_EQ(pub1.size(), 44);
    EXPECT_EQ(sig.size(), 88);
    EXPECT_TRUE(Updater::signaturGueltig(m, sig, pub1));
    QByteArray geaendert = m;
    // Index 3 is the u of "build". One changed byte must be enough to fail, and so must the single
    // space added at the end below, although JSON would read the same with it.
    geaendert[3] = 'B';
    EXPECT_FALSE(Updater::signaturGueltig(geaendert, sig, pub1));
    EXPECT_FALSE(Updater::signaturGueltig(m + ' ', sig, pub1));
    EXPECT_FALSE(Updater::signaturGueltig(m, sig, pub2));
    EXPECT_FALSE(Updater::signaturGueltig(m, QString(), pub1));
    EXPECT_FALSE(Updater::signaturGueltig(m, QStringLiteral("nicht base64 !!"), pub1));
    EXPECT_FALSE(Updater::signaturGueltig(m, sig + u'\n', pub1)); // the caller trims, the check is strict
    EXPECT_FALSE(Updater::signaturGueltig(m, sig, QString()));
    // 40 base64 characters decode to 30 bytes, two short of a key.
    EXPECT_FALSE(Updater::signaturGueltig(m, sig, pub1.left(40)));
    // The program's own key is a build setting; without one nothing verifies.
    if (Updater::oeffentlicherSchluessel().isEmpty()) {
        EXPECT_FALSE(Updater::signaturGueltig(m, sig));
    }
}

TEST(Updater, ManifestReadingAndCompleteness)
{
    // Reading is lenient and completeness is a separate question: the unknown x is ignored, null
    // reads as empty, and absent fields stay empty. This manifest therefore parses, yet is not
    // complete, since it names no file and its hash is too short.
    const auto m = UpdateManifest::lesen(R"({"build":"0.2.0.343","sha256":"abc","x":1,"notizen":null})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->build, "0.2.0.343");
    EXPECT_TRUE(m->version.isEmpty() && m->datei.isEmpty() && m->datum.isEmpty() && m->notizen.isEmpty());
    EXPECT_FALSE(m->vollstaendig());
    // Valid JSON is not enough; the top level has to be an object.
    EXPECT_FALSE(UpdateManifest::lesen("[1,2]"));
    EXPECT_FALSE(UpdateManifest::lesen("kein json"));

    // The smallest manifest that counts as complete; the two trailing fields may stay empty. The
    // cases below each spoil one field of a copy, so a refusal can only come from that field.
    UpdateManifest gut{QStringLiteral("1"), QStringLiteral("0.2.0.343"), QStringLiteral("kontorix.zip"),
                       QString(64, u'a'), {}, {}};
    EXPECT_TRUE(gut.vollstaendig());
    // Writing and reading back must lose nothing.
    EXPECT_EQ(UpdateManifest::lesen(gut.json()), gut);
    // Fields that become parts of paths.
    for (const char* datei : {"../kontorix.zip", "a/b.zip", "..", ".", "", " x.zip"}) {
        UpdateManifest m2 = gut;
        m2.datei = QString::fromUtf8(datei);
        EXPECT_FALSE(m2.vollstaendig()) << datei;
    }
    for (const char* build : {"..", ".1", "1/2", "0.2+", "1.2-beta", "", "1 "}) {
        UpdateManifest m2 = gut;
        m2.build = QString::fromUtf8(build);
        EXPECT_FALSE(m2.vollstaendig()) << build;
    }
    UpdateManifest kurz = gut;
    // One character short of the 64 that a SHA-256 has in hex.
    kurz.sha256 = QString(63, u'a');
    EXPECT_FALSE(kurz.vollstaendig());
}

TEST(Updater, ReleaseChecksInTheirOrder)
{
    const auto k = *Ed25519::erzeugen();
    const QString pub = QString::fromLatin1(k.oeffentlich.toBase64());
    // The line end stands for a signature file as served. signaturGueltig refuses a signature with
    // a newline, so pruefeFreigabe has to trim before it calls the check; otherwise every case
    // here would end in the signature error.
    const auto signiert = [&](const QByteArray& bytes) { return Ed25519::unterschreiben(k.privat, bytes)->toBase64() + "\r\n"; };
    const QByteArray neu = R"({"build":"0.2.0","datei":"k.zip","sha256":")" + QByteArray(64, 'a') + "\"}";
    const QByteArray alt = R"({"build":"0.1.0","datei":"k.zip","sha256":")" + QByteArray(64, 'a') + "\"}";

    const UpdateStand verfuegbar = Updater::pruefeFreigabe(neu, signiert(neu), pub, QStringLiteral("0.1.0"));
    EXPECT_EQ(verfuegbar.art, UpdateStand::Art::verfuegbar);
    EXPECT_EQ(verfuegbar.manifest.build, "0.2.0");
    // The offered build equals the installed one, so a correctly signed release still leads to no
    // update.
    EXPECT_EQ(Updater::pruefeFreigabe(alt, signiert(alt), pub, QStringLiteral("0.1.0")),
              UpdateStand::aktuell(QStringLiteral("0.1.0")));
    // A genuine signature by the right key, but made over the other manifest.
    EXPECT_EQ(Updater::pruefeFreigabe(neu, signiert(alt), pub, QStringLiteral("0.1.0")),
              UpdateStand::fehler(QStringLiteral(
                  "Die Freigabe auf dem Server ist nicht korrekt unterschrieben. Sie wird nicht eingespielt.")));
    // The signature fits, so this gets as far as parsing. Content that is not a manifest is
    // reported with the same text as a server that does not answer.
    EXPECT_EQ(Updater::pruefeFreigabe("[1]", signiert("[1]"), pub, QStringLiteral("0.1.0")),
              UpdateStand::fehler(QStringLiteral("Server nicht erreichbar.")));
    const QByteArray luecke = R"({"build":"0.2.0","sha256":"abc"})";
    EXPECT_EQ(Updater::pruefeFreigabe(luecke, signiert(luecke), pub, QStringLiteral("0.1.0")),
              UpdateStand::fehler(QStringLiteral("Die Freigabe auf dem Server ist unvollständig.")));
    // A correct signature does not excuse a build that would climb out of a folder; the
    // completeness check turns it down.
    const QByteArray pfad = R"({"build":"../../x","datei":"k.zip","sha256":")" + QByteArray(64, 'a') + "\"}";
    EXPECT_EQ(Updater::pruefeFreigabe(pfad, signiert(pfad), pub, QStringLiteral("0.1.0")).art, UpdateStand::Art::fehler);
}

namespace {

// Unpacks the entries into a fresh folder; the error message, empty when it worked.
QString entpacke(const std::vector<ZipEintrag>& eintraege, const QString& ziel)
{
    // The archive gets a folder of its own, removed on return, so nothing but unpacked files can
    // appear around the target.
    QTemporaryDir ablage;
    const QString zip = ablage.filePath(QStringLiteral("p.zip"));
    QFile f(zip);
    f.open(QIODevice::WriteOnly);
    f.write(zipVon(eintraege));
    f.close();
    // Only UpdateFehler becomes text. Any other exception leaves the helper and fails the calling
    // test.
    try {
        PaketEntpacker::entpacken(zip, ziel);
    } catch (const UpdateFehler& e) {
        return e.meldung();
    }
    return {};
}

mode_t modus(const QString& pfad)
{
    // Zeroed first, so a path that does not exist yields mode 0 and matches none of the expected
    // values. lstat reports a link itself and not what it points to.
    struct stat st {};
    ::lstat(QFile::encodeName(pfad).constData(), &st);
    return st.st_mode;
}

} // namespace

TEST(PaketEntpacker, RestoresModesWithoutSpecialBits)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("aus"));
    // The leading digits hold the file type and the special bits: 0104755 is a regular file with
    // setuid, 0102755 one with setgid, 0041777 a directory with the sticky bit. Unpacking keeps
    // the permissions and drops the special bits.
    ASSERT_EQ(entpacke({{QStringLiteral("k/bin/kontorix"), "#!/bin/sh\n", 0104755},
                        {QStringLiteral("k/lib/libx.so"), "x", 0102755},
                        {QStringLiteral("k/daten.txt"), "d", 0100400},
                        {QStringLiteral("k/leer/"), {}, 0041777}},
                       ziel),
              QString());
    EXPECT_EQ(modus(ziel) & 07777, 0700u);
    EXPECT_EQ(modus(ziel + QStringLiteral("/k/bin/kontorix")) & 07777, 0755u);
    EXPECT_EQ(modus(ziel + QStringLiteral("/k/lib/libx.so")) & 07777, 0755u);
    // Packed as 0400, unpacked as 0600: the owner gains the right to write.
    EXPECT_EQ(modus(ziel + QStringLiteral("/k/daten.txt")) & 07777, 0600u);
    EXPECT_TRUE(S_ISDIR(modus(ziel + QStringLiteral("/k/leer"))));
    // A usual umask of 022 would cut this to 0755 at creation, so the mode has to be set
    // explicitly afterwards.
    EXPECT_EQ(modus(ziel + QStringLiteral("/k/leer")) & 07777, 0777u);
    QFile f(ziel + QStringLiteral("/k/bin/kontorix"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "#!/bin/sh\n");
}

TEST(PaketEntpacker, RefusesWhatReachesOutside)
{
    struct Fall {
        const char* was;
        std::vector<ZipEintrag> eintraege;
    };
    // Links are refused whatever they point to, which also stops the pair where k/l leads to ".."
    // and the next entry would be written through it. A second entry for the same path is refused
    // too, not written over the first.
    const std::vector<Fall> faelle{
        {"parent step", {{QStringLiteral("k/../../ausserhalb.txt"), "x"}}},
        {"leading parent", {{QStringLiteral("../ausserhalb.txt"), "x"}}},
        {"absolute", {{QStringLiteral("/tmp/ausserhalb.txt"), "x"}}},
        {"backslash", {{QStringLiteral("k\\..\\x.txt"), "x"}}},
        {"symlink", {{QStringLiteral("k/link"), "/etc/passwd", 0120777}}},
        {"link then file through it", {{QStringLiteral("k/l"), "..", 0120777}, {QStringLiteral("k/l/x"), "x"}}},
        {"fifo", {{QStringLiteral("k/fifo"), "", 0010644}}},
        {"duplicate", {{QStringLiteral("k/a"), "1"}, {QStringLiteral("k/a"), "2"}}},
    };
    for (const Fall& fall : faelle) {
        QTemporaryDir dir;
        // Two levels deep, so that an escape lands inside the temporary folder where it can be
        // seen: k/../../ausserhalb.txt taken from a/b/aus ends up as a/b/ausserhalb.txt.
        const QString ziel = dir.filePath(QStringLiteral("a/b/aus"));
        QDir().mkpath(dir.filePath(QStringLiteral("a/b")));
        EXPECT_EQ(entpacke(fall.eintraege, ziel), "Das Paket ließ sich nicht entpacken.") << fall.was;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a/b/ausserhalb.txt")))) << fall.was;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a/ausserhalb.txt")))) << fall.was;
    }
}

TEST(PaketEntpacker, RefusesDamagedArchives)
{
    QTemporaryDir dir;
    // The fixed seed gives the same bytes on each run. Random bytes hardly compress, so the entry
    // keeps its size in the archive and offset 1000 lies well inside its data, past the short
    // header.
    QRandomGenerator zufall(42);
    QByteArray inhalt;
    for (int i = 0; i < 4000; ++i)
        inhalt.append(char(zufall.bounded(256)));
    QByteArray zip = zipVon({{QStringLiteral("k/a.txt"), inhalt}});
    ASSERT_GT(zip.size(), 4000);
    // Flip a byte in the middle of the entry's data: the checksum no longer matches.
    zip[1000] = char(zip[1000] ^ 0x55);
    const QString pfad = dir.filePath(QStringLiteral("p.zip"));
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(zip);
    f.close();
    EXPECT_THROW(PaketEntpacker::entpacken(pfad, dir.filePath(QStringLiteral("aus"))), UpdateFehler);
    // Here there is no archive structure at all, and this must end in the same exception type as a
    // damaged entry.
    QFile kaputt(dir.filePath(QStringLiteral("k.zip")));
    kaputt.open(QIODevice::WriteOnly);
    kaputt.write("kein zip");
    kaputt.close();
    EXPECT_THROW(PaketEntpacker::entpacken(kaputt.fileName(), dir.filePath(QStringLiteral("aus2"))), UpdateFehler);
}
