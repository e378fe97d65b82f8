/*
 * Shows a project's stored versions and restores an older one. Showing the sheet starts
 * ladeVerlauf, whose coroutine asks the server and hands the versions to VersionenModell;
 * VersionZeile paints the rows and turns a click into waehlen, as the space key does through the
 * event filter. After a confirmation restoreLauf has the engine restore the version and then loads
 * the history again. State lives in m_laden, m_fehler, m_arbeitet and m_restoreFehler, and folgen
 * must run after a change to bring the widgets in line. A load number lets the newest load win,
 * and a QPointer tells the coroutines whether the sheet still exists.
 */
#include "ui/admin/ProjektVerlaufView.h"

#include "base/DateText.h"
#include "base/Isoliert.h"
#include "stores/ProjectStore.h"
#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ServerBlatt.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace kx {

namespace {

constexpr int inhaltHoehe = 140;
// Height of the painted button; sizeHint builds on it, so a row is never lower than the button
// plus its padding.
constexpr int knopfHoehe = 26;
constexpr int nummerBreite = 44;

} // namespace

// The versions as a list for the view; the rows read them from here.
class VersionenModell : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const std::vector<ServerClient::VersionInfo>& versionen() const { return m_versionen; }
    void setVersionen(std::vector<ServerClient::VersionInfo> versionen)
    {
        // The digit count is renewed inside the reset, so a view repainting after endResetModel
        // does not pair new rows with an old column width. The reset also drops the view's current
        // row.
        beginResetModel();
        m_versionen = std::move(versionen);
        // Starts at 1 so that an empty list still yields a usable width. Versions 9, 87 and 120
        // give 3.
        m_ziffern = 1;
        for (const ServerClient::VersionInfo& v : m_versionen)
            m_ziffern = std::max(m_ziffern, int(QString::number(v.version).size()));
        endResetModel();
    }
    // The digits of the longest version number: the rows align their columns on it.
    int ziffern() const { return m_ziffern; }
    // Null for an invalid index or a row past the end; data and paint then do nothing. The pointer
    // is into m_versionen and holds only until the next setVersionen.
    const ServerClient::VersionInfo* version(const QModelIndex& index) const
    {
        return index.isValid() && std::size_t(index.row()) < m_versionen.size() ? &m_versionen[std::size_t(index.row())]
                                                                                : nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_versionen.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const ServerClient::VersionInfo* v = version(index);
        if (!v)
            return {};
        if (role == Qt::DisplayRole)
            return QString(u'v' + QString::number(v->version));
        if (role == Qt::AccessibleTextRole) {
            // The rows are painted, so a screen reader gets date and author from here. The author
            // part is left out when updatedBy is empty.
            QString text = u'v' + QString::number(v->version) + QStringLiteral(", ")
                           + DateText().abbreviatedDateTime(v->updatedAt);
            if (!v->updatedBy.isEmpty())
                text += QStringLiteral(", ") + ProjektVerlaufView::tr("von ") + v->updatedBy;
            return text;
        }
        return {};
    }

private:
    std::vector<ServerClient::VersionInfo> m_versionen;
    int m_ziffern = 1;
};

