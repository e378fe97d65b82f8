#include "ui/main/MainWindow.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Paths.h"
#include "base/UserDefault.h"
#include "base/UserDefaults.h"
#include "documents/Bearbeiter.h"
#include "meetings/NameFix.h"
#include "meetings/RecordingController.h"
#include "model/SidebarOrdnung.h"
#include "model/TextMatch.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SeparatorSplitter.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/main/AreaSwitcher.h"
#include "ui/main/AufgabenModell.h"
#include "ui/main/BannerStapel.h"
#include "ui/main/MeetingsModell.h"
#include "ui/main/PersonenModell.h"
#include "ui/main/ProjektSeite.h"
#include "ui/main/ProjekteModell.h"
#include "ui/main/RecordBar.h"
#include "ui/main/SidebarListe.h"
#include "ui/main/TextAbfrage.h"
#include "ui/meeting/SessionDetail.h"
#include "ui/review/KIFeedPanel.h"
#include "ui/review/PLDialogView.h"
#include "ui/review/OrchestrierungView.h"
#include "ui/review/RaciConsolidateView.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int sidebarMinimumWidth = 280;
constexpr int sidebarInitialWidth = 340;

inline const UserDefault<QString> sessionSortDefault{QStringLiteral("sessionSort"), QStringLiteral("dateDesc")};
inline const UserDefault<QString> collapsedSessions{QStringLiteral("collapsedSessionGroups"), QString()};
inline const UserDefault<QString> collapsedProjects{QStringLiteral("collapsedProjectGroups"), QString()};

QLabel* spaltenTitel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Kit::font(Kit::Text::title3, parent->font()));
    return label;
}

QToolButton* symbolKnopf(const QString& symbol, const QString& hilfe, QWidget* parent)
{
    auto* knopf = new QToolButton(parent);
    knopf->setIcon(symbolIcon(symbol));
    knopf->setToolTip(hilfe);
    knopf->setAccessibleName(hilfe);
    knopf->setAutoRaise(true);
    knopf->setCursor(Qt::PointingHandCursor);
    return knopf;
}

// Entries carry no mnemonics: names of projects, groups and teams show as written.
QAction* menuEintrag(QMenu* menu, const QString& text, const QString& symbol)
{
    QAction* a = menu->addAction(symbol.isEmpty() ? QIcon() : symbolIcon(symbol), Kit::woertlich(text));
    a->setProperty("symbol", symbol);
    return a;
}

// A page of the sidebar: title row, then the given widgets.
QWidget* seite(QWidget* kopf, std::initializer_list<QWidget*> inhalt)
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Kit::space::row);
    col->addWidget(kopf);
    for (QWidget* w : inhalt)
        col->addWidget(w, w->sizePolicy().verticalStretch());
    return page;
}

QWidget* kopfZeile(QLabel* titel, std::initializer_list<QWidget*> rechts)
{
    auto* kopf = new QWidget;
    auto* row = new QHBoxLayout(kopf);
    row->setContentsMargins(Kit::space::card, Kit::space::small, Kit::space::medium, 0);
    row->setSpacing(Kit::space::small);
    row->addWidget(titel);
    row->addStretch();
    for (QWidget* w : rechts)
        row->addWidget(w);
    return kopf;
}

// The quiet note that stands in for a list until its store has read its file.
EmptyState* ladeHinweis()
{
    auto* hinweis = new EmptyState;
    hinweis->setContent(QStringLiteral("hourglass"), MainWindow::tr("Daten werden geladen …"), QString());
    return hinweis;
}

QStackedWidget* listeMitLeer(SidebarListe* liste, EmptyState* leer, EmptyState* laden)
{
    auto* stapel = new QStackedWidget;
    stapel->addWidget(liste);
    stapel->addWidget(leer);
    stapel->addWidget(laden);
    QSizePolicy sp = stapel->sizePolicy();
    sp.setVerticalStretch(1);
    stapel->setSizePolicy(sp);
    return stapel;
}

} // namespace

