#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

class QLabel;

namespace kx {

class KpiKachel;

// "Kennzahlen": mean utilisation, overload weeks, absence rate and skill
// bottlenecks of the internal staff over the horizon.
class KennzahlenSektion : public SectionCard {
    Q_OBJECT
public:
    explicit KennzahlenSektion(QWidget* parent = nullptr);

    void zeigen(const SteuerungsStand& stand);

    KpiKachel* auslastung() const { return m_auslastung; }
    KpiKachel* ueberlast() const { return m_ueberlast; }
    KpiKachel* abwesenheit() const { return m_abwesenheit; }
    KpiKachel* engpaesse() const { return m_engpaesse; }
    QLabel* leerText() const { return m_leer; }
    QWidget* kacheln() const { return m_kacheln; }

private:
    QLabel* m_leer;
    QWidget* m_kacheln;
    KpiKachel* m_auslastung;
    KpiKachel* m_ueberlast;
    KpiKachel* m_abwesenheit;
    KpiKachel* m_engpaesse;
};

} // namespace kx
