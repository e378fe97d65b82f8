/*
 * Holds finished rows and week titles and serves them to the view as a flat table. setZeilen is
 * the only way in and chooses between updating single rows and a full reset. Column numbers follow
 * from the number of weeks, and data and headerData share that layout. Besides the text, data
 * offers typed roles from which the delegate draws.
 */
#include "ui/steering/RasterModell.h"

#include "ui/kit/Kit.h"

namespace kx {

RasterModell::RasterModell(QString nameKopf, QString kapazitaetKopf, QObject* parent)
    : QAbstractTableModel(parent)
    , m_nameKopf(std::move(nameKopf))
    , m_kapazitaetKopf(std::move(kapazitaetKopf))
{
}

void RasterModell::setZeilen(std::vector<RasterZeile> zeilen, QStringList wochen)
{
    // Rows are compared by position, not by id, so a reordered list of equal length is written
    // over the old one without a reset. Identical input emits nothing.
    if (wochen == m_wochen && zeilen.size() == m_zeilen.size()) {
        // Same shape: only the changed rows are told.
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            if (zeilen[i] == m_zeilen[i])
                continue;
            m_zeilen[i] = std::move(zeilen[i]);
            Q_EMIT dataChanged(index(int(i), 0), index(int(i), columnCount() - 1));
        }
        return;
    }
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_wochen = std::move(wochen);
    endResetModel();
}

int RasterModell::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must answer 0.
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

int RasterModell::columnCount(const QModelIndex& parent) const
{
    // With 12 weeks there are 14 columns: 0 for the name, 1 to 12 for the weeks and 13 for the
    // capacity.
    return parent.isValid() ? 0 : wochenAnzahl() + 2;
}

QVariant RasterModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RasterZeile& z = m_zeilen[std::size_t(index.row())];
    const int spalte = index.column();
    const bool woche = spalte >= 1 && spalte <= wochenAnzahl();
    switch (role) {
    case Qt::DisplayRole:
        if (spalte == 0)
            return z.name;
        if (spalte == kapazitaetSpalte())
            return z.kapazitaet;
        // A row may carry fewer cells than there are week titles; the missing ones read as empty.
        // Column 0 has returned above, so the subtraction cannot go negative.
        return std::size_t(spalte - 1) < z.wochen.size() ? z.wochen[std::size_t(spalte - 1)].text : QString();
    case Qt::ToolTipRole:
        if (woche && std::size_t(spalte - 1) < z.wochen.size())
            return z.wochen[std::size_t(spalte - 1)].hilfe;
        return {};
    case Qt::AccessibleTextRole:
        // A screen reader gets the week's title and the help text here, as the cell's short text
        // says little alone.
        if (woche && std::size_t(spalte - 1) < z.wochen.size())
            return m_wochen.value(spalte - 1) + QStringLiteral(": ") + z.wochen[std::size_t(spalte - 1)].hilfe;
        return data(index, Qt::DisplayRole);
    case ArtRolle:
        // Travels as a plain int, which the delegate casts back to RasterZeile::Art.
        return int(z.art);
    case FaltbarRolle:
        return z.faltbar;
    case OffenRolle:
        return z.offen;
    case MitgliederRolle:
        return z.mitglieder;
    case ZelleRolle:
        if (woche && std::size_t(spalte - 1) < z.wochen.size())
            return QVariant::fromValue(z.wochen[std::size_t(spalte - 1)]);
        return {};
    default:
        return {};
    }
}

QVariant RasterModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return m_nameKopf;
        if (section == kapazitaetSpalte())
            return m_kapazitaetKopf;
        // value() answers an empty string for a section outside the weeks.
        return m_wochen.value(section - 1);
    }
    // Both branches are wrapped in QVariant because a flag combination and a single enum value
    // have different types.
    if (role == Qt::TextAlignmentRole)
        return section == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    if (role == Qt::FontRole)
        return Kit::bold(Kit::font(Kit::Text::caption));
    return {};
}

} // namespace kx
