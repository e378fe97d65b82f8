#pragma once

#include "model/DailyTodoLogic.h"

#include <QAbstractListModel>

namespace kx {

class PersonStore;

// The loose to-dos that one filter of the daily list shows, in its order.
// A change of the people pool recomputes the rows: a changed to-do updates
// its own row; only a change of which to-dos are shown, or of their order,
// resets the list.
class LoseAufgabenModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle { IdRolle = Qt::UserRole + 1 };

    LoseAufgabenModell(PersonStore& personen, const TodoFilter& filter, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The to-do of a row as last taken from the store.
    const LoseAufgabe& aufgabe(int row) const { return m_zeilen[std::size_t(row)]; }
    // The row of a to-do; -1 when it is not shown.
    int zeileVon(const QUuid& id) const;

    // Reads the store and the clock again (the day windows move at midnight).
    void neuBerechnen();

private:
    PersonStore& m_personen;
    TodoFilter m_filter;
    std::vector<LoseAufgabe> m_zeilen;
};

} // namespace kx
