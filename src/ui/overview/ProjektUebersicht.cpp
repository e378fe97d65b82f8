/*
 * Builds a project's overview page from seven sections, from the planning notice down to the row
 * of jump-off chips. The sections are created once and hidden; folgen() then computes the current
 * figures and passes them to one update method per section, which shows or hides it and changes
 * its widgets in place. Row callbacks look their data up by key in members such as m_top and
 * m_laufend, so these are set before a list gets its keys. Updates find child widgets by object
 * name, which ties each name to both its builder and its update method.
 */
#include "ui/overview/ProjektUebersicht.h"

#include "base/Adresse.h"
#include "base/Clock.h"
#include "planning/SkillEngpass.h"
#include "planning/Uebersichtszahlen.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/board/ZuordnenView.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlappListe.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/PrioPunkt.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "base/ZahlText.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/KachelRaster.h"
#include "ui/overview/Tafel.h"
#include "ui/overview/UebersichtKit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

using namespace UebersichtKit;

namespace {

constexpr int abschnittAbstand = 14;
constexpr int gateSpalte = 190;
constexpr int pulsSpalte = 128;

// The widget comes back without a parent and its layout through the second argument. The caller
// has to put the widget into a layout, which then takes ownership.
QWidget* spalte(int abstand, QVBoxLayout** layout)
{
    auto* w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins({});
    (*layout)->setSpacing(abstand);
    return w;
}

// Bars count in thousandths: 0.375 becomes 375, while 1.2 is held at 1000 and -0.1 at 0. The
// result fits the range set in balken(), so the two have to change together.
int balkenWert(double anteil)
{
    return int(std::lround(std::clamp(anteil, 0.0, 1.0) * 1000));
}

QProgressBar* balken(double anteil, int breite)
{
    auto* b = new QProgressBar;
    b->setRange(0, 1000);
    b->setValue(balkenWert(anteil));
    b->setTextVisible(false);
    b->setFixedHeight(6);
    // A width of 0 or less leaves the bar's width to the layout.
    if (breite > 0)
        b->setFixedWidth(breite);
    // The green is resolved against the bar's own palette and stored as its highlight, the colour
    // the bar's filled part is commonly drawn in.
    QPalette pal = b->palette();
    pal.setColor(QPalette::Highlight, Kit::colour(Kit::Role::green, pal));
    b->setPalette(pal);
    return b;
}

// Row key for an id. QUuid::fromString() reads the form without braces as well, which is how the
// row callbacks get the id back.
QString schluessel(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// A row list whose rows stand in the column itself, as the section's own rows did.
std::vector<ZeilenListe::Gruppe> eineGruppe(std::vector<QString> zeilen)
{
    std::vector<ZeilenListe::Gruppe> gruppen(1);
    gruppen[0].zeilen = std::move(zeilen);
    return gruppen;
}

// Takes a leaf out of its layout and puts `neu` at its place.
void ersetzen(QLayout* layout, QWidget* alt, QWidget* neu)
{
    // The new widget inherits the name, so the next kind() lookup finds it where the old one
    // stood.
    neu->setObjectName(alt->objectName());
    // replaceWidget() hands the old layout item to the caller, hence the delete. The widget itself
    // is not part of that item and goes separately below.
    delete layout->replaceWidget(alt, neu, Qt::FindChildrenRecursively);
    weg(alt);
}

// The first of a widget's children with this name, not looking further down.
template<class W = QWidget> W* kind(const QWidget* w, const QString& name)
{
    return w->findChild<W*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace

ProjektUebersicht::ProjektUebersicht(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
{
    setObjectName(QStringLiteral("projektUebersicht"));
    m_stapel = new QVBoxLayout(this);
    m_stapel->setContentsMargins({});
    m_stapel->setSpacing(abschnittAbstand);
    // The sections stand in their order for good; each shows while it has something to show.
    for (QWidget* abschnitt : std::initializer_list<QWidget*>{
             m_planungAus = planungAus(), m_eskalation = eskalationsBanner(), m_gates = gateBereich(),
             m_heute = heuteWichtig(), m_prozesse = laufendeProzesse(), m_puls = projektpuls(),
             m_absprunge = absprungleiste()}) {
        // The braced list is evaluated from left to right, so the order written there is both the
        // order of building and the order on the page. Hiding comes first, so no section shows
        // before folgen() has decided on it.
        abschnitt->hide();
        m_stapel->addWidget(abschnitt);
    }
    // A change to the project runs folgen() in full. Changes to sessions or people concern other
    // projects too, so they go through m_umfeldNachzug to umfeldPruefen(), which refreshes only if
    // something used here has changed.
    Beobachter::projekt(m_u.projects, m_u.projectId, this, [this] { folgen(); });
    m_umfeldNachzug = new Nachzug(this, [this] { umfeldPruefen(); });
    connect(&m_u.sessions, &SessionStore::sessionsChanged, m_umfeldNachzug, &Nachzug::anstossen);
    connect(&m_u.personen, &PersonStore::poolChanged, m_umfeldNachzug, &Nachzug::anstossen);
    folgen();
}

ProjektUebersicht::~ProjektUebersicht() = default;

// Gathers what the page takes from outside the project itself: the meeting count, the internal
// team and the skills. They are kept as one value so that two states can be compared; a missing
// project gives a default one.
ProjektUebersicht::Umfeld ProjektUebersicht::umfeld() const
{
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return {};
    return {.meetings = Uebersichtszahlen::meetingAnzahl(m_u.projectId, m_u.sessions.sessions()),
            .team = Arbeitspool::internesTeam(*p, m_u.personen.personen()),
            .skills = m_u.personen.skills()};
}

void ProjektUebersicht::umfeldPruefen()
{
    // Compares with the state saved by the last folgen(). If a session of another project arrives
    // and the count here stays at 4, with team and skills unchanged, nothing is redrawn.
    if (umfeld() != m_umfeld)
        folgen();
}

// Recomputes the page from the stores and passes the results to the sections. With no project or
// with planning off, the sentences, gates and pool stay empty, which hides their three sections
// without a special case.
void ProjektUebersicht::folgen()
{
    // Saved first, because pulsFolgen() takes the meeting count from it and umfeldPruefen()
    // measures the next change against it.
    m_umfeld = umfeld();
    const Project* p = m_u.projects.project(m_u.projectId);
    const bool planung = p && p->planungAktiv;
    QStringList saetze;
    std::vector<Arbeitspool::GateKritikalitaet> gates;
    std::vector<Arbeitspool::PoolEintrag> pool;
    if (planung) {
        // One date serves the three calculations, so a midnight between them cannot give the
        // sections different days.
        const Date heute = Date::now();
        gates = Arbeitspool::kritikalitaet(*p, m_u.personen.personen(), heute);
        saetze = Arbeitspool::eskalationen(*p, gates, m_u.personen.personen(), m_u.personen.skills(), heute, Arbeitspool::Ausgabe::bildschirm);
        pool = Arbeitspool::pool(*p, m_u.personen.personen(), m_u.personen.skills(), heute);
    }
    // The notice needs a project whose planning is off; a missing project shows no notice.
    zeigen(m_planungAus, p && !p->planungAktiv);
    eskalationFolgen(saetze);
    gatesFolgen(gates, p);
    // The full count is taken before the cut, because the chip names the whole pool: with 12
    // entries there are three rows and "Alle 12 im Pool". A pool of two stays at two, as resize()
    // gets the smaller number.
    const std::size_t imPool = pool.size();
    pool.resize(std::min<std::size_t>(3, pool.size()));
    // Has to be in place before heuteFolgen(), whose rows search m_top for their entry.
    m_top = std::move(pool);
    heuteFolgen(imPool);
    prozesseFolgen(p);
    pulsFolgen(p);
    absprungFolgen(p);
}

// Names the sections not hidden, from top to bottom. Visibility is asked relative to this widget,
// so the list is also right while the page sits on a tab that is not showing.
QStringList ProjektUebersicht::abschnitte() const
{
    QStringList out;
    for (int i = 0; i < m_stapel->count(); ++i)
        if (QWidget* w = m_stapel->itemAt(i)->widget(); w && w->isVisibleTo(this))
            out.append(w->objectName());
    return out;
}

QWidget* ProjektUebersicht::planungAus()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("planungAus"));
    auto* reihe = new QHBoxLayout(w);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(text(tr("Planungs-Modul ist aus — ohne es gibt es keine Gate-Ampeln und keinen Arbeitspool."),
                          Kit::Text::caption, Kit::Role::secondary, true));
    auto* chip = new AktionsChip(tr("Zum Arbeitspool"), QStringLiteral("tray.full"), Kit::Role::accent, true);
    chip->setObjectName(QStringLiteral("zumPool"));
    // The environment has to bring onWechselTab: it is called here, and by the other buttons that
    // change the tab, without asking whether it is set.
    connect(chip, &AktionsChip::clicked, this, [this] { m_u.onWechselTab(ProjectTab::pool); });
    reihe->addWidget(chip);
    reihe->addStretch(1);
    return w;
}

Tafel* ProjektUebersicht::eskalationsBanner()
{
    auto* banner = new Tafel({.farbe = Kit::Role::red, .fuellung = 0.07, .rand = 0.3, .radius = Kit::radius::panel});
    banner->setObjectName(QStringLiteral("eskalation"));
    auto* stapel = new QVBoxLayout(banner);
    stapel->setContentsMargins(Kit::margins(Kit::space::large));
    stapel->setSpacing(Kit::space::stepGap);
    auto* kopfReihe = new QHBoxLayout;
    kopfReihe->addWidget(symbolText(QStringLiteral("exclamationmark.triangle.fill"), tr("Eskalation"), Kit::Text::headline,
                                    Kit::Role::red));
    kopfReihe->addStretch(1);
    auto* knopf = new QPushButton(symbolIcon(QStringLiteral("arrow.right")), tr("Zum Arbeitspool"));
    knopf->setObjectName(QStringLiteral("eskalationZumPool"));
    knopf->setFont(Kit::font(Kit::Text::caption));
    Kit::setTextRole(knopf, Kit::Role::red);
    connect(knopf, &QPushButton::clicked, this, [this] { m_u.onWechselTab(ProjectTab::pool); });
    kopfReihe->addWidget(knopf);
    stapel->addLayout(kopfReihe);
    auto* saetze = new KlappListe({}, QStringLiteral("eskalationSatz"), banner);
    // eskalationFolgen() finds the list by this name among the banner's direct children, so it
    // must neither be renamed alone nor wrapped in another widget.
    saetze->setObjectName(QStringLiteral("eskalationSaetze"));
    stapel->addWidget(saetze);
    return banner;
}

void ProjektUebersicht::eskalationFolgen(const QStringList& saetze)
{
    // An empty list hides the banner, and the sentences are still passed on below, so no old ones
    // wait in it for the next time it shows.
    zeigen(m_eskalation, !saetze.isEmpty());
    // Sentences that stay keep their lines.
    kind<KlappListe>(m_eskalation, QStringLiteral("eskalationSaetze"))->setZeilen(saetze);
}

QWidget* ProjektUebersicht::gateBereich()
{
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("gates"));
    stapel->addWidget(kopf(tr("GATES")));
    auto* raster = new QWidget;
    m_gateRaster = new KachelRaster(gateSpalte, Kit::space::medium, raster);
    stapel->addWidget(raster);
    return w;
}

// Matches the tiles to the gates by id, so that a gate that stays can keep its tile. *projekt is
// dereferenced only for a gate, and folgen() supplies gates only when it has a project.
void ProjektUebersicht::gatesFolgen(const std::vector<Arbeitspool::GateKritikalitaet>& gates, const Project* projekt)
{
    zeigen(m_gates, !gates.empty());
    std::vector<QUuid> ids;
    for (const auto& k : gates)
        ids.push_back(k.gate.id);
    // Holds the keys in gate order and, for each key, the position of its gate in the vector.
    const ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(ids);
    // Captures locals of this call by reference, so setKacheln() has to be finished with both
    // callbacks by the time it returns.
    const auto auffrischen = [&](QWidget* kachel, const QString& s) {
        gateKachelFolgen(static_cast<Tafel*>(kachel), gates[std::size_t(schluessel.stellen.value(s))], *projekt);
    };
    m_gateRaster->setKacheln(
        schluessel.liste,
        [&](const QString& s) {
            // A new tile goes through the same update as a kept one, so gateKachel() needs to know
            // the id and nothing else about the gate.
            Tafel* kachel = gateKachel(ZeilenListe::idVon(s));
            auffrischen(kachel, s);
            return kachel;
        },
        auffrischen);
}

// Builds a gate tile with grey placeholders; gateKachelFolgen() puts the values in. The rows
// inside are plain layouts, not widgets, so their labels are direct children of the tile, which
// the lookups with kind() depend on.
Tafel* ProjektUebersicht::gateKachel(const QUuid& gateId)
{
    auto* kachel = new Tafel({.farbe = Kit::Role::gray, .fuellung = 0.07, .rand = 0.3, .radius = Kit::radius::panel});
    kachel->setObjectName(QStringLiteral("gateKachel"));
    kachel->setProperty("gateId", gateId);
    auto* stapel = new QVBoxLayout(kachel);
    stapel->setContentsMargins(Kit::margins(Kit::space::large));
    stapel->setSpacing(Kit::space::small);

    QLabel* name = text({}, Kit::Text::caption, Kit::Role::primary, true);
    name->setObjectName(QStringLiteral("gateName"));
    name->setFont(Kit::bold(name->font()));
    // Limits the name to two lines, measured with the bold font set just before: a line spacing of
    // 14 gives 2 * 14 + 2 = 30 pixels.
    name->setMaximumHeight(2 * QFontMetrics(name->font()).lineSpacing() + 2);
    stapel->addWidget(name);

    auto* ratioReihe = new QHBoxLayout;
    ratioReihe->setSpacing(Kit::space::row);
    QLabel* ratio = text({}, Kit::Text::title2, Kit::Role::gray);
    ratio->setObjectName(QStringLiteral("ratio"));
    ratio->setFont(Kit::monospaced(Kit::bold(ratio->font())));
    ratioReihe->addWidget(ratio, 0, Qt::AlignBaseline);
    ratioReihe->addWidget(text(tr("Ratio"), Kit::Text::caption2, Kit::Role::secondary), 0, Qt::AlignBaseline);
    ratioReihe->addStretch(1);
    stapel->addLayout(ratioReihe);

    auto* licht = new QHBoxLayout;
    licht->setSpacing(Kit::space::small);
    QLabel* punkt = symbol(QStringLiteral("circle.fill"), Kit::Text::caption2, Kit::Role::gray);
    punkt->setObjectName(QStringLiteral("lichtPunkt"));
    licht->addWidget(punkt);
    QWidget* ampel = symbolText(QStringLiteral("minus.circle"), {}, Kit::Text::caption2, Kit::Role::gray);
    ampel->setObjectName(QStringLiteral("ampel"));
    licht->addWidget(ampel, 1);
    stapel->addLayout(licht);

    QLabel* zahlen = text({}, Kit::Text::caption2, Kit::Role::secondary, true);
    zahlen->setObjectName(QStringLiteral("gateZahlen"));
    stapel->addWidget(zahlen);
    // This stretch has to stay the last item, since gateKachelFolgen() finds the place for the
    // button by counting back from the end.
    stapel->addStretch(1);
    return kachel;
}

// Brings a tile to the gate's current state. Fixed labels are rewritten in place; the hint on
// missing effort and the button are created and removed as needed, so either may be absent when
// this runs.
void ProjektUebersicht::gateKachelFolgen(Tafel* kachel, const Arbeitspool::GateKritikalitaet& k, const Project& projekt)
{
    const AmpelLook look = ampelLook(k.ampel);
    kachel->setFarbe(look.farbe);
    auto* stapel = static_cast<QVBoxLayout*>(kachel->layout());
    kind<QLabel>(kachel, QStringLiteral("gateName"))->setText(k.gate.name);
    auto* ratio = kind<QLabel>(kachel, QStringLiteral("ratio"));
    // A gate without a ratio shows a dash, which keeps it apart from a ratio of 0.
    ratio->setText(k.ratio ? ZahlText::fest(*k.ratio, 2) : QStringLiteral("—"));
    Kit::setTextRole(ratio, look.farbe);
    symbolSetzen(kind<QLabel>(kachel, QStringLiteral("lichtPunkt")), QStringLiteral("circle.fill"), Kit::Text::caption2, look.farbe);
    symbolTextSetzen(kind(kachel, QStringLiteral("ampel")), look.symbol, Arbeitspool::uiLabel(k.ampel), Kit::Text::caption2,
                     look.farbe);
    // A missing buffer is worded as a missing target date; a buffer of 0 is a value and is shown
    // as a number.
    const QString puffer = k.pufferAT ? tr("%n AT Puffer", nullptr, *k.pufferAT) : tr("kein Zieldatum");
    kind<QLabel>(kachel, QStringLiteral("gateZahlen"))->setText(tr("%1 · %2 PT offen").arg(puffer, ZahlText::pt(k.restPT)));

    // The hint and the button come and go with what they say, above the closing stretch.
    QWidget* ohne = kind(kachel, QStringLiteral("ohneAufwand"));
    // With 5 of 7 maintained, the hint reads "2× ohne Aufwand"; once both numbers are equal it is
    // removed. It is placed right behind the figures and so stays above the button's spacing.
    if (k.gepflegt < k.gesamt) {
        const QString satz = tr("%1× ohne Aufwand").arg(k.gesamt - k.gepflegt);
        if (!ohne) {
            ohne = symbolText(QStringLiteral("questionmark.circle"), satz, Kit::Text::caption2, Kit::Role::orange);
            ohne->setObjectName(QStringLiteral("ohneAufwand"));
            stapel->insertWidget(stapel->indexOf(kind(kachel, QStringLiteral("gateZahlen"))) + 1, ohne);
        }
        symbolTextSetzen(ohne, QStringLiteral("questionmark.circle"), satz, Kit::Text::caption2, Kit::Role::orange);
    } else if (ohne) {
        weg(ohne);
    }
    auto* knopf = kind<QToolButton>(kachel, QStringLiteral("gateKnopf"));
    if (k.gate.freigegeben) {
        if (knopf) {
            // The spacing was inserted directly before the button, so it is found one place ahead
            // of it. It has to go while the button is still in the layout, and takeAt() passes
            // ownership, hence the delete.
            delete stapel->takeAt(stapel->indexOf(knopf) - 1); // its spacing
            weg(knopf);
        }
        return;
    }
    if (!knopf) {
        knopf = new QToolButton;
        knopf->setObjectName(QStringLiteral("gateKnopf"));
        knopf->setAutoRaise(true);
        knopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        knopf->setIcon(symbolIcon(QStringLiteral("checkmark.seal")));
        knopf->setFont(Kit::font(Kit::Text::caption2));
        // The id is copied because k belongs to a vector that is local to folgen() and long gone
        // when the button is clicked.
        const QUuid id = k.gate.id;
        connect(knopf, &QToolButton::clicked, this, [this, id] { m_u.onGateAbschluss(id); });
        // Without the hint the tile holds name, ratio row, light row, figures and stretch, so
        // count() is 5 and the place is 4. The spacing goes to 4 and the button to 5, which moves
        // the stretch to 6.
        const int vorDemEnde = stapel->count() - 1;
        stapel->insertSpacing(vorDemEnde, Kit::space::tiny);
        stapel->insertWidget(vorDemEnde + 1, knopf, 0, Qt::AlignLeft);
    }
    // Set on every pass, also for a button that was kept, because the right to change the
    // structure can change while the gate stays. Only the wording differs; the click does the same
    // in both cases.
    knopf->setText(projekt.darfStrukturAendern() ? tr("Abschließen …") : tr("Prüfen …"));
}

QWidget* ProjektUebersicht::heuteWichtig()
{
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("heuteWichtig"));
    auto* kopfReihe = new QHBoxLayout;
    kopfReihe->addWidget(kopf(tr("HEUTE WICHTIG")));
    kopfReihe->addStretch(1);
    // The title is empty until heuteFolgen() knows the count.
    m_alleImPool = new AktionsChip(QString(), QStringLiteral("tray.full"), Kit::Role::accent);
    m_alleImPool->setObjectName(QStringLiteral("alleImPool"));
    connect(m_alleImPool, &AktionsChip::clicked, this, [this] { m_u.onWechselTab(ProjectTab::pool); });
    kopfReihe->addWidget(m_alleImPool);
    stapel->addLayout(kopfReihe);
    // The first callback builds a row for a new key, the second updates a row that stays. Both
    // look the task up in m_top by that key.
    m_topZeilen = new ZeilenListe([this](const QString& s) { return topZeile(s); },
                                  [this](QWidget* z, const QString& s) { topZeileFolgen(static_cast<Tafel*>(z), s); });
    m_topZeilen->layout()->setSpacing(Kit::space::row);
    stapel->addWidget(m_topZeilen);
    return w;
}

