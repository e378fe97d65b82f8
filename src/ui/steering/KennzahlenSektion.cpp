/*
 * Shows four key figures as tiles, or a hint when there are no internal staff. zeigen() has
 * Kennzahlen compute the figures and sets each tile's text and colour. Separately, anordnen()
 * spreads the tiles over one, two or four columns; it runs once in the constructor and again
 * whenever the tile container is resized.
 */
#include "ui/steering/KennzahlenSektion.h"

#include "base/ZahlText.h"
#include "planning/Feiertage.h"
#include "ui/kit/KennzahlKachel.h"
#include "ui/kit/Kit.h"
#include "ui/steering/Kennzahlen.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace kx {

KennzahlenSektion::KennzahlenSektion(QWidget* parent)
    : SectionCard(tr("Kennzahlen"), QStringLiteral("chart.pie"), QString(), parent)
    , m_leer(Kit::textLabel(tr("Keine internen Mitarbeiter im Pool — im Bereich „Mitarbeiter“ anlegen, dann rechnet die Auslastung."),
                            Kit::Text::caption, this))
    , m_kacheln(new QWidget(this))
    , m_auslastung(KennzahlKachel::gefuellt(tr("Ø-Auslastung"), QStringLiteral("gauge.medium"), m_kacheln))
    , m_ueberlast(KennzahlKachel::gefuellt(tr("Überlast-Wochen"), QStringLiteral("exclamationmark.triangle"), m_kacheln))
    , m_abwesenheit(KennzahlKachel::gefuellt(tr("Abwesenheitsquote"), QStringLiteral("beach.umbrella"), m_kacheln))
    , m_engpaesse(KennzahlKachel::gefuellt(tr("Skill-Engpässe"), QStringLiteral("wrench.and.screwdriver"), m_kacheln))
{
    m_leer->setObjectName(QStringLiteral("keineInternen"));
    m_kacheln->setObjectName(QStringLiteral("kacheln"));
    m_auslastung->setObjectName(QStringLiteral("auslastung"));
    m_ueberlast->setObjectName(QStringLiteral("ueberlast"));
    m_abwesenheit->setObjectName(QStringLiteral("abwesenheit"));
    m_engpaesse->setObjectName(QStringLiteral("engpaesse"));
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    auto* raster = new QGridLayout(m_kacheln);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setSpacing(Kit::space::card);
    // m_spalten is still 0 here, so this first call always fills the grid.
    anordnen();
    // Set here, the grid does not raise it to more tiles' width than it shows in a row.
    m_kacheln->setMinimumWidth(kachelBreite());
    m_kacheln->installEventFilter(this);
    inhalt()->addWidget(m_leer);
    inhalt()->addWidget(m_kacheln);
}

// Watches the container rather than the card, since its width decides the columns. The event is
// passed on, so the container still handles its own resize.
bool KennzahlenSektion::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == m_kacheln && event->type() == QEvent::Resize)
        anordnen();
    return SectionCard::eventFilter(objekt, event);
}

int KennzahlenSektion::kachelBreite() const
{
    // The larger of the two counts, as an explicit minimum width may be below what the tile's
    // content asks for.
    return std::max(m_auslastung->minimumWidth(), m_auslastung->minimumSizeHint().width());
}

void KennzahlenSektion::anordnen()
{
    auto* raster = static_cast<QGridLayout*>(m_kacheln->layout());
    const std::array kacheln{m_auslastung, m_ueberlast, m_abwesenheit, m_engpaesse};
    // Four, two or one in a row: three would leave the fourth alone below.
    const auto breite = [&](int n) { return n * kachelBreite() + (n - 1) * raster->horizontalSpacing(); };
    // With tiles 150 wide and a spacing of 12, four need 636 and two need 312: a width of 635
    // gives two columns, 311 gives one.
    const int spalten = m_kacheln->width() >= breite(4) ? 4 : m_kacheln->width() >= breite(2) ? 2 : 1;
    // Most resizes keep the column count, and the grid is then left alone.
    if (spalten == m_spalten)
        return;
    m_spalten = spalten;
    for (std::size_t i = 0; i < kacheln.size(); ++i) {
        // Each tile leaves its old cell before it gets the new one. Index 3 lands in row 1, column
        // 1 with two columns, and in row 3, column 0 with one.
        raster->removeWidget(kacheln[i]);
        raster->addWidget(kacheln[i], int(i) / spalten, int(i) % spalten);
    }
    // All four columns are set, because a column emptied by going from four to two would otherwise
    // keep its stretch and take width from the tiles.
    for (int spalte = 0; spalte < 4; ++spalte)
        raster->setColumnStretch(spalte, spalte < spalten ? 1 : 0);
}

void KennzahlenSektion::zeigen(const SteuerungsStand& stand)
{
    setUntertitel(tr("Über %1 Wochen, Region %2.")
                      .arg(stand.auslastung.wochenStart.size())
                      .arg(Feiertage::regionName(stand.region)));
    const Kennzahlen k = Kennzahlen::berechnen(stand);
    // Exactly one of the hint and the tiles is shown.
    m_leer->setVisible(k.interne == 0);
    m_kacheln->setVisible(k.interne > 0);
    // The figures are fractions: 0.83 is passed on as 83.
    const auto prozent = [](double wert) { return ZahlText::prozent(wert * 100); };
    m_auslastung->setWert(k.mittlereAuslastung ? prozent(*k.mittlereAuslastung) : QStringLiteral("—"),
                          Kennzahlen::auslastungsFarbe(k.mittlereAuslastung), std::nullopt);
    m_ueberlast->setWert(QString::number(k.ueberlastWochen), k.ueberlastWochen == 0 ? Kit::Role::green : Kit::Role::red,
                         std::nullopt);
    m_abwesenheit->setWert(prozent(k.abwesenheitsquote), Kit::Role::teal, std::nullopt);
    // Without any task that has skills, a count of 0 would appear as a green all-clear, so a dash
    // and a note take its place.
    if (k.mitSkills == 0)
        m_engpaesse->setWert(QStringLiteral("—"), Kit::Role::secondary,
                             tr("keine Aufgabe mit Skills — im Aufgaben-Inspektor pflegen"));
    else
        m_engpaesse->setWert(QString::number(k.skillEngpaesse),
                             k.skillEngpaesse == 0 ? Kit::Role::green : Kit::Role::orange, std::nullopt);
}

} // namespace kx
