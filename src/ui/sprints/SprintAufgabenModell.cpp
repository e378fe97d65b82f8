/*
 * Serves the task rows of one list to Qt from borrowed pointers, with the spoken text of each row
 * cached beside them. setzen() alone writes both vectors and keeps them equally long, so data()
 * may index the texts with whatever row aufgabe() accepted. Each new state is compared with the
 * last by task id, then by content and text, and ends in a reset or in single row changes.
 */
#include "ui/sprints/SprintAufgabenModell.h"

#include <algorithm>

namespace kx {

SprintAufgabenModell::SprintAufgabenModell(Vorlesen vorlesen, QObject* parent)
    : QAbstractListModel(parent)
    , m_vorlesen(std::move(vorlesen))
{
}

std::vector<QString> SprintAufgabenModell::texte(const std::vector<const ProjektAufgabe*>& aufgaben) const
{
    std::vector<QString> r;
    r.reserve(aufgaben.size());
    for (const ProjektAufgabe* a : aufgaben)
        r.push_back(m_vorlesen ? m_vorlesen(*a) : QString());
    return r;
}

void SprintAufgabenModell::setzen(std::vector<const ProjektAufgabe*> aufgaben)
{
    // Made before the branch: the reset moves the tasks away, and the row update needs old and new
    // text side by side.
    std::vector<QString> texte = this->texte(aufgaben);
    const bool gleicheZeilen = aufgaben.size() == m_zeilen.size()
        && std::equal(aufgaben.begin(), aufgaben.end(), m_zeilen.begin(),
                      [](const ProjektAufgabe* a, const ProjektAufgabe* b) { return a->id == b->id; });
    if (!gleicheZeilen) {
        beginResetModel();
        m_zeilen = std::move(aufgaben);
        m_texte = std::move(texte);
        endResetModel();
        return;
    }
    for (std::size_t i = 0; i < aufgaben.size(); ++i) {
        // A shared address skips the deep comparison. The text can still differ, as when a change
        // of unit turns "5 SP" into "2.5 PT".
        const bool anders = (aufgaben[i] != m_zeilen[i] && !(*aufgaben[i] == *m_zeilen[i])) || texte[i] != m_texte[i];
        // Replaced even when equal, so that no row keeps pointing into the previous record.
        m_zeilen[i] = aufgaben[i];
        m_texte[i] = std::move(texte[i]);
        if (anders)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

int SprintAufgabenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

const ProjektAufgabe* SprintAufgabenModell::aufgabe(int row) const
{
    return row >= 0 && row < int(m_zeilen.size()) ? m_zeilen[std::size_t(row)] : nullptr;
}

int SprintAufgabenModell::zeileVon(const QUuid& id) const
{
    const auto it = std::ranges::find(m_zeilen, id, &ProjektAufgabe::id);
    return it != m_zeilen.end() ? int(it - m_zeilen.begin()) : -1;
}

QVariant SprintAufgabenModell::data(const QModelIndex& index, int role) const
{
    const ProjektAufgabe* a = aufgabe(index.row());
    if (!a)
        return {};
    switch (role) {
    case Qt::DisplayRole: return a->titel.isEmpty() ? tr("(ohne Titel)") : a->titel;
    case Qt::AccessibleTextRole: return m_texte[std::size_t(index.row())];
    case IdRolle: return QVariant::fromValue(a->id);
    default: return {};
    }
}

} // namespace kx
