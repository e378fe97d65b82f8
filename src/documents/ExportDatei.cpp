#include "documents/ExportDatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kx::ExportDatei {

namespace {

QString grund(const QSaveFile& datei)
{
    switch (datei.error()) {
    case QFileDevice::PermissionsError:
        return QCoreApplication::translate("ExportDatei", "keine Schreibberechtigung");
    case QFileDevice::OpenError:
        return QCoreApplication::translate("ExportDatei", "die Datei lässt sich an diesem Ort nicht anlegen");
    case QFileDevice::WriteError:
        return QCoreApplication::translate("ExportDatei", "Schreiben fehlgeschlagen (Datenträger voll?)");
    case QFileDevice::RenameError:
        return QCoreApplication::translate("ExportDatei", "die vorhandene Datei ließ sich nicht ersetzen");
    default:
        return QCoreApplication::translate("ExportDatei", "unbekannter Fehler");
    }
}

QString fehler(const QString& pfad, const QString& grund)
{
    return QCoreApplication::translate("ExportDatei", "„%1“ konnte nicht geschrieben werden: %2.")
        .arg(QFileInfo(pfad).fileName(), grund);
}

} // namespace

std::optional<QString> schreiben(const QString& pfad, const QByteArray& inhalt)
{
    const QString ordner = QFileInfo(pfad).absolutePath();
    if (!QDir().mkpath(ordner))
        return fehler(pfad, QCoreApplication::translate("ExportDatei", "der Ordner „%1“ lässt sich nicht anlegen").arg(ordner));
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return fehler(pfad, grund(datei));
    if (datei.write(inhalt) != inhalt.size()) {
        const QString g = grund(datei);
        datei.cancelWriting();
        return fehler(pfad, g);
    }
    if (!datei.commit())
        return fehler(pfad, grund(datei));
    return std::nullopt;
}

} // namespace kx::ExportDatei
