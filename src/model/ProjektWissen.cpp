/*
 * Applies single edits to a project's knowledge entries and to the texts in its head; the setters
 * that return bool compare first, so a caller can tell whether anything changed.
 */
#include "model/ProjektWissen.h"

#include <algorithm>

namespace kx::ProjektWissen {

void eintragAnfuegen(Project& projekt, const WissensEintrag& eintrag)
{
    projekt.wissen.push_back(eintrag);
}

// Removes all entries with this id; an unknown id leaves the list as it is.
void eintragEntfernen(Project& projekt, const QUuid& id)
{
    std::erase_if(projekt.wissen, [&](const WissensEintrag& e) { return e.id == id; });
}

void notizenSetzen(Kopfdaten& kopf, const QString& text)
{
    kopf.notes = text;
}

void nameSetzen(Kopfdaten& kopf, const QString& name)
{
    kopf.name = name;
}

void kuerzelSetzen(Kopfdaten& kopf, const QString& kuerzel)
{
    kopf.kuerzel = kuerzel;
}

bool systemwissenSetzen(Kopfdaten& kopf, const QString& text)
{
    if (kopf.systemwissen == text)
        return false;
    kopf.systemwissen = text;
    return true;
}

bool governanceSetzen(Kopfdaten& kopf, const QString& text)
{
    if (kopf.governance == text)
        return false;
    kopf.governance = text;
    return true;
}

} // namespace kx::ProjektWissen
