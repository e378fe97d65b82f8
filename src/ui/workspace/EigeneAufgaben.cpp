/*
 * Links the signed-in account to a pool person and offers that person as a filter while the switch
 * is on.
 */
#include "ui/workspace/EigeneAufgaben.h"

#include "stores/PersonStore.h"
#include "sync/SyncEngine.h"
#include "time/Zuordnung.h"

namespace kx::EigeneAufgaben {

std::optional<Person> meinePerson(const SyncEngine& sync, const PersonStore& personen)
{
    const auto& konto = sync.kontoAktuell();
    if (!konto)
        return std::nullopt;
    return Zuordnung::person(konto->benutzerId, personen.personen());
}

std::optional<Person> einschraenkung(const SyncEngine& sync, const PersonStore& personen, const UserDefaults& defaults)
{
    // None can also mean a switched-on filter without a linked person.
    if (!nurMeine.read(defaults))
        return std::nullopt;
    return meinePerson(sync, personen);
}

} // namespace kx::EigeneAufgaben
