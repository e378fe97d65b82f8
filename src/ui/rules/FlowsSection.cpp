#include "ui/rules/FlowsSection.h"

#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/rules/FlowEditorView.h"
#include "ui/rules/FlowKarte.h"
#include "ui/rules/FlowVerlaufView.h"
#include "ui/wizards/ProjektWizard.h"
#include "ui/wizards/RessourcenWizard.h"
#include "ui/wizards/StatusberichtWizard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

AktionsChip* flowsChip(const QString& titel, const QString& symbol, QWidget* parent)
{
    auto* chip = new AktionsChip(titel, symbol, Kit::Role::accent, false, parent);
    chip->setAccessibleName(titel);
    return chip;
}

QLabel* flowsTitel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(Kit::bold(Kit::font(Kit::Text::title3, parent->font())));
    return l;
}

} // namespace

FlowsSection::FlowsSection(RegelnKontext kontext, QString projectId, QWidget* parent)
    : QWidget(parent)
    , m_kontext(std::move(kontext))
    , m_projectId(std::move(projectId))
    , m_ressourcen(flowsChip(tr("Ressource aufnehmen"), QStringLiteral("person.badge.plus"), this))
    , m_status(flowsChip(tr("Statusbericht"), QStringLiteral("doc.badge.clock"), this))
    , m_projekt(flowsChip(tr("Projekt einrichten"), QStringLiteral("square.grid.2x2"), this))
    , m_gateZeile(Kit::textLabel(tr("Gate-Abschluss startest du am Gate selbst — in der Übersicht unter „Projekt-Rollup“."),
                                 Kit::Text::caption, this))
    , m_auswerten(flowsChip(tr("Jetzt auswerten"), QStringLiteral("arrow.clockwise"), this))
    , m_verlauf(flowsChip(tr("Verlauf"), QStringLiteral("clock.arrow.circlepath"), this))
    , m_leer(new QWidget(this))
    , m_leerText(new EmptyState(m_leer))
    , m_standard(new QPushButton(tr("Standard-Flows übernehmen"), m_leer))
    , m_liste(new QVBoxLayout)
    , m_hinzufuegen(flowsChip(tr("Flow hinzufügen"), QStringLiteral("plus.circle"), this))
{
    Kit::setTextRole(m_gateZeile, Kit::Role::tertiary);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::panel);
    spalte->addWidget(baueWizardLeiste());
    auto* trenner = new QFrame(this);
    trenner->setFrameShape(QFrame::HLine);
    trenner->setFrameShadow(QFrame::Sunken);
    spalte->addWidget(trenner);
    spalte->addWidget(baueKopf());
    spalte->addWidget(baueLeer());
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::panel);
    spalte->addLayout(m_liste);
    spalte->addWidget(m_hinzufuegen, 0, Qt::AlignLeft);
    spalte->addStretch(1);

    connect(m_ressourcen, &AktionsChip::clicked, this, &FlowsSection::zeigeRessourcenWizard);
    connect(m_status, &AktionsChip::clicked, this, &FlowsSection::zeigeStatusWizard);
    connect(m_projekt, &AktionsChip::clicked, this, &FlowsSection::zeigeProjektWizard);
    connect(m_auswerten, &AktionsChip::clicked, this, &FlowsSection::auswerten);
    connect(m_verlauf, &AktionsChip::clicked, this, &FlowsSection::zeigeVerlauf);
    connect(m_standard, &QPushButton::clicked, this, &FlowsSection::standardUebernehmen);
    connect(m_hinzufuegen, &AktionsChip::clicked, this, &FlowsSection::hinzufuegen);
    // A store change redraws the rules with the hits at hand; it does not evaluate.
    connect(&m_kontext.projects, &ProjectStore::projectsChanged, this, &FlowsSection::folgen);
    folgen();
}

QWidget* FlowsSection::baueWizardLeiste()
{
    auto* leiste = new QWidget(this);
    auto* spalte = new QVBoxLayout(leiste);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(flowsTitel(tr("Wizards"), leiste));
    QLabel* hinweis = Kit::textLabel(tr("Geführte Abläufe. Sie ändern nichts, bis du am Ende bestätigst."), Kit::Text::caption, leiste);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    spalte->addWidget(hinweis);
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::medium);
    for (AktionsChip* chip : {m_ressourcen, m_status, m_projekt})
        reihe->addWidget(chip);
    reihe->addStretch(1);
    spalte->addLayout(reihe);
    spalte->addWidget(m_gateZeile);
    return leiste;
}

