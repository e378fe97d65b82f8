/*
 * Builds the steering page and routes data into it: the constructor creates the sections once and
 * puts them on three area pages; later calls change visibility and content. The calculator's
 * neuerStand signal leads to zeigeStand(), which fills the sections of the current area, while
 * store changes also reach the subtitle, the empty-state text and the region box through
 * folgeProjekten() and folgeRegion(). An area fixed at construction overrides the picker's choice
 * in bereich(). Until the first showEvent(), zeigeStand() returns at once, so the horizon can be
 * set before the view asks for a result.
 */
#include "ui/steering/SteuerungView.h"

#include "planning/Feiertage.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/GanzzahlFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/steering/AgentenSektion.h"
#include "ui/steering/AuslastungsMatrix.h"
#include "ui/steering/EngpassSektion.h"
#include "ui/steering/ExterneSektion.h"
#include "ui/steering/NachfassSheet.h"
#include "ui/steering/TenantPoolSektion.h"
#include "ui/steering/ExportSektion.h"
#include "ui/steering/ForecastSektion.h"
#include "ui/steering/KennzahlenSektion.h"
#include "ui/steering/SteuerungsRechner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int steuerungSpalteMax = 1360;
constexpr SteuerungsBereich alleBereiche[] = {SteuerungsBereich::auslastung, SteuerungsBereich::reporting,
                                              SteuerungsBereich::pool};

// Adding a widget to the layout makes it a child of the new page, so sections created with the
// view as parent are shown and hidden together with their page.
QWidget* seite(QWidget* parent, std::initializer_list<QWidget*> teile)
{
    auto* s = new QWidget(parent);
    auto* spalte = new QVBoxLayout(s);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::section);
    for (QWidget* t : teile)
        spalte->addWidget(t);
    return s;
}