// imPool is the size of the whole pool, while m_top holds at most three of its entries. It decides
// on the visibility and the chip's wording; the rows come from m_top.
void ProjektUebersicht::heuteFolgen(std::size_t imPool)
{
    zeigen(m_heute, imPool > 0);
    const QString titel = tr("Alle %1 im Pool").arg(qsizetype(imPool));
    std::vector<Kapsel::Teil> teile = m_alleImPool->teile();
    // Relies on the chip having its text as the second part, behind the symbol, even though it was
    // built with an empty title.
    teile[1].text = titel;
    m_alleImPool->setTeile(std::move(teile));
    m_alleImPool->setToolTip(titel);
    std::vector<QString> zeilen;
    for (const auto& e : m_top)
        zeilen.push_back(schluessel(e.aufgabe.id));
    m_topZeilen->setGruppen(eineGruppe(std::move(zeilen)));
}

// Builds a row with placeholder values and lets topZeileFolgen() replace them before it is
// returned. The click carries its own copy of the id and so does not depend on m_top.
Tafel* ProjektUebersicht::topZeile(const QString& schluesselText)
{
    auto* zeile = new Tafel({});
    zeile->setObjectName(QStringLiteral("topZeile"));
    const QUuid id = QUuid::fromString(schluesselText);
    zeile->setProperty("aufgabeId", id);
    zeile->setKlickbar(true);
    connect(zeile, &Tafel::geklickt, this, [this, id] { m_u.onOpenTask(id); });
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::row));
    reihe->setSpacing(Kit::space::medium);
    auto* prio = new PrioPunkt(0);
    prio->setObjectName(QStringLiteral("prio"));
    reihe->addWidget(prio);
    auto* status = new StatusKapsel(ProjektAufgabeStatus::geplant, true);
    status->setObjectName(QStringLiteral("status"));
    reihe->addWidget(status);
    auto* titel = new GekuerzteZeile;
    titel->setFont(Kit::font(Kit::Text::callout, titel->font()));
    titel->setObjectName(QStringLiteral("titel"));
    // Lets the title give way when the row gets narrow, instead of holding the row at the width of
    // the text.
    titel->setMinimumWidth(1);
    reihe->addWidget(titel, 1);
    reihe->addSpacing(Kit::space::row);
    auto* person = new PersonChip({}, false);
    person->setObjectName(QStringLiteral("person"));
    reihe->addWidget(person);
    QLabel* weiter = symbol(QStringLiteral("chevron.right"), Kit::Text::caption2, Kit::Role::tertiary);
    weiter->setObjectName(QStringLiteral("weiter"));
    reihe->addWidget(weiter);
    topZeileFolgen(zeile, schluesselText);
    return zeile;
}

