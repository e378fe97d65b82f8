#include "app/DBusFaden.h"

#include "base/Fadenpool.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace kx {

bool DBusFaden::starten()
{
    const unsigned vorher = Fadenpool::verweigertHier();
    // Leaving a connection that does not exist touches no bus, but makes
    // the connections' manager, and with it its thread.
    QDBusConnection::disconnectFromBus(QStringLiteral("kontorix-ohne-verbindung"));
    return Fadenpool::verweigertHier() == vorher;
}

QString DBusFaden::meldung()
{
    return QCoreApplication::translate("DBusFaden",
                                       "Kontorix kann nicht starten: Das System gibt dem Programm keinen weiteren Thread "
                                       "(zu viele laufende Prozesse oder zu wenig Arbeitsspeicher). Bitte schließe andere "
                                       "Programme und starte Kontorix neu.");
}

} // namespace kx
