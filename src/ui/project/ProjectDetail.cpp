#include "ui/project/ProjectDetail.h"

#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/TabChips.h"
#include "ui/kit/ZiehTrenner.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/DropZiel.h"
#include "ui/project/ProjektKopf.h"
#include "ui/project/ProjektPanels.h"
#include "ui/project/ProjektSlots.h"
#include "ui/project/ProjektTabInhalt.h"
#include "ui/review/KIFeedPanel.h"
#include "ui/review/OrchestrierungView.h"
#include "ui/review/PLDialogView.h"
#include "ui/review/RaciConsolidateView.h"
#include "ui/time/ZeitEingangView.h"
#include "ui/wizards/GateWizard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kx {

namespace {

constexpr int spaltenAbstand = 18;
constexpr int spaltenBreiteMax = 1360;
constexpr int togglePolster = 7;
// What the widest tabs need beside the panels. The panels give way to it on
// every tab alike, so switching tabs never moves the panels and the tab strip
// under the pointer; only a tab that needs still more widens the column.
constexpr double spalteUeblich = 560;
// How narrow a panel may get on a small window.
constexpr double panelMin = 220;
// What the column is taken to need before the screen shows and its tab can be measured.
constexpr double spalteVorDemZeigen = 260;
// The least the column keeps beside a side panel: below it the feed steps
// aside and the open inspector takes the page. One width for every tab, so
// that a switch of tabs neither hides the column nor the feed; only a tab
// that needs still more counts its own.
constexpr double spalteNeben = 400;

bool fokusIn(const QWidget* bereich)
{
    const QWidget* fokus = QApplication::focusWidget();
    return fokus && (fokus == bereich || bereich->isAncestorOf(fokus));
}

// Counts the layout requests delivered while it lives.
// The feed toggle floats over the column, so it sits on a disc of the window's
// colour that keeps the symbol readable over whatever scrolls beneath.
class FeedKnopf : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor rand = hasFocus() ? Kit::colour(Kit::Role::accent, palette()) : Kit::colour(Kit::Role::quaternary, palette());
        p.setPen(QPen(rand, 1));
        QColor fuellung = palette().color(QPalette::Window);
        if (underMouse() || isDown())
            fuellung = isDown() ? fuellung.darker(115) : fuellung.darker(106);
        p.setBrush(Kit::withAlpha(fuellung, 0.92));
        const qreal seite = std::min(width(), height()) - 1;
        p.drawEllipse(QRectF((width() - seite) / 2, (height() - seite) / 2, seite, seite));
        const QPixmap symbol = icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        const QSizeF groesse = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        p.drawPixmap(QPointF((width() - groesse.width()) / 2, (height() - groesse.height()) / 2), symbol);
    }
};

