/*
 * Runs the project area: it builds the sidebar with its list, empty hint and loading hint, makes
 * the detail page for a project id, and carries out create, rename, group and delete. User actions
 * from the list, the buttons and the context menu end in methods that take a project id, look the
 * project up in the store and write through it. Store signals lead back to the view: they switch
 * the sidebar page and mark the detail as outdated when the selected project comes or goes. The
 * sidebar is built on demand, so code that touches its widgets first checks that they exist.
 */
#include "ui/main/ProjekteController.h"

#include "base/Isoliert.h"
#include "base/UserDefault.h"
#include "base/UserDefaults.h"
#include "model/SidebarOrdnung.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ProjektVerlaufView.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ProjekteModell.h"
#include "ui/main/SidebarBau.h"
#include "ui/main/SidebarListe.h"
#include "ui/main/TextAbfrage.h"
#include "ui/project/ProjectDetail.h"
#include "ui/kit/NichtUebernommen.h"

#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace kx {

using namespace SidebarBau;

namespace {

// The key is used twice: offenMerken is given it for the list, and the constructor listens for its
// changes.
inline const UserDefault<QString> collapsedProjects{QStringLiteral("collapsedProjectGroups"), QString()};

} // namespace

ProjekteController::ProjekteController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster)
    : ListenController(&fenster)
    , m_u(u)
    , m_detail(detail)
    , m_fenster(fenster)
    , m_modell(new ProjekteModell(u.projects, u.store, u.personen, this))
{
    // The detail stack calls this factory with the id that aktivieren passes to zeige.
    m_detail.registrieren(DetailStapel::Art::projekt, [this](const QString& id) { return seite(id); });
    // The signal reports any key, so others are filtered out. The list is null until the sidebar
    // is first built.
    connect(&m_u.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == collapsedProjects.key && m_liste)
            m_liste->offenAnwenden();
    });
    // The screen follows changes of its project itself; the frame only
    // learns when the selected project comes or goes.
    for (auto signal : {&Store::recordsInserted, &Store::recordsRemoved})
        connect(&m_u.projects, signal, this, [this](const QStringList& ids) {
            if (m_auswahl && ids.contains(*m_auswahl))
                Q_EMIT detailVeraltet();
        });
    // A project that comes or goes can also switch the sidebar between list and empty hint. The
    // slot takes no ids, as it reads the whole state of the store anew.
    for (auto signal : {&Store::recordsInserted, &Store::recordsRemoved})
        connect(&m_u.projects, signal, this, &ProjekteController::zeigeLeer);
}

QWidget* ProjekteController::baueSeitenleiste()
{
    m_neuKnopf = symbolKnopf(QStringLiteral("plus"), MainWindow::tr("Neues Projekt"), &m_fenster);
    m_neuKnopf->setObjectName(QStringLiteral("neuesProjektKnopf"));
    connect(m_neuKnopf, &QToolButton::clicked, this, &ProjekteController::neuesProjekt);
    // With no account the button is enabled. With an account it needs one of the two rights: an
    // account that may not create projects but is tenant admin still gets it.
    const auto rechtePruefen = [this] {
        const auto& konto = m_u.sync.kontoAktuell();
        m_neuKnopf->setEnabled(!konto || konto->darfProjekteAnlegen || konto->istTenantAdmin);
    };
    connect(&m_u.sync, &SyncEngine::kontoChanged, this, rechtePruefen);
    // kontoChanged reports later changes only, so the state at build time is set by this direct
    // call.
    rechtePruefen();

    m_liste = new SidebarListe;
    m_liste->setSidebarModell(m_modell);
    m_liste->setAccessibleName(MainWindow::tr("Projekte"));
    offenMerken(m_liste, m_u.defaults, collapsedProjects.key);
    m_leer = new EmptyState;
    m_leer->setObjectName(QStringLiteral("projekteLeer"));
    m_leer->setContent(QStringLiteral("folder.badge.plus"), MainWindow::tr("Keine Projekte"),
                       MainWindow::tr("Lege ein Projekt an und ordne ihm Meetings zu, um Status und offene Topics über "
                                      "alle Termine zu verfolgen."));
    auto* knopf = new QPushButton(MainWindow::tr("Neues Projekt"), m_leer);
    knopfUnter(m_leer, knopf);
    connect(knopf, &QPushButton::clicked, this, &ProjekteController::neuesProjekt);
    m_laden = ladeHinweis();
    m_laden->setObjectName(QStringLiteral("projekteLaden"));
    m_stapel = listeMitLeer(m_liste, m_leer, m_laden);
    connect(m_liste, &SidebarListe::gewaehlt, this, [this](const QString& id) { waehle(id); });
    // popup returns at once, so the menu outlives this call and deletes itself when it closes.
    connect(m_liste, &SidebarListe::menuGewuenscht, this,
            [this](const QString& id, const QPoint& at) { menu(id)->popup(at); });
    connect(m_liste, &SidebarListe::loeschenGewuenscht, this, &ProjekteController::loeschen);
    return SidebarBau::seite(kopfZeile(spaltenTitel(MainWindow::tr("Projekte"), &m_fenster), {m_neuKnopf}), {m_stapel});
}

