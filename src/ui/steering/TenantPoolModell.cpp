#include "ui/steering/TenantPoolModell.h"

#include "base/Isoliert.h"
#include "ui/steering/TenantPoolDelegate.h"

namespace kx {

TenantPoolModell::TenantPoolModell(QObject* parent)
    : QAbstractListModel(parent)
    , m_stand(std::make_shared<const SteuerungsStand>())
{
}

void TenantPoolModell::setStand(std::shared_ptr<const SteuerungsStand> stand)
{
    beginResetModel();
    m_stand = std::move(stand);
    endResetModel();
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
        return QVariant::fromValue(&z);
    case ProjektIdRolle:
        return z.projekt->id;
    default:
        return {};
    }
}

} // namespace kx
