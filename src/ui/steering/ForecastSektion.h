#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

#include <QHash>

#include <vector>

class QLabel;

namespace kx {

class ForecastZeile;
class ZeilenListe;

// "Kapazität vs. Bedarf (Forecast)": one row per team of the roll-up.
class ForecastSektion : public SectionCard {
    Q_OBJECT
public:
    explicit ForecastSektion(QWidget* parent = nullptr);

    void zeigen(const SteuerungsStand& stand);

    std::vector<ForecastZeile*> zeilen() const;
    QLabel* leerText() const { return m_leer; }

private:
    QLabel* m_leer;
    // One row per team, kept by the team's id across results.
    ZeilenListe* m_liste;
    QHash<QString, Arbeitspool::TeamAuslastungsZeile> m_teams;
};

} // namespace kx