MainWindow::MainWindow(MainWindowUmgebung umgebung, QWidget* parent)
    : QMainWindow(parent)
    , m_u(std::move(umgebung))
    , m_splitter(new SeparatorSplitter)
    , m_switcher(new AreaSwitcher)
    , m_bereiche(new QStackedWidget)
    , m_placeholder(new EmptyState)
    , m_meetingsModell(new MeetingsModell(m_u.store, m_u.projects, this))
    , m_projekteModell(new ProjekteModell(m_u.projects, m_u.store, m_u.personen, this))
    , m_personenModell(new PersonenModell(m_u.personen, this))
    , m_aufgabenModell(new AufgabenModell(m_u.personen, m_u.projects, m_u.sync, m_u.defaults, this))
    , m_planungModell(new PlanungModell(this))
{
    setWindowTitle(tr("Kontorix"));
    setMinimumSize(760, 520);
    resize(1180, 760);
    m_meetingsModell->setSortierung(sessionSortDefault.read(m_u.defaults));

    m_splitter->addWidget(baueSeitenleiste());
    m_splitter->addWidget(baueDetail());
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({sidebarInitialWidth, 840});
    // The banners lie over both columns without moving them: a child of the
    // frame around the split view, outside its layout.
    auto* rahmen = new QWidget;
    auto* rahmenLayout = new QVBoxLayout(rahmen);
    rahmenLayout->setContentsMargins(0, 0, 0, 0);
    rahmenLayout->addWidget(m_splitter);
    setCentralWidget(rahmen);

    m_banner = new BannerStapel(m_u.projects, m_u.store, m_u.sync, m_u.defaults, rahmen);
    connect(m_banner, &BannerStapel::konflikteOeffnen, this,
            [this] { platzhalterBlatt(QStringLiteral("arrow.triangle.branch"), tr("Sync-Konflikte")); });

    connect(m_switcher, &AreaSwitcher::areaChosen, this, &MainWindow::showArea);
    connect(&m_u.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == sidebarModeDefault.key)
            followStoredArea();
        else if (key == sessionSortDefault.key)
            m_meetingsModell->setSortierung(sessionSortDefault.read(m_u.defaults));
        else if (key == collapsedSessions.key)
            m_meetingsListe->offenAnwenden();
        else if (key == collapsedProjects.key)
            m_projekteListe->offenAnwenden();
        else if (key == QStringLiteral("kiFunktionenAktiv"))
            toolbarPruefen();
    });
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &MainWindow::toolbarPruefen);

    // The detail column follows a change of the record it shows.
    const auto betrifft = [this](const std::optional<QString>& gewaehlt) {
        return [this, gewaehlt_ = &gewaehlt](const QStringList& ids) {
            if (*gewaehlt_ && ids.contains(**gewaehlt_))
                zeigeDetail();
        };
    };
    for (auto signal : {&Store::recordsChanged, &Store::recordsInserted, &Store::recordsRemoved}) {
        connect(&m_u.store, signal, this, betrifft(m_selection));
        connect(&m_u.projects, signal, this, betrifft(m_projectSelection));
        connect(&m_u.personen, signal, this, [this](const QStringList& ids) {
            if (m_personSelection && ids.contains(PersonStore::idText(*m_personSelection)))
                zeigeDetail();
        });
    }
    for (auto signal : {&Store::recordsInserted, &Store::recordsRemoved}) {
        connect(&m_u.store, signal, this, &MainWindow::zeigeLeer);
        connect(&m_u.projects, signal, this, &MainWindow::zeigeLeer);
    }
    connect(&m_u.personen, &PersonStore::poolChanged, this, &MainWindow::zeigeLeer);
    for (Store* s : std::initializer_list<Store*>{&m_u.store, &m_u.projects, &m_u.personen})
        connect(s, &Store::geladen, this, &MainWindow::datenGeladen);

    // A recording that starts anywhere comes to the front with its meeting.
    connect(&m_u.controller, &RecordingController::activeSessionIdChanged, this, [this](const QString& id) {
        if (id.isEmpty())
            return;
        showArea(SidebarMode::meetings);
        selectMeeting(id);
    });
    syncWatch();
    followStoredArea();
    zeigeLeer();
    toolbarPruefen();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::baueSeitenleiste()
{
    auto* sidebar = new QWidget;
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    auto* col = new QVBoxLayout(sidebar);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(m_switcher);
    // In the order of the areas' raw values, so an area is its page's index.
    m_bereiche->addWidget(baueMeetingsSeite());
    m_bereiche->addWidget(baueProjekteSeite());
    m_bereiche->addWidget(bauePersonenSeite());
    m_bereiche->addWidget(baueAufgabenSeite());
    m_bereiche->addWidget(bauePlanungSeite());
    col->addWidget(m_bereiche, 1);
    col->addWidget(baueVersionsZeile());
    return sidebar;
}

void MainWindow::offenMerken(SidebarListe* liste, const QString& key, bool suche)
{
    liste->setOffen([this, key, suche](const QString& gruppe) {
        if (suche && m_meetingsModell->sucht())
            return true;
        return !SidebarOrdnung::collapsed(m_u.defaults.stringValue(key)).contains(gruppe);
    });
    connect(liste, &SidebarListe::gruppeGeklickt, this, [this, key, suche](const QString& gruppe) {
        if (suche && m_meetingsModell->sucht())
            return;
        m_u.defaults.setString(key, SidebarOrdnung::toggled(m_u.defaults.stringValue(key), gruppe));
    });
}

QWidget* MainWindow::baueMeetingsSeite()
{
    m_sortKnopf = symbolKnopf(QStringLiteral("arrow.up.arrow.down"), tr("Sortierung"), this);
    m_sortKnopf->setPopupMode(QToolButton::InstantPopup);
    m_sortKnopf->setMenu(new QMenu(m_sortKnopf));
    connect(m_sortKnopf->menu(), &QMenu::aboutToShow, this, &MainWindow::sortMenu);
    sortMenu();

    m_suche = new QLineEdit;
    m_suche->setPlaceholderText(tr("Titel, Notiz oder Transkript suchen"));
    m_suche->setClearButtonEnabled(true);
    m_suche->addAction(symbolIcon(QStringLiteral("magnifyingglass")), QLineEdit::LeadingPosition);
    auto* sucheRahmen = new QWidget;
    auto* sucheZeile = new QHBoxLayout(sucheRahmen);
    sucheZeile->setContentsMargins(Kit::space::medium, 0, Kit::space::medium, 0);
    sucheZeile->addWidget(m_suche);

    m_recordBar = new RecordBar(m_u.controller, m_u.store, m_u.defaults);
    auto* barRahmen = new QWidget;
    auto* barZeile = new QHBoxLayout(barRahmen);
    barZeile->setContentsMargins(Kit::space::medium, 0, Kit::space::medium, 0);
    barZeile->addWidget(m_recordBar);

    m_meetingsListe = new SidebarListe;
    m_meetingsListe->setSidebarModell(m_meetingsModell);
    m_meetingsListe->setAccessibleName(tr("Transkripte"));
    offenMerken(m_meetingsListe, collapsedSessions.key, true);
    m_meetingsLeer = new EmptyState;
    m_meetingsLaden = ladeHinweis();
    m_meetingsStapel = listeMitLeer(m_meetingsListe, m_meetingsLeer, m_meetingsLaden);

    connect(m_suche, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_meetingsModell->setSuche(text);
        m_meetingsListe->offenAnwenden();
        if (m_selection)
            m_meetingsListe->waehle(*m_selection);
        zeigeLeer();
    });
    connect(m_meetingsListe, &SidebarListe::gewaehlt, this, [this](const QString& id) { selectMeeting(id); });
    connect(m_meetingsListe, &SidebarListe::menuGewuenscht, this,
            [this](const QString& id, const QPoint& at) { meetingMenu(id)->popup(at); });
    connect(m_meetingsListe, &SidebarListe::loeschenGewuenscht, this, &MainWindow::loeschen);
    return seite(kopfZeile(spaltenTitel(tr("Transkripte"), this), {m_sortKnopf}),
                 {sucheRahmen, barRahmen, m_meetingsStapel});
}

void MainWindow::sortMenu()
{
    QMenu* menu = m_sortKnopf->menu();
    menu->clear();
    menu->setTitle(tr("Sortierung"));
    auto* gruppe = new QActionGroup(menu);
    const QString raw = sessionSortDefault.read(m_u.defaults);
    for (SortOrder o : {SortOrder::dateDesc, SortOrder::dateAsc, SortOrder::title}) {
        QAction* a = menu->addAction(label(o));
        a->setCheckable(true);
        a->setActionGroup(gruppe);
        const QString wert = QString::fromLatin1(enumText(o).data());
        a->setChecked(wert == raw);
        connect(a, &QAction::triggered, this, [this, wert] { sessionSortDefault.write(m_u.defaults, wert); });
    }
}

