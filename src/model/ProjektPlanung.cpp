/*
 * Applies edits made by hand to a project's tasks and risks. Status changes go through the
 * project's setStatus and are not written to the field directly. melden combines several steps: it
 * records the report, adjusts the task according to the report's type and adds a dependency last.
 */
#include "model/ProjektPlanung.h"

#include <algorithm>

namespace kx::ProjektPlanung {

void statusSetzen(Project& projekt, const QUuid& aufgabeId, ProjektAufgabe::Status status)
{
    projekt.setStatus(aufgabeId, status, QString(), QStringLiteral("manuell"));
}

void risikoEntfernen(Project& projekt, const QUuid& risikoId)
{
    std::erase_if(projekt.risiken, [&](const ProjektRisiko& r) { return r.id == risikoId; });
}

bool kontextAnhaengen(Project& projekt, const QUuid& aufgabeId, const KontextRef& eintrag)
{
    ProjektAufgabe* a = projekt.aufgabeMitId(aufgabeId);
    if (!a)
        return false;
    a->kontext.push_back(eintrag);
    return true;
}

bool melden(Project& projekt, const QUuid& aufgabeId, Rueckmeldung::Typ typ, const QString& text,
            const std::optional<double>& restaufwand, const std::optional<QUuid>& neueAbhaengigkeit)
{
    // Checked up front, so no report is recorded for a task that is gone.
    if (!projekt.aufgabeMitId(aufgabeId))
        return false;
    const QString manuell = QStringLiteral("manuell");
    switch (typ) {
    case Rueckmeldung::Typ::erledigt:
        projekt.rueckmeldungen.push_back(Rueckmeldung::neu(aufgabeId, typ, text, manuell));
        projekt.setStatus(aufgabeId, ProjektAufgabeStatus::zurAbnahme, Rueckmeldung::vermerk(Rueckmeldung::Vermerk::fertigGemeldet), manuell);
        break;
    case Rueckmeldung::Typ::verzoegerung:
        projekt.rueckmeldungen.push_back(Rueckmeldung::neu(aufgabeId, typ, text, manuell, restaufwand));
        // A delay without a remaining effort is only recorded; the status stays as well.
        if (ProjektAufgabe* a = projekt.aufgabeMitId(aufgabeId); a && restaufwand) {
            // effektiverRestaufwandPT uses this value only if neither sub-tasks nor bookings
            // against an estimate decide.
            a->restaufwandPT = restaufwand;
            if (a->status == ProjektAufgabeStatus::geplant || a->status == ProjektAufgabeStatus::imPool)
                projekt.setStatus(aufgabeId, ProjektAufgabeStatus::inBearbeitung, QString(), manuell);
        }
        break;
    case Rueckmeldung::Typ::thema:
        projekt.rueckmeldungen.push_back(Rueckmeldung::neu(aufgabeId, typ, text, manuell));
        break;
    // Records no report, but a dependency can still be added below.
    case Rueckmeldung::Typ::statuswechsel: break;
    }
    // Looked up again after the status changes, so no pointer is held across them.
    ProjektAufgabe* a = projekt.aufgabeMitId(aufgabeId);
    if (neueAbhaengigkeit && a && *neueAbhaengigkeit != aufgabeId
        && std::ranges::find(a->abhaengigkeiten, *neueAbhaengigkeit) == a->abhaengigkeiten.end())
        a->abhaengigkeiten.push_back(*neueAbhaengigkeit);
    return true;
}

} // namespace kx::ProjektPlanung
