/*
 * Turns work pool figures into short coloured capsules, one per gate and one per overbooked or
 * unstaffed skill. gateChips() and engpassChips() build plain Chip values of text and colour,
 * which can be compared without a widget. kapsel() and setzen() turn a Chip into a widget; since
 * kapsel() fills its new capsule through setzen(), a refilled capsule looks the same as a fresh
 * one.
 */
#include "ui/planning/PlanungsChips.h"

#include "base/Isoliert.h"
#include "ui/kit/Kapsel.h"
#include "base/ZahlText.h"

#include <QCoreApplication>


namespace kx::PlanungsChips {

QString gateText(const Arbeitspool::GateKritikalitaet& g)
{
    QString text = isoliert(g.gate.name);
    if (g.pufferAT)
        text += QCoreApplication::translate("kx::PlanungsChips", " · %1 AT").arg(*g.pufferAT);
    text += QCoreApplication::translate("kx::PlanungsChips", " · %1 PT offen").arg(ZahlText::pt(g.restPT));
    // Counts the entries without an effort: 4 of 7 maintained gives "(3× ohne Aufwand)", 7 of 7
    // adds nothing.
    if (g.gepflegt < g.gesamt)
        text += QCoreApplication::translate("kx::PlanungsChips", " (%1× ohne Aufwand)").arg(g.gesamt - g.gepflegt);
    return text;
}

Kit::Role farbe(Arbeitspool::Ampel ampel)
{
    switch (ampel) {
    case Arbeitspool::Ampel::gruen: return Kit::Role::green;
    case Arbeitspool::Ampel::gelb: return Kit::Role::yellow;
    case Arbeitspool::Ampel::rot: return Kit::Role::red;
    case Arbeitspool::Ampel::grau: return Kit::Role::gray;
    }
    return Kit::Role::gray;
}

std::vector<Chip> gateChips(const std::vector<Arbeitspool::GateKritikalitaet>& gates)
{
    std::vector<Chip> chips;
    for (const auto& g : gates)
        chips.push_back({gateText(g), farbe(g.ampel)});
    return chips;
}

bool zeigen(const Arbeitspool::SkillEngpass& e)
{
    // A ratio of exactly 1.0 already counts: 10 PT of demand against 10 PT is shown. The capacity
    // is tested first so that the division never meets a zero.
    return e.traeger == 0 || (e.kapazitaetPT > 0 && e.nachfragePT / e.kapazitaetPT >= 1.0);
}

std::vector<Chip> engpassChips(const std::vector<Arbeitspool::SkillEngpass>& engpaesse)
{
    std::vector<Chip> chips;
    for (const auto& e : engpaesse) {
        if (!zeigen(e))
            continue;
        if (e.traeger == 0) {
            chips.push_back({e.name + QObject::tr(": kein Träger im Team!"), Kit::Role::red});
            continue;
        }
        // After zeigen(), a skill with holders has a capacity above zero and a ratio of at least
        // 1.
        const double ratio = e.kapazitaetPT > 0 ? e.nachfragePT / e.kapazitaetPT : 0;
        chips.push_back({e.name + QStringLiteral(": ×") + ZahlText::fest(ratio, 1) + QObject::tr(" überbucht"),
                         Kit::Role::orange});
    }
    return chips;
}

QWidget* kapsel(const Chip& chip)
{
    auto* k = new Kapsel;
    k->setAbstand(Kit::space::stepGap);
    k->setInsets(Kit::space::medium, Kit::space::capsuleGap);
    k->setKuerzbar(true);
    // At most its own width, left in the column.
    k->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setzen(k, chip);
    return k;
}

void setzen(QWidget* kapsel, const Chip& chip)
{
    // The cast is unchecked, so the widget must really be a Kapsel.
    auto* k = static_cast<Kapsel*>(kapsel);
    k->setTeile({{.symbol = QStringLiteral("circle.fill"), .symbolPoints = 8, .role = chip.farbe},
                 {.text = chip.text, .style = Kit::Text::caption, .role = Kit::Role::primary}});
    k->setFuellung(Kapsel::Fuellung{chip.farbe, Kit::alpha::chip});
    k->setAccessibleName(chip.text);
    // A long gate name ends in "…" in a narrow column; the tool tip keeps it whole.
    k->setToolTip(chip.text);
}

} // namespace kx::PlanungsChips
