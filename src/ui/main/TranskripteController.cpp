/*
 * Runs the list of meetings beside the detail page: it builds the sidebar, keeps sort order and
 * collapsed groups in the user defaults, and carries out the actions of the context menu. Changes
 * flow one way: an action writes to the store or the defaults, and their signals, connected in the
 * constructor, update the model, the page and the choice between list, empty page and loading
 * page. Sidebar widgets do not exist until baueSeitenleiste() has run, so code reached by signals
 * checks for that first. Records are looked up by id again after a dialog, since the store can
 * change while it is open.
 */
#include "ui/main/TranskripteController.h"

#include "base/Isoliert.h"
#include "base/Paths.h"
#include "base/UserDefault.h"
#include "base/UserDefaults.h"
#include "documents/Bearbeiter.h"
#include "meetings/NameFix.h"
#include "model/SidebarOrdnung.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitStil.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MeetingsModell.h"
#include "ui/main/RecordBar.h"
#include "ui/main/SidebarBau.h"
#include "ui/main/SidebarListe.h"
#include "ui/main/TextAbfrage.h"
#include "ui/meeting/SessionDetail.h"
#include "ui/kit/NichtUebernommen.h"

#include <QActionGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>

namespace kx {

using namespace SidebarBau;

namespace {

inline const UserDefault<QString> sessionSortDefault{QStringLiteral("sessionSort"), QStringLiteral("dateDesc")};
inline const UserDefault<QString> collapsedSessions{QStringLiteral("collapsedSessionGroups"), QString()};

// A row of the sidebar with the usual side margins.
QWidget* eingerueckt(QWidget* inhalt)
{
    auto* rahmen = new QWidget;
    auto* zeile = new QHBoxLayout(rahmen);
    zeile->setContentsMargins(Kit::space::medium, 0, Kit::space::medium, 0);
    // Without content the row stays an empty frame; the search row starts like this and gets its
    // line edit in sucheBauen().
    if (inhalt)
        zeile->addWidget(inhalt);
    return rahmen;
}

} // namespace

TranskripteController::TranskripteController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster)
    : ListenController(&fenster)
    , m_u(u)
    , m_detail(detail)
    , m_fenster(fenster)
    , m_modell(new MeetingsModell(u.store, u.projects, this))
{
    m_modell->setSortierung(sessionSortDefault.read(m_u.defaults));
    m_detail.registrieren(DetailStapel::Art::meeting, [this](const QString& id) { return seite(id); });
    // Sort order and collapsed groups are applied here and not where they are written, so a change
    // from another place takes effect too. The list may not have been built yet, hence the check
    // on m_liste.
    connect(&m_u.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == sessionSortDefault.key)
            m_modell->setSortierung(sessionSortDefault.read(m_u.defaults));
        else if (key == collapsedSessions.key && m_liste)
            m_liste->offenAnwenden();
    });
    // The page follows a change of the meeting it shows.
    for (auto signal : {&Store::recordsChanged, &Store::recordsInserted, &Store::recordsRemoved})
        connect(&m_u.store, signal, this, [this](const QStringList& ids) {
            // A change to other meetings leaves the page alone; without a selection there is
            // nothing to refresh.
            if (m_auswahl && ids.contains(*m_auswahl))
                Q_EMIT detailVeraltet();
        });
    // Inserting and removing change the number of sessions, on which zeigeLeer() bases its choice
    // of page.
    for (auto signal : {&Store::recordsInserted, &Store::recordsRemoved})
        connect(&m_u.store, signal, this, &TranskripteController::zeigeLeer);
}

