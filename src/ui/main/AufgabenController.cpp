/*
 * Ties the filter rows of the sidebar to the daily list in the detail stack. The chosen filter in
 * m_filter is the state both sides follow: setFilter stores it, marks its row and emits
 * detailVeraltet, and aktivieren then asks the stack for the page of that filter's id. The stack
 * gets the page from the factory registered in the constructor. The sidebar list exists only once
 * baueSeitenleiste has run, so a filter can be set earlier and is marked when the list is made.
 */
#include "ui/main/AufgabenController.h"

#include "base/Isoliert.h"
#include "ui/main/AufgabenModell.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SidebarBau.h"
#include "ui/main/SidebarListe.h"
#include "stores/ProjectStore.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/Kit.h"
#include "ui/workspace/DailyTodoView.h"

#include <QDialog>
#include <QVBoxLayout>

namespace kx {

AufgabenController::AufgabenController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster)
    : AreaController(&fenster)
    , m_u(u)
    , m_detail(detail)
    , m_fenster(fenster)
    , m_modell(new AufgabenModell(u.personen, u.projects, u.sync, u.defaults, this))
{
    m_detail.registrieren(DetailStapel::Art::aufgaben, [this](const QString& id) { return seite(id); });
}

QWidget* AufgabenController::seite(const QString& id)
{
    const auto zumProjekt = [this](const QString& projektId) { m_fenster.openProject(projektId); };
    // The capture text is handed over as a pointer to a member of this controller, so what was
    // typed does not depend on the life of one page.
    return new DailyTodoView({m_u.personen, m_u.projects, m_u.sync, m_u.defaults, &m_erfassText}, AufgabenModell::filterVon(id),
                             {.onOpenProjekt = zumProjekt,
                              .onProjektAngelegt = zumProjekt,
                              .aufgabeOeffnen = [this](const OffeneProjektAufgabe& a) { aufgabeOeffnen(a); }});
}

DailyTodoView* AufgabenController::tagesliste() const
{
    // Gives null when the stack has no page of this kind, as qobject_cast passes null through.
    return qobject_cast<DailyTodoView*>(m_detail.seite(DetailStapel::Art::aufgaben));
}

QDialog* AufgabenController::aufgabeOeffnen(const OffeneProjektAufgabe& aufgabe)
{
    // Stays the title when the project or the task is not found; the sheet opens all the same.
    QString titel = MainWindow::tr("Aufgabe");
    if (const Project* p = m_u.projects.project(aufgabe.projektId))
        for (const ProjektAufgabe& a : p->aufgaben)
            if (a.id == aufgabe.aufgabeId)
                titel = isoliert(a.titel);
    auto* blatt = new QDialog(&m_fenster);
    // Closing the sheet destroys it with its inspector, so the returned pointer is good only until
    // then.
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->setObjectName(QStringLiteral("aufgabenBlatt"));
    blatt->setWindowTitle(titel);
    auto* spalte = new QVBoxLayout(blatt);
    spalte->setContentsMargins({});
    spalte->addWidget(new AufgabenInspektor({m_u.projects, m_u.personen, m_u.sync, m_u.store,
                                             [this, blatt](const QString& sessionId) {
                                                 // The sheet is modal to the window and has to go
                                                 // before the meeting is shown. Closing merely
                                                 // schedules the deletion, so the captures can still
                                                 // be used on the next line.
                                                 blatt->close();
                                                 m_fenster.openMeeting(sessionId);
                                             },
                                             [this](const QUrl& datei, const FehlerZeile::Melder& melden) { Q_EMIT m_fenster.ordnerZeigen(datei, melden); }},
                                            aufgabe.projektId, aufgabe.aufgabeId, [blatt] { blatt->close(); }));
    Kit::setBlattGroesse(*blatt, {460, 560}, {520, 680});
    KeinAutoFokus::anwenden(blatt);
    // open() returns at once, unlike exec(), so the caller gets the dialog while it is showing.
    blatt->open();
    return blatt;
}

QWidget* AufgabenController::baueSeitenleiste()
{
    m_liste = new SidebarListe;
    m_liste->setSidebarModell(m_modell);
    m_liste->setAccessibleName(MainWindow::tr("Aufgaben"));
    // Marked before the signals are connected, so this first marking cannot come back as a choice
    // of the user.
    m_liste->waehle(AufgabenModell::idVon(m_filter));
    connect(m_liste, &SidebarListe::gewaehlt, this, &AufgabenController::waehleId);
    // One row is always chosen: clearing the choice comes back to "Alle offenen".
    connect(m_liste, &SidebarListe::abgewaehlt, this,
            [this] { setFilter(TodoFilter::zeit(TodoFilter::Art::offen)); });
    QSizePolicy sp = m_liste->sizePolicy();
    sp.setVerticalStretch(1);
    m_liste->setSizePolicy(sp);
    return SidebarBau::seite(SidebarBau::kopfZeile(SidebarBau::spaltenTitel(MainWindow::tr("Aufgaben"), &m_fenster), {}),
                             {m_liste});
}

void AufgabenController::aktivieren()
{
    const QString id = AufgabenModell::idVon(m_filter);
    m_detail.zeige(DetailStapel::Art::aufgaben, id);
}

void AufgabenController::waehleId(const QString& id)
{
    // An id that no row has ends up as the filter "Alle offenen", see filterVon.
    setFilter(AufgabenModell::filterVon(id));
}

void AufgabenController::setFilter(const TodoFilter& filter)
{
    // Stored before the row is marked and the signal goes out, because aktivieren builds the page
    // id from m_filter.
    m_filter = filter;
    if (m_liste)
        m_liste->waehle(AufgabenModell::idVon(filter));
    Q_EMIT detailVeraltet();
}

void AufgabenController::auswahlWiederherstellen()
{
    if (m_liste)
        m_liste->waehle(AufgabenModell::idVon(m_filter));
}

} // namespace kx
