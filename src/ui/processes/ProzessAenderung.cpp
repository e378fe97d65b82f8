/*
 * Reads and changes a project's checklists on behalf of the process views. The changing functions
 * wrap a ProjektProzesse operation in a lambda and pass it to ProjectStore::aendern, so the
 * operation works on the store's project and not on a copy held by the view. The reading functions
 * return pointers into the project's own list, which are meant for immediate use and must not be
 * kept across a change.
 */
#include "ui/processes/ProzessAenderung.h"

#include "base/Date.h"
#include "model/ProjektProzesse.h"
#include "stores/ProjectStore.h"

#include <QCoreApplication>

#include <algorithm>

namespace kx::ProzessAenderung {

std::vector<const ProzessInstanz*> reihenfolge(const Project& projekt)
{
    std::vector<const ProzessInstanz*> liste;
    for (const ProzessInstanz& i : projekt.prozesse)
        liste.push_back(&i);
    std::stable_sort(liste.begin(), liste.end(), [](const ProzessInstanz* a, const ProzessInstanz* b) {
        // True only for running before finished; two of the same kind count as equal and keep
        // their order. Finished A, running B, finished C, running D gives B, D, A, C.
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
    const Date jetzt = Date::now();
    return store.aendern(projectId, [&](Project& p) { return ProjektProzesse::abhaken(p, instanzId, punktId, jetzt); });
}

bool verantwortlichSetzen(ProjectStore& store, const QString& projectId, const QUuid& instanzId,
                          const QUuid& punktId, const std::optional<QUuid>& beteiligterId)
{
    return store.aendern(projectId,
                         [&](Project& p) { return ProjektProzesse::verantwortlichSetzen(p, instanzId, punktId, beteiligterId); });
}

bool abschlussUmschalten(ProjectStore& store, const QString& projectId, const QUuid& instanzId)
{
    return store.aendern(projectId, [&](Project& p) { return ProjektProzesse::abschlussUmschalten(p, instanzId); });
}

bool entfernen(ProjectStore& store, const QString& projectId, const QUuid& instanzId)
{
    return store.aendern(projectId, [&](Project& p) { return ProjektProzesse::entfernen(p, instanzId); });
}

std::optional<QUuid> alsAufgabe(ProjectStore& store, const QString& projectId, const QUuid& instanzId,
                                const QUuid& punktId)
{
    // Free functions have no tr(), so the translation context is named here.
    const QString quelle = QCoreApplication::translate("ProzessKarte", "Prozess: ");
    const Date jetzt = Date::now();
    // Carries the result out of the lambda, as aendern returns only a bool. It stays empty if the
    // lambda never runs. For a linked point `neu` is false, so angelegt is false too, yet the id
    // is still returned below.
    std::optional<ProjektProzesse::AufgabeAusPunkt> a;
    // Already linked: nothing to write.
    const bool angelegt = store.aendern(
        projectId, [&](Project& p) { return (a = ProjektProzesse::alsAufgabeAusProzess(p, instanzId, punktId, quelle, jetzt)) && a->neu; });
    // A new task the store did not take does not exist: there is nothing to open.
    if (!a || (a->neu && !angelegt))
        return std::nullopt;
    return a->aufgabeId;
}

bool starten(ProjectStore& store, const QString& projectId, const Prozessvorlage& vorlage, const QDateTime& startDatum)
{
    // A start of 14:30 becomes the first moment of that day in local time.
    const Date starttag = Date::fromDateTime(startDatum.date().startOfDay());
    return store.aendern(projectId, [&](Project& p) { ProjektProzesse::starten(p, vorlage, starttag); });
}

} // namespace kx::ProzessAenderung
