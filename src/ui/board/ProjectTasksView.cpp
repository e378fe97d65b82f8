/*
 * Shows one project's gates and entries as cards and keeps them in step with the store. Edits
 * arrive through the callbacks in m_aktionen, go to the store as change functions, and come back
 * through the observer, which calls folgen(). That fetches the current record, works out which
 * gates differ from the previous one and hands both to gatesFolgen(), which sets m_gruppen and
 * m_geaendert for the card callbacks to read. A second path starts at the person pool:
 * poolFolgen() compares day rates and refreshes the gates they touch. Fold state is held in
 * m_offen, outside the project.
 */
#include "ui/board/ProjectTasksView.h"

#include "base/Nebenbei.h"
#include "planning/Aufwand.h"
#include "planning/Board.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/board/GateSection.h"
#include "ui/board/GruppenAbschnitt.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace kx {

ProjectTasksView::ProjectTasksView(ProjectStore& projects, PersonStore& personen, QString projectId,
                                   std::function<void(const QUuid&)> onOpenTask, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_projectId(std::move(projectId))
    , m_onOpenTask(std::move(onOpenTask))
{
    setObjectName(QStringLiteral("board"));
    // Has to be filled before the sections below are built, since their constructors take it.
    m_aktionen = {.projekt = [this] { return m_projekt.get(); },
                  .aendern = [this](const std::function<void(Project&)>& f) { aendern(f); },
                  .gate = [this](const QUuid& id, const std::function<void(ProjektGate&)>& f) { gateAendern(id, f); },
                  .offen = [this](const QString& key, bool standard) { return m_offen.value(key, standard); },
                  .umschalten =
                      [this](const QString& key, bool standard) {
                          // A key not toggled before counts as its default: with standard true the
                          // first toggle stores false. The right side is evaluated before
                          // operator[] inserts the key, so the default is still seen.
                          m_offen[key] = !m_offen.value(key, standard);
                          folgen();
                      },
                  .oeffnen = [this](const QUuid& id) { m_onOpenTask(id); },
                  .hinzufuegen = [this](ProjektAufgabe::Art art, const std::optional<QUuid>& gateId) { hinzufuegen(art, gateId); }};

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::section);
    stapel->addWidget(baueFortschritt());
    // The first callback makes the card for a key, the second refreshes an existing one. The key
    // is the gate's id without braces, as gatesFolgen() writes it.
    m_gateKarten = new ZeilenListe([this](const QString& s) { return gateKarte(s); },
                                   [this](QWidget* karte, const QString&) { gateKarteFolgen(static_cast<GateSection*>(karte)); });
    m_gateKarten->setObjectName(QStringLiteral("gateKarten"));
    // An open gate card lists all its entries: two of them fill the view, the rest follow as it scrolls.
    m_gateKarten->setMindestZeilen(2);
    m_gateKarten->layout()->setSpacing(Kit::space::section);
    stapel->addWidget(m_gateKarten);
    m_ohneGate = new GruppenAbschnitt(m_aktionen);
    stapel->addWidget(m_ohneGate);
    m_artBereich = new QWidget;
    auto* arten = new QVBoxLayout(m_artBereich);
    arten->setContentsMargins({});
    arten->setSpacing(Kit::space::section);
    // The sections by kind, shown in this order when the project has no gates.
    for (const auto art : {ProjektAufgabe::Art::milestone, ProjektAufgabe::Art::task, ProjektAufgabe::Art::termin,
                           ProjektAufgabe::Art::topic}) {
        m_arten[art] = new GruppenAbschnitt(art, m_aktionen);
        arten->addWidget(m_arten[art]);
    }
    stapel->addWidget(m_artBereich);
    m_gateHinzufuegen = new AktionsChip(tr("Gate hinzufügen"), QStringLiteral("signpost.right"), Kit::Role::accent);
    m_gateHinzufuegen->setObjectName(QStringLiteral("gateHinzufuegen"));
    connect(m_gateHinzufuegen, &AktionsChip::clicked, this,
            [this] {
                // The new gate exists only inside the change, so its id is noted there; the next
                // folgen() uses it to find the card and focus its name.
                aendern([this](Project& p) {
                    p.gates.push_back(Board::neuesGate(p));
                    m_neuesGate = p.gates.back().id;
                });
            });
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_gateHinzufuegen);
    zeile->addStretch(1);
    stapel->addLayout(zeile);
    stapel->addStretch(1);

    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    // The pool tells only that something changed: the day rates say which cards it touches.
    m_saetze = tagessaetze();
    // Rates are read before this connection is made, so the first pool change has a baseline to
    // compare with.
    auto* pool = new Nachzug(this, [this] { poolFolgen(); });
    connect(&m_personen, &PersonStore::poolChanged, pool, &Nachzug::anstossen);
    folgen();
}