void ProjektUebersicht::topZeileFolgen(Tafel* zeile, const QString& schluesselText)
{
    // The row knows only its key, so its entry is searched for among the top tasks. If the entry
    // or the project is gone, the row is left as it stands.
    const auto eintrag = std::ranges::find(m_top, QUuid::fromString(schluesselText),
                                           [](const Arbeitspool::PoolEintrag& e) { return e.aufgabe.id; });
    const Project* projekt = m_u.projects.project(m_u.projectId);
    if (eintrag == m_top.end() || !projekt)
        return;
    const ProjektAufgabe& a = eintrag->aufgabe;
    QLayout* reihe = zeile->layout();
    // Dot, person and due date are drawn from their value: a new value is a new leaf.
    auto* prio = kind<PrioPunkt>(zeile, QStringLiteral("prio"));
    if (prio->prioritaet() != eintrag->prioritaet)
        ersetzen(reihe, prio, new PrioPunkt(eintrag->prioritaet));
    kind<StatusKapsel>(zeile, QStringLiteral("status"))->setStatus(a.status);
    kind<GekuerzteZeile>(zeile, QStringLiteral("titel"))->setVoll(a.titel);

    // The assigned participant wins over the responsible one.
    const std::optional<QUuid> wer = a.zugewiesenId ? a.zugewiesenId : a.verantwortlichId;
    // Points into the project's own list and is used only within this call. It stays null if no
    // one is named or if the id matches no participant.
    const Beteiligter* b = nullptr;
    if (wer) {
        const auto it = std::find_if(projekt->beteiligte.begin(), projekt->beteiligte.end(),
                                     [&](const Beteiligter& x) { return x.id == *wer; });
        b = it != projekt->beteiligte.end() ? &*it : nullptr;
    }
    // Without a matching participant, the name written in the task itself is shown. Such a name
    // does not count as external; external is a participant who is not linked to a person.
    const QString name = b ? b->name : a.verantwortlich;
    const bool extern_ = b && !b->personId;
    auto* person = kind<PersonChip>(zeile, QStringLiteral("person"));
    // Name and external flag together identify what the chip shows, for example "Anna" plus a line
    // break and "0". The chip from topZeile() has no such property and so differs from any state,
    // which means the first pass always replaces it.
    const QString personStand = name + (extern_ ? QStringLiteral("\n1") : QStringLiteral("\n0"));
    if (person->property("stand").toString() != personStand) {
        auto* neu = new PersonChip(name, extern_);
        neu->setProperty("stand", personStand);
        ersetzen(reihe, person, neu);
    }

    auto* frist = kind<FristChip>(zeile, QStringLiteral("frist"));
    const QDateTime faellig = a.faellig ? a.faellig->toDateTime() : QDateTime();
    // The same due date keeps its chip. The test for a.faellig makes sure that a task which lost
    // its date does not stop here but has its chip removed below.
    if (frist && frist->property("datum").toDateTime() == faellig && a.faellig)
        return;
    if (frist)
        weg(frist);
    if (!a.faellig)
        return;
    frist = new FristChip(faellig);
    frist->setObjectName(QStringLiteral("frist"));
    frist->setProperty("datum", faellig);
    auto* box = static_cast<QBoxLayout*>(reihe);
    // The chip goes in front of the closing arrow, which is looked up by name because the chip
    // itself comes and goes.
    box->insertWidget(box->indexOf(kind(zeile, QStringLiteral("weiter"))), frist);
}

