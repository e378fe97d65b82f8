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
// A click on a row opens its task or its meeting.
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

private:
    void bereichSetzen();
    void zuHeute();
    QString tooltipBei(const QPoint& punkt) const;
    void zeigerSetzen(bool hand);
    const GanttZeichnung& zeichnung();

    Zeitleiste m_z;
    std::optional<GanttZeichnung> m_zeichnung;
    bool m_amHeute = true;       // the user has not scrolled yet
    bool m_selbstGerollt = false; // the chart itself moves to today
    bool m_hand = false;
};

} // namespace kx
