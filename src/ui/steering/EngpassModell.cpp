/*
 * Holds the skill bottlenecks as list rows and turns each into text, colour and symbol.
 * setEintraege compares the new entries with the old ones: the same projects and skills in the
 * same order are updated in place, anything else resets the model.
 */
#include "ui/steering/EngpassModell.h"

#include "base/ZahlText.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace kx {

namespace {

bool engpassGleicherEintrag(const SteuerungsStand::Engpass& a, const SteuerungsStand::Engpass& b)
{
    return a.projekt->id == b.projekt->id && a.engpass.skillId == b.engpass.skillId;
}

} // namespace

void EngpassModell::setEintraege(const std::vector<SteuerungsStand::Engpass>& eintraege)
{
    // equal also compares the lengths, so the loop below may use one index for both lists.
    if (!std::ranges::equal(eintraege, m_eintraege, engpassGleicherEintrag)) {
        beginResetModel();
        m_eintraege = eintraege;
        endResetModel();
        return;
    }
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        // Compared before the entry is overwritten. The new entry is stored even when nothing
        // visible changed, so that data reads the project of the new state.
        const bool gleich = eintraege[i].engpass == m_eintraege[i].engpass && eintraege[i].projekt->name == m_eintraege[i].projekt->name;
        m_eintraege[i] = eintraege[i];
        if (!gleich)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

int EngpassModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_eintraege.size());
}

QVariant EngpassModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SteuerungsStand::Engpass& e = m_eintraege[std::size_t(index.row())];
    const bool ohneTraeger = e.engpass.traeger == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(e.engpass);
    case FarbeRolle:
        return int(ohneTraeger ? Kit::Role::red : Kit::Role::orange);
    case SymbolRolle:
        return ohneTraeger ? QStringLiteral("person.slash") : QStringLiteral("exclamationmark.circle");
    case ProjektRolle:
        return e.projekt->name;
    default:
        return {};
    }
}

QString EngpassModell::text(const Arbeitspool::SkillEngpass& e)
{
    if (e.traeger == 0)
        return e.name + tr(": kein Träger im Team");
    // A demand of 6 days against a capacity of 4 gives ×1.5. A skill nobody holds has returned
    // above, before the division.
    return e.name + tr(": ×") + ZahlText::fest(e.nachfragePT / e.kapazitaetPT, 1) + tr(" überbucht");
}

} // namespace kx
