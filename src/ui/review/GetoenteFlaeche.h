#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

class QVBoxLayout;

namespace kx {

// A rounded block tinted in one role colour that holds a column of the
// caller's widgets: the assessment box and the proposal cards of the review
// sheets.
class GetoenteFlaeche : public QWidget {
    Q_OBJECT
public:
    GetoenteFlaeche(Kit::Role rolle, qreal alpha, int innenAbstand, QWidget* parent = nullptr);

    QVBoxLayout* spalte() const { return m_spalte; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kit::Role m_rolle;
    qreal m_alpha;
    QVBoxLayout* m_spalte;
};

} // namespace kx
