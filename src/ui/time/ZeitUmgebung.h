#pragma once

#include "model/Person.h"
#include "model/Project.h"

#include <QString>

#include <optional>
#include <vector>

namespace kx {

class PersonStore;
class ProjectStore;
class SyncEngine;
class UserDefaults;
class ZeitTracker;

// The shared objects every time panel reads, and what they derive alike.
struct ZeitUmgebung {
    ProjectStore& projekte;
    PersonStore& personen;
    SyncEngine& sync;
    ZeitTracker& zeit;
    UserDefaults& defaults;

    // The project used last, by the timer start and by the manual booking.
    static inline const QString zuletztProjektSchluessel = QStringLiteral("zeitZuletztProjekt");

    // The pool person linked to the signed-in account; none without either.
    std::optional<Person> meinePerson() const;
    static std::optional<Person> meinePerson(const SyncEngine& sync, const PersonStore& personen);
    std::optional<QUuid> meinePersonId() const;
    const Project* projekt(const std::optional<QString>& id) const;
    // All projects, newest first; equal creation times keep the store's order.
    std::vector<const Project*> neuesteZuerst() const;
    // The remembered project when it still exists.
    std::optional<QString> zuletztProjekt() const;
    void merkeProjekt(const QString& id);
};

} // namespace kx