class LayoutAnfragen : public QObject {
public:
    LayoutAnfragen() { qApp->installEventFilter(this); }
    ~LayoutAnfragen() override { qApp->removeEventFilter(this); }
    int anzahl = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++anzahl;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ProjectDetail::ProjectDetail(Project project, ProjektUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_project(std::move(project))
    , m_u(std::move(umgebung))
    , m_dokumente(new DokumentEingang(m_u.projects, m_project.id, this))
{
    setAccessibleName(tr("Projekt"));
    m_toggle = new FeedKnopf(this);
    m_toggle->setObjectName(QStringLiteral("feedToggle"));
    m_toggle->setIcon(symbolIcon(QStringLiteral("sparkles")));
    m_toggle->setAutoRaise(true);
    m_toggle->setToolTip(tr("KI-Feed ein-/ausblenden"));
    m_toggle->setAccessibleName(tr("KI-Feed ein-/ausblenden"));
    m_toggle->setStyleSheet(QString());
    connect(m_toggle, &QToolButton::clicked, this, &ProjectDetail::toggleFeed);
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins({});
    reihe->setSpacing(0);
    reihe->addWidget(baueHauptspalte(), 1);
    // Files dropped on the main column become documents; the screen then shows the Wissen tab.
    // A promised file that cannot be taken is named on the Dokumente tab, beside the import's messages.
    m_dropZiel = new DropZiel(
        m_scroll->viewport(),
        [this](const QList<QUrl>& dateien) {
            m_dokumente->importieren(dateien);
            setTab(ProjectTab::wissen);
        },
        [this](const QString& datei, const QByteArray& inhalt) {
            m_dokumente->importierenInhalt(datei, inhalt);
            setTab(ProjectTab::wissen);
        },
        [this](const QString& text) {
            m_dokumente->setDocError(text);
            setTab(ProjectTab::akten);
        },
        this);

    m_inspektorTrenner = new ZiehTrenner(ProjektPanels::breite(ProjektPanels::inspektorBreite, m_u.defaults),
                                         ProjektPanels::inspektorMin, ProjektPanels::inspektorMax);
    m_inspektorTrenner->setObjectName(QStringLiteral("inspektorTrenner"));
    m_inspektorRahmen = new QWidget;
    auto* inspektorLayout = new QVBoxLayout(m_inspektorRahmen);
    inspektorLayout->setContentsMargins({});
    reihe->addWidget(m_inspektorTrenner);
    reihe->addWidget(m_inspektorRahmen);
    m_inspektorTrenner->hide();
    m_inspektorRahmen->hide();
    // Escape leaves the task from wherever the keyboard is in it.
    new QShortcut(QKeySequence(Qt::Key_Escape), m_inspektorRahmen, this, &ProjectDetail::closeInspector,
                  Qt::WidgetWithChildrenShortcut);

    baueFeed();
    m_feedTrenner = new ZiehTrenner(ProjektPanels::breite(ProjektPanels::feedBreite, m_u.defaults),
                                    ProjektPanels::feedMin, ProjektPanels::feedMax);
    m_feedTrenner->setObjectName(QStringLiteral("feedTrenner"));
    reihe->addWidget(m_feedTrenner);
    reihe->addWidget(m_feed);

    // A drag writes the setting; every screen follows the setting.
    connect(m_inspektorTrenner, &ZiehTrenner::breiteGeaendert, this,
            [this](double b) { ProjektPanels::inspektorBreite.write(m_u.defaults, b); });
    connect(m_feedTrenner, &ZiehTrenner::breiteGeaendert, this,
            [this](double b) { ProjektPanels::feedBreite.write(m_u.defaults, b); });
    connect(&m_u.defaults, &UserDefaults::changed, this, &ProjectDetail::panelsFolgen);

    m_scroll->widget()->installEventFilter(this);

    Beobachter::projekt(m_u.projects, m_project.id, this, [this] { folgen(); });
    connect(&m_u.sessions, &SessionStore::sessionsChanged, m_kopf, &ProjektKopf::folgen);
    connect(&m_u.sync, &SyncEngine::kontoChanged, m_kopf, &ProjektKopf::folgen);
    panelsFolgen(QString());
    folgen();
}

ProjectDetail::~ProjectDetail()
{
    // Here, while the stores and the live record are still reachable.
    m_kopf->abschliessen();
}

QWidget* ProjectDetail::baueHauptspalte()
{
    auto* spalte = new QWidget;
    spalte->setMaximumWidth(spaltenBreiteMax);
    auto* stapel = new QVBoxLayout(spalte);
    stapel->setContentsMargins(Kit::margins(Kit::space::page));
    stapel->setSpacing(spaltenAbstand);

    m_kopf = new ProjektKopf(*this);
    // The feed toggle ends the head's row: floating over the column it
    // covered the cards scrolled beneath it and the controls at its corner.
    auto* kopfReihe = new QHBoxLayout;
    kopfReihe->setContentsMargins({});
    kopfReihe->setSpacing(Kit::space::medium);
    kopfReihe->addWidget(m_kopf, 1);
    m_toggle->setFixedSize(m_toggle->sizeHint() + QSize(togglePolster, togglePolster));
    kopfReihe->addWidget(m_toggle, 0, Qt::AlignTop);
    stapel->addLayout(kopfReihe);
    m_kiKarte = ProjektSlots::machen(ProjektSlots::Slot::kiKarte, kontext());
    stapel->addWidget(m_kiKarte);
    m_fehler = Kit::textLabel(QString(), Kit::Text::callout, spalte);
    m_fehler->setObjectName(QStringLiteral("fehlerZeile"));
    Kit::setTextRole(m_fehler, Kit::Role::red);
    m_fehler->hide();
    stapel->addWidget(m_fehler);
    m_chips = new TabChips(&current(), m_tab);
    m_chips->setObjectName(QStringLiteral("tabChips"));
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
                         .onErrorText = [this](const std::optional<QString>& t) { setErrorText(t); },
                         .onWechselTab = [this](ProjectTab t) { setTab(t); },
                         .onGateAbschluss = [this](const QUuid& id) { gateAbschluss(id); },
                         .onOpenVorschlaege = [this] { zeigeVorschlaege(); },
                         .onRaciKonsolidieren = [this] { zeigeRaciKonsolidierung(); },
                         .onOrchestrierung = [this] { zeigeOrchestrierung(); },
                         .onZeitInbox = [this] { zeigeZeitEingang(); }},
            .dokumente = m_dokumente};
}

