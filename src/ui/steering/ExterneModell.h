#pragma once

#include "ui/steering/SteuerungsStand.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace kx {

// The external participants of the "Externe" card, one row each. Rows are
// kept by project and participant: a new state that keeps who is listed
// only refreshes the rows whose contents changed.
class ExterneModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle { ProjektRolle = Qt::UserRole + 1, AufgabenRolle, UeberfaelligRolle, StilleRolle };

    using QAbstractListModel::QAbstractListModel;

    void setEintraege(const std::vector<SteuerungsStand::Extern>& eintraege);
    // The latest entry of a row; a draft taken from it is a snapshot of now.
    const SteuerungsStand::Extern& eintrag(int row) const { return m_eintraege.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    static QString aufgabenText(const SteuerungsStand::Extern& e);
    // "3 überfällig"; none without overdue tasks.
    static std::optional<QString> ueberfaelligText(const SteuerungsStand::Extern& e);
    // "still seit 7 AT" or "noch nie Rückmeldung"; none below the project's threshold.
    static std::optional<QString> stilleText(const SteuerungsStand::Extern& e);

private:
    std::vector<SteuerungsStand::Extern> m_eintraege;
};

} // namespace kx
