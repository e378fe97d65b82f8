#include "ui/main/MainWindow.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/UserDefault.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/admin/SyncKonfliktView.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SeparatorSplitter.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/main/AreaSwitcher.h"
#include "ui/main/BannerStapel.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/SidebarBau.h"
#include "ui/project/ProjectDetail.h"
#include "ui/review/PLDialogView.h"

#include <QScreen>
#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int sidebarMinimumWidth = 280;
constexpr int sidebarInitialWidth = 340;

// Selectable text builds a text document for the label; the pointer
// reaches the label before it can select, so it is built then.
class VersionsText : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void enterEvent(QEnterEvent* event) override
    {
        if (!(textInteractionFlags() & Qt::TextSelectableByMouse))
            setTextInteractionFlags(Qt::TextSelectableByMouse);
        QLabel::enterEvent(event);
    }
};

} // namespace

MainWindow::MainWindow(MainWindowUmgebung umgebung, QWidget* parent)
    : QMainWindow(parent)
    , m_u(std::move(umgebung))
    , m_splitter(new SeparatorSplitter)
    , m_switcher(new AreaSwitcher)
    , m_seitenleisten(new QStackedWidget)
    , m_detail(new DetailStapel)
    , m_transkripte(new TranskripteController(m_u, *m_detail, *this))
    , m_projekte(new ProjekteController(m_u, *m_detail, *this))
    , m_mitarbeiter(new MitarbeiterController(m_u, *m_detail, *this))
    , m_aufgaben(new AufgabenController(m_u, *m_detail, *this))
    , m_planung(new PlanungController(m_u, *m_detail, *this))
    , m_bereiche{m_transkripte, m_projekte, m_mitarbeiter, m_aufgaben, m_planung}
{
    setWindowTitle(tr("Kontorix"));
    setMinimumSize(760, 520);
    // A small screen gets the window inside its free area, room left for the frame.
    resize(QSize(1180, 760).boundedTo(screen()->availableGeometry().size() - QSize(16, 48)));

    m_splitter->setObjectName(QStringLiteral("hauptTeiler"));
    // The splitter measures a column as it comes in and as its sizes are set:
    // the columns come in empty and are filled after, so that the window is
    // built without a font, and laid out as it is shown.
    auto* seitenleiste = new QWidget;
    auto* detail = new QWidget;
    m_splitter->addWidget(seitenleiste);
    m_splitter->addWidget(detail);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({sidebarInitialWidth, 840});
    baueSeitenleiste(*seitenleiste);
    baueDetail(*detail);
    // The banners take their own room above both columns, so no control lies under them.
    m_banner = new BannerStapel(speicherStand(), m_u.sync, m_u.defaults);
    connect(m_banner, &BannerStapel::konflikteOeffnen, this,
            [this] { SyncKonfliktView::oeffnen(m_u.sync, m_u.projects, m_u.personen, this); });
    auto* rahmen = new QWidget;
    auto* rahmenLayout = new QVBoxLayout(rahmen);
    rahmenLayout->setContentsMargins(0, 0, 0, 0);
    rahmenLayout->setSpacing(0);
    rahmenLayout->addWidget(m_banner);
    rahmenLayout->addWidget(m_splitter, 1);
    setCentralWidget(rahmen);

    connect(m_switcher, &AreaSwitcher::areaChosen, this, &MainWindow::showArea);
    connect(&m_u.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == sidebarModeDefault.key)
            followStoredArea();
        else if (key == QStringLiteral("kiFunktionenAktiv"))
            toolbarPruefen();
    });
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &MainWindow::toolbarPruefen);
    for (AreaController* b : m_bereiche)
        connect(b, &AreaController::detailVeraltet, this, &MainWindow::zeigeDetail);
    for (Store* s : std::initializer_list<Store*>{&m_u.store, &m_u.projects, &m_u.personen})
        connect(s, &Store::geladen, this, &MainWindow::datenGeladen);

    // A recording that starts anywhere comes to the front with its meeting.
    connect(&m_u.controller, &RecordingController::activeSessionIdChanged, this, [this](const QString& id) {
        if (!id.isEmpty())
            openMeeting(id);
    });
    followStoredArea();
    zeigeLeer();
    toolbarPruefen();
}

MainWindow::~MainWindow() = default;

