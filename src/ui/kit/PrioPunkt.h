#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

namespace kx {

// A dot for a priority score of 0 to 100 in four bands, told apart by
// colour, by disc or ring and by diameter, so they stay distinct in grey.
class PrioPunkt : public QWidget {
    Q_OBJECT
public:
    struct Band {
        int nummer;       // 1 (highest) to 4
        Kit::Role farbe;
        bool gefuellt;    // disc, else ring
        qreal durchmesser; // points

        bool operator==(const Band&) const = default;
    };

    explicit PrioPunkt(double prioritaet, QWidget* parent = nullptr);

    static Band band(double prioritaet);
    // "Priorität 55" for 55.7; the number is cut toward zero.
    static QString hilfeText(double prioritaet);

    double prioritaet() const { return m_prioritaet; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_prioritaet;
};

} // namespace kx
