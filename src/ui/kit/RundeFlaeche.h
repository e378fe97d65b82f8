#pragma once

#include <QWidget>

namespace kx {

// A block on a lightly tinted, rounded background (team cards, rows of the
// billing types, knowledge groups).
class RundeFlaeche : public QWidget {
    Q_OBJECT
public:
    explicit RundeFlaeche(qreal deckkraft, QWidget* parent = nullptr);
    RundeFlaeche(qreal deckkraft, qreal radius, QWidget* parent = nullptr);

    void setDeckkraft(qreal deckkraft);
    qreal deckkraft() const { return m_deckkraft; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_deckkraft;
    qreal m_radius;
};

} // namespace kx