const Project& ProjectDetail::current() const
{
    const Project* live = m_u.projects.project(m_project.id);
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
    // Out of the column at once: a child deleted later repaints the place it
    // had, which by then is the new tab's.
    if (m_inhalt) {
        m_inhalt->hide();
        m_inhaltStapel->removeWidget(m_inhalt);
        m_inhalt->setParent(nullptr);
        m_inhalt->deleteLater();
    }
    const Project& p = current();
    m_statusSchluessel = {p.planungAktiv, p.analysis.has_value()};
    m_inhalt = ProjektTabInhalt::bauen(m_tab, kontext(), *this);
    m_inhaltStapel->addWidget(m_inhalt);
    tabFolgeNachChips();
    // The new tab's layout, the column's scroll bar and the panels' widths
    // settle before the first paint, so the tab is painted once, not again
    // at another size a moment later.
    if (isVisible())
        tabSetzen();
    else if (m_feedTrenner)
        panelBreitenSetzen();
}

// A tab built after the screen would join the window's Tab order at its end,
// behind the feed and the panels: its controls go right after the chips.
void ProjectDetail::tabFolgeNachChips()
{
    const auto nimmtTab = [](QWidget* w) { return w->focusPolicy() != Qt::NoFocus && !w->focusProxy(); };
    QWidget* vor = nullptr;
    for (QWidget* w = m_chips->nextInFocusChain(); w != m_chips; w = w->nextInFocusChain())
        if (m_chips->isAncestorOf(w) && nimmtTab(w))
            vor = w;
    std::vector<QWidget*> teile;
    for (QWidget* w = m_inhalt->nextInFocusChain(); w != m_inhalt; w = w->nextInFocusChain())
        if (m_inhalt->isAncestorOf(w) && nimmtTab(w))
            teile.push_back(w);
    if (!vor)
        return;
    for (QWidget* w : teile) {
        QWidget::setTabOrder(vor, w);
        vor = w;
    }
}

