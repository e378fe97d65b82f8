#pragma once

#include "planning/Auslastung.h"
#include "ui/steering/Kennzahlen.h"

#include <QWidget>

class QLabel;

namespace kx {

// One team's demand against its net capacity over the horizon: figures,
// a bar filled up to the quota (at most full), and the shortfall.
class ForecastZeile : public QWidget {
    Q_OBJECT
public:
    explicit ForecastZeile(const Arbeitspool::TeamAuslastungsZeile& team, QWidget* parent = nullptr);
    // Shows the team's figures now, in place.
    void zeigen(const Arbeitspool::TeamAuslastungsZeile& team);

    const Forecast& forecast() const { return m_forecast; }
    QString name() const;
    QString zahlen() const;
    // Empty without capacity.
    QString prozent() const;
    // Empty unless the demand exceeds the capacity.
    QString unterdeckung() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Forecast m_forecast;
    QLabel* m_name;
    QLabel* m_zahlen;
    QLabel* m_prozent;
    QWidget* m_balken;
    QLabel* m_warnung;
    QLabel* m_unterdeckung;
};

} // namespace kx
