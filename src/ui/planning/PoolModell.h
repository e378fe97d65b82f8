#pragma once

#include "planning/PoolEintrag.h"

#include <QAbstractListModel>

#include <vector>

namespace kx {

// What one row of the work pool shows, taken from the pool entry and the
// project when the pool is computed.
struct PoolZeile {
    Arbeitspool::PoolEintrag eintrag;
    QString kennung;            // "ABC-12"; empty before numbering
    QString person;             // responsible participant, else the free text
    bool extern_ = false;       // the participant has no pool person
    QString rest;               // the remaining effort as written, only when above 0

    const QUuid& id() const { return eintrag.aufgabe.id; }
    bool pruefTask() const { return eintrag.aufgabe.prueftFuerId.has_value(); }

    // The row of one pool entry: the responsible participant is the one named
    // by the assignee, or without one by the responsible id.
    static PoolZeile von(const Arbeitspool::PoolEintrag& eintrag, const Project& projekt);

    bool operator==(const PoolZeile&) const = default;
};

// The ready work pool, one row per task in the order the pool computation
// gives. Rows are known by task id: a new pool with the same tasks in the
// same order changes only the rows that differ.
class PoolModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle { ZeileRolle = Qt::UserRole + 1, IdRolle };

    explicit PoolModell(QObject* parent = nullptr);

    void setZeilen(std::vector<PoolZeile> zeilen);
    const std::vector<PoolZeile>& zeilen() const { return m_zeilen; }
    const PoolZeile* zeile(const QModelIndex& index) const;
    QModelIndex indexVon(const QUuid& aufgabeId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // A row in words, in the order painted, for a screen reader.
    static QString vorlesen(const PoolZeile& z);

    std::vector<PoolZeile> m_zeilen;
};

} // namespace kx

Q_DECLARE_METATYPE(const kx::PoolZeile*)
