/*
 * Turns the person store's pool into sidebar sections and rows. Each poolChanged rebuilds the
 * groups of person ids together with a cache of finished row texts, and the base model then asks
 * zeilenDaten and gruppenDaten for what to draw. Rows are answered from the cache and not from the
 * store, so the cache has to match the groups that were set last.
 */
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
    // The signal reports later changes only, so the first layout is built here.
    neuAufbauen();
}

PersonenModell::Anzeige PersonenModell::anzeigeVon(const Person& p)
{
    // Three skills and a capacity of 4 give "3 Skills · 4 PT/Woche"; with neither, the join over
    // an empty list leaves the subtitle empty.
    QStringList teile;
    if (!p.skills.empty())
        teile << tr("%n Skills", nullptr, int(p.skills.size()));
    if (p.kapazitaetPT)
        teile << tr("%1 PT/Woche").arg(QLocale().toString(*p.kapazitaetPT));
    return {.name = p.name.isEmpty() ? tr("(ohne Name)") : p.name,
            .symbol = p.typ == Person::Typ::kiAgent ? QStringLiteral("cpu") : QStringLiteral("person.crop.circle.fill"),
            .untertitel = teile.join(QStringLiteral(" · "))};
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
    // The store names no record for most of its changes: the rows' texts
    // are compared, so the view repaints the rows that changed and no others.
    QHash<QString, Anzeige> anzeige;
    anzeige.reserve(qsizetype(m_personen.personen().size()));
    QStringList geaendert;
    for (const Person& p : m_personen.personen()) {
        const QString id = PersonStore::idText(p.id);
        if (anzeige.contains(id))
            continue; // a doubled id shows its first record, as the lookup did
        Anzeige neu = anzeigeVon(p);
        // An id without an old entry is new and not listed here: its row comes in with the new
        // groups.
        if (const auto alt = m_anzeige.constFind(id); alt != m_anzeige.cend() && *alt != neu)
            geaendert << id;
        anzeige.insert(id, std::move(neu));
    }
    // The new cache goes in before the groups, as the view may ask for rows while they are set.
    // The changed rows are reported last, when their ids refer to the new layout.
    m_anzeige = std::move(anzeige);
    setzeGruppen(std::move(gruppen), Zeilen::gleich);
    for (const QString& id : geaendert)
        zeileGeaendert(id);
}

QVariant PersonenModell::zeilenDaten(const QString& id, int role) const
{
    const auto it = m_anzeige.constFind(id);
    if (it == m_anzeige.cend())
        return {};
    switch (role) {
    case Qt::DisplayRole: return it->name;
    case SymbolRolle: return it->symbol;
    case SymbolFarbeRolle: return int(Kit::Role::accent);
    case UntertitelRolle: return it->untertitel;
    default: return {};
    }
}

QVariant PersonenModell::gruppenDaten(const Gruppe& g, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return g.name;
    case SymbolRolle:
        // The section is told by its id, so a team that happens to have the same name keeps the
        // team symbol.
        return g.id == SidebarOrdnung::ohneTeam ? QStringLiteral("person") : QStringLiteral("person.3.fill");
    case SymbolFarbeRolle: return int(Kit::Role::secondary);
    default: return {};
    }
}

} // namespace kx
