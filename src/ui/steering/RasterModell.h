#pragma once

#include "ui/steering/RasterZeile.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace kx {

// A week grid over rows that are computed elsewhere: name column, one
// column per week, the capacity (or budget) column. The help text of a
// cell is its tooltip; the delegate reads the row and the cell by role.
class RasterModell : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Rolle { ArtRolle = Qt::UserRole + 1, FaltbarRolle, OffenRolle, MitgliederRolle, ZelleRolle };

    // The two header texts around the weeks ("Team / Mitarbeiter", "Kap./Wo").
    RasterModell(QString nameKopf, QString kapazitaetKopf, QObject* parent = nullptr);

    void setZeilen(std::vector<RasterZeile> zeilen, QStringList wochen);
    const std::vector<RasterZeile>& zeilen() const { return m_zeilen; }
    int wochenAnzahl() const { return int(m_wochen.size()); }
    int kapazitaetSpalte() const { return wochenAnzahl() + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString m_nameKopf;
    QString m_kapazitaetKopf;
    std::vector<RasterZeile> m_zeilen;
    QStringList m_wochen;
};

} // namespace kx
