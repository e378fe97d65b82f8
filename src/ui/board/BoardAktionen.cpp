#include "ui/board/BoardAktionen.h"

#include "ui/board/EintragListe.h"

namespace kx {

EintragListe* BoardAktionen::liste(const QString& key) const
{
    const QString doneKey = QStringLiteral("done-") + key;
    return new EintragListe({.projekt = projekt,
                             .oeffnen = oeffnen,
                             .status =
                                 [a = aendern](const QUuid& id, ProjektAufgabeStatus s) {
                                     a([&](Project& p) { p.setStatus(id, s, QString(), QStringLiteral("manuell")); });
                                 },
                             .erledigteUmschalten = [u = umschalten, doneKey] { u(doneKey, false); }});
}

} // namespace kx
