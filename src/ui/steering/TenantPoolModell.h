#pragma once

#include "ui/steering/SteuerungsStand.h"

#include <QAbstractListModel>

namespace kx {

// The ready tasks of every planning project in one list by urgency. The
// delegate reads a row through ZeileRolle; the tooltip names the project
// a click opens.
class TenantPoolModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle { ZeileRolle = Qt::UserRole + 1, ProjektIdRolle };

    explicit TenantPoolModell(QObject* parent = nullptr);

    void setStand(std::shared_ptr<const SteuerungsStand> stand);
    const std::vector<SteuerungsStand::PoolAufgabe>& zeilen() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const SteuerungsStand> m_stand;
};

} // namespace kx

Q_DECLARE_METATYPE(const kx::SteuerungsStand::PoolAufgabe*)
