#pragma once

#include <QAbstractListModel>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// The rows of the assignment sheet: one open task without a responsible
// person each, with its identifier, title and the name of its pending choice.
class ZuordnenModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle { IdRolle = Qt::UserRole + 1, KennungRolle, WahlRolle };

    struct Zeile {
        QUuid id;
        QString kennung;
        QString titel;
        std::optional<QString> wahl; // the name of the pending choice
        bool operator==(const Zeile&) const = default;
    };

    explicit ZuordnenModell(QObject* parent = nullptr);

    // Tells the view of the rows that differ, and of those only.
    void setzen(std::vector<Zeile> zeilen);
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Zeile> m_zeilen;
};

} // namespace kx