void MainWindow::baueSeitenleiste(QWidget& sidebar)
{
    auto* col = new QVBoxLayout(&sidebar);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // A floor in the layout rather than a fixed minimum: where a page needs
    // more (the record bar with its buttons while recording), the sidebar
    // stops there instead of cutting them.
    col->addSpacerItem(new QSpacerItem(sidebarMinimumWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    col->addWidget(m_switcher);
    // A holder per area; its page comes in on the area's first visit.
    for (AreaController* b : m_bereiche) {
        auto* halter = new QWidget;
        auto* spalte = new QVBoxLayout(halter);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        m_seitenleisten->addWidget(halter);
        connect(b, &AreaController::seitenleisteGebaut, halter, [halter, spalte](QWidget* seite) {
            spalte->addWidget(seite);
            // In a shown window the page is shown now, not on the layout's
            // queued show: the area is in front at once. A window not shown
            // yet shows it with itself, laid out once at the window's size.
            if (halter->isVisible())
                seite->show();
        });
    }
    col->addWidget(m_seitenleisten, 1);
    col->addWidget(baueVersionsZeile());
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
    // A plain line takes the text colour; a palette, not a style sheet, which
    // would put the whole sidebar under the slower style sheet style.
    QPalette linienFarbe = linie->palette();
    linienFarbe.setColor(QPalette::WindowText, QColor(Kit::colour(Kit::Role::quaternary, palette()).rgb()));
    linie->setPalette(linienFarbe);
    col->addWidget(linie);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(Kit::space::card, Kit::space::stepGap, Kit::space::card, Kit::space::stepGap);
    auto* version = new VersionsText(m_u.fassung);
    version->setObjectName(QStringLiteral("versionsText"));
    version->setTextFormat(Qt::PlainText);
    version->setFont(Kit::monospaced(Kit::font(Kit::Text::caption2, font())));
    Kit::setTextRole(version, Kit::Role::tertiary);
    version->setToolTip(tr("Produktversion und Baunummer — gehört in jeden Fehlerbericht"));
    QToolButton* updateKnopf = SidebarBau::symbolKnopf(QStringLiteral("arrow.down.circle"), tr("Nach Updates suchen"), this);
    updateKnopf->setObjectName(QStringLiteral("updateKnopf"));
    connect(updateKnopf, &QToolButton::clicked, this, &MainWindow::updateGewuenscht);
    row->addWidget(version);
    row->addStretch();
    row->addWidget(updateKnopf);
    col->addLayout(row);
    return zeile;
}

void MainWindow::baueDetail(QWidget& detail)
{
    auto* col = new QVBoxLayout(&detail);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* leiste = new QToolBar(tr("Werkzeuge"), &detail);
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
    col->addWidget(m_detail, 1);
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
    if (currentArea() == SidebarMode::projects)
        return projectSelection();
    return std::nullopt;
}

EmptyState* MainWindow::placeholder() const
{
    return m_detail->platzhalter();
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
    bereich(area).seitenleiste();
    m_switcher->setCurrent(area);
    m_seitenleisten->setCurrentIndex(int(area));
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

void MainWindow::openPerson(const QUuid& id)
{
    showArea(SidebarMode::personen);
    selectPerson(id);
}

void MainWindow::openInbox(const QString& projectId)
{
    PLDialogView::oeffnen(
        this, m_u.projects, projectId, [this](const QString& sessionId) { openMeeting(sessionId); },
        [this, projectId](const QUuid& aufgabeId) {
            openProject(projectId);
            if (ProjectDetail* seite = projectDetail())
                seite->openTask(aufgabeId);
        });
}

void MainWindow::zeigeDetail()
{
    bereich(currentArea()).aktivieren();
}

void MainWindow::zeigeLeer()
{
    for (AreaController* b : m_bereiche)
        b->zeigeLeer();
}

bool MainWindow::datenLaden() const
{
    return m_u.store.laedt() || m_u.projects.laedt() || m_u.personen.laedt();
}

void MainWindow::datenGeladen()
{
    zeigeLeer();
    // The lists were built afresh: the chosen rows are chosen again.
    for (AreaController* b : m_bereiche)
        b->auswahlWiederherstellen();
    zeigeDetail();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    toolbarPruefen();
    m_banner->aktualisieren();
    Q_EMIT gezeigt();
}

SpeicherStand MainWindow::speicherStand() const
{
    return {m_u.projects, m_u.store, m_u.personen, m_u.benutzer};
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the last window ends the program where no tray keeps it running.
    if (QApplication::quitOnLastWindowClosed() && !andereFensterOffen() && !speicherStand().beendenErlaubt(this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::andereFensterOffen() const
{
    // As Qt counts them for quitting: shown top-level windows of their own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->parentWidget()
            && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    return false;
}

} // namespace kx