SectionCard* ProjektUebersicht::laufendeProzesse()
{
    auto* karte = new SectionCard(tr("Laufende Abläufe"), QStringLiteral("arrow.triangle.branch"), tr("Checklisten, die noch offen sind."));
    karte->setObjectName(QStringLiteral("prozesse"));
    m_prozessZeilen = new ZeilenListe([this](const QString& s) { return prozessZeile(s); },
                                      [this](QWidget* z, const QString& s) { prozessZeileFolgen(static_cast<Tafel*>(z), s); });
    // The rows take over the card's own spacing, so they stand as far apart as if they were in the
    // card directly.
    m_prozessZeilen->layout()->setSpacing(karte->inhalt()->spacing());
    karte->inhalt()->addWidget(m_prozessZeilen);
    return karte;
}

void ProjektUebersicht::prozesseFolgen(const Project* projekt)
{
    // Kept as a member because the row callbacks search it by id, so it has to be replaced before
    // the list gets the new keys. No project means no processes, and the card hides.
    m_laufend = projekt ? Uebersichtszahlen::laufendeProzesse(*projekt) : std::vector<ProzessInstanz>{};
    zeigen(m_prozesse, !m_laufend.empty());
    std::vector<QString> zeilen;
    for (const ProzessInstanz& p : m_laufend)
        zeilen.push_back(schluessel(p.id));
    m_prozessZeilen->setGruppen(eineGruppe(std::move(zeilen)));
}

