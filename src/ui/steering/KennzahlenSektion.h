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

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    // Four tiles in a row where they fit, else two rows of two: a narrow
    // column does not scroll the whole page sideways.
    void anordnen();
    int kachelBreite() const;

    QLabel* m_leer;
    QWidget* m_kacheln;
    KennzahlKachel* m_auslastung;
    KennzahlKachel* m_ueberlast;
    KennzahlKachel* m_abwesenheit;
    KennzahlKachel* m_engpaesse;
    int m_spalten = 0;
};

} // namespace kx
