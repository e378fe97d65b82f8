/*
 * Turns an errno value into a short German reason with one switch. The code comes in as an
 * argument and errno is not read here, so a caller has to save it before other calls change it.
 * Related codes share one text, and each text goes through the translation lookup, so an installed
 * translation may replace the German.
 */
#include "base/SystemFehler.h"

#include <QCoreApplication>

#include <cerrno>

namespace kx {

namespace {

// The translation table files these free functions' texts under the namespace.
QString tr(const char* text)
{
    // Gives back the German source text itself when no installed translator knows it.
    return QCoreApplication::translate("kx", text);
}

} // namespace

QString systemFehlerText(int errnum)
{
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return tr("Kein Speicherplatz mehr auf dem Datenträger");
    case EFBIG:
        return tr("Die Datei ist zu groß");
    case EACCES:
    case EPERM:
        return tr("Keine Berechtigung");
    case EROFS:
        return tr("Der Datenträger ist schreibgeschützt");
    case ENOENT:
        return tr("Datei oder Ordner nicht vorhanden");
    case ENOTDIR:
        return tr("Ein Teil des Pfades ist kein Ordner");
    case EISDIR:
        return tr("Das Ziel ist ein Ordner");
    case EEXIST:
        return tr("Die Datei ist schon vorhanden");
    case EIO:
        return tr("Ein- oder Ausgabefehler des Datenträgers");
    case EMFILE:
    case ENFILE:
        return tr("Zu viele offene Dateien");
    case ENOMEM:
        return tr("Nicht genug Arbeitsspeicher");
    case EBUSY:
        return tr("Gerät oder Datei ist belegt");
    case ECONNREFUSED:
        return tr("Verbindung abgelehnt");
    case ECONNRESET:
    case EPIPE:
        return tr("Verbindung von der Gegenseite geschlossen");
    case ETIMEDOUT:
        return tr("Zeitüberschreitung der Verbindung");
    case EHOSTUNREACH:
    case ENETUNREACH:
        return tr("Ziel im Netz nicht erreichbar");
    case ENETDOWN:
        return tr("Das Netzwerk ist nicht verfügbar");
    case ENODEV:
    case ENXIO:
        return tr("Das Gerät ist nicht vorhanden");
    case EINVAL:
        return tr("Ungültiges Argument");
    default:
        // The number is filled in after the lookup, so one translated pattern serves each unlisted
        // code: 9999 gives "Systemfehler 9999".
        return tr("Systemfehler %1").arg(errnum);
    }
}

} // namespace kx