Tafel* ProjektUebersicht::prozessZeile(const QString& schluesselText)
{
    auto* zeile = new Tafel({.fuellung = 0});
    zeile->setObjectName(QStringLiteral("prozessZeile"));
    zeile->setKlickbar(true);
    // Every process leads to the same tab, so the click needs no id.
    connect(zeile, &Tafel::geklickt, this, [this] { m_u.onWechselTab(ProjectTab::regeln); });
    auto* stapel = new QVBoxLayout(zeile);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);

    auto* oben = new QHBoxLayout;
    oben->setSpacing(Kit::space::medium);
    QLabel* art = symbol(QStringLiteral("square.grid.2x2"), Kit::Text::caption, Kit::Role::secondary);
    art->setObjectName(QStringLiteral("kategorie"));
    oben->addWidget(art);
    QLabel* name = text({}, Kit::Text::callout, Kit::Role::primary);
    name->setObjectName(QStringLiteral("name"));
    name->setFont(Kit::bold(name->font()));
    oben->addWidget(name, 1);
    oben->addSpacing(Kit::space::row);
    // Starts empty at a fixed width of 80, so the bars have the same length in each row whatever
    // the name's length.
    QProgressBar* fortschritt = balken(0, 80);
    fortschritt->setObjectName(QStringLiteral("fortschritt"));
    oben->addWidget(fortschritt);
    QLabel* zaehler = text({}, Kit::Text::caption2, Kit::Role::secondary);
    zaehler->setObjectName(QStringLiteral("zaehler"));
    zaehler->setFont(Kit::monospaced(zaehler->font()));
    oben->addWidget(zaehler);
    stapel->addLayout(oben);

    // The next point, or the note that all mandatory ones are done: one of the two shows.
    auto* unten = new QWidget;
    unten->setObjectName(QStringLiteral("naechster"));
    auto* untenReihe = new QHBoxLayout(unten);
    untenReihe->setContentsMargins({});
    untenReihe->setSpacing(Kit::space::stepGap);
    untenReihe->addWidget(symbol(QStringLiteral("arrow.turn.down.right"), Kit::Text::caption2, Kit::Role::tertiary));
    QLabel* punkt = text({}, Kit::Text::caption, Kit::Role::secondary);
    punkt->setObjectName(QStringLiteral("naechsterPunkt"));
    untenReihe->addWidget(punkt);
    untenReihe->addStretch(1);
    stapel->addWidget(unten);
    QLabel* fertig = text(tr("Alle Pflichtschritte erledigt — Ablauf kann abgeschlossen werden."), Kit::Text::caption,
                          Kit::Role::green, true);
    fertig->setObjectName(QStringLiteral("pflichtErledigt"));
    stapel->addWidget(fertig);
    prozessZeileFolgen(zeile, schluesselText);
    return zeile;
}