QWidget* MainWindow::baueProjekteSeite()
{
    m_neuesProjektKnopf = symbolKnopf(QStringLiteral("plus"), tr("Neues Projekt"), this);
    connect(m_neuesProjektKnopf, &QToolButton::clicked, this, &MainWindow::neuesProjekt);
    const auto rechtePruefen = [this] {
        const auto& konto = m_u.sync.kontoAktuell();
        m_neuesProjektKnopf->setEnabled(!konto || konto->darfProjekteAnlegen || konto->istTenantAdmin);
    };
    connect(&m_u.sync, &SyncEngine::kontoChanged, this, rechtePruefen);
    rechtePruefen();

    m_projekteListe = new SidebarListe;
    m_projekteListe->setSidebarModell(m_projekteModell);
    m_projekteListe->setAccessibleName(tr("Projekte"));
    offenMerken(m_projekteListe, collapsedProjects.key, false);
    m_projekteLeer = new EmptyState;
    m_projekteLeer->setContent(QStringLiteral("folder.badge.plus"), tr("Keine Projekte"),
                               tr("Lege ein Projekt an und ordne ihm Meetings zu, um Status und offene Topics über "
                                  "alle Termine zu verfolgen."));
    auto* knopf = new QPushButton(tr("Neues Projekt"), m_projekteLeer);
    // Below the description, above the closing stretch.
    auto* spalte_projekteLeer = static_cast<QVBoxLayout*>(m_projekteLeer->layout());
    spalte_projekteLeer->insertWidget(spalte_projekteLeer->count() - 1, knopf, 0, Qt::AlignHCenter);
    connect(knopf, &QPushButton::clicked, this, &MainWindow::neuesProjekt);
    m_projekteLaden = ladeHinweis();
    m_projekteStapel = listeMitLeer(m_projekteListe, m_projekteLeer, m_projekteLaden);
    connect(m_projekteListe, &SidebarListe::gewaehlt, this, [this](const QString& id) { selectProject(id); });
    connect(m_projekteListe, &SidebarListe::menuGewuenscht, this,
            [this](const QString& id, const QPoint& at) { projektMenu(id)->popup(at); });
    connect(m_projekteListe, &SidebarListe::loeschenGewuenscht, this, &MainWindow::projektLoeschen);
    return seite(kopfZeile(spaltenTitel(tr("Projekte"), this), {m_neuesProjektKnopf}), {m_projekteStapel});
}

QWidget* MainWindow::bauePersonenSeite()
{
    auto* neu = symbolKnopf(QStringLiteral("person.badge.plus"), tr("Neuen Mitarbeiter anlegen"), this);
    connect(neu, &QToolButton::clicked, this, &MainWindow::neuePerson);
    auto* kataloge = symbolKnopf(QStringLiteral("slider.horizontal.3"),
                                 tr("Globale Kataloge: Teams, Skills, Abrechnungsarten"), this);
    kataloge->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(kataloge);
    connect(menuEintrag(menu, tr("Teams verwalten"), QStringLiteral("person.3")), &QAction::triggered, this,
            [this] { platzhalterBlatt(QStringLiteral("person.3"), tr("Teams")); });
    connect(menuEintrag(menu, tr("Skills verwalten"), QStringLiteral("wrench.and.screwdriver")), &QAction::triggered,
            this, [this] { platzhalterBlatt(QStringLiteral("wrench.and.screwdriver"), tr("Skills")); });
    connect(menuEintrag(menu, tr("Abrechnungsarten verwalten"), QStringLiteral("eurosign.circle")),
            &QAction::triggered, this,
            [this] { platzhalterBlatt(QStringLiteral("eurosign.circle"), tr("Abrechnungsarten")); });
    kataloge->setMenu(menu);

    m_personenListe = new SidebarListe;
    m_personenListe->setSidebarModell(m_personenModell);
    m_personenListe->setAccessibleName(tr("Mitarbeiter"));
    m_personenLeer = new EmptyState;
    m_personenLeer->setContent(QStringLiteral("person.badge.plus"), tr("Keine Mitarbeiter"),
                               tr("Hier pflegst du deine eigenen Mitarbeiter mit Skills und Kapazität — "
                                  "projektübergreifend. Externe Projektbeteiligte legst du dagegen direkt im "
                                  "Projekt-Team an."));
    auto* knopf = new QPushButton(tr("Neuer Mitarbeiter"), m_personenLeer);
    // Below the description, above the closing stretch.
    auto* spalte_personenLeer = static_cast<QVBoxLayout*>(m_personenLeer->layout());
    spalte_personenLeer->insertWidget(spalte_personenLeer->count() - 1, knopf, 0, Qt::AlignHCenter);
    connect(knopf, &QPushButton::clicked, this, &MainWindow::neuePerson);
    // Empty teams keep their sections above the placeholder.
    m_personenBox = new QWidget;
    auto* col = new QVBoxLayout(m_personenBox);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_personenLaden = ladeHinweis();
    col->addWidget(m_personenListe, 1);
    col->addWidget(m_personenLeer, 1);
    col->addWidget(m_personenLaden, 1);
    QSizePolicy sp = m_personenBox->sizePolicy();
    sp.setVerticalStretch(1);
    m_personenBox->setSizePolicy(sp);
    connect(m_personenListe, &SidebarListe::gewaehlt, this, [this](const QString& id) { selectPerson(QUuid(id)); });
    connect(m_personenListe, &SidebarListe::menuGewuenscht, this,
            [this](const QString& id, const QPoint& at) { personMenu(QUuid(id))->popup(at); });
    connect(m_personenListe, &SidebarListe::loeschenGewuenscht, this,
            [this](const QString& id) { personLoeschen(QUuid(id)); });
    return seite(kopfZeile(spaltenTitel(tr("Mitarbeiter"), this), {neu, kataloge}), {m_personenBox});
}

