/*
 * Shows the teams' forecast as a list of rows keyed by team id, or a hint when there are no team
 * rows. zeigen() copies the team figures into m_teams and hands the keys to the list, whose two
 * callbacks look the figures up there to build or refresh a row. The map must therefore be filled
 * before the keys are passed on.
 */
#include "ui/steering/ForecastSektion.h"

#include "ui/kit/Kit.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/steering/ForecastZeile.h"

#include <QLabel>

namespace kx {

ForecastSektion::ForecastSektion(QWidget* parent)
    : SectionCard(tr("Kapazität vs. Bedarf (Forecast)"), QStringLiteral("chart.bar.xaxis"),
                  tr("Geplanter Bedarf gegen verfügbare Netto-Kapazität je Team über den Horizont."), parent)
    , m_leer(Kit::textLabel(tr("Keine internen Mitarbeiter mit Kapazität — im Bereich „Mitarbeiter“ Kapazität in PT/Woche eintragen."),
                            Kit::Text::caption, this))
    , m_liste(new ZeilenListe([this](const QString& s) { return new ForecastZeile(m_teams.value(s)); },
                              [this](QWidget* z, const QString& s) { static_cast<ForecastZeile*>(z)->zeigen(m_teams.value(s)); },
                              this))
{
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    // A handful of teams: all rows at once.
    m_liste->setAlleBauen();
    m_liste->setAbstand(Kit::space::medium);
    inhalt()->addWidget(m_leer);
    inhalt()->addWidget(m_liste);
}

void ForecastSektion::zeigen(const SteuerungsStand& stand)
{
    const auto schluessel = ZeilenListe::schluesselVon(stand.teamZeilen, &Arbeitspool::TeamAuslastungsZeile::id);
    m_teams.clear();
    // stelle is the team's position in teamZeilen, so the copy in m_teams does not depend on the
    // lifetime of stand.
    for (const auto& [key, stelle] : schluessel.stellen.asKeyValueRange())
        m_teams.insert(key, stand.teamZeilen[std::size_t(stelle)]);
    m_liste->setZeilen(schluessel.liste);
    m_leer->setVisible(stand.teamZeilen.empty());
}

std::vector<ForecastZeile*> ForecastSektion::zeilen() const
{
    std::vector<ForecastZeile*> out;
    // The cast holds because the list's build callback creates nothing but ForecastZeile.
    for (QWidget* z : m_liste->zeilen())
        out.push_back(static_cast<ForecastZeile*>(z));
    return out;
}

} // namespace kx