void ProjektUebersicht::prozessZeileFolgen(Tafel* zeile, const QString& schluesselText)
{
    // The lookup uses at(), which throws for a category without an entry, so a new
    // ProzessKategorie value needs a line here as well.
    static const std::map<ProzessKategorie, QString> symbole{
        {ProzessKategorie::onboarding, QStringLiteral("figure.walk.arrival")},
        {ProzessKategorie::vorbereitung, QStringLiteral("checklist")},
        {ProzessKategorie::review, QStringLiteral("checkmark.seal")},
        {ProzessKategorie::abschluss, QStringLiteral("flag.checkered")},
        {ProzessKategorie::sonstiges, QStringLiteral("square.grid.2x2")},
    };
    // A row whose process is no longer among the running ones is left unchanged.
    const auto prozess = std::ranges::find(m_laufend, QUuid::fromString(schluesselText), &ProzessInstanz::id);
    if (prozess == m_laufend.end())
        return;
    const Uebersichtszahlen::ProzessStand stand = Uebersichtszahlen::prozessStand(*prozess);
    symbolSetzen(kind<QLabel>(zeile, QStringLiteral("kategorie")), symbole.at(prozess->kategorie), Kit::Text::caption,
                 Kit::Role::secondary);
    kind<QLabel>(zeile, QStringLiteral("name"))->setText(prozess->name);
    kind<QProgressBar>(zeile, QStringLiteral("fortschritt"))->setValue(balkenWert(stand.anteil));
    // Done steps against mandatory steps: three of five reads "3/5".
    kind<QLabel>(zeile, QStringLiteral("zaehler"))->setText(QString::number(stand.erledigt) + u'/' + QString::number(stand.pflicht));
    QWidget* unten = kind(zeile, QStringLiteral("naechster"));
    // Both tests look at the same optional, so exactly one of the two is shown: the next point, or
    // the note that the mandatory steps are done.
    zeigen(unten, stand.naechster.has_value());
    zeigen(kind(zeile, QStringLiteral("pflichtErledigt")), !stand.naechster);
    if (stand.naechster)
        kind<QLabel>(unten, QStringLiteral("naechsterPunkt"))->setText(stand.naechster->titel);

    auto* frist = kind<FristChip>(unten, QStringLiteral("frist"));
    // No next point counts as no due date, so an old chip is removed together with the point it
    // belonged to.
    const std::optional<Date> faellig = stand.naechster ? stand.naechster->faellig : std::nullopt;
    const QDateTime datum = faellig ? faellig->toDateTime() : QDateTime();
    // The date kept on the chip tells whether it still fits; an equal date leaves the chip alone.
    if (frist && faellig && frist->property("datum").toDateTime() == datum)
        return;
    if (frist)
        weg(frist);
    if (!faellig)
        return;
    frist = new FristChip(datum);
    frist->setObjectName(QStringLiteral("frist"));
    frist->setProperty("datum", datum);
    auto* reihe = static_cast<QBoxLayout*>(unten->layout());
    // The last item is a stretch, so the chip goes before it and right behind the point: with
    // icon, label and stretch, count() is 3 and the chip lands at 2.
    reihe->insertWidget(reihe->count() - 1, frist);
}

