#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

#include <vector>

class QLabel;
class QVBoxLayout;

namespace kx {

class ForecastZeile;

// "Kapazität vs. Bedarf (Forecast)": one row per team of the roll-up.
class ForecastSektion : public SectionCard {
    Q_OBJECT
public:
    explicit ForecastSektion(QWidget* parent = nullptr);

    void zeigen(const SteuerungsStand& stand);

    const std::vector<ForecastZeile*>& zeilen() const { return m_zeilen; }
    QLabel* leerText() const { return m_leer; }

private:
    QLabel* m_leer;
    QVBoxLayout* m_liste;
    std::vector<ForecastZeile*> m_zeilen;
};

} // namespace kx
