#include "ui/processes/ProzesseSection.h"

#include "stores/ProjectStore.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/processes/ProzessAenderung.h"
#include "ui/processes/ProzessKarte.h"
#include "ui/processes/ProzessStartenSheet.h"
#include "ui/processes/ProzessvorlagenView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QPushButton* kopfKnopf(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* knopf = new QPushButton(symbolIcon(symbol), text, parent);
    knopf->setFont(Kit::font(Kit::Text::callout, parent->font()));
    knopf->setAutoDefault(false);
    return knopf;
}

} // namespace

ProzesseSection::ProzesseSection(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_projectId(std::move(projectId))
    , m_starten(kopfKnopf(tr("Ablauf starten"), QStringLiteral("plus"), this))
    , m_vorlagen(kopfKnopf(tr("Vorlagen bearbeiten"), QStringLiteral("square.on.square"), this))
    , m_leer(new QWidget(this))
    , m_leerText(new EmptyState(m_leer))
    , m_leerStarten(new QPushButton(tr("Prozess starten"), m_leer))
    , m_liste(new QVBoxLayout)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::panel);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    Kit::setProminent(m_starten);
    kopf->addWidget(m_starten);
    kopf->addWidget(m_vorlagen);
    kopf->addStretch(1);
    spalte->addLayout(kopf);

    auto* leerSpalte = new QVBoxLayout(m_leer);
    leerSpalte->setContentsMargins(0, 0, 0, Kit::space::section);
    m_leerText->setContent(QStringLiteral("arrow.triangle.branch"), tr("Noch kein Prozess"),
                           tr("Starte einen Prozess aus einer Vorlage, z. B. Projekt-Onboarding."));
    leerSpalte->addWidget(m_leerText, 1);
    Kit::setProminent(m_leerStarten);
    m_leerStarten->setAutoDefault(false);
    leerSpalte->addWidget(m_leerStarten, 0, Qt::AlignHCenter);
    m_leer->setMinimumHeight(200);
    spalte->addWidget(m_leer);

    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::panel);
    spalte->addLayout(m_liste);
    spalte->addStretch(1);

    connect(m_starten, &QPushButton::clicked, this, &ProzesseSection::zeigeStart);
    connect(m_leerStarten, &QPushButton::clicked, this, &ProzesseSection::zeigeStart);
    connect(m_vorlagen, &QPushButton::clicked, this, &ProzesseSection::zeigeVorlagen);
    connect(&m_projects, &ProjectStore::projectsChanged, this, &ProzesseSection::aktualisieren);
    aktualisieren();
}

std::vector<ProzessKarte*> ProzesseSection::karten() const
{
    return m_karten;
}

void ProzesseSection::aktualisieren()
{
    const Project* projekt = m_projects.project(m_projectId);
    std::vector<QUuid> ids;
    if (projekt)
        for (const ProzessInstanz* i : ProzessAenderung::reihenfolge(*projekt))
            ids.push_back(i->id);
    m_leer->setVisible(projekt && ids.empty());

    // Cards are kept by process id, so each keeps whether it is expanded.
    std::vector<ProzessKarte*> neu;
    for (const QUuid& id : ids) {
        auto it = std::find_if(m_karten.begin(), m_karten.end(), [&](ProzessKarte* k) { return k && k->instanzId() == id; });
        ProzessKarte* karte = nullptr;
        if (it != m_karten.end()) {
            karte = std::exchange(*it, nullptr);
        } else {
            karte = new ProzessKarte(m_projects, m_projectId, id, this);
            connect(karte, &ProzessKarte::aufgabeOeffnen, this, &ProzesseSection::aufgabeOeffnen);
        }
        neu.push_back(karte);
    }
    for (ProzessKarte* alt : m_karten)
        if (alt) {
            alt->hide();
            alt->deleteLater();
        }
    m_karten = std::move(neu);
    for (int i = 0; i < int(m_karten.size()); ++i)
        m_liste->insertWidget(i, m_karten[std::size_t(i)]);
}

void ProzesseSection::zeigeStart()
{
    if (m_startBlatt && m_startBlatt->isVisible())
        return;
    m_startBlatt = new ProzessStartenSheet(m_projects, m_personen, m_projectId, this);
    m_startBlatt->setAttribute(Qt::WA_DeleteOnClose);
    m_startBlatt->open();
}

void ProzesseSection::zeigeVorlagen()
{
    if (m_vorlagenBlatt && m_vorlagenBlatt->isVisible())
        return;
    m_vorlagenBlatt = ProzessvorlagenView::alsBlatt(m_personen, this);
    m_vorlagenBlatt->open();
}

} // namespace kx