void ProjekteController::aktivieren()
{
    // The lookup gives null both when nothing is selected and when the selected project is no
    // longer in the store; either way the hint is shown.
    if (const Project* p = m_u.projects.project(m_auswahl)) {
        m_detail.zeige(DetailStapel::Art::projekt, p->id);
    } else {
        m_detail.leer(QStringLiteral("folder"), MainWindow::tr("Projekt wählen"),
                      MainWindow::tr("Links ein Projekt wählen oder neu anlegen."));
    }
}

ProjectDetail* ProjekteController::projectDetail() const
{
    return m_seite;
}

ProjectDetail* ProjekteController::seite(const QString& id)
{
    const Project* p = m_u.projects.project(id);
    // For an id the store does not know, the page starts from a default project that carries only
    // the id, so it is still tied to the project asked for.
    Project projekt;
    if (p)
        projekt = *p;
    projekt.id = id;
    m_seite = new ProjectDetail(
        std::move(projekt),
        {.sessions = m_u.store,
         .projects = m_u.projects,
         .sync = m_u.sync,
         .benutzer = m_u.benutzer,
         .personen = m_u.personen,
         .defaults = m_u.defaults,
         .onOpenMeeting = [this](const QString& sessionId) { m_fenster.openMeeting(sessionId); },
         .onOpenAdresse = [this](const QUrl& adresse, const FehlerZeile::Melder& melden) { Q_EMIT m_fenster.adresseOeffnen(adresse, melden); },
         .ordnerZeigen = [this](const QUrl& datei, const FehlerZeile::Melder& melden) { Q_EMIT m_fenster.ordnerZeigen(datei, melden); }});
    // The sheet belongs to the screen and goes with it.
    connect(m_seite, &ProjectDetail::verlaufGewuenscht, this, [this](const QString& projektId, const QString& name) {
        ProjektVerlaufView::oeffnen(m_u.sync, m_u.projects, projektId, name, m_seite);
    });
    return m_seite;
}

void ProjekteController::zeigeLeer()
{
    // Store signals can arrive before the sidebar was built, when there is no stack to switch.
    if (!gebaut())
        return;
    // Loading is tested first: a store that is still empty because it loads shows the loading hint
    // and not "Keine Projekte". After that, no projects shows the empty hint and one or more shows
    // the list.
    if (m_u.projects.laedt())
        seiteZeigen(m_stapel, m_laden);
    else
        seiteZeigen(m_stapel, m_u.projects.projects().empty() ? static_cast<QWidget*>(m_leer) : m_liste);
}

// Builds the menu anew on each call, so its groups and checkmark match the store at that moment.
// The caller shows it. An unknown project gives an empty menu and not null, so the result can be
// used without a check.
QMenu* ProjekteController::menu(const QString& projectId)
{
    delete m_menu;
    m_menu = new QMenu(&m_fenster);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return m_menu;
    const QString gruppe = p->gruppe;
    // The actions capture the id and not the pointer, because the project may have changed or gone
    // by the time an entry is chosen; each method looks it up again.
    connect(menuEintrag(m_menu, MainWindow::tr("Umbenennen"), QStringLiteral("pencil")), &QAction::triggered, this,
            [this, projectId] { umbenennen(projectId); });
    QMenu* gruppen = m_menu->addMenu(symbolIcon(QStringLiteral("folder.badge.gearshape")), MainWindow::tr("Gruppe"));
    const QStringList alle = SidebarOrdnung::alleGruppen(SidebarOrdnung::pointers(m_u.projects.projects()));
    // With the groups Arbeit and Privat and a project in Privat, both are listed and Privat has
    // the checkmark; the separator, the entry for a new group and the one for leaving the group
    // follow. With no groups at all the submenu holds just the entry for a new one.
    for (const QString& name : alle)
        connect(menuEintrag(gruppen, name, name == gruppe ? QStringLiteral("checkmark") : QStringLiteral("folder")),
                &QAction::triggered, this, [this, projectId, name] { setGruppe(projectId, name); });
    if (!alle.isEmpty())
        gruppen->addSeparator();
    connect(menuEintrag(gruppen, MainWindow::tr("Neue Gruppe …"), QStringLiteral("folder.badge.plus")),
            &QAction::triggered, this, [this, projectId] { neueGruppe(projectId); });
    if (!gruppe.isEmpty())
        connect(menuEintrag(gruppen, MainWindow::tr("Aus Gruppe entfernen"), QStringLiteral("xmark")),
                &QAction::triggered, this, [this, projectId] { setGruppe(projectId, QString()); });
    m_menu->addSeparator();
    connect(menuEintrag(m_menu, MainWindow::tr("Löschen"), QStringLiteral("trash")), &QAction::triggered, this,
            [this, projectId] { loeschen(projectId); });
    return m_menu;
}