QWidget* TranskripteController::baueSeitenleiste()
{
    m_sortKnopf = symbolKnopf(QStringLiteral("arrow.up.arrow.down"), MainWindow::tr("Sortierung"), &m_fenster);
    m_sortKnopf->setObjectName(QStringLiteral("sortierKnopf"));
    m_sortKnopf->setPopupMode(QToolButton::InstantPopup);
    m_sortKnopf->setMenu(new QMenu(m_sortKnopf));
    // Refilled at each opening, so the check mark follows a sort order that was changed in the
    // meantime.
    connect(m_sortKnopf->menu(), &QMenu::aboutToShow, this, &TranskripteController::sortMenu);
    sortMenu();

    // A line edit lays out its text as it is made.
    QWidget* suchZeile = eingerueckt(nullptr);
    // The row takes its place in the sidebar now, while the field inside it may follow later.
    // Until then m_suche is null, which zeigeLeer() allows for.
    KitStil::mitSchrift(this, [this, suchZeile] { sucheBauen(suchZeile); });
    m_recordBar = new RecordBar(m_u.controller, m_u.store, m_u.defaults);

    m_liste = new SidebarListe;
    m_liste->setSidebarModell(m_modell);
    m_liste->setAccessibleName(MainWindow::tr("Transkripte"));
    offenMerken(m_liste, m_u.defaults, collapsedSessions.key, [this] { return m_modell->sucht(); });
    m_leer = new EmptyState;
    m_leer->setObjectName(QStringLiteral("meetingsLeer"));
    m_laden = ladeHinweis();
    m_laden->setObjectName(QStringLiteral("meetingsLaden"));
    // The stack holds the list, the empty page and the loading page; zeigeLeer() decides which of
    // them is on top.
    m_stapel = listeMitLeer(m_liste, m_leer, m_laden);

    connect(m_liste, &SidebarListe::gewaehlt, this, [this](const QString& id) { waehle(id); });
    // menu() returns a menu even for an id the store does not know, so popup() has an object to
    // act on.
    connect(m_liste, &SidebarListe::menuGewuenscht, this,
            [this](const QString& id, const QPoint& at) { menu(id)->popup(at); });
    connect(m_liste, &SidebarListe::loeschenGewuenscht, this, &TranskripteController::loeschen);
    return SidebarBau::seite(kopfZeile(spaltenTitel(MainWindow::tr("Transkripte"), &m_fenster), {m_sortKnopf}),
                             {suchZeile, eingerueckt(m_recordBar), m_stapel});
}

void TranskripteController::sucheBauen(QWidget* zeile)
{
    m_suche = new QLineEdit;
    m_suche->setPlaceholderText(MainWindow::tr("Titel, Notiz oder Transkript suchen"));
    m_suche->setClearButtonEnabled(true);
    m_suche->addAction(symbolIcon(QStringLiteral("magnifyingglass")), QLineEdit::LeadingPosition);
    zeile->layout()->addWidget(m_suche);
    // Made after the rest of the window where that was built while the fonts
    // were read: in its place in the Tab order all the same.
    if (m_suche->window() == m_sortKnopf->window())
        QWidget::setTabOrder(m_sortKnopf, m_suche);
    // The order counts: the model filters first, then the open groups and the selection are
    // applied to the rows that are left, and last zeigeLeer() reads their number.
    connect(m_suche, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_modell->setSuche(text);
        m_liste->offenAnwenden();
        if (m_auswahl)
            m_liste->waehle(*m_auswahl);
        zeigeLeer();
    });
}

void TranskripteController::sortMenu()
{
    QMenu* menu = m_sortKnopf->menu();
    menu->clear();
    menu->setTitle(MainWindow::tr("Sortierung"));
    auto* gruppe = new QActionGroup(menu);
    const QString raw = sessionSortDefault.read(m_u.defaults);
    for (SortOrder o : {SortOrder::dateDesc, SortOrder::dateAsc, SortOrder::title}) {
        QAction* a = menu->addAction(label(o));
        a->setCheckable(true);
        a->setActionGroup(gruppe);
        // The text of the enum value is also what is stored, so the check mark is a plain
        // comparison of strings. A stored value that matches none of the three leaves them all
        // unchecked.
        const QString wert = QString::fromLatin1(enumText(o).data());
        a->setChecked(wert == raw);
        connect(a, &QAction::triggered, this, [this, wert] { sessionSortDefault.write(m_u.defaults, wert); });
    }
}

void TranskripteController::aktivieren()
{
    // A selection whose session has left the store is treated like no selection, so no page is
    // requested for a missing meeting.
    if (const Session* s = m_auswahl ? m_u.store.session(*m_auswahl) : nullptr)
        m_detail.zeige(DetailStapel::Art::meeting, s->id);
    else
        m_detail.leer(QStringLiteral("waveform"), MainWindow::tr("Aufnahme wählen"),
                      MainWindow::tr("Oben eine neue Aufnahme starten oder links eine wählen."));
}

