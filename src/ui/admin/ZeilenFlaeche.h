#pragma once

#include <QWidget>

namespace kx {

// The light rounded background of a user row or a conflict card: the
// faintest fill of the palette at 40 %.
class ZeilenFlaeche : public QWidget {
    Q_OBJECT
public:
    ZeilenFlaeche(qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};

} // namespace kx
