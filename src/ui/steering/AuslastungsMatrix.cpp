/*
 * Shows the weekly utilisation grid for the state handed to zeigen and draws it again when a team
 * is folded or unfolded. Both paths end in neuZeichnen, which builds the rows anew from the kept
 * state, the number of teams and the set of unfolded teams. Without internal staff a short text
 * takes the place of the grid and the gaps hint.
 */
#include "ui/steering/AuslastungsMatrix.h"

#include "planning/Feiertage.h"
#include "ui/kit/Kit.h"
#include "ui/steering/LueckenHinweis.h"
#include "ui/steering/RasterModell.h"
#include "ui/steering/RasterTabelle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

AuslastungsMatrix::AuslastungsMatrix(QWidget* parent)
    : SectionCard(tr("Auslastung (geplante PT je Kalenderwoche)"), QStringLiteral("chart.bar.doc.horizontal"), QString(),
                  parent)
    , m_tabelle(new RasterTabelle(new RasterModell(tr("Team / Mitarbeiter"), tr("Kap./Wo")), true, this))
    , m_hinweis(new LueckenHinweis(this))
    , m_leer(Kit::textLabel(tr("Keine Mitarbeiter im Pool — im Bereich „Mitarbeiter“ anlegen und im Projekt-Team verknüpfen."),
                            Kit::Text::caption, this))
{
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_tabelle->setAccessibleName(tr("Auslastung"));
    inhalt()->addWidget(m_leer);
    inhalt()->addWidget(m_tabelle);
    inhalt()->addWidget(m_hinweis);
    connect(m_tabelle, &RasterTabelle::teamGeklickt, this, &AuslastungsMatrix::umschalten);
}

void AuslastungsMatrix::zeigen(std::shared_ptr<const SteuerungsStand> stand, int anzahlTeams)
{
    // The state must not be null here, as its region is read just below. It is kept because
    // umschalten needs it again later.
    m_stand = std::move(stand);
    m_anzahlTeams = anzahlTeams;
    setUntertitel(tr("Restaufwand ÷ Netto-Kapazität (Feiertage %1 + Urlaub abgezogen). Teams sind aufklappbar; "
                     "Überfälliges fällt in die aktuelle Woche.")
                      .arg(Feiertage::regionName(m_stand->region)));
    neuZeichnen();
}

void AuslastungsMatrix::umschalten(const QUuid& teamId)
{
    // remove answers whether the id was in the set, so one lookup decides between folding and
    // unfolding.
    if (!m_expandiert.remove(teamId))
        m_expandiert.insert(teamId);
    neuZeichnen();
}

void AuslastungsMatrix::neuZeichnen()
{
    // Before the first result a team opened or closed waits for it.
    if (!m_stand)
        return;
    const bool intern = std::ranges::any_of(m_stand->auslastung.zeilen,
                                            [](const auto& z) { return z.person.typ == Person::Typ::intern; });
    m_leer->setVisible(!intern);
    m_tabelle->setVisible(intern);
    QStringList wochen;
    for (const Date& d : m_stand->auslastung.wochenStart)
        wochen << Raster::kwLabel(d);
    // Without internal staff the hidden table is emptied too, so it keeps no rows of an earlier
    // state. m_expandiert stays as it is.
    m_tabelle->modell()->setZeilen(intern ? Raster::matrix(*m_stand, m_anzahlTeams, m_expandiert)
                                          : std::vector<RasterZeile>{},
                                   wochen);
    if (intern)
        m_hinweis->setLuecke(m_stand->auslastung.luecke);
    else
        m_hinweis->hide();
}

} // namespace kx
