#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

namespace kx {

// A block on a lightly tinted, rounded background (team cards, rows of the
// billing types, knowledge groups, user rows, conflict cards); tinted in the
// faintest colour of the palette unless another role is given (the review
// sheets' assessment box and proposal cards).
class RundeFlaeche : public QWidget {
    Q_OBJECT
public:
    explicit RundeFlaeche(qreal deckkraft, QWidget* parent = nullptr);
    RundeFlaeche(qreal deckkraft, qreal radius, QWidget* parent = nullptr);
    RundeFlaeche(Kit::Role rolle, qreal deckkraft, qreal radius, QWidget* parent = nullptr);

    void setDeckkraft(qreal deckkraft);
    qreal deckkraft() const { return m_deckkraft; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kit::Role m_rolle;
    qreal m_deckkraft;
    qreal m_radius;
};

} // namespace kx