QWidget* FlowsSection::baueKopf()
{
    auto* kopf = new QWidget(this);
    auto* reihe = new QHBoxLayout(kopf);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(flowsTitel(tr("Flows"), kopf));
    reihe->addStretch(1);
    reihe->addWidget(m_auswerten);
    reihe->addWidget(m_verlauf);
    return kopf;
}

QWidget* FlowsSection::baueLeer()
{
    auto* spalte = new QVBoxLayout(m_leer);
    spalte->setContentsMargins(0, 0, 0, Kit::space::section);
    m_leerText->setContent(QStringLiteral("arrow.triangle.branch"), tr("Noch keine Flows"),
                           tr("Flows reagieren auf den Projektzustand — überfällige Fristen, stille Externe, erfüllte "
                              "Gate-Kriterien. Statuswirksames landet immer als Vorschlag im PL-Dialog."));
    spalte->addWidget(m_leerText, 1);
    Kit::setProminent(m_standard);
    m_standard->setAutoDefault(false);
    spalte->addWidget(m_standard, 0, Qt::AlignHCenter);
    m_leer->setMinimumHeight(200);
    return m_leer;
}

const Project* FlowsSection::current() const
{
    return m_kontext.projects.project(m_projectId);
}

void FlowsSection::setProjectId(const QString& projectId)
{
    if (projectId == m_projectId)
        return;
    m_projectId = projectId;
    m_treffer.clear();
    folgen();
    if (isVisible())
        auswerten();
}

void FlowsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        auswerten();
}

void FlowsSection::auswerten()
{
    const Project* projekt = current();
    if (!projekt) {
        m_treffer.clear();
        folgen();
        return;
    }
    m_treffer = Flows::auswerten(*projekt, m_kontext.personen.personen(), Date::fromDateTime(Clock::now()));
    std::vector<FlowLauf> neu = Flows::neueLaeufe(m_treffer, projekt->flowLaeufe);
    if (neu.empty()) {
        folgen();
        return;
    }
    // The store's change signal redraws the cards with the new hits.
    const bool geschrieben = m_kontext.projects.aendern(m_projectId, [&](Project& p) {
        neu.insert(neu.end(), p.flowLaeufe.begin(), p.flowLaeufe.end());
        if (neu.size() > maxVerlauf)
            neu.resize(maxVerlauf);
        p.flowLaeufe = std::move(neu);
    });
    if (!geschrieben)
        folgen();
}

void FlowsSection::folgen()
{
    const Project* projekt = current();
    const bool offeneGates = projekt && std::any_of(projekt->gates.begin(), projekt->gates.end(),
                                                    [](const ProjektGate& g) { return !g.freigegeben; });
    m_gateZeile->setVisible(offeneGates);
    const bool nurMitglied = projekt && projekt->serverRolle == QStringLiteral("projekt_user");
    m_projekt->setEnabled(!nurMitglied);
    m_projekt->setToolTip(nurMitglied ? tr("Projekt einrichten nur für Projekt-Admins") : QString());
    m_leer->setVisible(projekt && projekt->flows.empty());
    m_hinzufuegen->setVisible(projekt && !projekt->flows.empty());
    folgeKarten(projekt);
}

// Cards are kept by rule id; each is drawn from the stored rule and the hits at hand.
void FlowsSection::folgeKarten(const Project* projekt)
{
    std::vector<FlowKarte*> neu;
    if (projekt)
        for (const Flow& flow : projekt->flows) {
            if (std::any_of(neu.begin(), neu.end(), [&](FlowKarte* k) { return k->flowId() == flow.id; }))
                continue;
            auto it = std::find_if(m_karten.begin(), m_karten.end(), [&](FlowKarte* k) { return k && k->flowId() == flow.id; });
            FlowKarte* karte = nullptr;
            if (it != m_karten.end()) {
                karte = std::exchange(*it, nullptr);
            } else {
                karte = new FlowKarte(flow.id, this);
                connect(karte, &FlowKarte::aktivGewuenscht, this, &FlowsSection::setAktiv);
                connect(karte, &FlowKarte::bearbeitenGewuenscht, this, &FlowsSection::bearbeiten);
                connect(karte, &FlowKarte::loeschenGewuenscht, this, &FlowsSection::loeschen);
                connect(karte, &FlowKarte::aufgabeOeffnen, this, [this](const QUuid& id) {
                    if (m_kontext.onOpenTask)
                        m_kontext.onOpenTask(id);
                });
            }
            std::vector<const Flows::Treffer*> eigene;
            for (const Flows::Treffer& t : m_treffer)
                if (t.flow.id == flow.id)
                    eigene.push_back(&t);
            karte->zeigen(flow, eigene);
            neu.push_back(karte);
        }
    for (FlowKarte* alt : m_karten)
        if (alt) {
            alt->hide();
            alt->deleteLater();
        }
    m_karten = std::move(neu);
    for (int i = 0; i < int(m_karten.size()); ++i) {
        m_liste->insertWidget(i, m_karten[std::size_t(i)]);
        m_karten[std::size_t(i)]->show();
    }
}

