#include "ui/main/AufgabenController.h"

#include "ui/main/AufgabenModell.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SidebarBau.h"
#include "ui/main/SidebarListe.h"

namespace kx {

AufgabenController::AufgabenController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster)
    : AreaController(&fenster)
    , m_detail(detail)
    , m_fenster(fenster)
    , m_modell(new AufgabenModell(u.personen, u.projects, u.sync, u.defaults, this))
{
}

QWidget* AufgabenController::seitenleiste()
{
    m_liste = new SidebarListe;
    m_liste->setSidebarModell(m_modell);
    m_liste->setAccessibleName(MainWindow::tr("Aufgaben"));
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
    m_detail.zeige(DetailStapel::Art::aufgaben, id, QStringLiteral("checklist"), m_modell->indexFuer(id).data().toString());
}

void AufgabenController::waehleId(const QString& id)
{
    setFilter(AufgabenModell::filterVon(id));
}

void AufgabenController::setFilter(const TodoFilter& filter)
{
    m_filter = filter;
    m_liste->waehle(AufgabenModell::idVon(filter));
    Q_EMIT detailVeraltet();
}

void AufgabenController::auswahlWiederherstellen()
{
    m_liste->waehle(AufgabenModell::idVon(m_filter));
}

} // namespace kx
