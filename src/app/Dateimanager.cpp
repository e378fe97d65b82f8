#include "app/Dateimanager.h"

#include "app/PaletteSuche.h"
#include "ui/kit/Oeffner.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>

namespace kx::Dateimanager {

namespace {

// Without a file manager: the folder that holds the file opens, or the caller hears why not.
void ordnerOeffnen(const QUrl& datei, const FehlerZeile::Melder& melden)
{
    const QFileInfo info(datei.toLocalFile());
    const QUrl ordner = QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (Kit::imDesktopOeffnen(ordner))
        melden(QCoreApplication::translate("Dateimanager", "Kein Dateimanager konnte „%1“ zeigen.").arg(Kit::adressText(datei)));
    else
        melden(std::nullopt);
}

} // namespace

void zeigen(const QUrl& datei, FehlerZeile::Melder melden)
{
    zeigen(datei, QDBusConnection::sessionBus(), std::move(melden));
}

void zeigen(const QUrl& datei, const QDBusConnection& bus, FehlerZeile::Melder melden)
{
    // Qt never answers a call on a bus it has no connection to.
    if (!bus.isConnected()) {
        ordnerOeffnen(datei, melden);
        return;
    }
    // The location travels as a URL argument, never through a shell.
    QDBusMessage aufruf = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    aufruf << QStringList{datei.toString()} << QString();
    // Asked without waiting: starting a file manager may take seconds, the window stays usable.
    auto* warten = new QDBusPendingCallWatcher(bus.asyncCall(aufruf, 10000));
    QObject::connect(warten, &QDBusPendingCallWatcher::finished, [datei, melden = std::move(melden)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError())
            ordnerOeffnen(datei, melden);
        else
            melden(std::nullopt);
    });
}

void oeffnen(const QUrl& url, FehlerZeile::Melder melden)
{
    switch (PaletteSuche::oeffnen(url)) {
    case PaletteSuche::Oeffnen::direkt:
        melden(Kit::imDesktopOeffnen(url));
        return;
    case PaletteSuche::Oeffnen::imDateimanager:
        zeigen(url, std::move(melden));
        return;
    case PaletteSuche::Oeffnen::gesperrt:
        melden(QCoreApplication::translate("Dateimanager", "„%1“ wird nicht geöffnet: nur Web- und Mail-Adressen und Dateien öffnen sich.")
                   .arg(Kit::adressText(url)));
        return;
    }
}

} // namespace kx::Dateimanager