namespace {

// A version row: its number, when and by whom, and on the right "aktuell"
// for the first row or a painted "Wiederherstellen" button that a click
// or the space key on the row triggers.
class VersionZeile : public QStyledItemDelegate {
public:
    // gesperrt is a function rather than a value because it is asked anew at each paint and click;
    // gewaehlt gets the row number.
    VersionZeile(std::function<bool()> gesperrt, std::function<void(int)> gewaehlt, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_gesperrt(std::move(gesperrt))
        , m_gewaehlt(std::move(gewaehlt))
    {
    }

    // This class has no Q_OBJECT, so its inherited tr would look the texts up under the Qt base
    // class; the sheet's tr keeps them in its own context.
    static QString knopfText() { return ProjektVerlaufView::tr("Wiederherstellen"); }
    static QString aktuellText() { return ProjektVerlaufView::tr("aktuell"); }

    // The one source of the button's place: paint, editorEvent and knopfFlaeche all use it, so
    // that a click hits what was painted. It hangs on the row's right edge, its vertical centre
    // and the font, so the callers must agree on those. The width is the text, 16 for the icon and
    // three gaps.
    static QRect knopf(const QRect& zeile, const QFont& basis)
    {
        const int breite = QFontMetrics(basis).horizontalAdvance(knopfText()) + 16 + 3 * Kit::space::medium;
        return {zeile.right() - Kit::space::small - breite, zeile.center().y() - knopfHoehe / 2, breite, knopfHoehe};
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Room for two text lines even when a row has no author, so all rows are equally high;
        // setUniformItemSizes counts on that.
        const int hoehe = QFontMetrics(Kit::font(Kit::Text::callout, option.font)).height()
                          + QFontMetrics(Kit::font(Kit::Text::caption, option.font)).height() + Kit::space::hairline
                          + 2 * Kit::space::medium;
        return {200, std::max(hoehe, knopfHoehe + 2 * Kit::space::medium)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Valid only while the view uses VersionenModell directly; a proxy model in between would
        // break the cast.
        const auto* modell = static_cast<const VersionenModell*>(index.model());
        const ServerClient::VersionInfo* v = modell->version(index);
        if (!v)
            return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        // Only the row's background comes from the style here, with its selection look; the texts
        // are drawn by hand on top.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, w);

        p->save();
        const QRect r = opt.rect.adjusted(Kit::space::small, 0, 0, 0);
        const QFont nummerFont = Kit::bold(Kit::monospaced(Kit::font(Kit::Text::callout, opt.font)));
        const QString nummer = u'v' + QString::number(v->version);
        // All rows measure the longest number, not their own, so the times line up. With ziffern 3
        // the text measured is v000, and 44 pixels remain the minimum; digits in a monospaced font
        // are equally wide.
        const int nummerW = std::max(nummerBreite, QFontMetrics(nummerFont).horizontalAdvance(
                                                       u'v' + QString(modell->ziffern(), u'0')));
        const bool gewaehlt = opt.state & QStyle::State_Selected;
        const QColor primaer = gewaehlt ? opt.palette.color(QPalette::HighlightedText)
                                        : Kit::colour(Kit::Role::primary, opt.palette);
        const QColor sekundaer = gewaehlt ? primaer : Kit::colour(Kit::Role::secondary, opt.palette);
        p->setFont(nummerFont);
        p->setPen(primaer);
        p->drawText(QRect(r.left(), r.top(), nummerW, r.height()), Qt::AlignLeft | Qt::AlignVCenter, nummer);

        // The first row counts as the current version throughout: it gets the capsule instead of
        // the button, and clicks, space and waehlen pass it over.
        const bool aktuell = index.row() == 0;
        const QRect rechts = aktuell ? kapsel(r, opt.font) : knopf(r, opt.font);
        const int links = r.left() + nummerW + Kit::space::large;
        const int textBreite = std::max(0, rechts.left() - Kit::space::large - links);
        const QFont zeitFont = Kit::font(Kit::Text::callout, opt.font);
        const QFont vonFont = Kit::font(Kit::Text::caption, opt.font);
        const QString zeit = DateText().abbreviatedDateTime(v->updatedAt);
        const int zeitH = QFontMetrics(zeitFont).height();
        const int vonH = v->updatedBy.isEmpty() ? 0 : QFontMetrics(vonFont).height() + Kit::space::hairline;
        // Centres the block of one or two lines. With zeitH 18 and vonH 15 it starts 16 above the
        // middle; without an author vonH is 0 and the time alone starts 9 above.
        const int oben = r.center().y() - (zeitH + vonH) / 2;
        p->setFont(zeitFont);
        p->drawText(QRect(links, oben, textBreite, zeitH), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(zeitFont).elidedText(zeit, Qt::ElideRight, textBreite));
        if (!v->updatedBy.isEmpty()) {
            p->setFont(vonFont);
            p->setPen(sekundaer);
            p->drawText(QRect(links, oben + zeitH + Kit::space::hairline, textBreite, vonH), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(vonFont).elidedText(ProjektVerlaufView::tr("von ") + v->updatedBy, Qt::ElideRight,
                                                         textBreite));
        }

        if (aktuell)
            kapselMalen(p, rechts, opt);
        else
            knopfMalen(p, rechts, opt, style);

        // A separator goes below each row but the last: with 4 rows, below rows 0 to 2.
        if (index.row() + 1 < modell->rowCount()) {
            p->setPen(opt.palette.color(QPalette::Mid));
            p->drawLine(opt.rect.left(), opt.rect.bottom(), opt.rect.right(), opt.rect.bottom());
        }
        p->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // The checks for row 0 and the lock mirror what paint shows there, a capsule or a disabled
        // button. Returning false leaves the event to the view's normal handling.
        if (event->type() != QEvent::MouseButtonRelease || index.row() == 0 || m_gesperrt())
            return false;
        const auto* maus = static_cast<QMouseEvent*>(event);
        if (maus->button() != Qt::LeftButton
            || !knopf(option.rect.adjusted(Kit::space::small, 0, 0, 0), option.font).contains(maus->position().toPoint()))
            return false;
        m_gewaehlt(index.row());
        return true;
    }

private:
    static QFont kapselFont(const QFont& basis) { return Kit::bold(Kit::font(Kit::Text::caption, basis)); }

    static QRect kapsel(const QRect& zeile, const QFont& basis)
    {
        const QFontMetrics fm(kapselFont(basis));
        // Leaves 7 pixels beside the text and 2 above and below, as the text is drawn centred.
        const QSize groesse(fm.horizontalAdvance(aktuellText()) + 14, fm.height() + 4);
        return {zeile.right() - Kit::space::small - groesse.width(), zeile.center().y() - groesse.height() / 2,
                groesse.width(), groesse.height()};
    }

    static void kapselMalen(QPainter* p, const QRect& r, const QStyleOptionViewItem& opt)
    {
        const QColor farbe = Kit::colour(Kit::Role::accent, opt.palette);
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(r), r.height() / 2.0, r.height() / 2.0);
        p->fillPath(pfad, Kit::withAlpha(farbe, 0.15));
        p->setFont(kapselFont(opt.font));
        p->setPen(farbe);
        p->drawText(r, Qt::AlignCenter, aktuellText());
    }

    void knopfMalen(QPainter* p, const QRect& r, const QStyleOptionViewItem& opt, QStyle* style) const
    {
        QStyleOptionButton b;
        b.rect = r;
        b.text = knopfText();
        b.icon = symbolIcon(QStringLiteral("arrow.uturn.backward"));
        b.iconSize = QSize(16, 16);
        b.palette = opt.palette;
        b.fontMetrics = opt.fontMetrics;
        b.state = QStyle::State_Raised;
        // Without State_Enabled the style draws the button as disabled, matching the clicks
        // refused in editorEvent.
        if (!m_gesperrt())
            b.state |= QStyle::State_Enabled;
        style->drawControl(QStyle::CE_PushButton, &b, p, opt.widget);
    }

    std::function<bool()> m_gesperrt;
    std::function<void(int)> m_gewaehlt;
};

} // namespace

ProjektVerlaufView::ProjektVerlaufView(SyncEngine& sync, ProjectStore& projects, QString projektId, QString projektName,
                                       QWidget* parent)
    : SheetFrame(QStringLiteral("clock.arrow.circlepath"), tr("Versionsverlauf"), parent, Koerper::fest)
    , m_sync(sync)
    , m_projects(projects)
    , m_projektId(std::move(projektId))
    , m_projektName(std::move(projektName))
    , m_modell(new VersionenModell(this))
    , m_stapel(new QStackedWidget(this))
    , m_fortschritt(new QProgressBar(this))
    , m_leer(new EmptyState(this))
    , m_liste(new QListView(this))
    , m_hinweis(ServerBlatt::textZeile(QString(), Kit::Text::caption, Kit::Role::orange, this))
    , m_arbeitetAnzeige(ServerBlatt::laeuftAnzeige(this))
    , m_arbeitetText(ServerBlatt::textZeile(tr("Wiederherstellen …"), Kit::Text::body, Kit::Role::secondary, this))
    , m_restoreFehlerText(ServerBlatt::fehlerZeile(Kit::Text::callout, this))
{
    setModal(false);
    setMinimumSize(500, 380);
    untertitelZeigen();
    Beobachter::projekt(m_projects, m_projektId, this, [this] { untertitelZeigen(); });
    QVBoxLayout* stack = inhalt();

    auto* laden = new QWidget(this);
    auto* ladenLayout = new QVBoxLayout(laden);
    // An empty range turns the bar into a busy indicator, as the duration is not known.
    m_fortschritt->setRange(0, 0);
    m_fortschritt->setTextVisible(false);
    m_fortschritt->setAccessibleName(tr("Lade …"));
    ladenLayout->addStretch();
    ladenLayout->addWidget(m_fortschritt);
    ladenLayout->addStretch();
    // folgen picks the pages by index, so this order is fixed: 0 loading, 1 message, 2 list.
    m_stapel->addWidget(laden);
    m_stapel->addWidget(m_leer);
    m_liste->setModel(m_modell);
    // The delegate belongs to the list and reads m_arbeitet through the lambda, so a lock takes
    // effect with the next repaint or click.
    m_liste->setItemDelegate(new VersionZeile([this] { return m_arbeitet; }, [this](int zeile) { waehlen(zeile); },
                                              m_liste));
    m_liste->setUniformItemSizes(true);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setMouseTracking(true);
    m_liste->setAccessibleName(tr("Versionen"));
    m_liste->installEventFilter(this);
    m_stapel->addWidget(m_liste);
    m_stapel->setMinimumHeight(inhaltHoehe);
    m_hinweis->hide();
    stack->addWidget(m_hinweis);
    stack->addWidget(m_stapel, 1);

    addFussWidget(m_arbeitetAnzeige);
    addFussWidget(m_arbeitetText);
    addFussWidget(m_restoreFehlerText, 1);
    QPushButton* schliessen = addKnopf(tr("Schließen"));
    schliessen->setObjectName(QStringLiteral("schliessenKnopf"));
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    folgen();
}

ProjektVerlaufView::~ProjektVerlaufView() = default;

// The name as stored now; the one it was opened with once the project is gone here.
void ProjektVerlaufView::untertitelZeigen()
{
    const Project* p = m_projects.project(m_projektId);
    setUntertitel(tr("„%1“ — der Server bewahrt jede gespeicherte Fassung auf. Du kannst eine ältere Fassung als neuen "
                     "aktuellen Stand wiederherstellen.")
                      .arg(isoliert(p ? p->name : m_projektName)));
}

ProjektVerlaufView* ProjektVerlaufView::oeffnen(SyncEngine& sync, ProjectStore& projects, const QString& projektId,
                                                const QString& projektName, QWidget* parent)
{
    auto* blatt = new ProjektVerlaufView(sync, projects, projektId, projektName, parent);
    ServerBlatt::alsBlatt(*blatt, {500, 380}, {580, 480});
    blatt->open();
    return blatt;
}

const std::vector<ServerClient::VersionInfo>& ProjektVerlaufView::versionen() const
{
    return m_modell->versionen();
}

QWidget* ProjektVerlaufView::gezeigt() const
{
    return m_stapel->currentWidget();
}

// The button's rectangle in the list's viewport coordinates. Empty for the first row, which has no
// button, and for rows that do not exist.
QRect ProjektVerlaufView::knopfFlaeche(int zeile) const
{
    const QRect r = m_liste->visualRect(m_modell->index(zeile));
    if (zeile <= 0 || !r.isValid())
        return {};
    return VersionZeile::knopf(r.adjusted(Kit::space::small, 0, 0, 0), m_liste->font());
}

bool ProjektVerlaufView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_liste && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && !m_arbeitet) {
        // row() is -1 without a current index, so the test leaves out both that case and the
        // current version; the key then goes on to the list.
        if (const int zeile = m_liste->currentIndex().row(); zeile > 0) {
            waehlen(zeile);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProjektVerlaufView::showEvent(QShowEvent* event)
{
    SheetFrame::showEvent(event);
    ladeVerlauf();
}

void ProjektVerlaufView::ladeVerlauf()
{
    m_laden = true;
    m_fehler.reset();
    folgen();
    // The number is raised before the coroutine starts, which makes an older load still waiting
    // obsolete. If load 1 answers after load 2 began, 1 no longer equals m_ladeNummer and its
    // answer is dropped.
    ladeLauf(this, m_sync, m_projektId, ++m_ladeNummer);
}

// self is a QPointer and the id a copy because the sheet may be destroyed while the request runs.
// sync is a reference and must outlive the run.
QCoro::Task<> ProjektVerlaufView::ladeLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync, QString projektId,
                                           int nummer)
{
    const std::optional<ServerClient> client = ServerBlatt::client(sync);
    if (!client) {
        self->m_fehler = ServerBlatt::nichtAngemeldetText();
        self->m_laden = false;
        self->folgen();
        co_return;
    }
    std::optional<ServerClient::Gelesen<ServerClient::VersionInfo>> liste;
    std::exception_ptr fehler;
    try {
        liste = co_await client->projektHistorie(projektId);
    } catch (...) {
        // Kept for later, since the sheet must be checked before the error can be stored in it.
        fehler = std::current_exception();
    }
    // A superseded load leaves everything alone, m_laden included, because the newer one will
    // settle it.
    if (!self || nummer != self->m_ladeNummer)
        co_return;
    if (liste) {
        self->m_unlesbar = liste->unlesbar;
        self->m_modell->setVersionen(std::move(liste->eintraege));
    } else {
        self->m_fehler = ServerBlatt::fehlerText(fehler);
    }
    self->m_laden = false;
    self->folgen();
}

void ProjektVerlaufView::waehlen(int zeile)
{
    if (zeile <= 0 || std::size_t(zeile) >= versionen().size())
        return;
    // A copy, not a reference: the model may be refilled while the question is open.
    const ServerClient::VersionInfo version = versionen()[std::size_t(zeile)];
    const QString v = QString::number(version.version);
    const ModalQuestion::Answer antwort = ModalQuestion::ask(
        this, {.title = tr("Version v%1 wiederherstellen?").arg(v),
               .text = tr("Der aktuelle Stand bleibt als Fassung im Verlauf erhalten — Wiederherstellen ist selbst "
                          "rückgängig machbar."),
               .confirmText = tr("v%1 als neuen Stand herstellen").arg(v)});
    if (antwort == ModalQuestion::Answer::confirm)
        restore(version);
}

void ProjektVerlaufView::restore(const ServerClient::VersionInfo& version)
{
    // Set before the first wait, so a second restore cannot be started by click or space key while
    // this one runs.
    m_arbeitet = true;
    m_restoreFehler.reset();
    folgen();
    restoreLauf(this, m_sync, m_projects, m_projektId, version.version);
}

QCoro::Task<> ProjektVerlaufView::restoreLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync,
                                              ProjectStore& projects, QString projektId, qint64 version)
{
    std::exception_ptr fehler;
    try {
        // Runs on even if the sheet is destroyed meanwhile, so sync and projects must outlive this
        // call and not just the sheet.
        co_await sync.wiederherstellen(projektId, version, projects);
    } catch (...) {
        fehler = std::current_exception();
    }
    // The engine has replaced the local project; the sheet may be gone.
    if (!self)
        co_return;
    if (fehler) {
        // The history itself loaded: it stays, and the failure is the restore's own.
        self->m_restoreFehler = tr("Wiederherstellen fehlgeschlagen — ") + fehlerMeldung(fehler);
    } else {
        // The same steps as ladeVerlauf, but awaited, so that m_arbeitet stays set and the buttons
        // stay locked until the new list is in.
        self->m_laden = true;
        self->m_fehler.reset();
        self->folgen();
        const int nummer = ++self->m_ladeNummer;
        co_await ladeLauf(self, sync, projektId, nummer);
        if (!self)
            co_return;
    }
    // Reached after success and failure alike, otherwise the buttons would stay locked.
    self->m_arbeitet = false;
    self->folgen();
}