QWidget* MainWindow::baueAufgabenSeite()
{
    m_aufgabenListe = new SidebarListe;
    m_aufgabenListe->setSidebarModell(m_aufgabenModell);
    m_aufgabenListe->setAccessibleName(tr("Aufgaben"));
    m_aufgabenListe->waehle(AufgabenModell::idVon(m_aufgabenFilter));
    connect(m_aufgabenListe, &SidebarListe::gewaehlt, this,
            [this](const QString& id) { setAufgabenFilter(AufgabenModell::filterVon(id)); });
    // One row is always chosen: clearing the choice comes back to "Alle offenen".
    connect(m_aufgabenListe, &SidebarListe::abgewaehlt, this,
            [this] { setAufgabenFilter(TodoFilter::zeit(TodoFilter::Art::offen)); });
    QSizePolicy sp = m_aufgabenListe->sizePolicy();
    sp.setVerticalStretch(1);
    m_aufgabenListe->setSizePolicy(sp);
    return seite(kopfZeile(spaltenTitel(tr("Aufgaben"), this), {}), {m_aufgabenListe});
}

QWidget* MainWindow::bauePlanungSeite()
{
    m_planungListe = new SidebarListe;
    m_planungListe->setSidebarModell(m_planungModell);
    m_planungListe->setAccessibleName(tr("Planung"));
    m_planungListe->waehle(rawValue(m_planungBereich));
    connect(m_planungListe, &SidebarListe::gewaehlt, this, [this](const QString& id) {
        setPlanungBereich(planungBereichFromRaw(id).value_or(PlanungBereich::auslastung));
    });
    connect(m_planungListe, &SidebarListe::abgewaehlt, this, [this] { setPlanungBereich(PlanungBereich::auslastung); });
    QSizePolicy sp = m_planungListe->sizePolicy();
    sp.setVerticalStretch(1);
    m_planungListe->setSizePolicy(sp);
    return seite(kopfZeile(spaltenTitel(tr("Planung"), this), {}), {m_planungListe});
}

QWidget* MainWindow::baueVersionsZeile()
{
    auto* zeile = new QWidget;
    auto* col = new QVBoxLayout(zeile);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    linie->setStyleSheet(QStringLiteral("color: %1").arg(Kit::colour(Kit::Role::quaternary, palette()).name()));
    col->addWidget(linie);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(Kit::space::card, Kit::space::stepGap, Kit::space::card, Kit::space::stepGap);
    m_version = new QLabel(m_u.fassung);
    m_version->setTextFormat(Qt::PlainText);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_version->setFont(Kit::monospaced(Kit::font(Kit::Text::caption2, font())));
    Kit::setTextRole(m_version, Kit::Role::tertiary);
    m_version->setToolTip(tr("Produktversion und Baunummer — gehört in jeden Fehlerbericht"));
    m_updateKnopf = symbolKnopf(QStringLiteral("arrow.down.circle"), tr("Nach Updates suchen"), this);
    connect(m_updateKnopf, &QToolButton::clicked, this, &MainWindow::updateGewuenscht);
    row->addWidget(m_version);
    row->addStretch();
    row->addWidget(m_updateKnopf);
    col->addLayout(row);
    return zeile;
}

QWidget* MainWindow::baueDetail()
{
    auto* detail = new QWidget;
    auto* col = new QVBoxLayout(detail);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* leiste = new QToolBar(tr("Werkzeuge"), detail);
    leiste->setMovable(false);
    leiste->setIconSize(QSize(18, 18));
    auto* platz = new QWidget(leiste);
    platz->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    leiste->addWidget(platz);
    m_palette = leiste->addAction(symbolIcon(QStringLiteral("command.square")), tr("Palette"));
    m_palette->setToolTip(tr("Palette: Systeme, Ablagen, Projekte, Mitarbeiter (Strg+K)"));
    m_palette->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_palette->setShortcutContext(Qt::WindowShortcut);
    connect(m_palette, &QAction::triggered, this, &MainWindow::paletteGewuenscht);
    m_kiSuche = leiste->addAction(symbolIcon(QStringLiteral("sparkle.magnifyingglass")), tr("KI-Suche"));
    m_kiSuche->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    m_kiSuche->setShortcutContext(Qt::WindowShortcut);
    connect(m_kiSuche, &QAction::triggered, this, [this] { Q_EMIT sucheGewuenscht(suchProjekt()); });
    m_einstellungen = leiste->addAction(symbolIcon(QStringLiteral("gearshape")), tr("Einstellungen"));
    m_einstellungen->setToolTip(tr("Einstellungen (Strg+,)"));
    connect(m_einstellungen, &QAction::triggered, this, &MainWindow::einstellungenGewuenscht);
    col->addWidget(leiste);
    m_detailStapel = new QStackedWidget;
    m_detailStapel->addWidget(m_placeholder);
    col->addWidget(m_detailStapel, 1);
    return detail;
}

void MainWindow::toolbarPruefen()
{
    m_kiSuche->setVisible(KI::aktiv());
    const bool bereit = LLMEinstellungen::shared().konfiguriert();
    m_kiSuche->setEnabled(bereit);
    m_kiSuche->setToolTip(bereit ? tr("KI-Suche (Strg+Umschalt+F)")
                                 : tr("KI-Suche — API-Key in den Einstellungen hinterlegen (optional)"));
}

std::optional<QString> MainWindow::suchProjekt() const
{
    if (currentArea() == SidebarMode::projects && m_projectSelection)
        return m_projectSelection;
    return std::nullopt;
}

SidebarMode MainWindow::currentArea() const
{
    return sidebarModeFromStored(sidebarModeDefault.read(m_u.defaults));
}

void MainWindow::showArea(SidebarMode area)
{
    sidebarModeDefault.write(m_u.defaults, enumQString(area));
}

void MainWindow::followStoredArea()
{
    const SidebarMode area = currentArea();
    m_switcher->setCurrent(area);
    m_bereiche->setCurrentIndex(int(area));
    zeigeDetail();
}

void MainWindow::openProject(const QString& id)
{
    showArea(SidebarMode::projects);
    selectProject(id);
}

void MainWindow::openMeeting(const QString& id)
{
    showArea(SidebarMode::meetings);
    selectMeeting(id);
}

void MainWindow::openInbox(const QString& projectId)
{
    // No task inspector yet: a task link shows its project.
    PLDialogView::oeffnen(
        this, m_u.projects, projectId, [this](const QString& sessionId) { openMeeting(sessionId); },
        [this, projectId](const QUuid&) { openProject(projectId); });
}

