/*
 * Runs the staff area: a sidebar list of people grouped by team, the detail page of the selected
 * person, and the dialogs that create, assign and delete people or edit the shared catalogues.
 * m_auswahl is the one selection everything reads. waehle() sets it, moves the list to it and
 * emits detailVeraltet(), and aktivieren() turns it into a page or a placeholder. Edits go to the
 * person store, whose signals come back to mark the page stale and to switch the sidebar between
 * loading, empty and filled. The sidebar widgets exist only once baueSeitenleiste() has run, so
 * code that can run earlier checks for them first.
 */
#include "ui/main/MitarbeiterController.h"

#include "base/Isoliert.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PersonenModell.h"
#include "ui/main/SidebarBau.h"
#include "ui/main/SidebarListe.h"
#include "ui/main/TextAbfrage.h"
#include "ui/people/AbrechnungsartenManagerView.h"
#include "ui/people/PersonDetail.h"
#include "ui/people/SkillManagerView.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/kit/NichtUebernommen.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

using namespace SidebarBau;

namespace {

// Linear search by id, null when nobody matches. The result points into the store's own
// collection, so use it at once and copy what is needed later.
const Person* finde(const PersonStore& personen, const QUuid& id)
{
    const auto& alle = personen.personen();
    const auto it = std::find_if(alle.begin(), alle.end(), [&](const Person& p) { return p.id == id; });
    return it == alle.end() ? nullptr : &*it;
}

} // namespace

// The store connections are made here, before the sidebar exists, which is why zeigeLeer() has to
// cope with being called without widgets.
MitarbeiterController::MitarbeiterController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster)
    : AreaController(&fenster)
    , m_u(u)
    , m_detail(detail)
    , m_fenster(fenster)
    , m_modell(new PersonenModell(u.personen, this))
{
    // The page follows a change of the person it shows.
    for (auto signal : {&Store::recordsChanged, &Store::recordsInserted, &Store::recordsRemoved})
        connect(&m_u.personen, signal, this, [this](const QStringList& ids) {
            // A batch of ids without the selected one leaves the page alone. A removal does not
            // clear m_auswahl; aktivieren() then finds nobody under that id and shows the
            // placeholder.
            if (m_auswahl && ids.contains(PersonStore::idText(*m_auswahl)))
                Q_EMIT detailVeraltet();
        });
    connect(&m_u.personen, &PersonStore::poolChanged, this, &MitarbeiterController::zeigeLeer);
    m_detail.registrieren(DetailStapel::Art::person, [this](const QString& id) -> QWidget* {
        return new PersonDetail(m_u.personen, m_u.projects, QUuid(id),
                                [this](const QString& projectId) { m_fenster.openProject(projectId); });
    });
}

