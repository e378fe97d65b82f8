#pragma once

#include <QWidget>

namespace kx {

// A thin capsule track with the done share in green from the left; a share
// above 0 is never drawn narrower than 3 pixels.
class FortschrittBalken : public QWidget {
    Q_OBJECT
public:
    explicit FortschrittBalken(QWidget* parent = nullptr);

    void setAnteil(double anteil);
    double anteil() const { return m_anteil; }
    // The width of the green part at the current size.
    int fuellBreite() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_anteil = 0.0;
};

} // namespace kx