void MainWindow::openPerson(const QUuid& id)
{
    showArea(SidebarMode::personen);
    selectPerson(id);
}

void MainWindow::selectMeeting(const std::optional<QString>& id)
{
    m_selection = id;
    m_meetingsListe->waehle(id.value_or(QString()));
    zeigeDetail();
}

void MainWindow::selectProject(const std::optional<QString>& id)
{
    m_projectSelection = id;
    m_projekteListe->waehle(id.value_or(QString()));
    zeigeDetail();
}

void MainWindow::selectPerson(const std::optional<QUuid>& id)
{
    m_personSelection = id;
    m_personenListe->waehle(id ? PersonStore::idText(*id) : QString());
    zeigeDetail();
}

void MainWindow::setAufgabenFilter(const TodoFilter& filter)
{
    m_aufgabenFilter = filter;
    m_aufgabenListe->waehle(AufgabenModell::idVon(filter));
    zeigeDetail();
}

void MainWindow::setPlanungBereich(PlanungBereich bereich)
{
    m_planungBereich = bereich;
    m_planungListe->waehle(rawValue(bereich));
    zeigeDetail();
}

void MainWindow::zeigeDetail()
{
    const QString spaeter = tr("Diese Ansicht folgt in einer späteren Version.");
    m_detailStapel->setCurrentWidget(m_placeholder);
    switch (currentArea()) {
    case SidebarMode::personen: {
        const auto& alle = m_u.personen.personen();
        const auto it = m_personSelection ? std::find_if(alle.begin(), alle.end(),
                                                         [&](const Person& p) { return p.id == *m_personSelection; })
                                          : alle.end();
        if (it == alle.end())
            m_placeholder->setContent(QStringLiteral("person.2"), tr("Mitarbeiter wählen"),
                                      tr("Links einen Mitarbeiter wählen oder neu anlegen."));
        else
            m_placeholder->setContent(QStringLiteral("person.crop.circle.fill"),
                                      it->name.isEmpty() ? tr("(ohne Name)") : it->name, spaeter);
        return;
    }
    case SidebarMode::aufgaben:
        m_placeholder->setContent(QStringLiteral("checklist"),
                                  m_aufgabenModell->indexFuer(AufgabenModell::idVon(m_aufgabenFilter)).data().toString(),
                                  spaeter);
        return;
    case SidebarMode::planung:
        if (m_planungBereich == PlanungBereich::hilfe && zeigeHilfe())
            return;
        m_placeholder->setContent(PlanungModell::symbol(m_planungBereich), PlanungModell::label(m_planungBereich),
                                  spaeter);
        return;
    case SidebarMode::projects:
        if (const Project* p = m_u.projects.project(m_projectSelection)) {
            m_placeholder->setContent(QStringLiteral("folder.fill"), p->name, spaeter);
            zeigeProjekt(*p);
        } else
            m_placeholder->setContent(QStringLiteral("folder"), tr("Projekt wählen"),
                                      tr("Links ein Projekt wählen oder neu anlegen."));
        return;
    case SidebarMode::meetings:
        if (const Session* s = m_selection ? m_u.store.session(*m_selection) : nullptr) {
            m_placeholder->setContent(QStringLiteral("waveform"), s->title, spaeter);
            zeigeSitzung(*s);
        } else
            m_placeholder->setContent(QStringLiteral("waveform"), tr("Aufnahme wählen"),
                                      tr("Oben eine neue Aufnahme starten oder links eine wählen."));
        return;
    }
}

void MainWindow::zeigeSitzung(const Session& session)
{
    // One page per selected meeting: a new selection gets a fresh page.
    if (!m_sitzungSeite || m_sitzungSeite->current().id != session.id) {
        delete m_sitzungSeite;
        m_sitzungSeite = new SessionDetail(session, m_u.store, m_u.projects, m_u.personen, m_u.controller);
        connect(m_sitzungSeite, &SessionDetail::geloescht, this, [this] { selectMeeting(std::nullopt); });
        connect(m_sitzungSeite, &SessionDetail::dateiZeigen, this,
                [this](const QString& pfad) { Q_EMIT ordnerZeigen(QUrl::fromLocalFile(pfad)); });
        m_sitzungSeite->setWerBinIch([this] {
            std::optional<Bearbeiter::Konto> konto;
            if (const auto& k = m_u.sync.kontoAktuell())
                konto = Bearbeiter::Konto{.benutzerId = k->benutzerId, .username = k->username};
            return Bearbeiter::werBinIch(konto, m_u.personen.personen());
        });
        m_detailStapel->addWidget(m_sitzungSeite);
    }
    m_detailStapel->setCurrentWidget(m_sitzungSeite);
}

bool MainWindow::zeigeHilfe()
{
    // Made on first use and kept: the pages hold no state of a selection.
    if (!m_hilfeSeite) {
        if (!m_u.hilfeSeite)
            return false;
        m_hilfeSeite = m_u.hilfeSeite();
        m_detailStapel->addWidget(m_hilfeSeite);
    }
    m_detailStapel->setCurrentWidget(m_hilfeSeite);
    return true;
}

ProjektSeite* MainWindow::projektSeite() const
{
    return m_projektSeite;
}