void ProjectDetail::tabSetzen()
{
    // Shown now rather than on the layout's next turn: its widgets are
    // polished and give their final size hints before they are laid out.
    m_inhalt->show();
    // Laying out resizes rows that then ask again (a label cut to its new
    // width, a row whose height follows its width), the column's scroll bar
    // comes or goes (Qt decides that in a queued call), and the panels take
    // the width the tab leaves them: all of it is settled here, not after
    // the first paint.
    m_tabSetzen = true;
    LayoutAnfragen anfragen;
    const auto stand = [this] { return std::pair{m_scroll->widget()->size(), m_scroll->viewport()->size()}; };
    for (int runde = 0; runde < 8; ++runde) {
        const auto vorher = stand();
        anfragen.anzahl = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        panelBreitenSetzen();
        layout()->activate();
        m_inhaltStapel->parentWidget()->layout()->activate();
        m_scroll->widget()->layout()->activate();
        QEvent anfrage(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &anfrage);
        QCoreApplication::sendPostedEvents(m_scroll, QEvent::MetaCall);
        for (QAbstractScrollArea* innen : m_inhalt->findChildren<QAbstractScrollArea*>())
            QCoreApplication::sendPostedEvents(innen, QEvent::MetaCall);
        if (runde > 0 && anfragen.anzahl == 0 && stand() == vorher)
            break;
    }
    m_tabSetzen = false;
    // Each shown widget asks to be painted by a posted event; asked now, they
    // join the first paint instead of making a second one when a frame came first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void ProjectDetail::setErrorText(const std::optional<QString>& text)
{
    m_fehler->setText(text.value_or(QString()));
    m_fehler->setVisible(text.has_value());
}

void ProjectDetail::openTask(const QUuid& aufgabeId)
{
    // The row that opened the task gets the keyboard back; a task opened from
    // the inspector itself keeps the row of the first.
    if (fokusIn(m_scroll))
        m_spaltenFokus = QApplication::focusWidget();
    else if (!m_inspectorAufgabeId)
        m_spaltenFokus = nullptr;
    m_inspectorAufgabeId = aufgabeId;
    inspektorWeg();
    m_inspektor = ProjektSlots::aufgabenInspektor(kontext(), aufgabeId, [this] { closeInspector(); });
    m_inspektorRahmen->layout()->addWidget(m_inspektor);
    m_inspektorRahmen->show();
    panelBreitenSetzen();
    // On the page the task is what the keyboard works on, unless a sheet has it.
    const QWidget* fokus = QApplication::focusWidget();
    if (m_inspektorSeite && !fokusIn(m_inspektor) && (!fokus || fokus->window() == window()))
        fokusInDenInspektor();
}

void ProjectDetail::closeInspector()
{
    const bool fokusZurueck = m_inspektorSeite || fokusIn(m_inspektorRahmen);
    m_inspectorAufgabeId.reset();
    m_inspektorRahmen->hide();
    panelBreitenSetzen();
    if (fokusZurueck)
        fokusZurSpalte();
    m_spaltenFokus = nullptr;
    inspektorWeg();
}

void ProjectDetail::inspektorSeiteSetzen(bool seite)
{
    if (seite == m_inspektorSeite)
        return;
    m_inspektorSeite = seite;
    // Only hidden, never rebuilt: the column keeps its tab, scroll position and
    // selection, and a field being typed in keeps its text.
    const bool fokusSpalte = fokusIn(m_scroll);
    if (seite && fokusSpalte)
        m_spaltenFokus = QApplication::focusWidget();
    if (seite) {
        m_inspektorRahmen->setMinimumWidth(0);
        m_inspektorRahmen->setMaximumWidth(QWIDGETSIZE_MAX);
        // The panel's rows wrap at whatever width the page has.
        m_inspektorRahmen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    } else {
        m_inspektorRahmen->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // The keyboard leaves the column before it hides: left to Qt, it would
    // move on inside the column and scroll it to the next control.
    if (seite && fokusSpalte)
        fokusInDenInspektor();
    m_scroll->setVisible(!seite);
}

void ProjectDetail::fokusInDenInspektor()
{
    if (!m_inspektor)
        return;
    // Its first control; not as by Tab, which would select the title's text.
    for (QWidget* w = m_inspektor->nextInFocusChain(); w != m_inspektor; w = w->nextInFocusChain())
        if (m_inspektor->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    m_inspektor->setFocus(Qt::OtherFocusReason);
}

void ProjectDetail::fokusZurSpalte()
{
    QWidget* zeile = m_spaltenFokus;
    if (zeile && m_scroll->isAncestorOf(zeile) && zeile->isVisible()) {
        zeile->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_scroll->setFocus(Qt::OtherFocusReason);
}

void ProjectDetail::inspektorWeg()
{
    // Off the screen at once, so the screen has one inspector; deleted later,
    // as the button that asked for this is still on the stack.
    if (m_inspektor) {
        m_inspektor->hide();
        m_inspektor->setParent(nullptr);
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
    if (alle || key == ProjektPanels::inspektorBreite.key)
        m_inspektorTrenner->setBreite(ProjektPanels::breite(ProjektPanels::inspektorBreite, m_u.defaults));
    if (alle || key == ProjektPanels::feedBreite.key)
        m_feedTrenner->setBreite(ProjektPanels::breite(ProjektPanels::feedBreite, m_u.defaults));
    if (alle || key == ProjektPanels::kiFeedOffen.key) {
        m_toggle->setChecked(kiFeedOffen());
    }
    panelBreitenSetzen();
}

double ProjectDetail::tabBedarf() const
{
    // What the shown tab cannot do without, and the room of the column's scroll
    // bar; measured once the screen shows, when its rows have settled.
    if (!isVisible())
        return 0;
    return m_scroll->widget()->minimumSizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width();
}

double ProjectDetail::spaltenBedarf() const
{
    return isVisible() ? std::max(spalteUeblich, tabBedarf()) : spalteVorDemZeigen;
}

double ProjectDetail::spalteNebenPanel() const
{
    return std::max(spalteNeben, tabBedarf());
}

void ProjectDetail::panelBreitenSetzen()
{
    // The stored widths, unless the window is too narrow for them beside what
    // the column needs. Then the panels give way in a fixed order: first the
    // feed, which steps aside while a task is open or where the column would
    // keep less than its least beside it (the user's choice to show it stays),
    // then the open panels alike, each down to its floor. Where even then the
    // column would not keep its least beside the inspector, the inspector
    // takes the page alone.
    const bool inspektor = m_inspectorAufgabeId.has_value();
    const double trennerI = inspektor ? m_inspektorTrenner->sizeHint().width() : 0;
    const bool seite = inspektor && width() - trennerI - panelMin < spalteNebenPanel();
    inspektorSeiteSetzen(seite);
    m_inspektorTrenner->setVisible(inspektor && !seite);
    if (seite) {
        m_feedTrenner->hide();
        m_feed->hide();
        return;
    }
    const double trennerF = m_feedTrenner->sizeHint().width();
    const double wunschI = inspektor ? m_inspektorTrenner->breite() : 0;
    const double platz = width() - spaltenBedarf() - trennerI;
    const bool feedRaum = inspektor ? platz - trennerF >= wunschI + panelMin : width() - trennerF - panelMin >= spalteNebenPanel();
    const bool feed = kiFeedOffen() && feedRaum;
    m_feedTrenner->setVisible(feed);
    m_feed->setVisible(feed);
    const double wunschF = feed ? m_feedTrenner->breite() : 0;
    const double rest = platz - (feed ? trennerF : 0);
    const double wunsch = wunschI + wunschF;
    const double faktor = wunsch > rest && wunsch > 0 ? std::max(0.0, rest) / wunsch : 1.0;
    const auto breite = [&](double w, double boden) { return qRound(std::max(std::min(w, boden), w * faktor)); };
    if (inspektor)
        m_inspektorRahmen->setFixedWidth(breite(wunschI, panelMin));
    if (feed)
        m_feed->setFixedWidth(breite(wunschF, panelMin));
}

void ProjectDetail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    panelBreitenSetzen();
}

void ProjectDetail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    panelBreitenSetzen();
}

bool ProjectDetail::eventFilter(QObject* watched, QEvent* event)
{
    // A tab that fills itself later may need another width beside the panels;
    // measured once per turn of the event loop.
    if (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest && !m_breitenAusstehend && !m_tabSetzen) {
        m_breitenAusstehend = true;
        QTimer::singleShot(0, this, [this] {
            m_breitenAusstehend = false;
            panelBreitenSetzen();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectDetail::zeigeVerlauf()
{
    // The version history sheet opens here with the project's id and name.
    Q_EMIT verlaufGewuenscht(m_project.id, current().name);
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

void ProjectDetail::zeigeZeitEingang()
{
    ZeitEingangView::oeffnen(this, {m_u.projects, m_u.personen, m_u.sync}, m_project.id);
}

void ProjectDetail::gateAbschluss(const QUuid& gateId)
{
    // A user without darfStrukturAendern() may open it to check the gate; the
    // wizard itself refuses to finish for them.
    GateWizard::oeffnen(this, m_u.projects, m_project.id, gateId);
}

} // namespace kx
