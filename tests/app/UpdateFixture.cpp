/*
 * Sets up both ends of an update for the tests: a signed release on a loopback host and an
 * installed program on disk that it can replace. Entries from programmPaket go through zipVon into
 * ZIP bytes, which TestFreigabe::anbieten hashes into a manifest, signs and serves.
 * TestInstallation lays out build 0.1.0 with the marker ALT, while packages carry NEU, so the
 * marker read through the link "current" tells which program is in place.
 */
#include "UpdateFixture.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kx::test {

QByteArray zipVon(const std::vector<ZipEintrag>& eintraege)
{
    // Opening gives the temporary file its name, closing lets QuaZip write to it. The file lasts
    // until datei goes out of scope, after the bytes are read back.
    QTemporaryFile datei;
    datei.open();
    datei.close();
    {
        QuaZip zip(datei.fileName());
        zip.setOsCode(3); // Unix, so the modes count
        zip.open(QuaZip::mdCreate);
        for (const ZipEintrag& e : eintraege) {
            QuaZipNewInfo info(e.name);
            // A fixed stamp, so the same entries always give the same bytes.
            info.dateTime = QDateTime(QDate(2026, 12, 1), QTime(12, 0));
            // The upper 16 bits hold the Unix mode: 0100755 is a regular file with rwxr-xr-x,
            // 0040755 a folder.
            info.externalAttr = e.modus << 16;
            QuaZipFile f(&zip);
            f.open(QIODevice::WriteOnly, info);
            f.write(e.daten);
            f.close();
        }
        // Closing writes the ZIP's central directory, so it has to come before the file is read.
        zip.close();
    }
    QFile lesen(datei.fileName());
    lesen.open(QIODevice::ReadOnly);
    return lesen.readAll();
}

std::vector<ZipEintrag> programmPaket(const QString& build, const QString& protokoll, const QString& kennung,
                                      const QString& oben)
{
    const QString p = oben + u'/';
    // With a protocol path the launcher appends $0, the path it was started by. That path stands
    // in single quotes, so it must hold none itself.
    const QByteArray starter = protokoll.isEmpty()
        ? QByteArray("#!/bin/bash\nexit 0\n")
        : "#!/bin/bash\necho \"$0\" >> '" + protokoll.toUtf8() + "'\n";
    return {
        {p, {}, 0040755},
        {p + QStringLiteral("kontorix-paket.json"),
         "{\"kennung\":\"" + kennung.toUtf8() + "\",\"build\":\"" + build.toUtf8() + "\"}"},
        {p + QStringLiteral("kennung.txt"), "NEU"},
        {p + QStringLiteral("bin/"), {}, 0040755},
        {p + QStringLiteral("bin/kontorix"), starter, 0100755},
        {p + QStringLiteral("share/hilfe.txt"), "Hilfe", 0100644},
    };
}

UpdateManifest TestFreigabe::anbieten(const QString& build, const QByteArray& paket)
{
    UpdateManifest m;
    m.version = build;
    m.build = build;
    m.datei = QStringLiteral("kontorix-") + build + QStringLiteral(".zip");
    m.sha256 = Updater::sha256(paket);
    m.datum = QStringLiteral("13.12.2026");
    m.notizen = QStringLiteral("Neu: Suche über alle Besprechungen.");
    const QByteArray json = m.json();
    // Served and signed bytes are the same here; a test that needs a mismatch calls
    // manifestAnbieten itself.
    manifestAnbieten(json, json);
    host.anbieten(QStringLiteral("/update/linux-x86_64/") + m.datei, {paket});
    return m;
}

void TestFreigabe::manifestAnbieten(const QByteArray& manifest, const QByteArray& signiert)
{
    const QByteArray signatur = Ed25519::unterschreiben(schluessel.privat, signiert)->toBase64() + '\n';
    host.anbieten(QStringLiteral("/update/linux-x86_64/update.json"), {manifest});
    host.anbieten(QStringLiteral("/update/linux-x86_64/update.json.sig"), {signatur});
}

TestInstallation::TestInstallation(const QString& basisOrdner)
    : basis(basisOrdner)
    , wurzel(basisOrdner + QStringLiteral("/opt/kontorix"))
    , alt(wurzel + QStringLiteral("/0.1.0"))
    , protokoll(basisOrdner + QStringLiteral("/gestartet.txt"))
{
    QDir().mkpath(alt + QStringLiteral("/bin"));
    const auto schreibe = [](const QString& pfad, const QByteArray& inhalt) {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
    };
    schreibe(alt + QStringLiteral("/kontorix-paket.json"),
             "{\"kennung\":\"" + Updater::eigeneKennung().toUtf8() + "\",\"build\":\"0.1.0\"}");
    schreibe(alt + QStringLiteral("/kennung.txt"), "ALT");
    schreibe(alt + QStringLiteral("/bin/kontorix"), "#!/bin/bash\necho \"$0\" >> '" + protokoll.toUtf8() + "'\n");
    QFile::setPermissions(alt + QStringLiteral("/bin/kontorix"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The target is relative to wurzel, the same form as a plain build name beside the link.
    QFile::link(QStringLiteral("0.1.0"), wurzel + QStringLiteral("/current"));
}

QString TestInstallation::stand() const
{
    QFile f(wurzel + QStringLiteral("/current/kennung.txt"));
    // Empty when the link leads nowhere or the marker is missing.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString TestInstallation::aktuellerName() const
{
    return QFileInfo(wurzel + QStringLiteral("/current")).symLinkTarget().section(u'/', -1);
}

} // namespace kx::test