ProjectTasksView::~ProjectTasksView() = default;

// Creates m_fortschritt and m_balken, which folgen() writes to, so it must run before the first
// folgen().
QWidget* ProjectTasksView::baueFortschritt()
{
    auto* karte = new RundeFlaeche(0.5, Kit::radius::panel);
    auto* stapel = new QVBoxLayout(karte);
    stapel->setContentsMargins(Kit::margins(Kit::space::large));
    stapel->setSpacing(Kit::space::small);
    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap(QStringLiteral("chart.bar.fill"), 16, Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF()));
    auto* titel = Kit::textLabel(tr("Fortschritt"), Kit::Text::headline, nullptr);
    titel->setWordWrap(false);
    m_fortschritt = Kit::textLabel(QString(), Kit::Text::caption, nullptr);
    m_fortschritt->setObjectName(QStringLiteral("fortschritt"));
    m_fortschritt->setWordWrap(false);
    Kit::setTextRole(m_fortschritt, Kit::Role::secondary);
    kopf->addWidget(icon);
    kopf->addWidget(titel);
    kopf->addStretch(1);
    kopf->addWidget(m_fortschritt);
    stapel->addLayout(kopf);
    m_balken = new QProgressBar;
    // A thousand steps show tenths of a percent: a share of 0.256 becomes 256.
    m_balken->setRange(0, 1000);
    m_balken->setTextVisible(false);
    m_balken->setFixedHeight(6);
    stapel->addWidget(m_balken);
    return karte;
}

void ProjectTasksView::aendern(const std::function<void(Project&)>& aenderung)
{
    if (m_projects.aendern(m_projectId, [&](Project& p) { aenderung(p); }))
        return;
    // The stored state is what the screen shows already, but for the field
    // still held for the user: it says why its value was not taken.
    NichtUebernommen::melden(this, m_projects, m_projectId);
}

void ProjectTasksView::gateAendern(const QUuid& gateId, const std::function<void(ProjektGate&)>& aenderung)
{
    // A gate gone meanwhile takes nothing, and the user is told while its card is still there.
    const ProjektTeil::Gate teil{gateId};
    if (!m_projects.aendernTeil(m_projectId, teil, aenderung))
        NichtUebernommen::meldenTeil(this, m_projects, m_projectId, teil);
}

// The entry is built before the change so that its id is known here afterwards; its editor opens
// only if the store took it.
void ProjectTasksView::hinzufuegen(ProjektAufgabe::Art art, const std::optional<QUuid>& gateId)
{
    const ProjektAufgabe neu = Board::neuerEintrag(art, gateId);
    if (m_projects.aendern(m_projectId, [&](Project& p) { p.aufgaben.push_back(neu); }))
        m_onOpenTask(neu.id);
}

// Takes over the project's current state; a project gone from the store gives a null p, which
// empties the lists and hides the add chip. It also runs after a fold toggle, when the record may
// be the same as before.
void ProjectTasksView::folgen()
{
    // The old record stays alive until every list has compared against it.
    RecordList<Project>::Ptr alt = m_projekt;
    m_projekt = m_projects.geteilt(m_projectId);
    const Project* p = m_projekt.get();

    const Board::Fortschritt f = p ? Board::fortschritt(*p) : Board::Fortschritt{};
    m_fortschritt->setText(f.text());
    // The cast cuts off the fraction, so 0.9996 gives 999 and the bar does not look full before
    // the last step.
    m_balken->setValue(int(f.anteil() * 1000));
    QPalette pal = m_balken->palette();
    pal.setColor(QPalette::Highlight, Kit::colour(f.anteil() >= 1.0 ? Kit::Role::green : Kit::Role::accent, palette()));
    m_balken->setPalette(pal);

    const bool mitGates = p && !p->gates.empty();
    // A newer record of the project: only the cards of gates whose entries changed follow.
    std::optional<QSet<QUuid>> geaendert;
    // Without an earlier record, or with the very same one, the set stays empty of a value and all
    // cards refresh. A fold toggle relies on this, as no entry differs then.
    if (alt && p && alt.get() != p)
        geaendert = Board::geaenderteGates(*alt, *p);
    gatesFolgen(mitGates ? p : nullptr, geaendert);
    // Typing right after "add" names the new gate instead of pressing the chip again.
    if (const QUuid neu = std::exchange(m_neuesGate, {}); !neu.isNull())
        if (auto* karte = static_cast<GateSection*>(m_gateKarten->zeigen(neu.toString(QUuid::WithoutBraces)))) {
            karte->nameFeld()->setFocus(Qt::OtherFocusReason);
            karte->nameFeld()->end(false); // after the number the name is typed
        }
    // mitGates is tested first and guards the dereference of p.
    m_ohneGate->setVisible(mitGates && !Board::ohneGate(*p).empty());
    m_ohneGate->folgen(mitGates ? p : nullptr);
    m_artBereich->setVisible(!mitGates);
    // With gates these sections get null, so they do not keep pointing into a project they no
    // longer show.
    for (auto& [art, abschnitt] : m_arten)
        abschnitt->folgen(mitGates ? nullptr : p);
    m_gateHinzufuegen->setVisible(p && p->darfStrukturAendern()
                                  && (p->methode == Projektmethode::wasserfall || p->methode == Projektmethode::hybrid));
    loslassen(std::move(alt));
}

