#pragma once

#include "ui/steering/SteuerungsStand.h"

#include <QAbstractListModel>

#include <vector>

namespace kx {

// The rows of the "Skill-Engpässe" card, project by project. Rows are kept
// by project and skill: a new state that lists the same bottlenecks only
// refreshes the rows whose figures changed.
class EngpassModell : public QAbstractListModel {
    Q_OBJECT
public:
    // FarbeRolle holds a Kit::Role as int; ProjektRolle the project's name.
    enum Rolle { FarbeRolle = Qt::UserRole + 1, SymbolRolle, ProjektRolle };

    using QAbstractListModel::QAbstractListModel;

    void setEintraege(const std::vector<SteuerungsStand::Engpass>& eintraege);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // "SAP: ×1.5 überbucht" or "SAP: kein Träger im Team".
    static QString text(const Arbeitspool::SkillEngpass& engpass);

private:
    std::vector<SteuerungsStand::Engpass> m_eintraege;
};

} // namespace kx
