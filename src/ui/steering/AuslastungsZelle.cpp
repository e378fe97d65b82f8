/*
 * Turns planned days, capacity and availability into a finished grid cell with its text, symbol,
 * colours and help. person and fest both start from inhalt, which sets all that the two kinds
 * share, and then add their own background and help text. The thresholds work on the percentage
 * that prozent has rounded, so figure, colour and symbol agree with each other.
 */
#include "ui/steering/AuslastungsZelle.h"

#include "base/ZahlText.h"

#include <QCoreApplication>

#include <cmath>

namespace kx {

namespace {

// Uses the same limits as farbe, above 100 and from 70; change them together, and in zellenHilfe
// as well.
QString statusSymbol(int prozent)
{
    if (prozent > 100)
        return QStringLiteral("exclamationmark.triangle.fill");
    if (prozent >= 70)
        return QStringLiteral("gauge.high");
    return QStringLiteral("checkmark.circle");
}

// What both kinds of cell show; the caller sets the background.
AuslastungsZelle inhalt(double geplant, double kapazitaet, double anteil)
{
    AuslastungsZelle z;
    z.geplant = geplant;
    z.kapazitaet = kapazitaet;
    z.anteil = anteil;
    z.prozent = Auslastungsregel::prozent(geplant, kapazitaet);
    z.farbe = Auslastungsregel::farbe(geplant, kapazitaet);
    // A cell with a plan takes the status colour at full strength; one without is a faint grey.
    if (geplant > 0) {
        z.vordergrund = z.farbe;
    } else {
        z.vordergrund = Kit::Role::secondary;
        z.vordergrundAlpha = 0.45;
    }
    // The order matters: the umbrella is for an absent week without a plan. If something is
    // planned in an absent week, the figure must still show, so it falls through to the branches
    // below.
    if (z.abwesend() && geplant <= 0) {
        z.symbol = QStringLiteral("beach.umbrella");
    } else if (geplant > 0 && !z.prozent) {
        // Planned work without capacity has no percentage, so it shows the bare figure with no
        // symbol and not bold.
        z.text = ZahlText::pt(geplant);
    } else if (geplant > 0) {
        z.symbol = statusSymbol(*z.prozent);
        z.text = ZahlText::pt(geplant);
        z.fett = true;
        z.flugzeug = anteil < 0.999;
    } else {
        z.text = QStringLiteral("–");
    }
    return z;
}

} // namespace

AuslastungsZelle AuslastungsZelle::person(double geplant, double kapazitaet, double anteil)
{
    AuslastungsZelle z = inhalt(geplant, kapazitaet, anteil);
    z.hilfe = Auslastungsregel::zellenHilfe(geplant, kapazitaet, anteil);
    if (geplant > 0) {
        z.hintergrund = z.farbe;
        z.hintergrundAlpha = 0.1;
    } else if (z.abwesend()) {
        z.hintergrund = Kit::Role::teal;
        z.hintergrundAlpha = 0.08;
    }
    return z;
}

AuslastungsZelle AuslastungsZelle::fest(double geplant, double kapazitaet, qreal deckkraft, const QString& hilfe)
{
    // A share of 1.0 rules out both the umbrella and the plane, so an empty week shows "–".
    AuslastungsZelle z = inhalt(geplant, kapazitaet, 1.0);
    z.hilfe = hilfe;
    if (geplant > 0) {
        z.hintergrund = z.farbe;
        z.hintergrundAlpha = deckkraft;
    }
    return z;
}

namespace Auslastungsregel {

std::optional<int> prozent(double geplant, double kapazitaet)
{
    if (kapazitaet <= 0)
        return std::nullopt;
    // 3.48 of 5 days is 69.6 %, which becomes 70 and so already counts as orange; 5.02 of 5 is
    // 100.4 %, which becomes 100 and is not yet red.
    return int(std::round(geplant / kapazitaet * 100.0));
}

Kit::Role farbe(double geplant, double kapazitaet)
{
    if (kapazitaet <= 0 || geplant <= 0)
        return Kit::Role::secondary;
    // The check above guarantees a capacity over 0, so prozent has a value to dereference.
    const int p = *prozent(geplant, kapazitaet);
    if (p > 100)
        return Kit::Role::red;
    if (p >= 70)
        return Kit::Role::orange;
    return Kit::Role::green;
}

QString zellenHilfe(double geplant, double kapazitaet, double anteil)
{
    QString haupt;
    if (geplant > 0 && kapazitaet > 0) {
        const int p = *prozent(geplant, kapazitaet);
        const QString urteil = p > 100 ? QCoreApplication::translate("kx::SteuerungView", "Überlast!") : p >= 70 ? QCoreApplication::translate("kx::SteuerungView", "hoch ausgelastet") : QCoreApplication::translate("kx::SteuerungView", "im Rahmen");
        haupt = QCoreApplication::translate("kx::SteuerungView", "%1 PT · %2 — %3").arg(ZahlText::pt(geplant), ZahlText::prozent(p), urteil);
    } else if (geplant > 0) {
        haupt = QCoreApplication::translate("kx::SteuerungView", "%1 PT geplant, keine Kapazität").arg(ZahlText::pt(geplant));
    } else {
        haupt = QCoreApplication::translate("kx::SteuerungView", "keine geplanten PT");
    }
    // The same limit as abwesend(). The margins here and at 0.999 absorb rounding errors in the
    // share, so a nearly full week gets no addition. A share of 0.6 is passed on as 60.
    if (anteil <= 0.001)
        return haupt + QCoreApplication::translate("kx::SteuerungView", " · ganze Woche abwesend/Feiertag");
    if (anteil < 0.999)
        return haupt + QCoreApplication::translate("kx::SteuerungView", " · nur %1 verfügbar").arg(ZahlText::prozent(anteil * 100));
    return haupt;
}

QString teamHilfe(double geplant, double kapazitaet)
{
    if (kapazitaet > 0)
        return QCoreApplication::translate("kx::SteuerungView", "Team: %1/%2 PT · %3 Auslastung")
            .arg(ZahlText::pt(geplant), ZahlText::pt(kapazitaet), ZahlText::prozent(*prozent(geplant, kapazitaet)));
    return QCoreApplication::translate("kx::SteuerungView", "%1 PT geplant · Netto-Kapazität %2 PT").arg(ZahlText::pt(geplant), ZahlText::pt(kapazitaet));
}

} // namespace Auslastungsregel
} // namespace kx