// The list's menu has no line of its own: a folder the file manager did not
// show is named on its meeting's page, which opens for it.
FehlerZeile::Melder TranskripteController::ordnerFehlerMelder(const QString& sessionId)
{
    // The callback can outlive the controller, hence the QPointer. It does nothing when there is
    // no error or when the meeting has been deleted meanwhile.
    return [self = QPointer(this), sessionId](const std::optional<QString>& fehler) {
        if (!self || !fehler || !self->m_u.store.session(sessionId))
            return;
        self->m_fenster.openMeeting(sessionId);
        // Fetched only after openMeeting(), and its id is compared, so that the error does not end
        // up on the page of another meeting.
        auto* seite = qobject_cast<SessionDetail*>(self->m_detail.seite(DetailStapel::Art::meeting));
        if (seite && seite->current().id == sessionId)
            seite->fehlerMelder()(fehler);
    };
}

// Needs an id that is in the store, because the session is dereferenced right away; aktivieren()
// looks it up before it asks for the page.
QWidget* TranskripteController::seite(const QString& id)
{
    const Session* session = m_u.store.session(id);
    auto* seite = new SessionDetail(*session, m_u.store, m_u.projects, m_u.personen, m_u.controller);
    connect(seite, &SessionDetail::geloescht, this, [this] { waehle(std::nullopt); });
    connect(seite, &SessionDetail::dateiZeigen, this, [this, seite](const QString& pfad) {
        Q_EMIT m_fenster.ordnerZeigen(QUrl::fromLocalFile(pfad), seite->fehlerMelder());
    });
    // The page gets a function instead of a value, so account and persons are read anew at each
    // call. Without a current account konto stays empty and the persons are passed on alone.
    seite->setWerBinIch([this] {
        std::optional<Bearbeiter::Konto> konto;
        if (const auto& k = m_u.sync.kontoAktuell())
            konto = Bearbeiter::Konto{.benutzerId = k->benutzerId, .username = k->username};
        return Bearbeiter::werBinIch(konto, m_u.personen.personen());
    });
    return seite;
}

void TranskripteController::zeigeLeer()
{
    // The store signals connected in the constructor can arrive before the sidebar is built.
    if (!gebaut())
        return;
    // The order of the cases matters. While data is still awaited the store may be empty, and that
    // must not read as "no transcripts yet". The search page needs sessions, a search text and
    // zero rows: with 5 sessions and a search that matches none it appears, and once the field is
    // cleared the list returns.
    if (m_modell->wartetAufDaten()) {
        seiteZeigen(m_stapel, m_laden);
    } else if (m_u.store.sessions().empty()) {
        m_leer->setContent(QStringLiteral("waveform.badge.mic"), MainWindow::tr("Noch keine Transkripte"),
                           MainWindow::tr("Starte deine erste Aufnahme – sie wird transkribiert und kann per KI zu "
                              "einem Protokoll ausgewertet werden."));
        seiteZeigen(m_stapel, m_leer);
    } else if (m_suche && !m_suche->text().isEmpty() && m_modell->anzahlZeilen() == 0) {
        m_leer->setContent(QStringLiteral("magnifyingglass"), MainWindow::tr("Keine Ergebnisse für „%1“").arg(isoliert(m_suche->text())),
                           MainWindow::tr("Prüfe die Schreibweise oder suche nach etwas anderem."));
        seiteZeigen(m_stapel, m_leer);
    } else {
        seiteZeigen(m_stapel, m_liste);
    }
}

