#include "ui/main/PersonenModell.h"

#include "model/SidebarOrdnung.h"
#include "stores/PersonStore.h"
#include "ui/kit/Kit.h"

#include <QLocale>

namespace kx {

PersonenModell::PersonenModell(PersonStore& personen, QObject* parent)
    : SidebarModel(parent)
    , m_personen(personen)
{
    connect(&m_personen, &PersonStore::poolChanged, this, &PersonenModell::neuAufbauen);
    neuAufbauen();
}

void PersonenModell::neuAufbauen()
{
    std::vector<Gruppe> gruppen;
    for (const auto& g : SidebarOrdnung::teamGruppen(m_personen.teams(), m_personen.personen())) {
        Gruppe eigen{g.schluessel, g.name, {}};
        for (const Person* p : g.personen)
            eigen.zeilen << PersonStore::idText(p->id);
        gruppen.push_back(std::move(eigen));
    }
    // Only a change of the layout resets the list; an edit of one person redraws its row.
    const auto alt = this->gruppen();
    bool gleich = alt.size() == gruppen.size();
    for (std::size_t i = 0; gleich && i < alt.size(); ++i)
        gleich = alt[i].id == gruppen[i].id && alt[i].name == gruppen[i].name && alt[i].zeilen == gruppen[i].zeilen;
    if (gleich)
        alleZeilenGeaendert();
    else
        setzeGruppen(std::move(gruppen));
}

QVariant PersonenModell::zeilenDaten(const QString& id, int role) const
{
    const QUuid uuid(id);
    const auto it = std::find_if(m_personen.personen().begin(), m_personen.personen().end(),
                                 [&](const Person& p) { return p.id == uuid; });
    if (it == m_personen.personen().end())
        return {};
    const Person& p = *it;
    switch (role) {
    case Qt::DisplayRole: return p.name.isEmpty() ? tr("(ohne Name)") : p.name;
    case SymbolRolle:
        return p.typ == Person::Typ::kiAgent ? QStringLiteral("cpu") : QStringLiteral("person.crop.circle.fill");
    case SymbolFarbeRolle: return int(Kit::Role::accent);
    case UntertitelRolle: {
        QStringList teile;
        if (!p.skills.empty())
            teile << tr("%n Skills", nullptr, int(p.skills.size()));
        if (p.kapazitaetPT)
            teile << tr("%1 PT/Woche").arg(QLocale().toString(*p.kapazitaetPT));
        return teile.join(QStringLiteral(" · "));
    }
    default: return {};
    }
}

QVariant PersonenModell::gruppenDaten(const Gruppe& g, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return g.name;
    case SymbolRolle:
        return g.id == SidebarOrdnung::ohneTeam ? QStringLiteral("person") : QStringLiteral("person.3.fill");
    case SymbolFarbeRolle: return int(Kit::Role::secondary);
    default: return {};
    }
}

} // namespace kx