QWidget* MitarbeiterController::baueSeitenleiste()
{
    auto* neu = symbolKnopf(QStringLiteral("person.badge.plus"), MainWindow::tr("Neuen Mitarbeiter anlegen"), &m_fenster);
    connect(neu, &QToolButton::clicked, this, &MitarbeiterController::neuePerson);
    auto* kataloge = symbolKnopf(QStringLiteral("slider.horizontal.3"),
                                 MainWindow::tr("Globale Kataloge: Teams, Skills, Abrechnungsarten"), &m_fenster);
    // One click opens the menu, as the button has no action of its own; Qt's default mode would
    // wait for a long press.
    kataloge->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(kataloge);
    connect(menuEintrag(menu, MainWindow::tr("Teams verwalten"), QStringLiteral("person.3")), &QAction::triggered, this,
            &MitarbeiterController::teamsVerwalten);
    connect(menuEintrag(menu, MainWindow::tr("Skills verwalten"), QStringLiteral("wrench.and.screwdriver")),
            &QAction::triggered, this, &MitarbeiterController::skillsVerwalten);
    connect(menuEintrag(menu, MainWindow::tr("Abrechnungsarten verwalten"), QStringLiteral("eurosign.circle")),
            &QAction::triggered, this, &MitarbeiterController::abrechnungsartenVerwalten);
    kataloge->setMenu(menu);

    m_liste = new SidebarListe;
    m_liste->setSidebarModell(m_modell);
    m_liste->setAccessibleName(MainWindow::tr("Mitarbeiter"));
    m_leer = new EmptyState;
    m_leer->setObjectName(QStringLiteral("personenLeer"));
    m_leer->setContent(QStringLiteral("person.badge.plus"), MainWindow::tr("Keine Mitarbeiter"),
                       MainWindow::tr("Hier pflegst du deine eigenen Mitarbeiter mit Skills und Kapazität — "
                                      "projektübergreifend. Externe Projektbeteiligte legst du dagegen direkt im "
                                      "Projekt-Team an."));
    auto* knopf = new QPushButton(MainWindow::tr("Neuer Mitarbeiter"), m_leer);
    knopfUnter(m_leer, knopf);
    connect(knopf, &QPushButton::clicked, this, &MitarbeiterController::neuePerson);
    // Empty teams keep their sections above the placeholder.
    m_box = new QWidget;
    auto* col = new QVBoxLayout(m_box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_laden = ladeHinweis();
    m_laden->setObjectName(QStringLiteral("personenLaden"));
    // List, placeholder and loading hint share one column. Hidden widgets take no room in a
    // layout, so zeigeLeer() arranges the column mostly by visibility alone.
    col->addWidget(m_liste, 1);
    col->addWidget(m_leer, 1);
    col->addWidget(m_laden, 1);
    // The stretch sits in the size policy so that the box can claim spare height in a layout that
    // adds it without a stretch factor.
    QSizePolicy sp = m_box->sizePolicy();
    sp.setVerticalStretch(1);
    m_box->setSizePolicy(sp);
    connect(m_liste, &SidebarListe::gewaehlt, this, [this](const QString& id) { waehle(QUuid(id)); });
    // popup() returns at once while the menu is still open, so the menu must outlive this handler;
    // m_menu keeps hold of it.
    connect(m_liste, &SidebarListe::menuGewuenscht, this,
            [this](const QString& id, const QPoint& at) { this->menu(QUuid(id))->popup(at); });
    connect(m_liste, &SidebarListe::loeschenGewuenscht, this, [this](const QString& id) { loeschen(QUuid(id)); });
    return SidebarBau::seite(kopfZeile(spaltenTitel(MainWindow::tr("Mitarbeiter"), &m_fenster), {neu, kataloge}), {m_box});
}

void MitarbeiterController::aktivieren()
{
    // The person is looked up anew on each call, so a selection whose person has gone falls back
    // to the placeholder instead of opening a page for nobody.
    const Person* p = m_auswahl ? finde(m_u.personen, *m_auswahl) : nullptr;
    if (!p)
        m_detail.leer(QStringLiteral("person.2"), MainWindow::tr("Mitarbeiter wählen"),
                      MainWindow::tr("Links einen Mitarbeiter wählen oder neu anlegen."));
    else
        m_detail.zeige(DetailStapel::Art::person, PersonStore::idText(p->id));
}

// Empty text means no selection. Text that is no valid UUID becomes a null QUuid, which still
// counts as a set selection.
void MitarbeiterController::waehleId(const QString& id)
{
    waehle(id.isEmpty() ? std::nullopt : std::optional<QUuid>(QUuid(id)));
}

// The selection is stored before the signal goes out, so a receiver that calls aktivieren()
// already sees the new person.
void MitarbeiterController::waehle(const std::optional<QUuid>& id)
{
    m_auswahl = id;
    if (m_liste)
        m_liste->waehle(id ? PersonStore::idText(*id) : QString());
    Q_EMIT detailVeraltet();
}

// Puts the list back on the stored selection without emitting detailVeraltet() here, since the
// selection itself has not changed.
void MitarbeiterController::auswahlWiederherstellen()
{
    if (m_liste)
        m_liste->waehle(m_auswahl ? PersonStore::idText(*m_auswahl) : QString());
}

void MitarbeiterController::zeigeLeer()
{
    if (!gebaut())
        return;
    const bool laedt = m_u.personen.laedt();
    m_laden->setVisible(laedt);
    // Loading is settled first: a pool still being read may look empty, and the "no staff" text
    // would then be false.
    if (laedt) {
        m_leer->setVisible(false);
        m_liste->setVisible(false);
        return;
    }
    // The people placeholder lies under the team sections, which stay.
    const bool keinePersonen = m_u.personen.personen().empty();
    m_leer->setVisible(keinePersonen);
    // The cast relies on baueSeitenleiste() giving m_box a QVBoxLayout; change both together.
    auto* col = static_cast<QVBoxLayout*>(m_box->layout());
    col->setStretchFactor(m_liste, keinePersonen ? 0 : 1);
    // With no people the list shrinks to its top-level rows and the placeholder gets the rest.
    // Three team sections at 30 pixels a row give 3 * 30 + 8 = 98 pixels. Once there are people,
    // QWIDGETSIZE_MAX lifts the cap again.
    m_liste->setMaximumHeight(keinePersonen ? m_liste->sizeHintForRow(0) * m_modell->rowCount() + 8 : QWIDGETSIZE_MAX);
    m_liste->setVisible(!keinePersonen || m_modell->rowCount() > 0);
}

// Deletes the previous menu before building the next. An unknown person gets an empty menu rather
// than null, so the caller can open the result unchecked.
QMenu* MitarbeiterController::menu(const QUuid& personId)
{
    delete m_menu;
    m_menu = new QMenu(&m_fenster);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const Person* p = finde(m_u.personen, personId);
    if (!p)
        return m_menu;
    // The team is copied, and the handlers below capture ids by value, because they run after this
    // method has returned, when p may no longer be valid.
    const std::optional<QUuid> team = p->teamId;
    QMenu* teams = m_menu->addMenu(MainWindow::tr("Team"));
    connect(menuEintrag(teams, MainWindow::tr("— kein Team —"), !team ? QStringLiteral("checkmark") : QString()),
            &QAction::triggered, this, [this, personId] { setTeam(personId, std::nullopt); });
    for (const Team& t : m_u.personen.teams()) {
        const QUuid id = t.id;
        // An unset team equals no id, so a person without a team has the check mark only on the
        // entry above.
        connect(menuEintrag(teams, t.name, team == id ? QStringLiteral("checkmark") : QString()), &QAction::triggered,
                this, [this, personId, id] { setTeam(personId, id); });
    }
    teams->addSeparator();
    connect(menuEintrag(teams, MainWindow::tr("Teams verwalten …"), QString()), &QAction::triggered, this,
            &MitarbeiterController::teamsVerwalten);
    m_menu->addSeparator();
    connect(menuEintrag(m_menu, MainWindow::tr("Löschen"), QStringLiteral("trash")), &QAction::triggered, this,
            [this, personId] { loeschen(personId); });
    return m_menu;
}

QDialog* MitarbeiterController::teamsVerwalten()
{
    QDialog* blatt = TeamVerwaltungView::alsBlatt(m_u.personen, &m_fenster);
    // open() shows the dialog window-modal and returns immediately, so the caller gets it while it
    // is still on screen.
    blatt->open();
    return blatt;
}

QDialog* MitarbeiterController::skillsVerwalten()
{
    auto* blatt = new SkillManagerView(m_u.personen, &m_fenster);
    // The dialog deletes itself on closing; the returned pointer is good only until then.
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->open();
    return blatt;
}

QDialog* MitarbeiterController::abrechnungsartenVerwalten()
{
    auto* blatt = new AbrechnungsartenManagerView(m_u.personen, m_u.projects, &m_fenster);
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->open();
    return blatt;
}

void MitarbeiterController::neuePerson()
{
    const auto text = TextAbfrage::frage(&m_fenster, {.titel = MainWindow::tr("Neuer Mitarbeiter"),
                                                      .platzhalter = MainWindow::tr("Name"),
                                                      .bestaetigen = MainWindow::tr("Anlegen"),
                                                      .leerGesperrt = true});
    if (!text)
        return;
    const QString name = TextMatch::horizontalGetrimmt(*text);
    // Checked again after trimming, which can leave nothing of a text that was not empty.
    if (name.isEmpty())
        return;
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    // The person must be in the store before being selected, or a lookup by the new id would find
    // nobody.
    m_u.personen.update(p);
    waehle(p.id);
}

void MitarbeiterController::setTeam(const QUuid& personId, const std::optional<QUuid>& teamId)
{
    // Only the team field is changed, on the store's record found by id, so other edits made while
    // the menu was open are kept. When the store reports failure, the user is told, anchored to
    // the sidebar if it has been built.
    if (!m_u.personen.aendern(personId, [&](Person& p) { p.teamId = teamId; }))
        NichtUebernommen::melden(gebaut() ? seitenleiste() : nullptr, m_u.personen, personId);
}

void MitarbeiterController::loeschen(const QUuid& personId)
{
    // Name and existence are copied before the question, because the store can change while it is
    // open and p must not be used afterwards.
    const Person* p = finde(m_u.personen, personId);
    const QString name = p ? p->name : QString();
    const bool bekannt = p != nullptr;
    const auto antwort = ModalQuestion::ask(
        &m_fenster, {.title = MainWindow::tr("Mitarbeiter löschen?"),
                     .text = MainWindow::tr("„%1“ wird aus dem Mitarbeiter-Pool entfernt. Projekt-Beteiligte bleiben "
                                            "bestehen (der Link entfällt).")
                                 .arg(isoliert(name)),
                     .confirmText = MainWindow::tr("Löschen"),
                     .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm || !bekannt)
        return;
    // Deselecting first moves list and page away while the person still exists, and the removal
    // signal then no longer matches the selection, so it does not mark the page stale a second
    // time.
    if (m_auswahl == personId)
        waehle(std::nullopt);
    m_u.personen.removePerson(personId);
}

} // namespace kx
