#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

#include <optional>

namespace kx {

// A thin full-width track with a filled part from the left. A set share
// (0 to 1) fills at least a 3-pixel stub; without a share nothing is filled.
class Balken : public QWidget {
    Q_OBJECT
public:
    explicit Balken(QWidget* parent = nullptr);

    void setStand(std::optional<double> anteil, Kit::Role rolle);
    const std::optional<double>& anteil() const { return m_anteil; }
    Kit::Role rolle() const { return m_rolle; }
    // The filled width at the current width; 0 without a share.
    int gefuellt() const;
    static int gefuellt(const std::optional<double>& anteil, int breite);
    // Track and filled part in `bereich`, for rows that paint themselves.
    static void malen(QPainter& painter, const QRect& bereich, const std::optional<double>& anteil, Kit::Role rolle,
                      const QPalette& palette);

    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> m_anteil;
    Kit::Role m_rolle = Kit::Role::secondary;
};

} // namespace kx
