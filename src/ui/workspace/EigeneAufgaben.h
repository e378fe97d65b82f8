#pragma once

#include "base/UserDefault.h"
#include "model/Person.h"

#include <optional>

namespace kx {

class PersonStore;
class SyncEngine;

// "Nur meine Aufgaben": the daily list and the task sidebar narrow project
// tasks to the pool person linked to the signed-in account.
namespace EigeneAufgaben {

inline const UserDefault<bool> nurMeine{QStringLiteral("aufgabenNurMeine"), false};

// The pool person of the signed-in account; none without an account, with an
// empty user id or with no person linked to it.
std::optional<Person> meinePerson(const SyncEngine& sync, const PersonStore& personen);

// The person to narrow to: meinePerson() while the switch is on, else none.
std::optional<Person> einschraenkung(const SyncEngine& sync, const PersonStore& personen,
                                     const UserDefaults& defaults);

} // namespace EigeneAufgaben
} // namespace kx