// Builds a new menu for each call and drops the previous one. Since m_menu is a QPointer, it is
// already null if the old menu deleted itself on closing. An unknown id gives an empty menu, not
// null.
QMenu* TranskripteController::menu(const QString& sessionId)
{
    delete m_menu;
    m_menu = new QMenu(&m_fenster);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const Session* s = m_u.store.session(sessionId);
    if (!s)
        return m_menu;
    const std::optional<QString> projekt = s->projectId;
    // The actions run after this function has returned, so they capture the ids by value and not
    // the session pointer.
    connect(menuEintrag(m_menu, MainWindow::tr("Öffnen"), QStringLiteral("eye")), &QAction::triggered, this,
            [this, sessionId] { waehle(sessionId); });
    connect(menuEintrag(m_menu, MainWindow::tr("Umbenennen"), QStringLiteral("pencil")), &QAction::triggered, this,
            [this, sessionId] { umbenennen(sessionId); });
    QMenu* zuordnen = m_menu->addMenu(symbolIcon(QStringLiteral("folder.badge.plus")), MainWindow::tr("Projekt zuordnen"));
    zuordnen->menuAction()->setProperty("symbol", QStringLiteral("folder.badge.plus"));
    // Hundreds of projects scroll in one column instead of filling the screen with columns.
    zuordnen->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    // The icons show the present assignment. Without a project this entry has the check mark; if
    // the meeting belongs to the second of three projects, that one has it, the other two show a
    // folder and this entry the minus.
    connect(menuEintrag(zuordnen, MainWindow::tr("Kein Projekt"),
                        projekt ? QStringLiteral("folder.badge.minus") : QStringLiteral("checkmark")),
            &QAction::triggered, this, [this, sessionId] { assign(sessionId, std::nullopt); });
    if (!m_u.projects.projects().empty())
        zuordnen->addSeparator();
    for (const Project& p : m_u.projects.projects()) {
        // A copy for the lambda, because p refers into the project list, which can change before
        // the click.
        const QString id = p.id;
        connect(menuEintrag(zuordnen, p.name, projekt == id ? QStringLiteral("checkmark") : QStringLiteral("folder")),
                &QAction::triggered, this, [this, sessionId, id] { assign(sessionId, id); });
    }
    connect(menuEintrag(m_menu, MainWindow::tr("Im Dateimanager zeigen"), QStringLiteral("folder")), &QAction::triggered, this,
            [this, sessionId] {
                // Only the recorder's id form names a folder of ours; the file
                // manager is asked even when the folder does not exist (yet).
                if (SessionStore::isRecordingId(sessionId))
                    Q_EMIT m_fenster.ordnerZeigen(QUrl::fromLocalFile(QDir(Paths::dataDir()).filePath(sessionId)),
                                                  ordnerFehlerMelder(sessionId));
            });
    m_menu->addSeparator();
    connect(menuEintrag(m_menu, MainWindow::tr("Löschen"), QStringLiteral("trash")), &QAction::triggered, this,
            [this, sessionId] { loeschen(sessionId); });
    return m_menu;
}

void TranskripteController::assign(const QString& sessionId, const std::optional<QString>& projectId)
{
    // No project id means taking the meeting out of its project. When aendern() returns false the
    // user is told, next to the sidebar if that has been built.
    if (!m_u.store.aendern(sessionId, [&](Session& s) { NameFix::zuordnen(s, projectId, m_u.projects); }))
        NichtUebernommen::melden(gebaut() ? seitenleiste() : nullptr, m_u.store, sessionId);
}

void TranskripteController::umbenennen(const QString& sessionId)
{
    const Session* s = m_u.store.session(sessionId);
    if (!s)
        return;
    // Copied before the prompt opens, since the record behind s can change or go while it waits;
    // titelSetzen() gets this title along with the new one.
    const QString gezeigt = s->titelAnzeige();
    // leerGesperrt stays false here, so an empty title can be confirmed and is passed on to
    // titelSetzen().
    const auto text = TextAbfrage::frage(
        &m_fenster, {.titel = MainWindow::tr("Umbenennen"), .platzhalter = MainWindow::tr("Titel"), .text = gezeigt, .bestaetigen = MainWindow::tr("Speichern")});
    if (!text)
        return;
    const QString titel = TextMatch::horizontalGetrimmt(*text);
    // The stored record: changes made meanwhile survive; a meeting gone stays gone.
    if (!m_u.store.aendern(sessionId, [&](Session& x) { return titelSetzen(x, titel, gezeigt); }))
        NichtUebernommen::melden(gebaut() ? seitenleiste() : nullptr, m_u.store, sessionId);
}

void TranskripteController::loeschen(const QString& sessionId)
{
    const Session* s = m_u.store.session(sessionId);
    if (!s)
        return;
    // A copy, because the session behind s may be gone from the store by the time the question is
    // answered.
    const Session pending = *s;
    const auto antwort = ModalQuestion::ask(
        &m_fenster, {.title = MainWindow::tr("Aufnahme löschen?"),
                     .text = MainWindow::tr("„%1“ wird dauerhaft gelöscht – inkl. Audio und Transkript.").arg(isoliert(s->titelAnzeige())),
                     .confirmText = MainWindow::tr("Löschen"),
                     .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    // The selection is cleared before the record is removed, so the page is not left showing a
    // meeting that no longer exists.
    if (m_auswahl == sessionId)
        waehle(std::nullopt);
    // By id: a meeting gone meanwhile removes nothing from the list, its folder goes all the same.
    m_u.store.remove(pending);
}

} // namespace kx
