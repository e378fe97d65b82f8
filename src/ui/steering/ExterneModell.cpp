/*
 * Feeds a list view with one row per pairing of project and external participant. A new state
 * enters through setEintraege, which either resets the model or updates rows in place; data() then
 * builds the texts on demand from the stored entry. The entry's projekt is dereferenced without a
 * check, so it must be set.
 */
#include "ui/steering/ExterneModell.h"

#include "ui/steering/NachfassEntwurf.h"

#include <algorithm>

namespace kx {

namespace {

bool externGleicherEintrag(const SteuerungsStand::Extern& a, const SteuerungsStand::Extern& b)
{
    return a.projekt->id == b.projekt->id && a.status.beteiligter.id == b.status.beteiligter.id;
}

// The threshold counts as well, because it decides whether the silence text shows: a silence of 7
// loses its text when the threshold rises from 5 to 10, although the status is equal.
bool externZeigtGleich(const SteuerungsStand::Extern& a, const SteuerungsStand::Extern& b)
{
    return a.projekt->name == b.projekt->name && a.status == b.status
        && NachfassEntwurf::stilleSchwelle(*a.projekt) == NachfassEntwurf::stilleSchwelle(*b.projekt);
}

} // namespace

void ExterneModell::setEintraege(const std::vector<SteuerungsStand::Extern>& eintraege)
{
    if (!std::ranges::equal(eintraege, m_eintraege, externGleicherEintrag)) {
        beginResetModel();
        m_eintraege = eintraege;
        endResetModel();
        return;
    }
    // Same participants in the same order: refresh what changed, keep the rest.
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        const bool gleich = externZeigtGleich(eintraege[i], m_eintraege[i]);
        // Stored even if the row looks the same, since eintrag() hands out the whole entry, and
        // before the signal, because views answer it by reading data().
        m_eintraege[i] = eintraege[i];
        if (!gleich)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

int ExterneModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_eintraege.size());
}

QVariant ExterneModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SteuerungsStand::Extern& e = eintrag(index.row());
    const auto optional = [](const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return e.status.beteiligter.name;
    case ProjektRolle:
        return e.projekt->name;
    case AufgabenRolle:
        return aufgabenText(e);
    case UeberfaelligRolle:
        return optional(ueberfaelligText(e));
    case StilleRolle:
        return optional(stilleText(e));
    default:
        return {};
    }
}

QString ExterneModell::aufgabenText(const SteuerungsStand::Extern& e)
{
    return tr("%n Aufgaben", nullptr, int(e.status.gebuchteTasks.size()));
}

std::optional<QString> ExterneModell::ueberfaelligText(const SteuerungsStand::Extern& e)
{
    if (e.status.ueberfaellig < 1)
        return std::nullopt;
    return tr("%1 überfällig").arg(e.status.ueberfaellig);
}

std::optional<QString> ExterneModell::stilleText(const SteuerungsStand::Extern& e)
{
    // No value yields a text whatever the threshold. With a threshold of 5, a 4 yields none and a
    // 5 is reported.
    const std::optional<int>& still = e.status.stillSeitAT;
    if (!still)
        return tr("noch nie Rückmeldung");
    if (*still < NachfassEntwurf::stilleSchwelle(*e.projekt))
        return std::nullopt;
    return tr("still seit %n AT", nullptr, *still);
}

} // namespace kx
