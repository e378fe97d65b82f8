/*
 * Ties the sprint tab to one project in the store. folgen() fetches the shared record and hands it
 * down to the cards, the tiles and the backlog, whose rows point into it. Edits travel the other
 * way: the parts call m_aktionen, which writes to the store, and the observer then triggers
 * folgen() again. So no edit handler refreshes the screen itself. m_projekt has to hold the record
 * for as long as rows refer to it.
 */
#include "ui/sprints/SprintSection.h"

#include "base/Clock.h"
#include "model/ProjektPlanung.h"
#include "ui/kit/Beobachter.h"
#include "base/ZahlText.h"
#include "stores/ProjectStore.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/sprints/AufgabenListe.h"
#include "ui/sprints/KachelReihe.h"
#include "ui/sprints/SprintKarte.h"
#include "ui/sprints/SprintPlanung.h"
#include "ui/sprints/SprintZeileDelegate.h"
#include "ui/kit/NichtUebernommen.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace kx {

SprintSection::SprintSection(ProjectStore& projects, QString projectId, std::function<void(const QUuid&)> onOpenTask,
                             QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_onOpenTask(std::move(onOpenTask))
{
    setObjectName(QStringLiteral("sprints"));
    // Filled before any part is built: the backlog list is given its row actions and project
    // function from here, and each card keeps a reference to the whole struct.
    m_aktionen = {
        .projekt = [this] { return m_projekt.get(); },
        .setSprint =
            [this](const QUuid& id, const std::function<void(Sprint&)>& f) {
                // A sprint gone meanwhile takes nothing, and the user is told while its card is still there.
                const ProjektTeil::Sprint teil{id};
                if (!m_projects.aendernTeil(m_projectId, teil, f))
                    NichtUebernommen::meldenTeil(this, m_projects, m_projectId, teil);
            },
        .loeschen = [this](const QUuid& id) { aendern([&](Project& p) { SprintPlanung::loescheSprint(p, id); }); },
        .zeilen = {.oeffnen = [this](const QUuid& id) { m_onOpenTask(id); },
                   .status =
                       [this](const QUuid& id, ProjektAufgabe::Status s) {
                           aendern([&](Project& p) { ProjektPlanung::statusSetzen(p, id, s); });
                       },
                   .zuordnen = [this](const ProjektAufgabe& a, QWidget* parent) { return zuordnenMenu(a, parent); }},
    };

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    m_nichtGefunden = new QLabel(tr("Projekt nicht gefunden."));
    Kit::setTextRole(m_nichtGefunden, Kit::Role::secondary);
    stapel->addWidget(m_nichtGefunden);
    m_inhalt = new QWidget;
    auto* inhalt = new QVBoxLayout(m_inhalt);
    inhalt->setContentsMargins({});
    inhalt->setSpacing(Kit::space::section);
    inhalt->addWidget(kopfKarte());
    m_karten = new ZeilenListe(
        [this](const QString& s) -> QWidget* {
            // The factory has to return a widget for each key, so a key whose sprint is not found
            // gets a card made from a blank Sprint, and folgen() is skipped for it.
            const Sprint* sprint = m_projekt ? SprintPlanung::sprint(*m_projekt, sprintVon(s)) : nullptr;
            auto* karte = new SprintKarte(sprint ? *sprint : Sprint{}, m_aktionen);
            // A fresh card has no figures, goal or rows yet, so it is filled here at once.
            if (sprint)
                karte->folgen(*m_projekt, *sprint);
            return karte;
        },
        [this](QWidget* w, const QString& s) {
            // An existing card whose sprint is not found is left as it stands.
            if (const Sprint* sprint = m_projekt ? SprintPlanung::sprint(*m_projekt, sprintVon(s)) : nullptr)
                static_cast<SprintKarte*>(w)->folgen(*m_projekt, *sprint);
        });
    m_karten->setObjectName(QStringLiteral("sprintKarten"));
    m_karten->layout()->setSpacing(Kit::space::section);
    inhalt->addWidget(m_karten);
    inhalt->addWidget(backlogKarte());
    stapel->addWidget(m_inhalt);
    stapel->addStretch(1);

    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    // The observer reports later changes; this call shows the first state.
    folgen();
}

SprintSection::~SprintSection() = default;

SectionCard* SprintSection::kopfKarte()
{
    auto* karte = new SectionCard(tr("Sprints"), QStringLiteral("arrow.triangle.2.circlepath"));
    m_kacheln = new KachelReihe;
    karte->inhalt()->addWidget(m_kacheln);
    m_anlegen = new AktionsChip(tr("Sprint anlegen"), QStringLiteral("plus.circle"), Kit::Role::accent);
    m_anlegen->setObjectName(QStringLiteral("sprintAnlegen"));
    // The new id is noted in m_neu during the write. The card does not exist yet at that point;
    // kartenFolgen() looks for it on the next refresh and moves the keyboard there.
    connect(m_anlegen, &AktionsChip::clicked, this,
            [this] { aendern([this](Project& p) { m_neu = SprintPlanung::neuerSprint(p, Clock::now()); }); });
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_anlegen);
    zeile->addStretch(1);
    karte->inhalt()->addLayout(zeile);
    return karte;
}

