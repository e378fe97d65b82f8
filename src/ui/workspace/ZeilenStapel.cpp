/*
 * Keeps a column of widgets in step with the first rows of a model. Layout position equals model
 * row, so the layout's count is also the number of rows built and no separate counter is kept.
 * Changed data goes to the update callback, while a change of rows or a reset clears the column
 * and starts again with one block.
 */
#include "ui/workspace/ZeilenStapel.h"

#include <QAbstractItemModel>
#include <QLayoutItem>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

ZeilenStapel::ZeilenStapel(QAbstractItemModel& modell, Fabrik fabrik, Aktualisieren aktualisieren, int abstand,
                           QWidget* parent)
    : QWidget(parent)
    , m_modell(modell)
    , m_fabrik(std::move(fabrik))
    , m_aktualisieren(std::move(aktualisieren))
    , m_spalte(new QVBoxLayout(this))
{
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(abstand);
    connect(&m_modell, &QAbstractItemModel::modelReset, this, &ZeilenStapel::aufbauen);
    connect(&m_modell, &QAbstractItemModel::rowsInserted, this, &ZeilenStapel::aufbauen);
    connect(&m_modell, &QAbstractItemModel::rowsRemoved, this, &ZeilenStapel::aufbauen);
    connect(&m_modell, &QAbstractItemModel::rowsMoved, this, &ZeilenStapel::aufbauen);
    connect(&m_modell, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& oben, const QModelIndex& unten) {
                // Rows not built yet give null and are skipped; the factory makes them later.
                for (int row = oben.row(); row <= unten.row(); ++row)
                    if (QWidget* w = zeile(row))
                        m_aktualisieren(w, row);
            });
    aufbauen();
}

int ZeilenStapel::anzahl() const
{
    return m_spalte->count();
}

QWidget* ZeilenStapel::zeile(int row) const
{
    QLayoutItem* item = row >= 0 && row < m_spalte->count() ? m_spalte->itemAt(row) : nullptr;
    return item ? item->widget() : nullptr;
}

void ZeilenStapel::aufbauen()
{
    while (QLayoutItem* item = m_spalte->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once but deleted later, since the rebuild may have been set off from
            // within this very row.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    mehrZeigen();
}

bool ZeilenStapel::hatMehr() const
{
    return m_spalte->count() < m_modell.rowCount();
}

void ZeilenStapel::mehrZeigen()
{
    // With 45 rows the calls build up to 20, 40 and 45; a further call adds nothing.
    const int bis = std::min(m_modell.rowCount(), m_spalte->count() + block);
    for (int row = m_spalte->count(); row < bis; ++row)
        m_spalte->addWidget(m_fabrik(row));
}

} // namespace kx
