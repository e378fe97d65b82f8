#pragma once

#include "model/Person.h"

#include <QString>

#include <optional>
#include <vector>

// Who this user is towards the check-out locks of project documents.
namespace kx::Bearbeiter {

// What the lock name needs of the signed-in sync account.
struct Konto {
    QString benutzerId;
    QString username;
};

// The name under which this user takes and recognises locks: the pool
// person linked to the account, else the account's user name, else the
// computer's name, else "dieses Gerät".
QString werBinIch(const std::optional<Konto>& konto, const std::vector<Person>& personen);

// The computer's name as the user gave it: PRETTY_HOSTNAME of the given
// machine-info file when set, else the host name, else "dieses Gerät".
QString rechnerName(const QString& machineInfo = QStringLiteral("/etc/machine-info"));

} // namespace kx::Bearbeiter