// The caller has to move its pointer in: a copy left behind would keep the count at 2, and the
// release on the worker would not happen.
void ProjectTasksView::loslassen(RecordList<Project>::Ptr alt)
{
    // Mostly the last hold on the old record: a large project is freed on a
    // worker, not on the UI thread between a change and its paint.
    if (alt && alt.use_count() == 1)
        nebenbeiLoslassen(std::move(alt));
}

// Both members must be set before setGruppen(), because the card callbacks it was given read them.
// A null project leaves no groups and no cards.
void ProjectTasksView::gatesFolgen(const Project* projekt, const std::optional<QSet<QUuid>>& geaendert)
{
    m_geaendert = geaendert;
    m_gruppen = projekt ? Board::nachGate(*projekt) : QHash<QUuid, Board::Eintraege>{};
    std::vector<QString> karten;
    for (const ProjektGate& g : projekt ? projekt->gateFolge() : std::vector<ProjektGate>{})
        karten.push_back(g.id.toString(QUuid::WithoutBraces));
    // An empty list takes no gap in the column.
    m_gateKarten->setVisible(!karten.empty());
    // One group holds all gates, in the order gateFolge() gives them.
    std::vector<ZeilenListe::Gruppe> gruppen(1);
    gruppen[0].zeilen = std::move(karten);
    m_gateKarten->setGruppen(std::move(gruppen));
}

QHash<QUuid, double> ProjectTasksView::tagessaetze() const
{
    // As the budget reads them: the first person of an id counts, a rate of 0 is none.
    QHash<QUuid, double> saetze;
    // Two persons with the same id and rates 800 and 900 give 800; a missing or negative rate
    // gives 0.
    for (const Person& p : m_personen.personen())
        if (!saetze.contains(p.id))
            saetze.insert(p.id, std::max(0.0, p.tagessatz.value_or(0.0)));
    return saetze;
}

// Finds the persons whose effective rate changed, then the gates with an entry that reckons with
// one of them. The project itself is unchanged, so the other cards need no full refresh.
void ProjectTasksView::poolFolgen()
{
    const QHash<QUuid, double> neu = tagessaetze();
    QSet<QUuid> personen;
    // A person missing from the old rates reads as 0.0, so someone added without a rate is no
    // change, while someone added with 800 is.
    for (auto it = neu.cbegin(); it != neu.cend(); ++it)
        if (m_saetze.value(it.key()) != it.value())
            personen.insert(it.key());
    // Persons removed from the pool matter only if they had a rate.
    for (auto it = m_saetze.cbegin(); it != m_saetze.cend(); ++it)
        if (!neu.contains(it.key()) && it.value() != 0.0)
            personen.insert(it.key());
    // Stored before the early return, so the next notice is compared with the latest rates even
    // when nothing is refreshed now.
    m_saetze = neu;
    const Project* p = m_projekt.get();
    if (personen.isEmpty() || !p || p->gates.empty())
        return;
    QSet<QUuid> gates;
    // Entries without a gate and gates already found are skipped before the person is looked up.
    for (const ProjektAufgabe& a : p->aufgaben)
        if (a.gateId && !gates.contains(*a.gateId))
            if (const std::optional<QUuid> id = Aufwand::personId(a, *p); id && personen.contains(*id))
                gates.insert(*a.gateId);
    if (!gates.isEmpty())
        gatesFolgen(p, gates);
}

// A new card is filled at once, whatever m_geaendert says, because it has shown nothing yet.
GateSection* ProjectTasksView::gateKarte(const QString& schluessel)
{
    auto* karte = new GateSection(QUuid::fromString(schluessel), m_aktionen);
    if (m_projekt)
        karte->folgen(*m_projekt, m_personen.personen(), m_gruppen.value(karte->gateId()));
    return karte;
}

// An unchanged gate still gets its new entries: they belong to the new record, and the old one is
// let go at the end of folgen().
void ProjectTasksView::gateKarteFolgen(GateSection* karte)
{
    const Board::Eintraege eintraege = m_gruppen.value(karte->gateId());
    if (!m_geaendert || m_geaendert->contains(karte->gateId()))
        karte->folgen(*m_projekt, m_personen.personen(), eintraege);
    else
        karte->umhaengen(eintraege);
}

} // namespace kx
