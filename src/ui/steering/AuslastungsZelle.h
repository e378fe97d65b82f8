#pragma once

#include "ui/kit/Kit.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace kx {

// One week of one person, team or agent as the grid shows it: figure,
// status symbol, colours and help text. The rules are the same for the
// utilisation matrix and the agents.
struct AuslastungsZelle {
    double geplant = 0;
    double kapazitaet = 0;
    double anteil = 1; // share of the week the person is available
    std::optional<int> prozent;
    Kit::Role farbe = Kit::Role::secondary;
    QString symbol;       // status symbol, "beach.umbrella" for an empty absent week, or empty
    QString text;         // the figure ("%.1f"), "–", or empty beside the umbrella
    bool fett = false;    // figure with a percentage
    bool flugzeug = false; // partly available week
    Kit::Role vordergrund = Kit::Role::secondary;
    qreal vordergrundAlpha = 1;
    std::optional<Kit::Role> hintergrund;
    qreal hintergrundAlpha = 0;
    QString hilfe;

    bool abwesend() const { return anteil <= 0.001; }

    // A person's week.
    static AuslastungsZelle person(double geplant, double kapazitaet, double anteil);
    // A week of a team or an agent: always available, background at the given opacity.
    static AuslastungsZelle fest(double geplant, double kapazitaet, qreal deckkraft, const QString& hilfe);

    bool operator==(const AuslastungsZelle&) const = default;
};

namespace Auslastungsregel {

// planned ÷ capacity × 100, halves away from zero; none without capacity.
std::optional<int> prozent(double geplant, double kapazitaet);
// Grey without capacity or plan, red above 100 %, orange from 70 %, else green.
Kit::Role farbe(double geplant, double kapazitaet);
// The help text of a person's (or agent's) week.
QString zellenHilfe(double geplant, double kapazitaet, double anteil);
// The help text of a team's week.
QString teamHilfe(double geplant, double kapazitaet);

} // namespace Auslastungsregel
} // namespace kx

Q_DECLARE_METATYPE(kx::AuslastungsZelle)
