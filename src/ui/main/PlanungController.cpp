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

namespace {

// The page kind that shows an area of the planning column.
DetailStapel::Art seitenArt(PlanungBereich bereich)
{
    switch (bereich) {
    case PlanungBereich::hilfe: return DetailStapel::Art::hilfe;
    case PlanungBereich::teams: return DetailStapel::Art::teams;
    case PlanungBereich::prozesse: return DetailStapel::Art::prozesse;
    case PlanungBereich::auswertung: return DetailStapel::Art::auswertung;
    case PlanungBereich::zeiten: return DetailStapel::Art::zeiten;
    case PlanungBereich::notizen: return DetailStapel::Art::notizen;
    case PlanungBereich::auslastung:
    case PlanungBereich::reporting:
    case PlanungBereich::pool: return DetailStapel::Art::steuerung;
    }
    return DetailStapel::Art::steuerung;
}

} // namespace

PlanungController::PlanungController(const MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster)
    : AreaController(&fenster)
    , m_detail(detail)
    , m_fenster(fenster)
    , m_modell(new PlanungModell(this))
    , m_notizLauf(new NotizLauf(u.projects, u.personen, u.benutzer,
                                 [&fenster](const QUrl& datei, const FehlerZeile::Melder& melden) { Q_EMIT fenster.ordnerZeigen(datei, melden); }, this))
{
    m_detail.registrieren(DetailStapel::Art::notizen, [this, &u](const QString&) {
        return new NotizenView({u.projects, u.personen, u.sync, u.benutzer, *m_notizLauf,
                                [this](const QString& id) { m_fenster.openProject(id); }, &m_notizEingabe});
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
                                  .ordnerZeigen = [this](const QUrl& datei, const FehlerZeile::Melder& melden) { Q_EMIT m_fenster.ordnerZeigen(datei, melden); }},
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

QWidget* PlanungController::baueSeitenleiste()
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
    const DetailStapel::Art art = seitenArt(m_bereich);
    // Notes start a fresh screen on every visit (a run in progress lives on
    // in m_notizLauf, what was typed in m_notizEingabe); times start at the
    // current period.
    if (art == DetailStapel::Art::notizen || art == DetailStapel::Art::zeiten)
        m_detail.verwerfen(art);
    m_detail.zeige(art, rawValue(m_bereich));
}

void PlanungController::waehleId(const QString& id)
{
    setBereich(planungBereichFromRaw(id).value_or(PlanungBereich::auslastung));
}

void PlanungController::setBereich(PlanungBereich bereich)
{
    m_bereich = bereich;
    if (m_liste)
        m_liste->waehle(rawValue(bereich));
    Q_EMIT detailVeraltet();
}

void PlanungController::auswahlWiederherstellen()
{
    if (m_liste)
        m_liste->waehle(rawValue(m_bereich));
}

} // namespace kx