void ProjekteController::neuesProjekt()
{
    const auto text = TextAbfrage::frage(&m_fenster, {.titel = MainWindow::tr("Neues Projekt"),
                                                      .platzhalter = MainWindow::tr("Projektname"),
                                                      .bestaetigen = MainWindow::tr("Anlegen")});
    // No value means the question was cancelled; a confirmed blank text does have a value and gets
    // the default name below.
    if (!text)
        return;
    QString name = TextMatch::horizontalGetrimmt(*text);
    if (name.isEmpty())
        name = MainWindow::tr("Neues Projekt");
    // The project is created first, since the selection needs the id that the store returns.
    const Project p = m_u.projects.create(name);
    waehle(p.id);
}

void ProjekteController::umbenennen(const QString& projectId)
{
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return;
    const auto text = TextAbfrage::frage(&m_fenster, {.titel = MainWindow::tr("Projekt umbenennen"),
                                                      .platzhalter = MainWindow::tr("Name"),
                                                      .text = p->name,
                                                      .bestaetigen = MainWindow::tr("Speichern")});
    // The question waits for the user, and the store can change meanwhile. The pointer from before
    // is not used again; the change below goes by id.
    if (!text)
        return;
    QString name = TextMatch::horizontalGetrimmt(*text);
    if (name.isEmpty())
        name = MainWindow::tr("Projekt");
    // A change that was not taken is reported to the user. The sidebar is passed only if it
    // exists, because asking for it would otherwise build it just for the message.
    if (!m_u.projects.aendern(projectId, [&](Project& x) { x.name = name; }))
        NichtUebernommen::melden(gebaut() ? seitenleiste() : nullptr, m_u.projects, projectId);
}

void ProjekteController::neueGruppe(const QString& projectId)
{
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return;
    const auto text = TextAbfrage::frage(
        &m_fenster, {.titel = MainWindow::tr("Neue Gruppe"),
                     .nachricht = MainWindow::tr("„%1“ wird der neuen Gruppe zugeordnet.").arg(isoliert(p->name)),
                     .platzhalter = MainWindow::tr("z. B. Privat, Arbeit …"),
                     .bestaetigen = MainWindow::tr("Anlegen & zuordnen")});
    if (!text)
        return;
    const QString name = TextMatch::horizontalGetrimmt(*text);
    // A blank name ends here without a change. Passed on, it would take the project out of its
    // present group, as setGruppe reads an empty text as no group.
    if (!name.isEmpty())
        setGruppe(projectId, name);
}

// A group is no record of its own: the menu collects the names from the projects, so a group
// appears with the first project that carries its name and is gone with the last.
void ProjekteController::setGruppe(const QString& projectId, const QString& gruppe)
{
    if (!m_u.projects.aendern(projectId, [&](Project& p) { p.gruppe = gruppe; }))
        NichtUebernommen::melden(gebaut() ? seitenleiste() : nullptr, m_u.projects, projectId);
}

void ProjekteController::loeschen(const QString& projectId)
{
    const Project* p = m_u.projects.project(projectId);
    if (!p)
        return;
    const auto antwort = ModalQuestion::ask(
        &m_fenster, {.title = MainWindow::tr("Projekt löschen?"),
                     .text = MainWindow::tr("„%1“ wird gelöscht. Die zugeordneten Transkripte bleiben erhalten – nur die "
                                            "Zuordnung entfällt.")
                                 .arg(isoliert(p->name)),
                     .confirmText = MainWindow::tr("Löschen"),
                     .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    // Looked up again because the project may have been removed while the question was open.
    p = m_u.projects.project(projectId);
    if (!p)
        return;
    // The selection is cleared before the removal, so the area does not go on pointing at a
    // project that is about to go.
    if (m_auswahl == projectId)
        waehle(std::nullopt);
    // remove gets a copy, so its argument does not refer to the very record that is being taken
    // out of the store.
    const Project weg = *p;
    m_u.projects.remove(weg, m_u.store);
}

} // namespace kx