SectionCard* SprintSection::backlogKarte()
{
    auto* karte = new SectionCard(tr("Product-Backlog"), QStringLiteral("tray.full"));
    m_backlog = new AufgabenListe(new SprintZeileDelegate(m_aktionen.projekt), m_aktionen.zeilen);
    m_backlog->setZuordnenHilfe(tr("Einem Sprint zuordnen"));
    karte->inhalt()->addWidget(m_backlog);
    m_backlogLeer = Kit::textLabel(tr("Backlog leer — alle offenen Aufgaben sind einem Sprint zugeordnet."), Kit::Text::body, nullptr);
    Kit::setTextRole(m_backlogLeer, Kit::Role::secondary);
    karte->inhalt()->addWidget(m_backlogLeer);
    return karte;
}

// Builds the menu anew for the task's present state and hands its ownership to the caller; null
// when there is no project. The backlog comes first, then the sprints in stored order, closed ones
// included.
std::unique_ptr<QMenu> SprintSection::zuordnenMenu(const ProjektAufgabe& a, QWidget* parent)
{
    const Project* p = m_projekt.get();
    if (!p)
        return nullptr;
    auto menu = std::make_unique<QMenu>(parent);
    auto* gruppe = new QActionGroup(menu.get());
    // The id is copied because an entry may be triggered after the record holding the task has
    // been replaced. The actions carry ids only and find the task again when they write.
    const QUuid aufgabe = a.id;
    const auto eintrag = [&](const QString& text, const std::optional<QUuid>& ziel) {
        QAction* act = menu->addAction(Kit::woertlich(text));
        act->setCheckable(true);
        // Compares optionals, so a task without a sprint marks the backlog entry. If its sprint id
        // matches no sprint of the project, no entry is marked.
        act->setChecked(a.sprintId == ziel);
        gruppe->addAction(act);
        // The marked entry writes again too, as every choice does.
        connect(act, &QAction::triggered, this,
                [this, aufgabe, ziel] { aendern([&](Project& x) { SprintPlanung::setAufgabeSprint(x, aufgabe, ziel); }); });
    };
    eintrag(tr("Product-Backlog"), std::nullopt);
    for (const Sprint& s : p->sprints)
        eintrag(SprintPlanung::anzeigeName(s), s.id);
    return menu;
}

void SprintSection::aendern(const std::function<void(Project&)>& aenderung)
{
    if (m_projects.aendern(m_projectId, [&](Project& p) { aenderung(p); }))
        return;
    // The stored state is what the screen shows already, but for the field
    // still held for the user: it says why its value was not taken.
    NichtUebernommen::melden(this, m_projects, m_projectId);
}


