/*
 * Lists a project's rules as cards, runs their evaluation and opens the sheets for editing,
 * history and wizards. Two paths matter: auswerten() computes new hits into m_treffer and records
 * the runs that follow from them, while folgen() just redraws from the store and the hits at hand.
 * Requests from the cards come in as signals; changes are written through aendern() on the store
 * and followed by an evaluation, at once or when the editor closes. The store's change signal
 * leads back to folgen(), not to auswerten(), so the write inside an evaluation does not start
 * another one.
 */
#include "ui/rules/FlowsSection.h"

#include "base/Clock.h"
#include "base/Isoliert.h"
#include "base/Tageswechsel.h"
#include "model/ProjektFlows.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/rules/FlowEditorView.h"
#include "ui/rules/FlowKarte.h"
#include "ui/rules/FlowVerlaufView.h"
#include "ui/wizards/ProjektWizard.h"
#include "ui/wizards/RessourcenWizard.h"
#include "ui/wizards/StatusberichtWizard.h"
#include "ui/kit/NichtUebernommen.h"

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
    , m_liste(new ZeilenListe([this](const QString& s) { return neueKarte(s); },
                              [this](QWidget* karte, const QString& s) { zeigeKarte(karte, s); }, this))
    , m_hinzufuegen(flowsChip(tr("Flow hinzufügen"), QStringLiteral("plus.circle"), this))
{
    m_ressourcen->setObjectName(QStringLiteral("ressourceAufnehmen"));
    m_status->setObjectName(QStringLiteral("statusbericht"));
    m_projekt->setObjectName(QStringLiteral("projektEinrichten"));
    m_gateZeile->setObjectName(QStringLiteral("gateHinweis"));
    m_auswerten->setObjectName(QStringLiteral("jetztAuswerten"));
    m_verlauf->setObjectName(QStringLiteral("verlaufZeigen"));
    m_leer->setObjectName(QStringLiteral("keineFlows"));
    m_standard->setObjectName(QStringLiteral("standardFlows"));
    m_hinzufuegen->setObjectName(QStringLiteral("flowHinzufuegen"));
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
    m_liste->setObjectName(QStringLiteral("flowKarten"));
    spalte->addWidget(m_liste);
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
    // Deadlines pass at midnight: the open section evaluates as on being shown.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, [this] {
        // A hidden section skips the day change, as showEvent() evaluates when it next appears.
        if (isVisible())
            auswerten();
    });
    // Draws the rules with no hits yet; the first evaluation normally comes with showEvent().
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

// Looked up afresh at each use. The result is null when the store has no such project, so callers
// test it, and they do not use it again after a write.
const Project* FlowsSection::current() const
{
    return m_kontext.projects.project(m_projectId);
}

void FlowsSection::setProjectId(const QString& projectId)
{
    if (projectId == m_projectId)
        return;
    m_projectId = projectId;
    // The hits belong to the old project and must go before folgen() draws the new one. A hidden
    // section is left unevaluated until showEvent().
    m_treffer.clear();
    folgen();
    if (isVisible())
        auswerten();
}

void FlowsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they do not evaluate, a show from within the program does.
    if (!event->spontaneous())
        auswerten();
}

// Each way out ends in a redraw: folgen() is called directly when there is no project, nothing to
// record or the write was refused; after a successful write the store's signal does it.
void FlowsSection::auswerten()
{
    const Project* projekt = current();
    if (!projekt) {
        m_treffer.clear();
        folgen();
        return;
    }
    // m_treffer is replaced before the write, because the store's signal redraws the cards from
    // it. All hits are kept for drawing, while just the runs in neu go into the history: a hit
    // that yields no new run still shows on its card.
    m_treffer = Flows::auswerten(*projekt, m_kontext.personen.personen(), Date::fromDateTime(Clock::now()));
    std::vector<FlowLauf> neu = Flows::neueLaeufe(m_treffer, projekt->flowLaeufe);
    if (neu.empty()) {
        folgen();
        return;
    }
    // The store's change signal redraws the cards with the new hits.
    const bool geschrieben = m_kontext.projects.aendern(
        m_projectId, [&](Project& p) { return ProjektFlows::verlaufVoranstellen(p, std::move(neu), maxVerlauf); });
    // Without a write there is no signal to rely on, and the new hits still have to reach the
    // cards.
    if (!geschrieben)
        folgen();
}

void FlowsSection::folgen()
{
    const Project* projekt = current();
    const bool offeneGates = projekt && std::any_of(projekt->gates.begin(), projekt->gates.end(),
                                                    [](const ProjektGate& g) { return !g.freigegeben; });
    m_gateZeile->setVisible(offeneGates);
    // Setting up the project lays out gates: a structure decision.
    const bool nurMitglied = projekt && !projekt->darfStrukturAendern();
    m_projekt->setEnabled(!nurMitglied);
    m_projekt->setToolTip(nurMitglied ? tr("Projekt einrichten nur für Projekt-Admins") : QString());
    // The empty notice and the add chip exclude each other: a project with no rules shows the
    // first, one with rules the second. Without a project both are hidden, so the notice does not
    // claim an empty list.
    m_leer->setVisible(projekt && projekt->flows.empty());
    m_hinzufuegen->setVisible(projekt && !projekt->flows.empty());
    folgeKarten(projekt);
}