FlowKarte* FlowsSection::karte(const QUuid& flowId) const
{
    auto it = std::find_if(m_karten.begin(), m_karten.end(), [&](FlowKarte* k) { return k->flowId() == flowId; });
    return it == m_karten.end() ? nullptr : *it;
}

FlowEditorView* FlowsSection::editor() const
{
    return m_editor;
}

FlowVerlaufView* FlowsSection::verlauf() const
{
    return m_verlaufBlatt;
}

void FlowsSection::standardUebernehmen()
{
    m_kontext.projects.aendern(m_projectId, [](Project& p) { p.flows = Flows::standardFlows(); });
    auswerten();
}

void FlowsSection::hinzufuegen()
{
    Flow flow;
    flow.id = QUuid::createUuid();
    flow.name = QStringLiteral("Neuer Flow");
    flow.aktiv = true;
    flow.trigger = Flow::Trigger::taskOhneOwner;
    flow.aktion = Flow::Aktion::benachrichtigung;
    flow.modus = Flow::Modus::direkt;
    m_kontext.projects.aendern(m_projectId, [&](Project& p) { p.flows.push_back(flow); });
    bearbeiten(flow.id);
}

void FlowsSection::setAktiv(const QUuid& flowId, bool aktiv)
{
    m_kontext.projects.aendern(m_projectId, [&](Project& p) {
        auto it = std::find_if(p.flows.begin(), p.flows.end(), [&](const Flow& f) { return f.id == flowId; });
        if (it != p.flows.end())
            it->aktiv = aktiv;
    });
    auswerten();
}

void FlowsSection::loeschen(const Flow& flow)
{
    const ModalQuestion::Answer antwort = ModalQuestion::ask(
        this, {.title = tr("Flow löschen?"),
               .text = tr("„%1“ wird entfernt. Der Verlauf bleibt erhalten.").arg(flow.name),
               .confirmText = tr("Löschen"),
               .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    // The history keeps the rule's entries.
    m_kontext.projects.aendern(m_projectId, [&](Project& p) {
        std::erase_if(p.flows, [&](const Flow& f) { return f.id == flow.id; });
    });
    auswerten();
}

void FlowsSection::bearbeiten(const QUuid& flowId)
{
    if (m_editor)
        return;
    m_bearbeiteFlowId = flowId;
    m_editor = FlowEditorView::oeffnen(this, m_kontext.projects, m_projectId, flowId);
    // Every way of closing counts: the area forgets the id and evaluates.
    connect(m_editor, &QDialog::finished, this, [this] {
        m_editor = nullptr;
        m_bearbeiteFlowId.reset();
        auswerten();
    });
}

void FlowsSection::zeigeVerlauf()
{
    if (m_verlaufBlatt && m_verlaufBlatt->isVisible())
        return;
    m_verlaufBlatt = FlowVerlaufView::oeffnen(this, m_kontext.projects, m_projectId);
}

void FlowsSection::zeigeRessourcenWizard()
{
    m_wizard = RessourcenWizard::oeffnen(this, m_kontext.projects, m_kontext.personen, m_projectId);
}

void FlowsSection::zeigeStatusWizard()
{
    m_wizard = StatusberichtWizard::oeffnen(this, m_kontext.projects, m_kontext.personen, m_kontext.sessions, m_projectId);
}

void FlowsSection::zeigeProjektWizard()
{
    m_wizard = ProjektWizard::oeffnen(this, m_kontext.projects, m_kontext.personen, m_projectId);
}

} // namespace kx
