#pragma once

#include <QTableView>
#include <QUuid>

namespace kx {

class RasterModell;

// A week grid on the page: as high as its rows (the page scrolls, not the
// grid), sideways scrolling when allowed, no selection. A click on the
// name of a foldable team row reports the team.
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

private:
    void anpassen();
    int inhaltsHoehe() const;

    RasterModell* m_modell;
    bool m_seitwaerts;
};

} // namespace kx
