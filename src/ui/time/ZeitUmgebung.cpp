/*
 * Derives from the shared stores what the time panels have in common: the account's person, the
 * order of the projects and the project used last. It keeps no results of its own, so each call
 * answers from the stores as they are at that moment.
 */
#include "ui/time/ZeitUmgebung.h"

#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "time/Zuordnung.h"

#include <algorithm>

namespace kx {

std::optional<Person> ZeitUmgebung::meinePerson() const
{
    return meinePerson(sync, personen);
}

std::optional<Person> ZeitUmgebung::meinePerson(const SyncEngine& sync, const PersonStore& personen)
{
    const auto& konto = sync.kontoAktuell();
    return Zuordnung::person(konto ? std::optional<QString>(konto->benutzerId) : std::nullopt, personen.personen());
}

std::optional<QUuid> ZeitUmgebung::meinePersonId() const
{
    const auto person = meinePerson();
    return person ? std::optional<QUuid>(person->id) : std::nullopt;
}

const Project* ZeitUmgebung::projekt(const std::optional<QString>& id) const
{
    return projekte.project(id);
}

std::vector<const Project*> ZeitUmgebung::neuesteZuerst() const
{
    // Holds pointers into the store's own list, so the result is good until that list changes.
    std::vector<const Project*> liste;
    liste.reserve(projekte.projects().size());
    for (const Project& p : projekte.projects())
        liste.push_back(&p);
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Project* a, const Project* b) { return a->createdAt > b->createdAt; });
    return liste;
}

std::optional<QString> ZeitUmgebung::zuletztProjekt() const
{
    const QString id = defaults.stringValue(zuletztProjektSchluessel);
    // A stored id whose project was deleted counts as none, so it is not offered as a choice.
    if (id.isEmpty() || !projekte.project(id))
        return std::nullopt;
    return id;
}

void ZeitUmgebung::merkeProjekt(const QString& id)
{
    defaults.setString(zuletztProjektSchluessel, id);
}

} // namespace kx
