#include "ui/main/PlanungController.h"

#include "ui/budget/AuswertungWeltView.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SidebarBau.h"
#include "ui/main/SidebarListe.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/processes/ProzessvorlagenView.h"
#include "ui/steering/SteuerungView.h"
#include "ui/time/ZeitnachweisView.h"
#include "ui/workspace/NotizLauf.h"
#include "ui/workspace/NotizenView.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace kx {

PlanungController::PlanungController(const MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster)
    : AreaController(&fenster)
    , m_detail(detail)
    , m_fenster(fenster)
    , m_modell(new PlanungModell(this))
    , m_notizLauf(new NotizLauf(u.projects, u.personen, u.benutzer,
                                 [&fenster](const QString& pfad) { Q_EMIT fenster.ordnerZeigen(QUrl::fromLocalFile(pfad)); }, this))
{
    m_detail.registrieren(DetailStapel::Art::notizen, [this, &u](const QString&) {
        return new NotizenView({u.projects, u.personen, u.sync, u.benutzer, *m_notizLauf,
                                [this](const QString& id) { m_fenster.openProject(id); }});
    });
    // "Hilfe & Version" shows the help pages; without a factory it keeps the note.
    // One id only, so the page is made on first use and kept.
    if (u.hilfeSeite)
        m_detail.registrieren(DetailStapel::Art::hilfe, [hilfeSeite = u.hilfeSeite](const QString&) { return hilfeSeite(); });
    // The team entry shows the team administration embedded, at most 760 wide, on the left.
    m_detail.registrieren(DetailStapel::Art::teams, [&personen = u.personen](const QString&) -> QWidget* {
        auto* seite = new QWidget;
        auto* zeile = new QHBoxLayout(seite);
        zeile->setContentsMargins(0, 0, 0, 0);
        auto* teams = new TeamVerwaltungView(personen, true, seite);
        teams->setMaximumWidth(760);
        zeile->addWidget(teams, 1);
        zeile->addStretch(0);
        return seite;
    });
    // Auslastung, Reporting and Pool show the steering view, each with its area fixed.
    m_detail.registrieren(DetailStapel::Art::steuerung, [this, &u](const QString& id) -> QWidget* {
        return new SteuerungView(u.projects, u.personen,
                                 {.onOpenProjekt = [this](const QString& projectId) { m_fenster.openProject(projectId); },
                                  .ordnerZeigen = [this](const QUrl& datei) { Q_EMIT m_fenster.ordnerZeigen(datei); }},
                                 steuerungsBereichFromRaw(id));
    });
    // The process entry shows the template library embedded.
    m_detail.registrieren(DetailStapel::Art::prozesse, [&personen = u.personen](const QString&) -> QWidget* {
        return new ProzessvorlagenView(personen, true);
    });
    // The cross-project evaluation, in a page that scrolls vertically.
    m_detail.registrieren(DetailStapel::Art::auswertung, [this, &u](const QString&) -> QWidget* {
        auto* seite = new QScrollArea;
        seite->setObjectName(QStringLiteral("auswertungSeite"));
        seite->setWidgetResizable(true);
        seite->setFrameShape(QFrame::NoFrame);
        seite->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        seite->setWidget(new AuswertungWeltView(u.projects, u.personen, [this](const QString& id) { m_fenster.openProject(id); }));
        return seite;
    });
    // The time sheet of all projects; a booking's origin opens its project.
    m_detail.registrieren(DetailStapel::Art::zeiten, [this, &u](const QString&) -> QWidget* {
        return new ZeitnachweisView({u.projects, u.personen, u.sync, u.defaults},
                                    [this](const QString& id) { m_fenster.openProject(id); });
    });
}

QWidget* PlanungController::seitenleiste()
{
    m_liste = new SidebarListe;
    m_liste->setSidebarModell(m_modell);
    m_liste->setAccessibleName(MainWindow::tr("Planung"));
    m_liste->waehle(rawValue(m_bereich));
    connect(m_liste, &SidebarListe::gewaehlt, this, &PlanungController::waehleId);
    connect(m_liste, &SidebarListe::abgewaehlt, this, [this] { setBereich(PlanungBereich::auslastung); });
    QSizePolicy sp = m_liste->sizePolicy();
    sp.setVerticalStretch(1);
    m_liste->setSizePolicy(sp);
    return SidebarBau::seite(SidebarBau::kopfZeile(SidebarBau::spaltenTitel(MainWindow::tr("Planung"), &m_fenster), {}),
                             {m_liste});
}

void PlanungController::aktivieren()
{
    if (m_bereich == PlanungBereich::notizen) {
        // A fresh screen on every visit; a run in progress lives on in m_notizLauf.
        m_detail.verwerfen(DetailStapel::Art::notizen);
        m_detail.zeige(DetailStapel::Art::notizen, rawValue(m_bereich), PlanungModell::symbol(m_bereich),
                       PlanungModell::label(m_bereich));
        return;
    }
    if (m_bereich == PlanungBereich::zeiten) {
        // Each visit starts at the current period.
        m_detail.verwerfen(DetailStapel::Art::zeiten);
        m_detail.zeige(DetailStapel::Art::zeiten, rawValue(m_bereich), PlanungModell::symbol(m_bereich),
                       PlanungModell::label(m_bereich));
        return;
    }
    auto art = m_bereich == PlanungBereich::hilfe ? DetailStapel::Art::hilfe : DetailStapel::Art::planung;
    if (m_bereich == PlanungBereich::teams)
        art = DetailStapel::Art::teams;
    if (m_bereich == PlanungBereich::prozesse)
        art = DetailStapel::Art::prozesse;
    if (m_bereich == PlanungBereich::auswertung)
        art = DetailStapel::Art::auswertung;
    if (m_bereich == PlanungBereich::auslastung || m_bereich == PlanungBereich::reporting || m_bereich == PlanungBereich::pool)
        art = DetailStapel::Art::steuerung;
    m_detail.zeige(art, rawValue(m_bereich), PlanungModell::symbol(m_bereich),
                   PlanungModell::label(m_bereich));
}

void PlanungController::waehleId(const QString& id)
{
    setBereich(planungBereichFromRaw(id).value_or(PlanungBereich::auslastung));
}

void PlanungController::setBereich(PlanungBereich bereich)
{
    m_bereich = bereich;
    m_liste->waehle(rawValue(bereich));
    Q_EMIT detailVeraltet();
}

void PlanungController::auswahlWiederherstellen()
{
    m_liste->waehle(rawValue(m_bereich));
}

} // namespace kx