void SprintSection::folgen()
{
    // The old record stays alive until every list has compared against it.
    const RecordList<Project>::Ptr alt = m_projekt;
    // Set before any part is refreshed, since the card callbacks and the delegates read the
    // project through this member.
    m_projekt = m_projects.geteilt(m_projectId);
    const Project* p = m_projekt.get();
    m_nichtGefunden->setVisible(!p);
    m_inhalt->setVisible(p);
    // Runs for a missing project too, which leaves the card list without keys instead of with
    // cards of the old record.
    kartenFolgen(p);
    if (!p) {
        // Drops the backlog's pointers while the old record still lives; it may be released when
        // this function returns.
        m_backlog->setzen({});
        return;
    }
    kachelnFolgen(*p);
    std::vector<const ProjektAufgabe*> backlog = SprintPlanung::offenerBacklog(*p);
    m_backlogLeer->setVisible(backlog.empty());
    m_backlog->setzen(std::move(backlog));
}

// Sets all tiles afresh. The forecast tile is there only when forecast() has a value, so a mean
// velocity of 0 shows as a figure while the forecast is left out. With 24 open points and a mean
// of 8 it reads 3.0 sprints.
void SprintSection::kachelnFolgen(const Project& p)
{
    const auto geschlossen = std::ranges::count_if(p.sprints, &Sprint::abgeschlossen);
    const std::optional<double> velocity = p.mittlereVelocity(3);
    std::vector<KachelReihe::Kachel> k{
        {tr("Sprints"), QString::number(p.sprints.size()), tr("%1 abgeschlossen").arg(geschlossen)},
        {tr("Ø Velocity"), velocity ? SprintPlanung::figur(p, *velocity) : QStringLiteral("—"), tr("letzte 3 Sprints")},
        {tr("Backlog"), QString::number(SprintPlanung::offenerBacklog(p).size()), tr("offene Einträge")},
    };
    if (const std::optional<double> f = SprintPlanung::forecast(p))
        k.push_back({tr("Forecast"), tr("%1 Sprints").arg(ZahlText::fest(*f, 1)), tr("Backlog ÷ Velocity")});
    m_kacheln->setzen(k);
}

// A card's key is its sprint, and whether that is closed: closing changes the
// card's symbol, so a closed sprint gets a new card.
void SprintSection::kartenFolgen(const Project* p)
{
    std::vector<ZeilenListe::Gruppe> gruppen(1);
    // Either branch yields a temporary vector that lives for the whole loop, so a null project
    // simply gives no keys.
    for (const Sprint& s : p ? p->sprints : std::vector<Sprint>{})
        gruppen[0].zeilen.push_back(s.id.toString(QUuid::WithoutBraces) + (s.abgeschlossen ? QStringLiteral("/zu") : QString()));
    // An empty list takes no gap in the column.
    m_karten->setVisible(!gruppen[0].zeilen.empty());
    m_karten->setGruppen(std::move(gruppen));
    // Typing right after "add" names the new sprint instead of pressing the chip again.
    if (const QUuid neu = std::exchange(m_neu, {}); !neu.isNull())
        if (auto* karte = static_cast<SprintKarte*>(m_karten->zeigen(neu.toString(QUuid::WithoutBraces)))) {
            karte->nameFeld()->setFocus(Qt::OtherFocusReason);
            karte->nameFeld()->selectAll(); // the numbered default is typed over
        }
}

QUuid SprintSection::sprintVon(const QString& schluessel)
{
    // Takes the part before the slash, or the whole key when there is none, so the open and the
    // closed form lead to the same id.
    return QUuid::fromString(schluessel.section(u'/', 0, 0));
}

std::vector<SprintKarte*> SprintSection::karten() const
{
    std::vector<SprintKarte*> out;
    for (QWidget* w : m_karten->zeilen())
        out.push_back(static_cast<SprintKarte*>(w));
    return out;
}

SprintKarte* SprintSection::karte(const QUuid& sprintId) const
{
    // Compares the sprint's id and not the row key, so a closed sprint's card is found as well.
    for (SprintKarte* k : karten())
        if (k->sprintId() == sprintId)
            return k;
    return nullptr;
}

bool SprintSection::backlogLeer() const
{
    // Asks for the label's own state, so the answer holds even while the tab is not on screen.
    return !m_backlogLeer->isHidden();
}

bool SprintSection::nichtGefunden() const
{
    return !m_nichtGefunden->isHidden();
}

} // namespace kx
