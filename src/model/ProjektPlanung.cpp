#include "model/ProjektPlanung.h"

#include <algorithm>

namespace kx::ProjektPlanung {

namespace {

template<class T> bool ersteAendern(std::vector<T>& liste, const QUuid& id, const std::function<void(T&)>& aenderung)
{
    const auto it = std::ranges::find(liste, id, &T::id);
    if (it == liste.end())
        return false;
    aenderung(*it);
    return true;
}

} // namespace

void statusSetzen(Project& projekt, const QUuid& aufgabeId, ProjektAufgabe::Status status)
{
    projekt.setStatus(aufgabeId, status, QString(), QStringLiteral("manuell"));
}

bool gateAendern(Project& projekt, const QUuid& gateId, const std::function<void(ProjektGate&)>& aenderung)
{
    return ersteAendern(projekt.gates, gateId, aenderung);
}

bool risikoAendern(Project& projekt, const QUuid& risikoId, const std::function<void(ProjektRisiko&)>& aenderung)
{
    return ersteAendern(projekt.risiken, risikoId, aenderung);
}

bool sprintAendern(Project& projekt, const QUuid& sprintId, const std::function<void(Sprint&)>& aenderung)
{
    return ersteAendern(projekt.sprints, sprintId, aenderung);
}

void risikoEntfernen(Project& projekt, const QUuid& risikoId)
{
    std::erase_if(projekt.risiken, [&](const ProjektRisiko& r) { return r.id == risikoId; });
}

} // namespace kx::ProjektPlanung
