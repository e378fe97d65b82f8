#include "ui/processes/ProzessAenderung.h"

#include "base/Date.h"
#include "stores/ProjectStore.h"

#include <QCoreApplication>

#include <algorithm>

namespace kx::ProzessAenderung {

namespace {

ProzessInstanz* instanzIn(Project& p, const QUuid& instanzId)
{
    const auto it = std::find_if(p.prozesse.begin(), p.prozesse.end(),
                                 [&](const ProzessInstanz& i) { return i.id == instanzId; });
    return it == p.prozesse.end() ? nullptr : &*it;
}

ProzessPunkt* punktIn(ProzessInstanz& instanz, const QUuid& punktId)
{
    const auto it = std::find_if(instanz.punkte.begin(), instanz.punkte.end(),
                                 [&](const ProzessPunkt& p) { return p.id == punktId; });
    return it == instanz.punkte.end() ? nullptr : &*it;
}

// Applies a change to the process as stored now; a point gone leaves the
// points as they are and the project is still written.
template<class F> bool anInstanz(ProjectStore& store, const QString& projectId, const QUuid& instanzId, F&& aenderung)
{
    return store.aendern(projectId, [&](Project& p) {
        ProzessInstanz* instanz = instanzIn(p, instanzId);
        if (!instanz)
            return false;
        aenderung(*instanz);
        return true;
    });
}

QString nameVon(const Project& p, const std::optional<QUuid>& beteiligterId)
{
    if (!beteiligterId)
        return {};
    for (const Beteiligter& b : p.beteiligte)
        if (b.id == *beteiligterId)
            return b.name;
    return {};
}

ProjektAufgabe aufgabeAus(const Project& p, const ProzessInstanz& instanz, const ProzessPunkt& punkt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = punkt.titel;
    a.art = ProjektAufgabe::Art::task;
    a.status = ProjektAufgabe::Status::geplant;
    a.fortschritt = 0;
    a.faellig = punkt.faellig;
    a.verantwortlichId = punkt.verantwortlichId;
    a.verantwortlich = nameVon(p, punkt.verantwortlichId);
    a.notizen = punkt.hinweis;
    a.quelle = QCoreApplication::translate("ProzessKarte", "Prozess: ") + instanz.name;
    a.createdAt = Date::now();
    return a;
}

} // namespace

std::vector<const ProzessInstanz*> reihenfolge(const Project& projekt)
{
    std::vector<const ProzessInstanz*> liste;
    for (const ProzessInstanz& i : projekt.prozesse)
        liste.push_back(&i);
    std::stable_sort(liste.begin(), liste.end(), [](const ProzessInstanz* a, const ProzessInstanz* b) {
        return !a->abgeschlossen && b->abgeschlossen;
    });
    return liste;
}

const ProzessInstanz* instanz(const ProjectStore& store, const QString& projectId, const QUuid& instanzId)
{
    const Project* p = store.project(projectId);
    if (!p)
        return nullptr;
    const auto it = std::find_if(p->prozesse.begin(), p->prozesse.end(),
                                 [&](const ProzessInstanz& i) { return i.id == instanzId; });
    return it == p->prozesse.end() ? nullptr : &*it;
}

bool abhaken(ProjectStore& store, const QString& projectId, const QUuid& instanzId, const QUuid& punktId)
{
    return anInstanz(store, projectId, instanzId, [&](ProzessInstanz& instanz) {
        if (ProzessPunkt* punkt = punktIn(instanz, punktId)) {
            punkt->erledigt = !punkt->erledigt;
            punkt->erledigtAm = punkt->erledigt ? std::optional<Date>(Date::now()) : std::nullopt;
        }
    });
}

bool verantwortlichSetzen(ProjectStore& store, const QString& projectId, const QUuid& instanzId,
                          const QUuid& punktId, const std::optional<QUuid>& beteiligterId)
{
    return anInstanz(store, projectId, instanzId, [&](ProzessInstanz& instanz) {
        if (ProzessPunkt* punkt = punktIn(instanz, punktId))
            punkt->verantwortlichId = beteiligterId;
    });
}

bool abschlussUmschalten(ProjectStore& store, const QString& projectId, const QUuid& instanzId)
{
    return anInstanz(store, projectId, instanzId,
                     [](ProzessInstanz& instanz) { instanz.abgeschlossen = !instanz.abgeschlossen; });
}

bool entfernen(ProjectStore& store, const QString& projectId, const QUuid& instanzId)
{
    return store.aendern(projectId, [&](Project& p) {
        if (!instanzIn(p, instanzId))
            return false;
        std::erase_if(p.prozesse, [&](const ProzessInstanz& i) { return i.id == instanzId; });
        return true;
    });
}

std::optional<QUuid> alsAufgabe(ProjectStore& store, const QString& projectId, const QUuid& instanzId,
                                const QUuid& punktId)
{
    std::optional<QUuid> oeffnen;
    store.aendern(projectId, [&](Project& p) {
        ProzessInstanz* instanz = instanzIn(p, instanzId);
        ProzessPunkt* punkt = instanz ? punktIn(*instanz, punktId) : nullptr;
        if (!punkt)
            return false;
        if (punkt->aufgabeId) {
            oeffnen = punkt->aufgabeId;
            return false; // already linked: nothing to write
        }
        ProjektAufgabe aufgabe = aufgabeAus(p, *instanz, *punkt);
        punkt->aufgabeId = aufgabe.id;
        oeffnen = aufgabe.id;
        p.aufgaben.push_back(std::move(aufgabe));
        return true;
    });
    return oeffnen;
}

bool starten(ProjectStore& store, const QString& projectId, const Prozessvorlage& vorlage, const QDateTime& startDatum)
{
    const Date starttag = Date::fromDateTime(startDatum.date().startOfDay());
    return store.aendern(projectId, [&](Project& p) {
        p.prozesse.insert(p.prozesse.begin(), ProzessInstanz::aus(vorlage, starttag));
    });
}

} // namespace kx::ProzessAenderung
