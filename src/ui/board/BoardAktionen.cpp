/*
 * Builds an entry list whose status changes run through `aendern` and whose done header toggles a
 * collapse key made of "done-" and the group's key.
 */
#include "ui/board/BoardAktionen.h"

#include "model/ProjektPlanung.h"
#include "ui/board/EintragListe.h"

namespace kx {

EintragListe* BoardAktionen::liste(const QString& key) const
{
    const QString doneKey = QStringLiteral("done-") + key;
    // The callbacks go in as copies, so the list needs no living BoardAktionen.
    return new EintragListe({.projekt = projekt,
                             .oeffnen = oeffnen,
                             .status =
                                 [a = aendern](const QUuid& id, ProjektAufgabeStatus s) {
                                     a([&](Project& p) { ProjektPlanung::statusSetzen(p, id, s); });
                                 },
                             .erledigteUmschalten = [u = umschalten, doneKey] { u(doneKey, false); }});
}

} // namespace kx
