/*
 * Offers the pool of one shared, immutable snapshot as a flat list, one row per task in the
 * snapshot's order. A new snapshot replaces the old one whole: if the sequence of tasks changed
 * the model resets, otherwise only rows that show something different are announced. The delegate
 * gets a pointer into the snapshot, not a copy.
 */
#include "ui/steering/TenantPoolModell.h"

#include "base/Isoliert.h"
#include "ui/steering/TenantPoolDelegate.h"

#include <algorithm>

namespace kx {

// Starts on an empty snapshot, so the readers below need no null check; setStand() must therefore
// be given a non-null one.
TenantPoolModell::TenantPoolModell(QObject* parent)
    : QAbstractListModel(parent)
    , m_stand(std::make_shared<const SteuerungsStand>())
{
}

namespace {

bool gleicheAufgabe(const SteuerungsStand::PoolAufgabe& a, const SteuerungsStand::PoolAufgabe& b)
{
    return a.projekt->id == b.projekt->id && a.eintrag.aufgabe.id == b.eintrag.aufgabe.id;
}

// What the row paints and reads out; the due date's colour follows the day on its own.
bool zeigtGleich(const SteuerungsStand::PoolAufgabe& a, const SteuerungsStand::PoolAufgabe& b)
{
    // The effort text is compared on its own because it is worked out from the project as well as
    // the task.
    return a.eintrag == b.eintrag && a.zustaendig == b.zustaendig && a.warnung == b.warnung
        && a.projekt->name == b.projekt->name
        && TenantPoolDelegate::aufwandText(a.eintrag.aufgabe, *a.projekt)
               == TenantPoolDelegate::aufwandText(b.eintrag.aufgabe, *b.projekt);
}

} // namespace

void TenantPoolModell::setStand(std::shared_ptr<const SteuerungsStand> stand)
{
    // Pools of different length also count as unequal, so the loop below can index both with the
    // same i.
    if (!std::ranges::equal(m_stand->pool, stand->pool, gleicheAufgabe)) {
        beginResetModel();
        m_stand = std::move(stand);
        endResetModel();
        return;
    }
    // The same tasks in the same order: the rows read the new stand, and only those that differ repaint.
    const std::shared_ptr<const SteuerungsStand> alt = std::exchange(m_stand, std::move(stand));
    for (std::size_t i = 0; i < m_stand->pool.size(); ++i)
        if (!zeigtGleich(alt->pool[i], m_stand->pool[i]))
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
}

const std::vector<SteuerungsStand::PoolAufgabe>& TenantPoolModell::zeilen() const
{
    return m_stand->pool;
}

int TenantPoolModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_stand->pool.size());
}

QVariant TenantPoolModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SteuerungsStand::PoolAufgabe& z = m_stand->pool[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return z.eintrag.aufgabe.titel;
    case Qt::AccessibleTextRole:
        return TenantPoolDelegate::vorlesen(z);
    case Qt::ToolTipRole:
        return tr("Öffnet das Projekt „%1“").arg(isoliert(z.projekt->name).toHtmlEscaped());
    case ZeileRolle:
        // Points into m_stand: use it at once and don't keep it across setStand(), which may
        // release that snapshot.
        return QVariant::fromValue(&z);
    case ProjektIdRolle:
        return z.projekt->id;
    default:
        return {};
    }
}

} // namespace kx
