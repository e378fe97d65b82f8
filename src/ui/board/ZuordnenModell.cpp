/*
 * Serves a flat list of rows to a view and keeps updates small, so that selection and scroll
 * position survive when only row contents change.
 */
#include "ui/board/ZuordnenModell.h"

#include <algorithm>

namespace kx {

ZuordnenModell::ZuordnenModell(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ZuordnenModell::setzen(std::vector<Zeile> zeilen)
{
    // Order counts too: the same ids in another sequence lead to a reset.
    const bool gleicheIds = zeilen.size() == m_zeilen.size()
        && std::equal(zeilen.begin(), zeilen.end(), m_zeilen.begin(), [](const Zeile& a, const Zeile& b) { return a.id == b.id; });
    if (!gleicheIds) {
        beginResetModel();
        m_zeilen = std::move(zeilen);
        endResetModel();
        return;
    }
    // Equal ids mean equal length, so both lists share the index.
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i] == m_zeilen[i])
            continue;
        m_zeilen[i] = std::move(zeilen[i]);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

int ZuordnenModell::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

QVariant ZuordnenModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_zeilen.size()))
        return {};
    const Zeile& z = m_zeilen[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return z.titel;
    case IdRolle: return QVariant::fromValue(z.id);
    case KennungRolle: return z.kennung;
    // A row without a choice shows the prompt.
    case WahlRolle: return z.wahl.value_or(tr("wählen …"));
    default: return {};
    }
}

} // namespace kx
