#include "ui/rules/RegelnSection.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SegmentWahl.h"
#include "ui/processes/ProzesseSection.h"
#include "ui/rules/FlowsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kx {

RegelnSection::RegelnSection(RegelnKontext kontext, QString projectId, QWidget* parent)
    : QWidget(parent)
    , m_kontext(std::move(kontext))
    , m_projectId(std::move(projectId))
    , m_schalter(new SegmentWahl({{tr("Abläufe"), QStringLiteral("arrow.triangle.branch")},
                                  {tr("Wenn → dann"), QStringLiteral("bolt.badge.clock")}},
                                 this))
    , m_beschreibung(Kit::textLabel(QString(), Kit::Text::caption, this))
    , m_spalte(new QVBoxLayout(this))
{
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(Kit::space::card);
    auto* kopf = new QHBoxLayout;
    auto* titel = new QLabel(tr("Regeln"), this);
    titel->setFont(Kit::bold(Kit::font(Kit::Text::title3, font())));
    kopf->addWidget(titel);
    kopf->addStretch(1);
    m_schalter->setAccessibleName(tr("Bereich"));
    kopf->addWidget(m_schalter);
    m_spalte->addLayout(kopf);
    Kit::setTextRole(m_beschreibung, Kit::Role::secondary);
    m_spalte->addWidget(m_beschreibung);
    connect(m_schalter, &SegmentWahl::gewaehltGeaendert, this,
            [this](int i) { setBereich(i == 0 ? Bereich::ablaeufe : Bereich::automatisch); });
    zeigeBereich();
}

void RegelnSection::setBereich(Bereich bereich)
{
    if (bereich == m_bereich)
        return;
    m_bereich = bereich;
    zeigeBereich();
}

// The area is built afresh with the project's id and the open-task callback.
void RegelnSection::zeigeBereich()
{
    m_schalter->setGewaehlt(m_bereich == Bereich::ablaeufe ? 0 : 1);
    if (m_inhalt) {
        m_inhalt->hide();
        m_inhalt->deleteLater();
    }
    if (m_bereich == Bereich::ablaeufe) {
        m_beschreibung->setText(tr("Wiederkehrende Abläufe als Checkliste — jemand arbeitet sie ab. Laufende Abläufe stehen in "
                                   "der Übersicht."));
        auto* prozesse = new ProzesseSection(m_kontext.projects, m_kontext.personen, m_projectId, this);
        connect(prozesse, &ProzesseSection::aufgabeOeffnen, this, [this](const QUuid& id) {
            if (m_kontext.onOpenTask)
                m_kontext.onOpenTask(id);
        });
        m_inhalt = prozesse;
    } else {
        m_beschreibung->setText(tr("Reaktionen auf den Projektzustand. Alles, was Status setzt oder Aufgaben anlegt, wirkt nur "
                                   "als Vorschlag im PL-Dialog."));
        m_inhalt = new FlowsSection(m_kontext, m_projectId, this);
    }
    m_spalte->addWidget(m_inhalt, 1);
    m_inhalt->show();
}

} // namespace kx
