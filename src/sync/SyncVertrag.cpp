/*
 * Weighs the app's protocol number against the server's and words a mismatch as German advice.
 * ausAntwort takes the two server numbers out of the health answer, befund picks the case from
 * them, and hinweis builds the text from the numbers that case carries. Nothing here keeps state.
 */
#include "sync/SyncVertrag.h"

#include <QCoreApplication>

namespace kx::SyncVertrag {

std::optional<QString> Befund::hinweis() const
{
    switch (fall) {
    case Fall::serverZuAlt:
        return QCoreApplication::translate("SyncVertrag",
                                           "Der Server spricht eine ältere Fassung des Sync-Vertrags (%1, diese App: %2). "
                                           "Erst den Server ausrollen — sonst schlagen einzelne Funktionen mitten im Sync fehl.")
            .arg(server)
            .arg(client);
    case Fall::clientZuAlt:
        return QCoreApplication::translate("SyncVertrag",
                                           "Diese App ist zu alt für den Server (App: %1, verlangt: mindestens %2). "
                                           "Bitte die App aktualisieren.")
            .arg(client)
            .arg(minClient);
    case Fall::passt:
        break;
    }
    return std::nullopt;
}

Befund befund(qint64 server, qint64 minClient, qint64 client)
{
    // Equal numbers fit on both checks. With server 1, minClient 3 and client 2 both comparisons
    // hold, and this first one decides.
    if (server < client)
        return Befund::serverZuAlt(server, client);
    if (client < minClient)
        return Befund::clientZuAlt(minClient, client);
    return Befund::passt();
}

Befund ausAntwort(const JsonValue& antwort, qint64 client)
{
    // An answer without either key counts as 1 and 1, so a client at 1 gets passt, while a client
    // at 2 gets serverZuAlt.
    const qint64 server = antwort.member("protokoll").toWholeNumber().value_or(1);
    const qint64 minClient = antwort.member("min_client").toWholeNumber().value_or(1);
    return befund(server, minClient, client);
}

} // namespace kx::SyncVertrag
