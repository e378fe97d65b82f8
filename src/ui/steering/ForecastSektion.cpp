#include "ui/steering/ForecastSektion.h"

#include "ui/kit/Kit.h"
#include "ui/steering/ForecastZeile.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

ForecastSektion::ForecastSektion(QWidget* parent)
    : SectionCard(tr("Kapazität vs. Bedarf (Forecast)"), QStringLiteral("chart.bar.xaxis"),
                  tr("Geplanter Bedarf gegen verfügbare Netto-Kapazität je Team über den Horizont."), parent)
    , m_leer(Kit::textLabel(tr("Keine internen Mitarbeiter mit Kapazität — im Bereich „Mitarbeiter“ Kapazität in PT/Woche eintragen."),
                            Kit::Text::caption, this))
    , m_liste(new QVBoxLayout)
{
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_liste->setSpacing(Kit::space::medium);
    inhalt()->addWidget(m_leer);
    inhalt()->addLayout(m_liste);
}

void ForecastSektion::zeigen(const SteuerungsStand& stand)
{
    // A handful of teams: the rows are made afresh.
    for (ForecastZeile* z : m_zeilen)
        delete z;
    m_zeilen.clear();
    for (const auto& team : stand.teamZeilen) {
        auto* zeile = new ForecastZeile(team, this);
        m_liste->addWidget(zeile);
        m_zeilen.push_back(zeile);
    }
    m_leer->setVisible(m_zeilen.empty());
}

} // namespace kx
