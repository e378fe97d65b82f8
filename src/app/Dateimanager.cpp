#include "app/Dateimanager.h"

#include "app/PaletteSuche.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace kx::Dateimanager {

void zeigen(const QUrl& datei)
{
    QDBusMessage aufruf = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    aufruf << QStringList{datei.toString()} << QString();
    const QDBusMessage antwort = QDBusConnection::sessionBus().call(aufruf, QDBus::Block, 3000);
    if (antwort.type() == QDBusMessage::ReplyMessage)
        return;
    const QFileInfo info(datei.toLocalFile());
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath()));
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
