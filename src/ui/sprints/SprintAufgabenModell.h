#pragma once

#include "model/ProjektAufgabe.h"

#include <QAbstractListModel>

#include <vector>

namespace kx {

// Task rows of one list as pointers into the project record its view holds.
// A new state with the same tasks in the same order updates only the rows
// whose task changed; another set of tasks resets the list.
class SprintAufgabenModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle { IdRolle = Qt::UserRole + 1 };

    explicit SprintAufgabenModell(QObject* parent = nullptr);

    // The old record must still live while this compares against it.
    void setzen(std::vector<const ProjektAufgabe*> aufgaben);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const ProjektAufgabe* aufgabe(int row) const;
    // The row of a task; -1 when the list does not show it.
    int zeileVon(const QUuid& id) const;

private:
    std::vector<const ProjektAufgabe*> m_zeilen;
};

} // namespace kx