// The parent is dereferenced for its palette and pixel ratio, so it must not be null.
QLabel* symbolBild(const QString& name, qreal punkte, Kit::Role rolle, QWidget* parent)
{
    auto* bild = new QLabel(parent);
    bild->setPixmap(symbolPixmap(name, Kit::symbolPixels(punkte), Kit::colour(rolle, parent->palette()),
                                 parent->devicePixelRatioF()));
    return bild;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// m_aktionen and m_rechner must stay declared before m_export and m_pool, which read them; the
// parameter aktionen has been moved from by then.
SteuerungView::SteuerungView(ProjectStore& projects, PersonStore& personen, Aktionen aktionen,
                             std::optional<SteuerungsBereich> festerBereich, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_aktionen(std::move(aktionen))
    , m_fest(festerBereich)
    , m_rechner(new SteuerungsRechner(projects, personen, this))
    , m_titel(Kit::textLabel({}, Kit::Text::title2, this))
    , m_untertitel(Kit::textLabel({}, Kit::Text::caption, this))
    , m_leer(Kit::textLabel(tr("Kein Projekt mit aktiver Planung — den Schalter findest du im Arbeitspool-Tab des Projekts."),
                            Kit::Text::body, this))
    , m_matrix(new AuslastungsMatrix(this))
    , m_agenten(new AgentenSektion(this))
    , m_kennzahlen(new KennzahlenSektion(this))
    , m_forecast(new ForecastSektion(this))
    , m_export(new ExportSektion(*m_rechner, m_aktionen.ordnerZeigen, this))
    , m_externe(new ExterneSektion(this))
    , m_engpaesse(new EngpassSektion(this))
    , m_pool(new TenantPoolSektion(m_aktionen.onOpenProjekt, this))
{
    m_titel->setObjectName(QStringLiteral("steuerungTitel"));
    m_untertitel->setObjectName(QStringLiteral("steuerungUntertitel"));
    m_leer->setObjectName(QStringLiteral("steuerungLeer"));
    m_matrix->setObjectName(QStringLiteral("auslastungsMatrix"));
    m_agenten->setObjectName(QStringLiteral("agentenSektion"));
    m_kennzahlen->setObjectName(QStringLiteral("kennzahlenSektion"));
    m_forecast->setObjectName(QStringLiteral("forecastSektion"));
    m_export->setObjectName(QStringLiteral("exportSektion"));
    m_externe->setObjectName(QStringLiteral("externeSektion"));
    m_engpaesse->setObjectName(QStringLiteral("engpassSektion"));
    m_pool->setObjectName(QStringLiteral("tenantPool"));
    m_wahl = baueWahl();
    m_leiste = baueLeiste();
    m_auslastungSeite = seite(this, {m_matrix, m_agenten, m_externe, m_engpaesse});
    m_reportingSeite = seite(this, {m_kennzahlen, m_forecast, m_export});
    m_poolSeite = seite(this, {m_pool});

    // Heading: the fixed area names the page; without one, the whole view.
    const QString titelTexte[] = {tr("Auslastung"), tr("Reporting"), tr("Pool (alle Projekte)")};
    // The array is indexed by the enum's value, so its order must follow auslastung, reporting,
    // pool, and a new area needs an entry here.
    m_titel->setText(m_fest ? titelTexte[int(*m_fest)] : tr("Steuerung — Ressourcen & Pool"));
    m_titel->setFont(Kit::bold(m_titel->font()));
    m_titel->setWordWrap(false);
    Kit::setTextRole(m_untertitel, Kit::Role::secondary);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    // A fixed area leaves nothing to choose; the picker is still built, as setBereich() uses its
    // button group.
    m_wahl->setVisible(!m_fest);

    // This widget and flaeche start without a parent; the layout and the scroll area below take
    // them over.
    auto* spalte = new QWidget;
    spalte->setMaximumWidth(steuerungSpalteMax);
    auto* inhalt = new QVBoxLayout(spalte);
    inhalt->setContentsMargins(Kit::margins(Kit::space::page));
    inhalt->setSpacing(Kit::space::section);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    kopf->addWidget(symbolBild(QStringLiteral("gauge.with.needle"), 22, Kit::Role::primary, this));
    kopf->addWidget(m_titel, 1);
    inhalt->addLayout(kopf);
    inhalt->addWidget(m_untertitel);
    inhalt->addWidget(m_wahl);
    inhalt->addWidget(m_leer);
    inhalt->addWidget(m_leiste);
    // The pages sit one below the other. zeigeBereich() shows at most one of them, and a hidden
    // widget takes no room in the layout.
    for (QWidget* s : {m_auslastungSeite, m_reportingSeite, m_poolSeite})
        inhalt->addWidget(s);
    inhalt->addStretch(1);

    auto* flaeche = new QWidget;
    auto* mitte = new QHBoxLayout(flaeche);
    mitte->setContentsMargins(0, 0, 0, 0);
    // The column fills the width up to its maximum and stays centred beyond it.
    mitte->addStretch(0);
    mitte->addWidget(spalte, 1);
    mitte->addStretch(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(flaeche);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(scroll);

    connect(m_rechner, &SteuerungsRechner::neuerStand, this, &SteuerungView::zeigeStand);
    connect(m_externe, &ExterneSektion::nachfassen, this, &SteuerungView::nachfassen);
    connect(&m_projects, &ProjectStore::projectsChanged, this, &SteuerungView::folgeProjekten);
    connect(&m_personen, &PersonStore::poolChanged, this, &SteuerungView::folgeRegion);
    // These two calls come last because folgeRegion() writes to m_region and folgeProjekten() ends
    // in zeigeBereich(), which needs the bar and the three pages. The signals connected above
    // report only later changes, so the starting state is read here.
    folgeRegion();
    folgeProjekten();
}

void SteuerungView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events recur whenever the page is shown again, but only the first one fills it; later
    // results arrive through neuerStand. The flag is set before the call because zeigeStand()
    // returns while it is false.
    if (!m_gezeigt) {
        m_gezeigt = true;
        zeigeStand();
    }
}

QWidget* SteuerungView::baueWahl()
{
    auto* wahl = new QWidget(this);
    wahl->setObjectName(QStringLiteral("bereichsWahl"));
    auto* zeile = new QHBoxLayout(wahl);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    m_wahlGruppe = new QButtonGroup(wahl);
    m_wahlGruppe->setExclusive(true);
    for (SteuerungsBereich b : alleBereiche) {
        auto* knopf = new QToolButton(wahl);
        knopf->setObjectName(QStringLiteral("bereich_") + rawValue(b));
        knopf->setText(Kit::woertlich(kx::titel(b)));
        knopf->setCheckable(true);
        // m_bereich still has its default value here, so the utilisation button starts checked.
        knopf->setChecked(b == m_bereich);
        knopf->setToolButtonStyle(Qt::ToolButtonTextOnly);
        knopf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The enum's value serves as the button id: idClicked hands it back, and setBereich()
        // finds the button by it.
        m_wahlGruppe->addButton(knopf, int(b));
        zeile->addWidget(knopf);
    }
    wahl->setAccessibleName(tr("Bereich"));
    wahl->setMaximumWidth(360);
    // idClicked comes from clicks, not from setChecked(), so setBereich() can check a button
    // without calling itself again.
    connect(m_wahlGruppe, &QButtonGroup::idClicked, this, [this](int id) { setBereich(SteuerungsBereich(id)); });
    return wahl;
}

QWidget* SteuerungView::baueLeiste()
{
    auto* leiste = new QWidget(this);
    leiste->setObjectName(QStringLiteral("steuerungLeiste"));
    // A narrow page puts "Teams verwalten" on a line of its own.
    auto* zeile = new FlowLayout(leiste, Kit::space::panel);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setZeileFuellen(true);
    const QFont callout = Kit::font(Kit::Text::callout, font());

    m_region = new QComboBox(leiste);
    m_region->setObjectName(QStringLiteral("regionWahl"));
    m_region->setFont(callout);
    for (const Feiertage::Region& r : Feiertage::regionen())
        m_region->addItem(r.name, r.code);
    m_region->setMaximumWidth(240);
    m_region->setToolTip(tr("Bundesland für gesetzliche Feiertage (Tenant-Standard)"));
    m_region->setAccessibleName(tr("Feiertage"));
    // activated is emitted for a choice by the user, not for an index set in code. Following the
    // store in folgeRegion() therefore does not save the region again.
    connect(m_region, &QComboBox::activated, this, [this](int i) { setRegion(m_region->itemData(i).toString()); });

    m_horizont = new GanzzahlFeld(leiste);
    m_horizont->setObjectName(QStringLiteral("horizont"));
    m_horizont->setFont(callout);
    // This range is the limit for the horizon: SteuerungsRechner::setWochen() takes any number
    // without a check.
    m_horizont->setRange(4, 16);
    m_horizont->setValue(m_rechner->wochen());
    m_horizont->setSuffix(tr(" Wochen"));
    m_horizont->setAccessibleName(tr("Planungshorizont"));
    // Connected after the starting value is set, so building the bar does not trigger a
    // computation.
    connect(m_horizont, &QSpinBox::valueChanged, m_rechner, &SteuerungsRechner::setWochen);

    m_teams = new QPushButton(symbolIcon(QStringLiteral("person.3")), tr("Teams verwalten"), leiste);
    m_teams->setObjectName(QStringLiteral("teamsKnopf"));
    m_teams->setFont(callout);
    connect(m_teams, &QPushButton::clicked, this, &SteuerungView::teamsVerwalten);

    // Symbol and field share one widget, so that a line break in the flow layout cannot separate
    // them.
    const auto paar = [leiste](const QString& symbol, QWidget* feld) {
        auto* teil = new QWidget(leiste);
        auto* reihe = new QHBoxLayout(teil);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(Kit::space::row);
        reihe->addWidget(symbolBild(symbol, 11, Kit::Role::secondary, teil));
        reihe->addWidget(feld);
        return teil;
    };
    zeile->addWidget(paar(QStringLiteral("building.columns"), m_region));
    zeile->addWidget(paar(QStringLiteral("calendar"), m_horizont));
    zeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    zeile->addWidget(m_teams);
    return leiste;
}

SteuerungsBereich SteuerungView::bereich() const
{
    return m_fest.value_or(m_bereich);
}

// With a fixed area the value is stored, but bereich() goes on returning the fixed one and the
// page shown stays the same.
void SteuerungView::setBereich(SteuerungsBereich bereich)
{
    m_bereich = bereich;
    // Keeps the picker in step when the call comes from code; the exclusive group unchecks the
    // previous button.
    if (QAbstractButton* k = m_wahlGruppe->button(int(bereich)))
        k->setChecked(true);
    zeigeBereich();
    zeigeStand();
}

// Goes through the spin box instead of calling m_rechner, so that the field and the computation
// agree: valueChanged passes on the value the box kept. A request for 20 weeks becomes 16, one for
// 2 becomes 4.
void SteuerungView::setWochenHorizont(int wochen)
{
    m_horizont->setValue(wochen); // the spin box keeps it within 4 to 16
}

// The combo box is not touched here; it follows through folgeRegion() when the store emits
// poolChanged.
void SteuerungView::setRegion(const QString& code)
{
    m_personen.setRegion(code);
    m_personen.save();
}

// open() returns at once, so the caller receives a sheet that is still showing.
QDialog* SteuerungView::teamsVerwalten()
{
    QDialog* blatt = TeamVerwaltungView::alsBlatt(m_personen, this);
    blatt->open();
    return blatt;
}

void SteuerungView::folgeProjekten()
{
    const auto planung = std::ranges::count_if(m_projects.projects(), [](const Project& p) { return p.planungAktiv; });
    m_untertitel->setText(tr("Über alle Projekte mit aktiver Planung (%1). Die KI schlägt vor — zugewiesen und entschieden "
                             "wird am Projekt.")
                              .arg(planung));
    // Must be set before zeigeBereich() reads it. A count of 0 hides the bar and all pages and
    // leaves the hint in m_leer.
    m_hatPlanung = planung > 0;
    zeigeBereich();
}

void SteuerungView::folgeRegion()
{
    // findData() gives -1 for a code that is not in the list. The first entry is then displayed,
    // while the store keeps its own code.
    const int i = m_region->findData(m_personen.region());
    Eingabeschutz::zeige(m_region, i >= 0 ? i : 0);
}

// Derives each visibility from m_hatPlanung and bereich() alone, so it must run after either
// changes. With planning and the pool area, for example, the pool page shows without the toolbar,
// as region and horizon belong to the other two areas.
void SteuerungView::zeigeBereich()
{
    const SteuerungsBereich b = bereich();
    m_leer->setVisible(!m_hatPlanung);
    m_leiste->setVisible(m_hatPlanung && b != SteuerungsBereich::pool);
    m_auslastungSeite->setVisible(m_hatPlanung && b == SteuerungsBereich::auslastung);
    m_reportingSeite->setVisible(m_hatPlanung && b == SteuerungsBereich::reporting);
    m_poolSeite->setVisible(m_hatPlanung && b == SteuerungsBereich::pool);
}

void SteuerungView::zeigeStand()
{
    // Only the sections of the area shown; a switch of area brings the others up to date.
    if (!m_gezeigt)
        return;
    // The first call computes the result on this thread. The local pointer keeps it alive while
    // the sections read it, even if the calculator takes over a newer one.
    const auto stand = m_rechner->geteilt();
    if (bereich() == SteuerungsBereich::auslastung) {
        m_matrix->zeigen(stand, int(m_personen.teams().size()));
        m_agenten->zeigen(*stand);
        m_externe->zeigen(*stand);
        m_engpaesse->zeigen(*stand);
    } else if (bereich() == SteuerungsBereich::reporting) {
        // m_export gets no call here, since it received the calculator itself at construction.
        m_kennzahlen->zeigen(*stand);
        m_forecast->zeigen(*stand);
    } else {
        m_pool->zeigen(stand);
    }
}

// m_sheet is a QPointer and turns null when its sheet is destroyed, so the delete below meets
// either a live sheet or null, which is a no-op.
void SteuerungView::nachfassen(const NachfassEntwurf& entwurf)
{
    // One draft at a time; closing the sheet forgets it.
    delete m_sheet;
    m_sheet = new NachfassSheet(entwurf, this);
    // The sheet emits finished from its own code, so its deletion has to wait for the event loop.
    connect(m_sheet, &QDialog::finished, m_sheet, &QObject::deleteLater);
    m_sheet->open();
}

} // namespace kx
