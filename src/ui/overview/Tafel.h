#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

#include <optional>

namespace kx {

// A block of the dashboard on a rounded, tinted fill with an optional inner
// border: the escalation banner, gate tiles, task rows and figure tiles. A
// clickable one reacts on its whole rectangle, the space between its
// children included.
class Tafel : public QWidget {
    Q_OBJECT
public:
    struct Look {
        Kit::Role farbe = Kit::Role::quaternary;
        qreal fuellung = Kit::alpha::cardFill;
        std::optional<qreal> rand; // opacity of a 1-point border in the same colour
        qreal radius = Kit::radius::row;
    };

    explicit Tafel(Look look, QWidget* parent = nullptr);

    void setKlickbar(bool klickbar);
    // Another tint for the fill and the border, e.g. when a light changes.
    void setFarbe(Kit::Role farbe);
    bool klickbar() const { return m_klickbar; }
    const Look& look() const { return m_look; }

Q_SIGNALS:
    void geklickt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Look m_look;
    bool m_klickbar = false;
    bool m_gedrueckt = false;
};

} // namespace kx