void MainWindow::zeigeProjekt(const Project& projekt)
{
    // One page per selected project, as for meetings.
    if (!m_projektSeite || m_projektSeite->projektId() != projekt.id) {
        delete m_projektSeite;
        m_projektSeite = new ProjektSeite(projekt.id);
        // The review sheets hang their buttons and panel on the page here.
        QPushButton* inbox = m_projektSeite->addAktion(QStringLiteral("tray.and.arrow.down"), QString());
        inbox->setObjectName(QStringLiteral("plDialogKnopf"));
        connect(inbox, &QPushButton::clicked, this, [this, id = projekt.id] { openInbox(id); });
        if (KI::aktiv()) {
            auto* staffing = m_projektSeite->addAktion(QStringLiteral("brain.filled.head.profile"), tr("KI-Orchestrierung"));
            staffing->setObjectName(QStringLiteral("kiOrchestrierung"));
            connect(staffing, &QPushButton::clicked, this, [this, id = projekt.id] {
                auto* blatt = new OrchestrierungView(id, m_u.projects, m_u.personen, this);
                blatt->setAttribute(Qt::WA_DeleteOnClose);
                blatt->open();
            });
            auto* raci = m_projektSeite->addAktion(QStringLiteral("arrow.triangle.merge"), tr("Konsolidieren (KI)"));
            raci->setObjectName(QStringLiteral("raciKonsolidieren"));
            connect(raci, &QPushButton::clicked, this, [this, id = projekt.id] {
                auto* blatt = new RaciConsolidateView(id, m_u.projects, m_u.sync, this);
                blatt->setAttribute(Qt::WA_DeleteOnClose);
                blatt->open();
            });
        }
        auto* feed = new KIFeedPanel(projekt.id, m_u.projects, m_u.personen, m_u.store);
        // Queued: the page and its panel may be replaced by what the click starts.
        connect(feed, &KIFeedPanel::openMeeting, this, &MainWindow::openMeeting, Qt::QueuedConnection);
        connect(feed, &KIFeedPanel::openVorschlaege, this, [this, id = projekt.id] { openInbox(id); }, Qt::QueuedConnection);
        m_projektSeite->setSeitenpanel(feed);
        m_detailStapel->addWidget(m_projektSeite);
    }
    // Staffing belongs to the planning module; both ask a configured provider.
    const bool anbieter = LLMEinstellungen::shared().konfiguriert();
    if (auto* staffing = m_projektSeite->findChild<QPushButton*>(QStringLiteral("kiOrchestrierung"))) {
        staffing->setVisible(projekt.planungAktiv);
        staffing->setEnabled(anbieter);
    }
    if (auto* raci = m_projektSeite->findChild<QPushButton*>(QStringLiteral("raciKonsolidieren")))
        raci->setEnabled(projekt.raci.size() >= 2 && anbieter);
    m_projektSeite->setTitel(projekt.name);
    if (auto* inbox = m_projektSeite->findChild<QPushButton*>(QStringLiteral("plDialogKnopf")))
        inbox->setText(PLDialogView::knopfText(&projekt));
    m_detailStapel->setCurrentWidget(m_projektSeite);
}

void MainWindow::zeigeLeer()
{
    if (m_u.store.laedt()) {
        m_meetingsStapel->setCurrentWidget(m_meetingsLaden);
    } else if (m_u.store.sessions().empty()) {
        m_meetingsLeer->setContent(QStringLiteral("waveform.badge.mic"), tr("Noch keine Transkripte"),
                                   tr("Starte deine erste Aufnahme – sie wird transkribiert und kann per KI zu "
                                      "einem Protokoll ausgewertet werden."));
        m_meetingsStapel->setCurrentWidget(m_meetingsLeer);
    } else if (!m_suche->text().isEmpty() && m_meetingsModell->anzahlZeilen() == 0) {
        m_meetingsLeer->setContent(QStringLiteral("magnifyingglass"), tr("Keine Ergebnisse für „%1“").arg(m_suche->text()),
                                   tr("Prüfe die Schreibweise oder suche nach etwas anderem."));
        m_meetingsStapel->setCurrentWidget(m_meetingsLeer);
    } else {
        m_meetingsStapel->setCurrentWidget(m_meetingsListe);
    }
    if (m_u.projects.laedt())
        m_projekteStapel->setCurrentWidget(m_projekteLaden);
    else
        m_projekteStapel->setCurrentWidget(m_u.projects.projects().empty() ? static_cast<QWidget*>(m_projekteLeer)
                                                                           : m_projekteListe);
    const bool personenLaden = m_u.personen.laedt();
    m_personenLaden->setVisible(personenLaden);
    if (personenLaden) {
        m_personenLeer->setVisible(false);
        m_personenListe->setVisible(false);
        return;
    }
    // The people placeholder lies under the team sections, which stay.
    const bool keinePersonen = m_u.personen.personen().empty();
    m_personenLeer->setVisible(keinePersonen);
    auto* col = static_cast<QVBoxLayout*>(m_personenBox->layout());
    col->setStretchFactor(m_personenListe, keinePersonen ? 0 : 1);
    m_personenListe->setMaximumHeight(keinePersonen ? m_personenListe->sizeHintForRow(0) * m_personenModell->rowCount() + 8
                                                    : QWIDGETSIZE_MAX);
    m_personenListe->setVisible(!keinePersonen || m_personenModell->rowCount() > 0);
}

QDialog* MainWindow::platzhalterBlatt(const QString& symbol, const QString& titel)
{
    auto* blatt = new QDialog(this);
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->setObjectName(QStringLiteral("platzhalterBlatt"));
    blatt->setWindowTitle(titel);
    blatt->resize(520, 360);
    auto* col = new QVBoxLayout(blatt);
    auto* leer = new EmptyState(blatt);
    leer->setContent(symbol, titel, tr("Diese Ansicht folgt in einer späteren Version."));
    col->addWidget(leer, 1);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, blatt);
    knoepfe->button(QDialogButtonBox::Close)->setText(tr("Schließen"));
    connect(knoepfe, &QDialogButtonBox::rejected, blatt, &QDialog::reject);
    col->addWidget(knoepfe);
    blatt->open();
    return blatt;
}

// ---- meeting actions

QMenu* MainWindow::meetingMenu(const QString& sessionId)
{
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const Session* s = m_u.store.session(sessionId);
    if (!s)
        return m_menu;
    const std::optional<QString> projekt = s->projectId;
    connect(menuEintrag(m_menu, tr("Öffnen"), QStringLiteral("eye")), &QAction::triggered, this,
            [this, sessionId] { selectMeeting(sessionId); });
    connect(menuEintrag(m_menu, tr("Umbenennen"), QStringLiteral("pencil")), &QAction::triggered, this,
            [this, sessionId] { umbenennen(sessionId); });
    QMenu* zuordnen = m_menu->addMenu(symbolIcon(QStringLiteral("folder.badge.plus")), tr("Projekt zuordnen"));
    zuordnen->menuAction()->setProperty("symbol", QStringLiteral("folder.badge.plus"));
    // Hundreds of projects scroll in one column instead of filling the screen with columns.
    zuordnen->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    connect(menuEintrag(zuordnen, tr("Kein Projekt"),
                        projekt ? QStringLiteral("folder.badge.minus") : QStringLiteral("checkmark")),
            &QAction::triggered, this, [this, sessionId] { assign(sessionId, std::nullopt); });
    if (!m_u.projects.projects().empty())
        zuordnen->addSeparator();
    for (const Project& p : m_u.projects.projects()) {
        const QString id = p.id;
        connect(menuEintrag(zuordnen, p.name, projekt == id ? QStringLiteral("checkmark") : QStringLiteral("folder")),
                &QAction::triggered, this, [this, sessionId, id] { assign(sessionId, id); });
    }
    connect(menuEintrag(m_menu, tr("Im Dateimanager zeigen"), QStringLiteral("folder")), &QAction::triggered, this,
            [this, sessionId] {
                // Only the recorder's id form names a folder of ours; the file
                // manager is asked even when the folder does not exist (yet).
                if (SessionStore::isRecordingId(sessionId))
                    Q_EMIT ordnerZeigen(QUrl::fromLocalFile(QDir(Paths::dataDir()).filePath(sessionId)));
            });
    m_menu->addSeparator();
    connect(menuEintrag(m_menu, tr("Löschen"), QStringLiteral("trash")), &QAction::triggered, this,
            [this, sessionId] { loeschen(sessionId); });
    return m_menu;
}