QWidget* ProjektUebersicht::projektpuls()
{
    using Kit::Role;
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("puls"));
    stapel->addWidget(kopf(tr("PROJEKTPULS")));
    auto* raster = new QWidget;
    auto* layout = new KachelRaster(pulsSpalte, Kit::space::medium, raster);
    // The order counts: pulsFolgen() pairs each tile with the value at the same position, and
    // ohneVerantwortlichen and risiken have to be the positions of their tiles. A new tile needs
    // its place in both lists.
    m_pulsKacheln = {
        pulsKachel(tr("Aufgaben offen"), QStringLiteral("circle.dashed")),
        pulsKachel(tr("abgenommen"), QStringLiteral("checkmark.seal.fill")),
        pulsKachel(tr("überfällig"), QStringLiteral("calendar.badge.exclamationmark")),
        pulsKachel(tr("Topics offen"), QStringLiteral("exclamationmark.bubble")),
        pulsKachel(tr("ohne Verantwortlichen"), QStringLiteral("person.crop.circle.badge.questionmark")),
        pulsKachel(tr("Rückmeldungen"), QStringLiteral("bubble.left")),
        pulsKachel(tr("Meetings"), QStringLiteral("waveform")),
        pulsKachel(tr("Risiken"), QStringLiteral("exclamationmark.triangle")),
    };
    // The only pulse tile that reacts to a click; it opens the sheet in which responsible people
    // are assigned.
    Tafel* ohne = m_pulsKacheln[ohneVerantwortlichen];
    ohne->setKlickbar(true);
    ohne->setToolTip(tr("Aufgaben, für die niemand zuständig ist — hier zuweisen"));
    connect(ohne, &Tafel::geklickt, this, &ProjektUebersicht::zeigeZuordnen);
    for (Tafel* kachel : m_pulsKacheln)
        layout->addWidget(kachel);
    stapel->addWidget(raster);
    return w;
}

// Writes the current figures into the fixed tiles. Without a project the section is hidden and the
// old figures stay, since there is nothing to count from.
void ProjektUebersicht::pulsFolgen(const Project* projekt)
{
    using Kit::Role;
    zeigen(m_puls, projekt != nullptr);
    if (!projekt)
        return;
    // The meeting count comes from the saved surroundings, so the number shown is the one
    // umfeldPruefen() compares with.
    const auto z = Uebersichtszahlen::puls(*projekt, m_umfeld.meetings, Clock::now());
    // A colour only from 1 on: 3 overdue tasks give red, 0 gives the muted secondary colour. The
    // two tiles that disappear at 0 do without it and keep a fixed orange.
    const auto wenn = [](int n, Role an) { return n >= 1 ? an : Role::secondary; };
    const std::array<std::pair<int, Role>, pulsAnzahl> werte{{
        {z.aufgabenOffen, wenn(z.aufgabenOffen, Role::blue)},
        {z.abgenommen, Role::green},
        {z.ueberfaellig, wenn(z.ueberfaellig, Role::red)},
        {z.topicsOffen, wenn(z.topicsOffen, Role::orange)},
        {z.ohneVerantwortlichen, Role::orange},
        {z.rueckmeldungen, Role::secondary},
        {z.meetings, Role::secondary},
        {z.risiken, Role::orange},
    }};
    for (int i = 0; i < pulsAnzahl; ++i) {
        Tafel* kachel = m_pulsKacheln[std::size_t(i)];
        const auto [zahl, tint] = werte[std::size_t(i)];
        // Nobody without a responsible and no open risk: those tiles step aside.
        const bool wahlweise = i == ohneVerantwortlichen || i == risiken;
        // With 0 open risks that tile is hidden, whereas 0 open topics still show as "0".
        zeigen(kachel, !wahlweise || zahl >= 1);
        kind<QLabel>(kachel, QStringLiteral("zahl"))->setText(QString::number(zahl));
        // The symbol is drawn again only when its colour changes. The tile carries the last colour
        // and the symbol's name as properties, so nothing else has to remember them.
        if (kachel->property("tint").toInt() != int(tint)) {
            kachel->setProperty("tint", int(tint));
            symbolSetzen(kind<QLabel>(kachel, QStringLiteral("symbol")), kachel->property("symbol").toString(),
                         Kit::Text::headline, tint);
        }
    }
}

Tafel* ProjektUebersicht::pulsKachel(const QString& titel, const QString& sym)
{
    auto* kachel = new Tafel({});
    kachel->setObjectName(QStringLiteral("pulsKachel"));
    // Has to match the colour the symbol is first drawn in below; otherwise the first comparison
    // in pulsFolgen() could skip a redraw that is needed.
    kachel->setProperty("tint", int(Kit::Role::secondary));
    kachel->setProperty("symbol", sym);
    auto* reihe = new QHBoxLayout(kachel);
    reihe->setContentsMargins(Kit::margins(Kit::space::medium));
    reihe->setSpacing(Kit::space::medium);
    QLabel* bild = symbol(sym, Kit::Text::headline, Kit::Role::secondary);
    bild->setObjectName(QStringLiteral("symbol"));
    reihe->addWidget(bild);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(0);
    QLabel* wert = text(QStringLiteral("0"), Kit::Text::headline, Kit::Role::primary);
    wert->setObjectName(QStringLiteral("zahl"));
    wert->setFont(Kit::monospaced(wert->font()));
    texte->addWidget(wert);
    QLabel* unter = text(titel, Kit::Text::caption2, Kit::Role::secondary);
    unter->setObjectName(QStringLiteral("titel"));
    texte->addWidget(unter);
    reihe->addLayout(texte);
    reihe->addStretch(1);
    return kachel;
}

QWidget* ProjektUebersicht::absprungleiste()
{
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("absprunge"));
    stapel->addWidget(kopf(tr("ABSPRÜNGE")));
    auto* reihe = new QWidget;
    auto* chips = new QHBoxLayout(reihe);
    chips->setContentsMargins({});
    chips->setSpacing(Kit::space::row);
    // The chips get their entries through absprungEintrag(), so the list must not receive keys
    // before absprungFolgen() has stored entries and positions.
    m_chips = new ZeilenListe([this](const QString& s) { return absprungChip(s); },
                              [this](QWidget* chip, const QString& s) { absprungChipFolgen(chip, s); });
    m_chips->setWaagerecht();
    m_chips->setAlleBauen();
    m_chips->setAbstand(Kit::space::row);
    chips->addWidget(m_chips);
    chips->addStretch(1);
    m_absprungScroll = new QScrollArea;
    m_absprungScroll->setObjectName(QStringLiteral("absprungScroll"));
    m_absprungScroll->setFrameShape(QFrame::NoFrame);
    // Neither bar is ever shown, so the row takes no extra height. A row wider than the page can
    // still be scrolled, for example with the wheel.
    m_absprungScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_absprungScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row grows with the view, and the stretch behind the chips then keeps them to the left.
    m_absprungScroll->setWidgetResizable(true);
    m_absprungScroll->setWidget(reihe);
    m_absprungScroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches the background fill of the widget on; set
    // earlier, it would be undone.
    reihe->setAutoFillBackground(false);
    stapel->addWidget(m_absprungScroll);
    m_absprungFehler = FehlerZeile::neu(QStringLiteral("absprungFehler"), w);
    stapel->addWidget(m_absprungFehler);
    return w;
}

