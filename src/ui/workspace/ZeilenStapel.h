#pragma once

#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

namespace kx {

// A column of row widgets over a list model: one widget per row, made by the
// factory; a changed row is brought up to date in place, and only a reset
// or a change of rows builds the column anew. Long lists are built a block
// at a time: the first block at once, the next when the host asks (as the
// user scrolls towards the end), so thousands of rows never stall the window.
class ZeilenStapel : public QWidget {
    Q_OBJECT
public:
    using Fabrik = std::function<QWidget*(int row)>;
    using Aktualisieren = std::function<void(QWidget* zeile, int row)>;

    ZeilenStapel(QAbstractItemModel& modell, Fabrik fabrik, Aktualisieren aktualisieren, int abstand,
                 QWidget* parent = nullptr);

    static constexpr int block = 20;

    // Rows built so far.
    int anzahl() const;
    QWidget* zeile(int row) const;
    // True while the model has rows not yet built.
    bool hatMehr() const;
    // Builds the next block of rows.
    void mehrZeigen();

private:
    void aufbauen();

    QAbstractItemModel& m_modell;
    Fabrik m_fabrik;
    Aktualisieren m_aktualisieren;
    QVBoxLayout* m_spalte;
};

} // namespace kx