void MainWindow::assign(const QString& sessionId, const std::optional<QString>& projectId)
{
    const Session* s = m_u.store.session(sessionId);
    if (!s)
        return;
    Session geaendert = *s;
    NameFix::zuordnen(geaendert, projectId, m_u.projects);
    m_u.store.update(geaendert);
}

void MainWindow::umbenennen(const QString& sessionId)
{
    const Session* s = m_u.store.session(sessionId);
    if (!s)
        return;
    const auto text = TextAbfrage::frage(
        this, {.titel = tr("Umbenennen"), .platzhalter = tr("Titel"), .text = s->title, .bestaetigen = tr("Speichern")});
    if (!text)
        return;
    QString titel = TextMatch::horizontalGetrimmt(*text);
    s = m_u.store.session(sessionId); // the stored record: changes made meanwhile survive
    if (!s)
        return;
    if (titel.isEmpty())
        titel = QStringLiteral("Aufnahme ") + s->id; // the default title of a new recording
    Session geaendert = *s;
    geaendert.title = titel;
    m_u.store.update(geaendert);
}

void MainWindow::loeschen(const QString& sessionId)
{
    const Session* s = m_u.store.session(sessionId);
    if (!s)
        return;
    const Session pending = *s;
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Aufnahme löschen?"),
               .text = tr("„%1“ wird dauerhaft gelöscht – inkl. Audio und Transkript.").arg(s->title),
               .confirmText = tr("Löschen"),
               .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    if (m_selection == sessionId)
        selectMeeting(std::nullopt);
    // By id: a meeting gone meanwhile removes nothing from the list, its folder goes all the same.
    m_u.store.remove(pending);
}

// ---- project actions

QMenu* MainWindow::projektMenu(const QString& projectId)
{
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return m_menu;
    const QString gruppe = p->gruppe;
    connect(menuEintrag(m_menu, tr("Umbenennen"), QStringLiteral("pencil")), &QAction::triggered, this,
            [this, projectId] { projektUmbenennen(projectId); });
    QMenu* gruppen = m_menu->addMenu(symbolIcon(QStringLiteral("folder.badge.gearshape")), tr("Gruppe"));
    const QStringList alle = SidebarOrdnung::alleGruppen(SidebarOrdnung::pointers(m_u.projects.projects()));
    for (const QString& name : alle)
        connect(menuEintrag(gruppen, name, name == gruppe ? QStringLiteral("checkmark") : QStringLiteral("folder")),
                &QAction::triggered, this, [this, projectId, name] { setGruppe(projectId, name); });
    if (!alle.isEmpty())
        gruppen->addSeparator();
    connect(menuEintrag(gruppen, tr("Neue Gruppe …"), QStringLiteral("folder.badge.plus")), &QAction::triggered, this,
            [this, projectId] { neueGruppe(projectId); });
    if (!gruppe.isEmpty())
        connect(menuEintrag(gruppen, tr("Aus Gruppe entfernen"), QStringLiteral("xmark")), &QAction::triggered, this,
                [this, projectId] { setGruppe(projectId, QString()); });
    m_menu->addSeparator();
    connect(menuEintrag(m_menu, tr("Löschen"), QStringLiteral("trash")), &QAction::triggered, this,
            [this, projectId] { projektLoeschen(projectId); });
    return m_menu;
}

void MainWindow::neuesProjekt()
{
    const auto text = TextAbfrage::frage(
        this, {.titel = tr("Neues Projekt"), .platzhalter = tr("Projektname"), .bestaetigen = tr("Anlegen")});
    if (!text)
        return;
    QString name = TextMatch::horizontalGetrimmt(*text);
    if (name.isEmpty())
        name = tr("Neues Projekt");
    const Project p = m_u.projects.create(name);
    selectProject(p.id);
}

void MainWindow::projektUmbenennen(const QString& projectId)
{
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return;
    const auto text = TextAbfrage::frage(this, {.titel = tr("Projekt umbenennen"),
                                                .platzhalter = tr("Name"),
                                                .text = p->name,
                                                .bestaetigen = tr("Speichern")});
    p = m_u.projects.project(projectId);
    if (!text || !p)
        return;
    QString name = TextMatch::horizontalGetrimmt(*text);
    if (name.isEmpty())
        name = tr("Projekt");
    Project geaendert = *p;
    geaendert.name = name;
    m_u.projects.update(geaendert);
}

void MainWindow::neueGruppe(const QString& projectId)
{
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return;
    const auto text = TextAbfrage::frage(this, {.titel = tr("Neue Gruppe"),
                                                .nachricht = tr("„%1“ wird der neuen Gruppe zugeordnet.").arg(p->name),
                                                .platzhalter = tr("z. B. Privat, Arbeit …"),
                                                .bestaetigen = tr("Anlegen & zuordnen")});
    if (!text)
        return;
    const QString name = TextMatch::horizontalGetrimmt(*text);
    if (!name.isEmpty())
        setGruppe(projectId, name);
}

void MainWindow::setGruppe(const QString& projectId, const QString& gruppe)
{
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return;
    Project geaendert = *p;
    geaendert.gruppe = gruppe;
    m_u.projects.update(geaendert);
}

