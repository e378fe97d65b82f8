#pragma once

#include <QWidget>

#include <optional>

namespace kx {

// A separator line the user drags sideways to resize the panel to its
// right between a smallest and a largest width. The width always comes
// from the width at the start of the drag and the whole movement, so it
// never drifts and dragging back restores it.
class ZiehTrenner : public QWidget {
    Q_OBJECT
public:
    ZiehTrenner(double breite, double minBreite, double maxBreite, QWidget* parent = nullptr);

    // The width for a drag of dx (positive to the right) from startBreite.
    static double breiteNach(double startBreite, double dx, double minBreite, double maxBreite);

    double breite() const { return m_breite; }
    void setBreite(double breite) { m_breite = breite; }
    bool aktiv() const { return m_start.has_value(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void breiteGeaendert(double breite);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_breite;
    double m_min;
    double m_max;
    std::optional<double> m_start;      // width when the drag began
    std::optional<double> m_pressX;     // x of the press on the screen
};

} // namespace kx
