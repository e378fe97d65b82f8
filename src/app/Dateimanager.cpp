#include "app/Dateimanager.h"

#include "app/PaletteSuche.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace kx::Dateimanager {

void zeigen(const QUrl& datei)
{
    zeigen(datei, QDBusConnection::sessionBus());
}

void zeigen(const QUrl& datei, const QDBusConnection& bus)
{
    // The location travels as a URL argument, never through a shell.
    QDBusMessage aufruf = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    aufruf << QStringList{datei.toString()} << QString();
    // Asked without waiting: starting a file manager may take seconds, the window stays usable.
    auto* warten = new QDBusPendingCallWatcher(bus.asyncCall(aufruf, 10000));
    QObject::connect(warten, &QDBusPendingCallWatcher::finished, [datei](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (!w->isError())
            return;
        const QFileInfo info(datei.toLocalFile());
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath()));
    });
}

bool oeffnen(const QUrl& url)
{
    switch (PaletteSuche::oeffnen(url)) {
    case PaletteSuche::Oeffnen::direkt: {
        QUrl sicher = url;
        // A mail link carries the address only: no subject, body or attachment.
        if (url.scheme().compare(QStringLiteral("mailto"), Qt::CaseInsensitive) == 0) {
            sicher.setQuery(QString());
            sicher.setFragment(QString());
        }
        return QDesktopServices::openUrl(sicher);
    }
    case PaletteSuche::Oeffnen::imDateimanager:
        zeigen(url);
        return true;
    case PaletteSuche::Oeffnen::gesperrt:
        return false;
    }
    return false;
}

} // namespace kx::Dateimanager
