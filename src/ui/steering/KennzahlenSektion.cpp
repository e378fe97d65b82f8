#include "ui/steering/KennzahlenSektion.h"

#include "ui/kit/ZahlText.h"
#include "planning/Feiertage.h"
#include "ui/kit/KennzahlKachel.h"
#include "ui/kit/Kit.h"
#include "ui/steering/Kennzahlen.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    int spalte = 0;
    for (KennzahlKachel* k : {m_auslastung, m_ueberlast, m_abwesenheit, m_engpaesse}) {
        raster->addWidget(k, 0, spalte);
        raster->setColumnStretch(spalte++, 1);
    }
    inhalt()->addWidget(m_leer);
    inhalt()->addWidget(m_kacheln);
}

void KennzahlenSektion::zeigen(const SteuerungsStand& stand)
{
    setUntertitel(tr("Über %1 Wochen, Region %2.")
                      .arg(stand.auslastung.wochenStart.size())
                      .arg(Feiertage::regionName(stand.region)));
    const Kennzahlen k = Kennzahlen::berechnen(stand);
    m_leer->setVisible(k.interne == 0);
    m_kacheln->setVisible(k.interne > 0);
    const auto prozent = [](double wert) { return ZahlText::fest(wert * 100, 0) + QStringLiteral(" %"); };
    m_auslastung->setWert(k.mittlereAuslastung ? prozent(*k.mittlereAuslastung) : QStringLiteral("—"),
                          Kennzahlen::auslastungsFarbe(k.mittlereAuslastung), std::nullopt);
    m_ueberlast->setWert(QString::number(k.ueberlastWochen), k.ueberlastWochen == 0 ? Kit::Role::green : Kit::Role::red,
                         std::nullopt);
    m_abwesenheit->setWert(prozent(k.abwesenheitsquote), Kit::Role::teal, std::nullopt);
    if (k.mitSkills == 0)
        m_engpaesse->setWert(QStringLiteral("—"), Kit::Role::secondary,
                             tr("keine Aufgabe mit Skills — im Aufgaben-Inspektor pflegen"));
    else
        m_engpaesse->setWert(QString::number(k.skillEngpaesse),
                             k.skillEngpaesse == 0 ? Kit::Role::green : Kit::Role::orange, std::nullopt);
}

} // namespace kx