// Derives the visible widgets from the state alone, so it can be called repeatedly. The page
// follows a fixed precedence: loading, then error, then empty history, then the list.
void ProjektVerlaufView::folgen()
{
    if (m_laden) {
        m_stapel->setCurrentIndex(0);
    } else if (m_fehler) {
        m_leer->setContent(QStringLiteral("wifi.exclamationmark"), tr("Verlauf nicht ladbar"), *m_fehler);
        m_stapel->setCurrentIndex(1);
    } else if (versionen().empty()) {
        m_leer->setContent(QStringLiteral("clock"), tr("Noch kein Verlauf"),
                           tr("Sobald dieses Projekt gespeichert/synchronisiert wird, entstehen Fassungen."));
        m_stapel->setCurrentIndex(1);
    } else {
        m_stapel->setCurrentIndex(2);
    }
    // Tied to a finished load. If 3 entries were unreadable and none could be read, the note
    // stands above the empty page and explains it.
    const bool hinweis = !m_laden && !m_fehler && m_unlesbar > 0;
    m_hinweis->setText(ServerBlatt::unlesbarText(m_unlesbar));
    m_hinweis->setVisible(hinweis);
    m_arbeitetAnzeige->setVisible(m_arbeitet);
    m_arbeitetText->setVisible(m_arbeitet);
    m_restoreFehlerText->setText(m_restoreFehler.value_or(QString()));
    m_restoreFehlerText->setVisible(m_restoreFehler.has_value() && !m_arbeitet);
    // The painted buttons follow m_arbeitet.
    m_liste->viewport()->update();
}

} // namespace kx
