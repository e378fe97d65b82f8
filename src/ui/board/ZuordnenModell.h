#pragma once

#include <QAbstractListModel>
#include <QUuid>

#include <functional>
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
        bool operator==(const Zeile&) const = default;
    };
    // The name of a task's pending choice; none without one.
    using WahlName = std::function<std::optional<QString>(const QUuid&)>;

    explicit ZuordnenModell(WahlName wahlName, QObject* parent = nullptr);

    void setzen(std::vector<Zeile> zeilen);
    // The choices changed: every row's picker label may read differently.
    void wahlGeaendert();
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    int zeileVon(const QUuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    WahlName m_wahlName;
    std::vector<Zeile> m_zeilen;
};

} // namespace kx
