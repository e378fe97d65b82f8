#pragma once

#include "planning/Zeitleiste.h"
#include "ui/timeline/GanttZeichnung.h"

#include <QAbstractScrollArea>

#include <functional>
#include <optional>

namespace kx {

// The scrolling Gantt chart: one painted viewport over a timeline, its
// header and meetings lane held at the top while the rows scroll. Nothing
// is laid out per row or day; a chart of any length paints what is visible.
// A click on a row opens its task or its meeting; from the keyboard the
// arrow keys move a ring among those rows and Space or Return opens one.
class GanttFlaeche : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GanttFlaeche(QWidget* parent = nullptr);

    void setZeitleiste(Zeitleiste z);
    const Zeitleiste& zeitleiste() const { return m_z; }

    std::function<void(const QUuid& aufgabeId)> onOpenTask;
    std::function<void(const QString& sessionId)> onOpenMeeting;

    // The row under a point of the viewport, none outside the rows.
    std::optional<std::size_t> zeileBei(const QPoint& punkt) const;
    // The middle of a row in viewport coordinates, scrolled into view first.
    QPoint zeilenMitte(std::size_t zeile);
    // The row the keyboard acts on, by its id: the same task stays current when the rows change.
    std::optional<std::size_t> aktuelleZeile() const;
    // Where "Heute" stands in the viewport.
    double heuteImFenster() const;
    // Up to this height the chart grows with its rows; beyond, it scrolls.
    static constexpr int hoechstens = 620;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void bereichSetzen();
    void zuHeute();
    QString tooltipBei(const QPoint& punkt) const;
    void zeigerSetzen(bool hand);
    bool oeffnet(std::size_t zeile) const;
    void oeffnen(std::size_t zeile);
    // The next row that opens something from `ab` on in the direction `schritt`.
    std::optional<std::size_t> naechste(std::ptrdiff_t ab, std::ptrdiff_t schritt) const;
    // The first such row in view, for a keyboard that has none yet.
    std::optional<std::size_t> ersteImBlick() const;
    void aktuellSetzen(std::size_t zeile);
    void balkenZeigen(std::size_t zeile);
    const GanttZeichnung& zeichnung();

    Zeitleiste m_z;
    std::optional<GanttZeichnung> m_zeichnung;
    bool m_amHeute = true;       // the user has not scrolled yet
    bool m_selbstGerollt = false; // the chart itself moves to today
    bool m_hand = false;
    QString m_aktuell; // the id of the keyboard's row
};

} // namespace kx
