#include "ui/project/ProjectDetail.h"

#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/TabChips.h"
#include "ui/kit/ZiehTrenner.h"
#include "ui/project/ProjektBeobachter.h"
#include "ui/project/ProjektKopf.h"
#include "ui/project/ProjektPanels.h"
#include "ui/project/ProjektSlots.h"
#include "ui/project/ProjektTabInhalt.h"
#include "ui/review/KIFeedPanel.h"
#include "ui/review/OrchestrierungView.h"
#include "ui/review/PLDialogView.h"
#include "ui/review/RaciConsolidateView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

constexpr int spaltenAbstand = 18;
constexpr int spaltenBreiteMax = 1360;
constexpr int togglePolster = 7;

} // namespace

ProjectDetail::ProjectDetail(Project project, ProjektUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_project(std::move(project))
    , m_u(std::move(umgebung))
    , m_beobachter(new ProjektBeobachter(m_u.projects, m_project.id, this))
{
    setAccessibleName(tr("Projekt"));
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins({});
    reihe->setSpacing(0);
    reihe->addWidget(baueHauptspalte(), 1);

    m_inspektorTrenner = new ZiehTrenner(ProjektPanels::breite(ProjektPanels::inspektorBreite, m_u.defaults),
                                         ProjektPanels::inspektorMin, ProjektPanels::inspektorMax);
    m_inspektorRahmen = new QWidget;
    auto* inspektorLayout = new QVBoxLayout(m_inspektorRahmen);
    inspektorLayout->setContentsMargins({});
    reihe->addWidget(m_inspektorTrenner);
    reihe->addWidget(m_inspektorRahmen);
    m_inspektorTrenner->hide();
    m_inspektorRahmen->hide();

    baueFeed();
    m_feedTrenner = new ZiehTrenner(ProjektPanels::breite(ProjektPanels::feedBreite, m_u.defaults),
                                    ProjektPanels::feedMin, ProjektPanels::feedMax);
    reihe->addWidget(m_feedTrenner);
    reihe->addWidget(m_feed);

    // A drag writes the setting; every screen follows the setting.
    connect(m_inspektorTrenner, &ZiehTrenner::breiteGeaendert, this,
            [this](double b) { ProjektPanels::inspektorBreite.write(m_u.defaults, b); });
    connect(m_feedTrenner, &ZiehTrenner::breiteGeaendert, this,
            [this](double b) { ProjektPanels::feedBreite.write(m_u.defaults, b); });
    connect(&m_u.defaults, &UserDefaults::changed, this, &ProjectDetail::panelsFolgen);

    m_toggle = new QToolButton(this);
    m_toggle->setIcon(symbolIcon(QStringLiteral("sparkles")));
    m_toggle->setAutoRaise(true);
    m_toggle->setToolTip(tr("KI-Feed ein-/ausblenden"));
    m_toggle->setAccessibleName(tr("KI-Feed ein-/ausblenden"));
    m_toggle->setStyleSheet(QString());
    connect(m_toggle, &QToolButton::clicked, this, &ProjectDetail::toggleFeed);

    connect(m_beobachter, &ProjektBeobachter::geaendert, this, &ProjectDetail::folgen);
    connect(&m_u.sessions, &SessionStore::sessionsChanged, m_kopf, &ProjektKopf::folgen);
    connect(&m_u.sync, &SyncEngine::kontoChanged, m_kopf, &ProjektKopf::folgen);
    panelsFolgen(QString());
    folgen();
}

ProjectDetail::~ProjectDetail() = default;

QWidget* ProjectDetail::baueHauptspalte()
{
    auto* spalte = new QWidget;
    spalte->setMaximumWidth(spaltenBreiteMax);
    auto* stapel = new QVBoxLayout(spalte);
    stapel->setContentsMargins(Kit::margins(Kit::space::page));
    stapel->setSpacing(spaltenAbstand);

    m_kopf = new ProjektKopf(*this);
    stapel->addWidget(m_kopf);
    m_kiKarte = ProjektSlots::machen(ProjektSlots::Slot::kiKarte, kontext());
    stapel->addWidget(m_kiKarte);
    m_fehler = Kit::textLabel(QString(), Kit::Text::callout, spalte);
    m_fehler->setObjectName(QStringLiteral("fehlerZeile"));
    Kit::setTextRole(m_fehler, Kit::Role::red);
    m_fehler->hide();
    stapel->addWidget(m_fehler);
    m_chips = new TabChips(&current(), m_tab);
    connect(m_chips, &TabChips::selectionChanged, this, &ProjectDetail::setTab);
    stapel->addWidget(m_chips);
    m_inhaltStapel = new QVBoxLayout;
    m_inhaltStapel->setContentsMargins({});
    stapel->addLayout(m_inhaltStapel);
    stapel->addStretch(1);
    baueTabInhalt();

    // At most 1360 wide, its padding included, centred in what is there.
    auto* flaeche = new QWidget;
    auto* mitte = new QHBoxLayout(flaeche);
    mitte->setContentsMargins({});
    mitte->addStretch(0);
    mitte->addWidget(spalte, 1);
    mitte->addStretch(0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(flaeche);
    return m_scroll;
}

void ProjectDetail::baueFeed()
{
    m_feed = new KIFeedPanel(m_project.id, m_u.projects, m_u.personen, m_u.sessions);
    connect(m_feed, &KIFeedPanel::openTask, this, &ProjectDetail::openTask);
    connect(m_feed, &KIFeedPanel::wechselTab, this, &ProjectDetail::setTab);
    // Queued: opening a meeting may take this screen off the window.
    connect(m_feed, &KIFeedPanel::openMeeting, this,
            [this](const QString& id) {
                if (m_u.onOpenMeeting)
                    m_u.onOpenMeeting(id);
            },
            Qt::QueuedConnection);
    connect(m_feed, &KIFeedPanel::openVorschlaege, this, &ProjectDetail::zeigeVorschlaege);
    connect(m_feed, &KIFeedPanel::gateAbschluss, this, &ProjectDetail::gateAbschluss);
}

ProjektKontext ProjectDetail::kontext()
{
    return {.projectId = m_project.id,
            .u = m_u,
            .aktionen = {.onOpenTask = [this](const QUuid& id) { openTask(id); },
                         .onWechselTab = [this](ProjectTab t) { setTab(t); },
                         .onGateAbschluss = [this](const QUuid& id) { gateAbschluss(id); },
                         .onOpenVorschlaege = [this] { zeigeVorschlaege(); },
                         .onRaciKonsolidieren = [this] { zeigeRaciKonsolidierung(); },
                         .onOrchestrierung = [this] { zeigeOrchestrierung(); }}};
}

const Project& ProjectDetail::current() const
{
    const Project* live = m_beobachter->live();
    return live ? *live : m_project;
}

std::vector<const Session*> ProjectDetail::meetings() const
{
    std::vector<const Session*> out;
    for (const Session& s : m_u.sessions.sessions())
        if (s.projectId && *s.projectId == m_project.id)
            out.push_back(&s);
    std::stable_sort(out.begin(), out.end(), [](const Session* a, const Session* b) { return a->createdAt < b->createdAt; });
    return out;
}

int ProjectDetail::analyzedCount() const
{
    const auto liste = meetings();
    return int(std::count_if(liste.begin(), liste.end(),
                             [](const Session* s) { return s->status == SessionStatus::analyzed; }));
}

bool ProjectDetail::verlaufVerfuegbar() const
{
    return m_u.sync.kontoAktuell().has_value() && current().serverVersion.has_value();
}

void ProjectDetail::folgen()
{
    const Project& p = current();
    m_kopf->folgen();
    m_chips->setProjekt(&p);
    if (m_tab == ProjectTab::status && m_statusSchluessel != std::pair{p.planungAktiv, p.analysis.has_value()})
        baueTabInhalt();
}

void ProjectDetail::setTab(ProjectTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    m_chips->setSelection(tab);
    baueTabInhalt();
    Q_EMIT tabChanged(tab);
}

void ProjectDetail::baueTabInhalt()
{
    // Only the selected tab's views exist; the previous ones go with their
    // state, later, since a button of theirs may have asked for the switch.
    if (m_inhalt) {
        m_inhalt->hide();
        m_inhaltStapel->removeWidget(m_inhalt);
        m_inhalt->deleteLater();
    }
    const Project& p = current();
    m_statusSchluessel = {p.planungAktiv, p.analysis.has_value()};
    m_inhalt = ProjektTabInhalt::bauen(m_tab, kontext(), *this);
    m_inhaltStapel->addWidget(m_inhalt);
}

void ProjectDetail::setErrorText(const std::optional<QString>& text)
{
    m_fehler->setText(text.value_or(QString()));
    m_fehler->setVisible(text.has_value());
}

void ProjectDetail::openTask(const QUuid& aufgabeId)
{
    m_inspectorAufgabeId = aufgabeId;
    if (m_inspektor) {
        m_inspektor->hide();
        m_inspektor->deleteLater();
    }
    m_inspektor = ProjektSlots::aufgabenInspektor(kontext(), aufgabeId, [this] { closeInspector(); });
    m_inspektorRahmen->layout()->addWidget(m_inspektor);
    m_inspektorTrenner->show();
    m_inspektorRahmen->show();
}

void ProjectDetail::closeInspector()
{
    m_inspectorAufgabeId.reset();
    m_inspektorTrenner->hide();
    m_inspektorRahmen->hide();
    // Later: the close button that asks for this is still on the stack.
    if (m_inspektor) {
        m_inspektor->hide();
        m_inspektor->deleteLater();
    }
}

bool ProjectDetail::kiFeedOffen() const
{
    return ProjektPanels::kiFeedOffen.read(m_u.defaults);
}

void ProjectDetail::toggleFeed()
{
    ProjektPanels::kiFeedOffen.write(m_u.defaults, !kiFeedOffen());
}

void ProjectDetail::panelsFolgen(const QString& key)
{
    const bool alle = key.isEmpty();
    if (alle || key == ProjektPanels::inspektorBreite.key) {
        const double b = ProjektPanels::breite(ProjektPanels::inspektorBreite, m_u.defaults);
        m_inspektorTrenner->setBreite(b);
        m_inspektorRahmen->setFixedWidth(qRound(b));
    }
    if (alle || key == ProjektPanels::feedBreite.key) {
        const double b = ProjektPanels::breite(ProjektPanels::feedBreite, m_u.defaults);
        m_feedTrenner->setBreite(b);
        m_feed->setFixedWidth(qRound(b));
    }
    if (alle || key == ProjektPanels::kiFeedOffen.key) {
        const bool offen = kiFeedOffen();
        m_feedTrenner->setVisible(offen);
        m_feed->setVisible(offen);
        m_toggle->setChecked(offen);
    }
}

QList<QWidget*> ProjectDetail::reihe() const
{
    QList<QWidget*> out;
    for (int i = 0; i < layout()->count(); ++i)
        if (QWidget* w = layout()->itemAt(i)->widget(); w && !w->isHidden())
            out.append(w);
    return out;
}

void ProjectDetail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize groesse = m_toggle->sizeHint() + QSize(togglePolster, togglePolster);
    m_toggle->setGeometry(width() - groesse.width() - Kit::space::medium, Kit::space::medium, groesse.width(),
                          groesse.height());
    m_toggle->raise();
}

void ProjectDetail::zeigeVerlauf()
{
    // The version history sheet opens here with the project's id and name.
    Q_EMIT verlaufGewuenscht(m_project.id, current().name);
}

PLDialogView* ProjectDetail::vorschlaegeBlatt() const
{
    return m_vorschlaege;
}

void ProjectDetail::zeigeVorschlaege()
{
    if (m_vorschlaege) {
        m_vorschlaege->raise();
        return;
    }
    m_vorschlaege = PLDialogView::oeffnen(
        this, m_u.projects, m_project.id,
        [this](const QString& sessionId) {
            if (m_u.onOpenMeeting)
                m_u.onOpenMeeting(sessionId);
        },
        [this](const QUuid& id) { openTask(id); });
}

void ProjectDetail::zeigeRaciKonsolidierung()
{
    auto* blatt = new RaciConsolidateView(m_project.id, m_u.projects, m_u.sync, this);
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->open();
}

void ProjectDetail::zeigeOrchestrierung()
{
    auto* blatt = new OrchestrierungView(m_project.id, m_u.projects, m_u.personen, this);
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->open();
}

void ProjectDetail::gateAbschluss(const QUuid&)
{
    // Closing a gate is a structure decision (darfStrukturAendern); until the
    // gate wizard comes, the gate buttons lead to the board.
    if (!current().darfStrukturAendern())
        return;
    setTab(ProjectTab::board);
}

} // namespace kx
