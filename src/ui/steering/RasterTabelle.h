#pragma once

#include <QTableView>
#include <QUuid>

#include <optional>

namespace kx {

class RasterModell;

// A week grid on the page: as high as its rows (the page scrolls, not the
// grid), sideways scrolling when allowed, no selection. A click on the
// name of a foldable team row reports the team, as Space or Return do on
// its current row.
class RasterTabelle : public QTableView {
    Q_OBJECT
public:
    RasterTabelle(RasterModell* modell, bool seitwaerts, QWidget* parent = nullptr);

    RasterModell* modell() const { return m_modell; }
    // The rectangle of a cell in viewport coordinates (tests click there).
    QRect zellenRechteck(int zeile, int spalte) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void teamGeklickt(const QUuid& teamId);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void teamMelden(const QModelIndex& index);
    // The keyboard's cell stays on its team or person when the rows are set anew.
    void aktuelleMerken();
    void aktuelleWiederfinden();
    void anpassen();
    int inhaltsHoehe() const;

    RasterModell* m_modell;
    bool m_seitwaerts;
    struct Gemerkt {
        QUuid id;
        int spalte;
    };
    std::optional<Gemerkt> m_gemerkt;
};

} // namespace kx