void MainWindow::projektLoeschen(const QString& projectId)
{
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return;
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Projekt löschen?"),
               .text = tr("„%1“ wird gelöscht. Die zugeordneten Transkripte bleiben erhalten – nur die Zuordnung "
                          "entfällt.")
                           .arg(p->name),
               .confirmText = tr("Löschen"),
               .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    p = m_u.projects.project(projectId);
    if (!p)
        return;
    if (m_projectSelection == projectId)
        selectProject(std::nullopt);
    const Project weg = *p;
    m_u.projects.remove(weg, m_u.store);
}

// ---- people actions

QMenu* MainWindow::personMenu(const QUuid& personId)
{
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto& alle = m_u.personen.personen();
    const auto it = std::find_if(alle.begin(), alle.end(), [&](const Person& p) { return p.id == personId; });
    if (it == alle.end())
        return m_menu;
    const std::optional<QUuid> team = it->teamId;
    QMenu* teams = m_menu->addMenu(tr("Team"));
    connect(menuEintrag(teams, tr("— kein Team —"), !team ? QStringLiteral("checkmark") : QString()),
            &QAction::triggered, this, [this, personId] { setTeam(personId, std::nullopt); });
    for (const Team& t : m_u.personen.teams()) {
        const QUuid id = t.id;
        connect(menuEintrag(teams, t.name, team == id ? QStringLiteral("checkmark") : QString()), &QAction::triggered,
                this, [this, personId, id] { setTeam(personId, id); });
    }
    teams->addSeparator();
    connect(menuEintrag(teams, tr("Teams verwalten …"), QString()), &QAction::triggered, this,
            [this] { platzhalterBlatt(QStringLiteral("person.3"), tr("Teams")); });
    m_menu->addSeparator();
    connect(menuEintrag(m_menu, tr("Löschen"), QStringLiteral("trash")), &QAction::triggered, this,
            [this, personId] { personLoeschen(personId); });
    return m_menu;
}

void MainWindow::neuePerson()
{
    const auto text = TextAbfrage::frage(this, {.titel = tr("Neuer Mitarbeiter"),
                                                .platzhalter = tr("Name"),
                                                .bestaetigen = tr("Anlegen"),
                                                .leerGesperrt = true});
    if (!text)
        return;
    const QString name = TextMatch::horizontalGetrimmt(*text);
    if (name.isEmpty())
        return;
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    m_u.personen.update(p);
    selectPerson(p.id);
}

void MainWindow::setTeam(const QUuid& personId, const std::optional<QUuid>& teamId)
{
    const auto& alle = m_u.personen.personen();
    const auto it = std::find_if(alle.begin(), alle.end(), [&](const Person& p) { return p.id == personId; });
    if (it == alle.end())
        return;
    Person geaendert = *it;
    geaendert.teamId = teamId;
    m_u.personen.update(geaendert);
}

void MainWindow::personLoeschen(const QUuid& personId)
{
    const auto& alle = m_u.personen.personen();
    const auto it = std::find_if(alle.begin(), alle.end(), [&](const Person& p) { return p.id == personId; });
    const QString name = it == alle.end() ? QString() : it->name;
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Mitarbeiter löschen?"),
               .text = tr("„%1“ wird aus dem Mitarbeiter-Pool entfernt. Projekt-Beteiligte bleiben bestehen (der "
                          "Link entfällt).")
                           .arg(name),
               .confirmText = tr("Löschen"),
               .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm || it == alle.end())
        return;
    if (m_personSelection == personId)
        selectPerson(std::nullopt);
    m_u.personen.removePerson(personId);
}

// ---- start-up and sync

void MainWindow::syncWatch()
{
    // Every counted change hands the four stores to the sync engine, which
    // waits for quiet before it runs; without an account it does nothing.
    const auto geaendert = [this] { m_u.sync.changed(m_u.projects, m_u.personen, m_u.store, m_u.benutzer); };
    connect(&m_u.projects, &Store::changeCounterChanged, this, geaendert);
    connect(&m_u.personen, &Store::changeCounterChanged, this, geaendert);
    connect(&m_u.store, &Store::changeCounterChanged, this, geaendert);
}

bool MainWindow::datenLaden() const
{
    return m_u.store.laedt() || m_u.projects.laedt() || m_u.personen.laedt();
}

void MainWindow::datenGeladen()
{
    zeigeLeer();
    // The lists were built afresh: the chosen rows are chosen again.
    m_meetingsListe->waehle(m_selection.value_or(QString()));
    m_projekteListe->waehle(m_projectSelection.value_or(QString()));
    m_personenListe->waehle(m_personSelection ? PersonStore::idText(*m_personSelection) : QString());
    zeigeDetail();
    if (m_gezeigt)
        startAufgabe();
}

QCoro::Task<> MainWindow::startAufgabe()
{
    // On the data as loaded: never on stores that are still reading their files.
    if (m_gestartet || datenLaden())
        co_return;
    m_gestartet = true;
    m_u.personen.repariereLinks(m_u.projects);
    // Only a project that needs the repair is copied: copying all of them
    // (documents and all) held the window for a noticeable time.
    const RecordList<Project> stand = m_u.projects.projects();
    for (const Project& p : stand) {
        Project firmenProbe; // the firm repair reads and writes these two lists only
        firmenProbe.beteiligte = p.beteiligte;
        firmenProbe.firmen = p.firmen;
        if (!firmenProbe.firmenAbgleichen() && p.nummeriert())
            continue;
        Project kopie = p;
        kopie.firmenAbgleichen();
        kopie.nummerierungAbgleichen();
        m_u.projects.update(kopie); // skips a project that went meanwhile
    }
    const auto& pool = m_u.personen.personen();
    if (std::any_of(pool.begin(), pool.end(), [](const Person& p) { return p.nummer == 0; }))
        m_u.personen.save();
    if (m_u.sync.kontoAktuell()) {
        QPointer<MainWindow> self(this);
        co_await m_u.sync.syncNow(m_u.projects, m_u.personen, m_u.store, m_u.benutzer);
        if (!self)
            co_return;
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    toolbarPruefen();
    m_gezeigt = true;
    if (!m_gestartet)
        QTimer::singleShot(0, this, [this] { startAufgabe(); });
    m_banner->aktualisieren();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_banner->aktualisieren();
}

} // namespace kx
