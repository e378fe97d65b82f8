#include "model/ProjektWissen.h"

#include <algorithm>

namespace kx::ProjektWissen {

void eintragAnfuegen(Project& projekt, const WissensEintrag& eintrag)
{
    projekt.wissen.push_back(eintrag);
}

bool eintragFeldSetzen(Project& projekt, const QUuid& id, QString WissensEintrag::*feld, const QString& text)
{
    for (WissensEintrag& e : projekt.wissen)
        if (e.id == id) {
            e.*feld = text;
            return true;
        }
    return false;
}

void eintragEntfernen(Project& projekt, const QUuid& id)
{
    std::erase_if(projekt.wissen, [&](const WissensEintrag& e) { return e.id == id; });
}

void notizenSetzen(Project& projekt, const QString& text)
{
    projekt.notes = text;
}

void nameSetzen(Project& projekt, const QString& name)
{
    projekt.name = name;
}

void kuerzelSetzen(Project& projekt, const QString& kuerzel)
{
    projekt.kuerzel = kuerzel;
}

bool systemwissenSetzen(Project& projekt, const QString& text)
{
    if (projekt.systemwissen == text)
        return false;
    projekt.systemwissen = text;
    return true;
}

bool governanceSetzen(Project& projekt, const QString& text)
{
    if (projekt.governance == text)
        return false;
    projekt.governance = text;
    return true;
}

} // namespace kx::ProjektWissen
