#include "documents/Bearbeiter.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>

namespace kx::Bearbeiter {

QString werBinIch(const std::optional<Konto>& konto, const std::vector<Person>& personen)
{
    if (konto) {
        const auto person = std::ranges::find_if(personen, [&](const Person& p) {
            return !konto->benutzerId.isEmpty() && p.benutzerId == konto->benutzerId;
        });
        if (person != personen.end() && !person->name.isEmpty())
            return person->name;
        if (!konto->username.isEmpty())
            return konto->username;
    }
    const QString rechner = QSysInfo::machineHostName();
    if (!rechner.isEmpty())
        return rechner;
    return QCoreApplication::translate("Bearbeiter", "dieses Gerät");
}

} // namespace kx::Bearbeiter
