#pragma once

#include "base/Date.h"
#include "ui/steering/AuslastungsZelle.h"
#include "ui/steering/SteuerungsStand.h"

#include <QSet>
#include <QUuid>

#include <vector>

namespace kx {

// One row of a week grid: a team's roll-up, a person under it, or an AI agent.
struct RasterZeile {
    enum class Art { team, person, agent };

    Art art = Art::person;
    QUuid id;              // team id (nil without team) or person id
    QString name;          // "Ohne Team" for the row without team
    int mitglieder = 0;    // team rows
    bool faltbar = false;  // team rows that react to a click
    bool offen = true;     // team rows
    std::vector<AuslastungsZelle> wochen;
    QString kapazitaet;    // last column

    bool operator==(const RasterZeile&) const = default;
};

namespace Raster {

// "KW " and the ISO week number of the local day, without leading zero.
QString kwLabel(const Date& wochenStart);
// The utilisation matrix: each team's roll-up, then, when it is open, its
// members. With fewer than two teams, and for the row without team, every
// row is open.
std::vector<RasterZeile> matrix(const SteuerungsStand& stand, int anzahlTeams, const QSet<QUuid>& expandiert);
// One row per AI agent, against its weekly budget.
std::vector<RasterZeile> agenten(const SteuerungsStand& stand);

} // namespace Raster
} // namespace kx