// Cards are kept by rule id; each is drawn from the stored rule and the hits at hand.
void FlowsSection::folgeKarten(const Project* projekt)
{
    // The ids in stored order serve as keys. QUuid reads its own form without braces back, so
    // neueKarte() and zeigeKarte() get the same id from the key. Without a project the list is
    // emptied.
    std::vector<QString> ids;
    if (projekt)
        for (const Flow& flow : projekt->flows)
            ids.push_back(flow.id.toString(QUuid::WithoutBraces));
    m_liste->setZeilen(std::move(ids));
}

QWidget* FlowsSection::neueKarte(const QString& schluessel)
{
    // A card is wired once, when it is made, and later refilled by zeigeKarte(), so a redraw does
    // not add connections.
    auto* karte = new FlowKarte(QUuid(schluessel), m_liste);
    connect(karte, &FlowKarte::aktivGewuenscht, this, &FlowsSection::setAktiv);
    connect(karte, &FlowKarte::bearbeitenGewuenscht, this, &FlowsSection::bearbeiten);
    connect(karte, &FlowKarte::loeschenGewuenscht, this, &FlowsSection::loeschen);
    connect(karte, &FlowKarte::aufgabeOeffnen, this, [this](const QUuid& id) {
        if (m_kontext.onOpenTask)
            m_kontext.onOpenTask(id);
    });
    zeigeKarte(karte, schluessel);
    return karte;
}

void FlowsSection::zeigeKarte(QWidget* karte, const QString& schluessel)
{
    const Project* projekt = current();
    if (!projekt)
        return;
    const QUuid id(schluessel);
    const auto flow = std::find_if(projekt->flows.begin(), projekt->flows.end(), [&](const Flow& f) { return f.id == id; });
    if (flow == projekt->flows.end())
        return;
    // The pointers refer into m_treffer and need to hold just for the call of zeigen(), which
    // copies text and task id; a later auswerten() replaces the vector. Walking m_treffer from the
    // front keeps the order of the evaluation.
    std::vector<const Flows::Treffer*> eigene;
    for (const Flows::Treffer& t : m_treffer)
        if (t.flow.id == id)
            eigene.push_back(&t);
    // Draws the rule from the store rather than the one held in a hit, which dates from the last
    // evaluation.
    static_cast<FlowKarte*>(karte)->zeigen(*flow, eigene);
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
    // The button sits in m_leer, which shows when the project has no rules, so ersetzen() normally
    // meets an empty list. A refused write is reported, and the evaluation runs either way.
    if (!m_kontext.projects.aendern(m_projectId, [](Project& p) { return ProjektFlows::ersetzen(p, Flows::standardFlows()); }))
        NichtUebernommen::melden(this, m_kontext.projects, m_projectId);
    auswerten();
}

void FlowsSection::hinzufuegen()
{
    // Made outside the lambda so that its id is still at hand for bearbeiten(). There is no
    // evaluation here; it follows when the editor closes.
    const Flow flow = Flows::neuerFlow();
    if (!m_kontext.projects.aendern(m_projectId, [&](Project& p) { return ProjektFlows::hinzufuegen(p, flow); }))
        NichtUebernommen::melden(this, m_kontext.projects, m_projectId);
    bearbeiten(flow.id);
}

void FlowsSection::setAktiv(const QUuid& flowId, bool aktiv)
{
    // aktiv is the value the user asked for; the card has gone back to the stored one and follows
    // after the write. The evaluation below then fetches hits for a rule just switched on.
    if (!m_kontext.projects.aendern(m_projectId, [&](Project& p) { return ProjektFlows::aktivSetzen(p, flowId, aktiv); }))
        NichtUebernommen::melden(this, m_kontext.projects, m_projectId);
    auswerten();
}

void FlowsSection::loeschen(const Flow& flow)
{
    const ModalQuestion::Answer antwort = ModalQuestion::ask(
        this, {.title = tr("Flow löschen?"),
               .text = tr("„%1“ wird entfernt. Der Verlauf bleibt erhalten.").arg(isoliert(Flows::nameAnzeige(flow.name))),
               .confirmText = tr("Löschen"),
               .destructive = true});
    // Anything but a clear confirm leaves the rule as it is and skips the evaluation.
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    // The history keeps the rule's entries.
    if (!m_kontext.projects.aendern(m_projectId, [&](Project& p) { return ProjektFlows::entfernen(p, flow.id); }))
        NichtUebernommen::melden(this, m_kontext.projects, m_projectId);
    auswerten();
}

void FlowsSection::bearbeiten(const QUuid& flowId)
{
    // One editor at a time: a request made while one is open is dropped, whatever rule it names.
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
    // A finished sheet is deleted later by the event loop, so the pointer can still be set while
    // the sheet is hidden; the visibility test lets a new one open in that time.
    if (m_verlaufBlatt && m_verlaufBlatt->isVisible())
        return;
    m_verlaufBlatt = FlowVerlaufView::oeffnen(this, m_kontext.projects, m_projectId);
}

// No evaluation is tied to the end of a wizard here or in the two methods below: a change in the
// store reaches the cards through its signal, drawn with the hits at hand.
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
