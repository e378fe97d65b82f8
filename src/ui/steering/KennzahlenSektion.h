#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

class QLabel;

namespace kx {

class KennzahlKachel;

// "Kennzahlen": mean utilisation, overload weeks, absence rate and skill
// bottlenecks of the internal staff over the horizon.
class KennzahlenSektion : public SectionCard {
    Q_OBJECT
public:
    explicit KennzahlenSektion(QWidget* parent = nullptr);

    void zeigen(const SteuerungsStand& stand);

private:
    QLabel* m_leer;
    QWidget* m_kacheln;
    KennzahlKachel* m_auslastung;
    KennzahlKachel* m_ueberlast;
    KennzahlKachel* m_abwesenheit;
    KennzahlKachel* m_engpaesse;
};

} // namespace kx
