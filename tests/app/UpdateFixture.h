#pragma once

#include "update/Ed25519.h"
#include "update/Installation.h"
#include "update/UpdateManifest.h"
#include "update/Updater.h"
#include "support/DateiHost.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kx::test {

// One entry of a test package: its name, content and Unix mode with type bits.
struct ZipEintrag {
    QString name;
    QByteArray daten;
    quint32 modus = 0100644;
};

// A ZIP made by QuaZip (Unix attributes), as release tools make them.
QByteArray zipVon(const std::vector<ZipEintrag>& eintraege);

// The files of a program folder of the given build and identity, under a top folder.
// The launcher notes its starts in the file protokoll when one is given.
std::vector<ZipEintrag> programmPaket(const QString& build, const QString& protokoll = QString(),
                                      const QString& kennung = Updater::eigeneKennung(),
                                      const QString& oben = QStringLiteral("kontorix"));

// A release on a loopback host below "update/linux-x86_64", signed with a key
// made for the test.
struct TestFreigabe {
    DateiHost host;
    Ed25519::Schluesselpaar schluessel = *Ed25519::erzeugen();

    QString oeffentlich() const { return QString::fromLatin1(schluessel.oeffentlich.toBase64()); }
    QUrl feed() const { return host.adresse(QStringLiteral("/update/linux-x86_64")); }
    Updater::Quelle quelle(const QString& installiert = QStringLiteral("0.1.0")) const
    {
        return {feed(), oeffentlich(), installiert, Updater::eigeneKennung()};
    }

    // Serves manifest, signature and package; the manifest names the package's digest.
    UpdateManifest anbieten(const QString& build, const QByteArray& paket);
    // Serves these manifest bytes with a signature over signiert.
    void manifestAnbieten(const QByteArray& manifest, const QByteArray& signiert);
};

// An installed program in a temporary install root: "current" -> 0.1.0,
// holding a package file, a marker "ALT" and a launcher stand-in that notes
// its starts in gestartet.txt beside the root.
struct TestInstallation {
    QString basis;
    QString wurzel;
    QString alt;
    QString protokoll;

    explicit TestInstallation(const QString& basisOrdner);
    Installation installation() const { return {wurzel, alt}; }
    // The marker of the program "current" points at.
    QString stand() const;
    QString aktuellerName() const;
};

} // namespace kx::test
