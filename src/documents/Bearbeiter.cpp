/*
 * Settles on a name by trying sources in a fixed order, where an empty value counts as missing and
 * passes the choice on to the next source.
 */
#include "documents/Bearbeiter.h"

#include "base/SafePath.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>

namespace kx::Bearbeiter {

QString werBinIch(const std::optional<Konto>& konto, const std::vector<Person>& personen)
{
    if (konto) {
        // Without the check for an empty id, an account lacking one would match the first person
        // whose id is empty too.
        const auto person = std::ranges::find_if(personen, [&](const Person& p) {
            return !konto->benutzerId.isEmpty() && p.benutzerId == konto->benutzerId;
        });
        if (person != personen.end() && !person->name.isEmpty())
            return person->name;
        if (!konto->username.isEmpty())
            return konto->username;
    }
    return rechnerName();
}

QString rechnerName(const QString& machineInfo)
{
    // A small key=value file; only a regular file is read, and only its start.
    if (const auto inhalt = SafePath::readRegularFile(machineInfo, nullptr, 65536)) {
        for (const QByteArray& zeile : inhalt->split('\n')) {
            if (!zeile.startsWith("PRETTY_HOSTNAME="))
                continue;
            QString wert = QString::fromUtf8(zeile.mid(16)).trimmed();
            // The size check keeps a lone quote from serving as both ends of a pair.
            if (wert.size() >= 2 && (wert.startsWith(u'"') || wert.startsWith(u'\'')) && wert.endsWith(wert.front()))
                wert = wert.mid(1, wert.size() - 2);
            wert.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            // A blank value does not end the search: later lines are still tried, then the host
            // name.
            if (!wert.trimmed().isEmpty())
                return wert;
        }
    }
    const QString rechner = QSysInfo::machineHostName();
    if (!rechner.isEmpty())
        return rechner;
    return QCoreApplication::translate("Bearbeiter", "dieses Gerät");
}

} // namespace kx::Bearbeiter