void ProjektUebersicht::absprungFolgen(const Project* projekt)
{
    m_absprungEintraege = projekt ? Uebersichtszahlen::absprunge(*projekt) : std::vector<WissensEintrag>{};
    zeigen(m_absprunge, !m_absprungEintraege.empty());
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_absprungEintraege, &WissensEintrag::id);
    // The positions have to be stored before setZeilen() runs, because building or updating a chip
    // already looks its entry up through them. The entries themselves were replaced above, so both
    // belong to the same state.
    m_absprungStellen = std::move(schluessel.stellen);
    m_chips->setZeilen(std::move(schluessel.liste));
    // With the vertical bar off, the area needs the exact height of its content. It is measured
    // last, when the chips are those of the current entries.
    m_absprungScroll->setFixedHeight(m_absprungScroll->widget()->sizeHint().height());
}

// Accepts only keys from the latest absprungFolgen(), as nothing is checked here. The reference
// lasts until that method next replaces the entries, so it must not be kept.
const WissensEintrag& ProjektUebersicht::absprungEintrag(const QString& schluesselText) const
{
    return m_absprungEintraege[std::size_t(m_absprungStellen.value(schluesselText))];
}

QWidget* ProjektUebersicht::absprungChip(const QString& schluesselText)
{
    auto* chip = new Kapsel;
    chip->setObjectName(QStringLiteral("absprungChip"));
    chip->setAbstand(Kit::space::small);
    chip->setInsets(Kit::space::large, Kit::space::stepGap);
    chip->setFuellung(Kapsel::Fuellung{Kit::Role::quaternary, Kit::alpha::softFill});
    chip->setInteraktiv(true);
    // The kit's address rule: web and mail open, files are shown, anything else leads to the Wissen tab.
    connect(chip, &Kapsel::clicked, this, [this, chip] {
        // The address is read at the moment of the click, so an update only has to change the
        // property and never the connection. Without an address the click changes the tab; with
        // one it goes to onOpenAdresse, if set, along with a reporter for the error line under the
        // chips.
        const QVariant adresse = chip->property("adresse");
        if (!adresse.isValid())
            m_u.onWechselTab(ProjectTab::wissen);
        else if (m_u.onOpenAdresse)
            m_u.onOpenAdresse(adresse.toUrl(), FehlerZeile::melder(m_absprungFehler));
    });
    // Sets parts and address before the chip is handed out, by the same path as later updates.
    absprungChipFolgen(chip, schluesselText);
    return chip;
}

void ProjektUebersicht::absprungChipFolgen(QWidget* w, const QString& schluesselText)
{
    auto* chip = static_cast<Kapsel*>(w);
    const WissensEintrag& e = absprungEintrag(schluesselText);
    // One part for the symbol and one for the name; a third for the environment follows only if
    // the entry names one.
    std::vector<Kapsel::Teil> teile{
        {.symbol = e.art == WissensEintrag::Art::system ? QStringLiteral("display") : QStringLiteral("folder"),
         .symbolPoints = 11, .role = Kit::Role::primary},
        {.text = e.name, .style = Kit::Text::caption, .role = Kit::Role::primary},
    };
    if (!e.umgebung.isEmpty())
        teile.push_back({.text = e.umgebung, .style = Kit::Text::caption2, .bold = true, .role = Kit::Role::secondary});
    // Compared first, so that a chip whose entry looks the same is not set anew.
    if (teile != chip->teile())
        chip->setTeile(std::move(teile));
    // An address is kept only if the text is not empty, yields a URL and the kit does not block
    // it. In the other cases the property is cleared, so a chip that loses its address leads to
    // the Wissen tab again.
    const std::optional<QUrl> url = e.url.isEmpty() ? std::nullopt : Adresse::angebot(e.url);
    if (url && Adresse::oeffnen(*url) != Adresse::Oeffnen::gesperrt)
        chip->setProperty("adresse", *url);
    else
        chip->setProperty("adresse", QVariant());
}

void ProjektUebersicht::zeigeZuordnen()
{
    // At most one sheet is open: a second click brings the existing one to the front. Since the
    // dialog deletes itself on closing, this test needs m_zuordnen to be null again afterwards.
    if (m_zuordnen) {
        m_zuordnen->raise();
        return;
    }
    auto* blatt = new QDialog(this);
    blatt->setObjectName(QStringLiteral("zuordnenBlatt"));
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->setWindowTitle(tr("Verantwortliche zuweisen"));
    auto* layout = new QVBoxLayout(blatt);
    layout->setContentsMargins({});
    // The callback may hold the bare pointer because the view lives inside the dialog and does not
    // outlast it.
    layout->addWidget(new ZuordnenView(m_u.projects, m_u.projectId, [blatt] { blatt->close(); }));
    Kit::setBlattGroesse(*blatt, {}, {640, 560});
    // Noted before open(), which returns at once and does not wait for the sheet to close.
    m_zuordnen = blatt;
    // Window-modal, so it asks the window manager for the keyboard as it
    // shows, as every sheet does: Escape closes it, not the window beneath.
    blatt->open();
}

} // namespace kx
