/*
 * Shows and edits the budget of one project: method and estimation unit, budget figures, and one
 * row per gate and milestone. Inputs write through aendern into the project store and do not touch
 * the display themselves. Store signals lead back through m_nachzug to folgen, which looks the
 * project up again, computes its rollup and refills the cards. Gate and milestone rows take their
 * content from two hashes keyed by row, so a hash has to be filled before its list is given the
 * keys.
 */
#include "ui/budget/BudgetSection.h"

#include "base/ZahlText.h"
#include "planning/Aufwand.h"
#include "planning/Budget.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/budget/AmpelFarbe.h"
#include "ui/budget/BudgetZeile.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Nachzug.h"
#include "ui/budget/PaarZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/people/AbrechnungsartenAuswahl.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/NichtUebernommen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace kx {

namespace {

// The position in this array is the index in the combo box: the entries are added in this order, a
// choice is mapped back through it and folgeMethode searches it. A method without an entry here
// would yield index 4, one past the last item.
constexpr std::array alleMethoden{Projektmethode::wasserfall, Projektmethode::scrum, Projektmethode::kanban,
                                  Projektmethode::hybrid};
constexpr std::array alleEinheiten{Schaetzeinheit::pt, Schaetzeinheit::storyPoints};

QString methodeSymbol(Projektmethode m)
{
    // There is no default branch, so a compiler can point out a newly added method; a value
    // outside the enum falls through to the empty string.
    switch (m) {
    case Projektmethode::wasserfall: return QStringLiteral("signpost.right.and.left");
    case Projektmethode::scrum: return QStringLiteral("arrow.triangle.2.circlepath");
    case Projektmethode::kanban: return QStringLiteral("rectangle.split.3x1");
    case Projektmethode::hybrid: return QStringLiteral("square.stack.3d.up");
    }
    return {};
}

QString methodeSatz(Projektmethode m)
{
    switch (m) {
    case Projektmethode::wasserfall:
        return BudgetSection::tr("Phasen und Quality-Gates führen die Struktur; Board und Zeitplan folgen den Gates.");
    case Projektmethode::scrum:
        return BudgetSection::tr("Sprints und Product-Backlog führen die Arbeit; Velocity aus abgeschlossenen Sprints.");
    case Projektmethode::kanban: return BudgetSection::tr("Kontinuierlicher Fluss mit WIP-Limits je Status statt Zeitboxen.");
    case Projektmethode::hybrid:
        return BudgetSection::tr("Gates über Sprints: Freigabepunkte bleiben, die Umsetzung läuft in Zeitboxen.");
    }
    return {};
}

QLabel* notiz(const QString& text, QWidget* parent)
{
    QLabel* l = Kit::textLabel(text, Kit::Text::caption, parent);
    Kit::setTextRole(l, Kit::Role::secondary);
    return l;
}

// A hint line with its symbol; the text label is answered, its row is its parent.
QLabel* hinweisZeile(const QString& symbol, QVBoxLayout* spalte, QWidget* parent)
{
    auto* zeile = new QWidget(parent);
    auto* h = new QHBoxLayout(zeile);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Kit::space::row);
    auto* bild = new QLabel(zeile);
    bild->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, parent->palette()),
                                 parent->devicePixelRatioF()));
    // Holds the symbol level with the first line when the text beside it takes up more height.
    bild->setAlignment(Qt::AlignTop);
    QLabel* text = notiz(QString(), zeile);
    h->addWidget(bild);
    h->addWidget(text, 1);
    spalte->addWidget(zeile);
    return text;
}

BudgetZeile::Inhalt zeilenInhalt(const QString& name, const QString& kennung, const Budget::Rollup& r)
{
    const Budget::Ampel ampel = r.ampel();
    const Kit::Role farbe = AmpelFarbe::rolle(ampel);
    // A budget of 0 counts like a missing one for the colours of figure and bar: both turn
    // secondary, while the symbol keeps the colour of its rating.
    const bool positiv = r.budgetPT.value_or(0.0) > 0.0;
    BudgetZeile::Inhalt z;
    z.symbol = Budget::icon(ampel);
    z.symbolRolle = farbe;
    z.kennung = kennung;
    z.name = name;
    z.figur = r.budgetPT ? ZahlText::personentage(r.planPT) + QStringLiteral(" / ") + ZahlText::personentage(*r.budgetPT)
                         : ZahlText::personentage(r.planPT) + BudgetSection::tr(" · kein Budget");
    z.figurRolle = positiv ? farbe : Kit::Role::secondary;
    // Without a budget the bar is left unset. With one, a utilisation of 1.3 fills it to 1.0 while
    // the pair further down still says 130 percent; a budget for which no utilisation can be given
    // gets 0.
    if (r.budgetPT)
        z.balken = std::clamp(r.auslastung().value_or(0.0), 0.0, 1.0);
    z.balkenRolle = positiv ? farbe : Kit::Role::secondary;
    z.paare = {{BudgetSection::tr("Rest"), ZahlText::personentage(r.restPT)},
               {BudgetSection::tr("Verbraucht"), ZahlText::personentage(r.verbrauchtPT())}};
    if (const auto q = r.auslastung())
        z.paare.push_back({BudgetSection::tr("Auslastung"), ZahlText::prozent(*q * 100)});
    // A plan cost of 0 is left out, so rows without any cost stay shorter.
    if (r.planKosten > 0.0)
        z.paare.push_back({BudgetSection::tr("Plan €"), ZahlText::euro(r.planKosten)});
    return z;
}

} // namespace

BudgetSection::BudgetSection(QString projectId, ProjectStore& projects, PersonStore& personen,
                             std::function<void(const QUuid&)> onOpenTask, QWidget* parent)
    : QWidget(parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_personen(personen)
    , m_onOpenTask(std::move(onOpenTask))
    , m_nachzug(new Nachzug(this, [this] { folgen(); }))
    , m_fehlt(notiz(tr("Projekt nicht gefunden."), this))
    , m_seite(new QWidget(this))
{
    setObjectName(QStringLiteral("budgetSection"));
    m_fehlt->setObjectName(QStringLiteral("projektFehlt"));
    auto* v = new QVBoxLayout(this);
    // A tab's cards stand flush with the strip of tabs above, as on every other tab.
    v->setContentsMargins({});
    // The notice and the page share the column and folgen shows exactly one of them; the stretch
    // below keeps either at the top.
    v->addWidget(m_fehlt);
    v->addWidget(m_seite);
    v->addStretch(1);

    auto* seite = new QVBoxLayout(m_seite);
    seite->setContentsMargins(0, 0, 0, 0);
    seite->setSpacing(Kit::space::large);
    baueMethodeKarte(seite);
    baueProjektKarte(seite);
    m_abrechnung = new AbrechnungsartenAuswahl(m_personen, m_projects, m_projectId, m_seite);
    m_abrechnung->setObjectName(QStringLiteral("abrechnungsarten"));
    seite->addWidget(m_abrechnung);
    m_gatesKarte = new SectionCard(tr("Gates / Projektschritte"), QStringLiteral("flag.checkered"), std::nullopt, m_seite);
    m_gatesKarte->setObjectName(QStringLiteral("gatesKarte"));
    m_gatesLeer = notiz(tr("Noch keine Gates angelegt (Board-Tab)."), m_gatesKarte);
    m_gatesLeer->setObjectName(QStringLiteral("gatesLeer"));
    m_gatesKarte->inhalt()->addWidget(m_gatesLeer);
    // The list keeps a reference to the hash, not a copy. That works because both hashes are
    // members of this widget, and it means each refresh must change the same hash object.
    m_gateZeilen = zeilenListe(m_gatesKarte, QStringLiteral("gateZeilen"), m_gateInhalte, false);
    seite->addWidget(m_gatesKarte);
    m_meilensteinKarte = new SectionCard(tr("Milestones"), QStringLiteral("flag.checkered"), std::nullopt, m_seite);
    m_meilensteinKarte->setObjectName(QStringLiteral("meilensteinKarte"));
    m_meilensteinZeilen = zeilenListe(m_meilensteinKarte, QStringLiteral("meilensteinZeilen"), m_meilensteinInhalte, true);
    seite->addWidget(m_meilensteinKarte);
    m_aufwandHinweis = hinweisZeile(QStringLiteral("info.circle"), seite, m_seite);
    m_aufwandHinweis->setObjectName(QStringLiteral("aufwandHinweis"));
    m_euroHinweis = hinweisZeile(QStringLiteral("eurosign"), seite, m_seite);
    m_euroHinweis->setObjectName(QStringLiteral("euroHinweis"));
    m_euroHinweis->setText(tr("Für die €-Sicht einen Standardsatz oben oder Tagessätze im Mitarbeiter-Bereich hinterlegen."));

    // Project changes pass through pruefen, which drops those that leave this project alone. Pool
    // changes skip that test, because the persons go into every rollup and a change to one of them
    // can move the figures.
    connect(&m_projects, &ProjectStore::projectsChanged, this, &BudgetSection::pruefen);
    connect(&m_personen, &PersonStore::poolChanged, m_nachzug, &Nachzug::anstossen);
    // Noting the current state first keeps a later signal about another project from causing a
    // refresh. The direct call to folgen fills the page before the constructor returns, without
    // waiting for a signal.
    m_gesehen = m_projects.geteilt(m_projectId);
    folgen();
}

void BudgetSection::baueMethodeKarte(QVBoxLayout* seite)
{
    // The icon is a placeholder until folgeMethode sets the one for the project's method.
    m_methodeKarte = new SectionCard(tr("Methode & Schätzung"), methodeSymbol(Projektmethode::wasserfall), std::nullopt, m_seite);
    m_methodeKarte->setObjectName(QStringLiteral("methodeKarte"));
    // The fields break onto a new line where the column is narrow.
    auto* felder = new QWidget(m_methodeKarte);
    auto* reihe = new FlowLayout(felder, Kit::space::section);
    // Puts a caption above a field and adds both to the row as one block, so a line break cannot
    // part them. The combo boxes are created without a parent and receive it here.
    const auto spalte = [&](const QString& titel, QWidget* feld) {
        auto* block = new QWidget(m_methodeKarte);
        auto* s = new QVBoxLayout(block);
        s->setContentsMargins(0, 0, 0, 0);
        s->setSpacing(Kit::space::small);
        s->addWidget(notiz(titel, block));
        feld->setParent(block);
        s->addWidget(feld);
        reihe->addWidget(block);
        return block;
    };
    m_methode = new QComboBox;
    m_methode->setObjectName(QStringLiteral("vorgehensmodell"));
    m_methode->setAccessibleName(tr("Vorgehensmodell"));
    for (const Projektmethode m : alleMethoden)
        m_methode->addItem(symbolIcon(methodeSymbol(m)), uiLabel(m));
    m_einheit = new QComboBox;
    m_einheit->setObjectName(QStringLiteral("schaetzeinheit"));
    m_einheit->setAccessibleName(tr("Schätzeinheit"));
    for (const Schaetzeinheit e : alleEinheiten)
        m_einheit->addItem(label(e));
    spalte(tr("Vorgehensmodell"), m_methode);
    spalte(tr("Schätzeinheit"), m_einheit);
    m_sp = new ZahlFeld(2, QStringLiteral("—"));
    m_sp->setObjectName(QStringLiteral("spFeld"));
    // The block is kept as a member since folgeMethode hides it as a whole, with caption and unit,
    // when the estimate is not in story points.
    m_spBlock = feld(tr("1 SP ="), tr("PT"), m_sp, &Project::ptProStoryPoint);
    m_spBlock->setParent(m_methodeKarte);
    reihe->addWidget(m_spBlock);
    m_methodeKarte->inhalt()->addWidget(felder);
    m_methodeHinweis = notiz(QString(), m_methodeKarte);
    m_methodeHinweis->setObjectName(QStringLiteral("methodeHinweis"));
    m_methodeKarte->inhalt()->addWidget(m_methodeHinweis);
    seite->addWidget(m_methodeKarte);

    // activated is emitted for a choice by the user, not when code sets the index, so showing the
    // stored method in folgeMethode does not write it back. The clamp keeps the array access in
    // range: with four methods, -1 becomes 0 and 4 becomes 3.
    connect(m_methode, &QComboBox::activated, this, [this](int i) {
        const Projektmethode m = alleMethoden[std::size_t(std::clamp(i, 0, int(alleMethoden.size()) - 1))];
        aendern([m](Project& p) { p.methode = m; });
    });
    connect(m_einheit, &QComboBox::activated, this, [this](int i) {
        const Schaetzeinheit e = alleEinheiten[std::size_t(std::clamp(i, 0, int(alleEinheiten.size()) - 1))];
        aendern([e](Project& p) { p.schaetzEinheit = e; });
    });
}

void BudgetSection::baueProjektKarte(QVBoxLayout* seite)
{
    auto* karte = new SectionCard(tr("Projektbudget"), QStringLiteral("eurosign.circle"), std::nullopt, m_seite);
    auto* felder = new QWidget(karte);
    auto* reihe = new FlowLayout(felder, Kit::space::section);
    m_budget = new ZahlFeld(2, QStringLiteral("—"));
    m_budget->setObjectName(QStringLiteral("budgetFeld"));
    m_satz = new ZahlFeld(2, QStringLiteral("—"));
    m_satz->setObjectName(QStringLiteral("standardsatzFeld"));
    m_stunden = new ZahlFeld(2, QStringLiteral("—"));
    m_stunden->setObjectName(QStringLiteral("stundenFeld"));
    m_stunden->setStunden();
    // feld returns blocks without a parent, so each is adopted before it joins the row. The order
    // in this list is the order on screen, and each entry ties a field to the project member it
    // edits.
    for (QWidget* block : {feld(tr("Budget"), tr("PT"), m_budget, &Project::budgetPT),
                           feld(tr("Standardsatz"), tr("€/PT"), m_satz, &Project::standardTagessatz),
                           feld(tr("Std/Tag"), tr("h"), m_stunden, &Project::stundenProTag)}) {
        block->setParent(felder);
        reihe->addWidget(block);
    }
    karte->inhalt()->addWidget(felder);
    m_projektZeile = new BudgetZeile(karte);
    m_projektZeile->setObjectName(QStringLiteral("projektBudgetZeile"));
    karte->inhalt()->addWidget(m_projektZeile);
    auto* euroReihe = new QHBoxLayout;
    euroReihe->setSpacing(Kit::space::row);
    auto* euroSymbol = new QLabel(karte);
    euroSymbol->setPixmap(symbolPixmap(QStringLiteral("eurosign"), Kit::symbolPixels(11),
                                       Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF()));
    m_euro = new PaarZeile(karte);
    m_euro->setObjectName(QStringLiteral("euroZeile"));
    euroReihe->addWidget(euroSymbol);
    euroReihe->addWidget(m_euro, 1);
    karte->inhalt()->addLayout(euroReihe);
    seite->addWidget(karte);
}

// A captioned number field with its unit, committing into one field of the project.
QWidget* BudgetSection::feld(const QString& titel, const QString& einheit, ZahlFeld* zahl,
                             std::optional<double> Project::* wert)
{
    // Created without a parent; the caller has to adopt it and place it in a layout.
    auto* block = new QWidget;
    auto* s = new QVBoxLayout(block);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(Kit::space::small);
    s->addWidget(notiz(titel, block));
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::small);
    zahl->setParent(block);
    zahl->setGruppiert(true);
    zahl->setEinheiten({einheit});
    zahl->setAccessibleName(titel);
    // Measured on ten digits of the widget's font, so the number fields come out equally wide
    // whatever they contain.
    zahl->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    zeile->addWidget(zahl);
    zeile->addWidget(notiz(einheit, block));
    s->addLayout(zeile);
    // The pointer to member is captured by value and picks the target, so one handler serves all
    // four fields: with &Project::budgetPT it sets the budget. An emptied field arrives as an
    // empty optional and clears the stored value.
    connect(zahl, &ZahlFeld::festgelegt, this, [this, wert](const std::optional<double>& neu) {
        aendern([&](Project& p) { p.*wert = neu; });
    });
    return block;
}

const Project* BudgetSection::current() const
{
    // Looked up by id on each call, so no Project pointer is held between two events. The result
    // is null once the project is gone, and callers have to test for it.
    return m_projects.project(m_projectId);
}

void BudgetSection::aendern(const std::function<void(Project&)>& aenderung)
{
    // A project gone meanwhile stays gone; the fields then show nothing new.
    if (m_projects.aendern(m_projectId, aenderung))
        return;
    // After a refused change the field still shows what was typed while the store holds the old
    // value; the refresh puts the stored value back. After an accepted one nothing is done here,
    // as the display follows the store's signal.
    m_nachzug->anstossen();
    NichtUebernommen::melden(this, m_projects, m_projectId);
}

// Compares the shared record with the one seen last, by pointer and not field by field, so a
// signal about other projects costs one lookup. If the project is missing both before and after,
// the two are equal and nothing happens; its removal or return counts as a change.
void BudgetSection::pruefen()
{
    RecordList<Project>::Ptr jetzt = m_projects.geteilt(m_projectId);
    if (jetzt == m_gesehen)
        return;
    m_gesehen = std::move(jetzt);
    m_nachzug->anstossen();
}

void BudgetSection::folgen()
{
    // Without a project the page is hidden and the cards keep their last content, which is
    // refilled in full as soon as the project can be found again.
    const Project* p = current();
    m_fehlt->setVisible(!p);
    m_seite->setVisible(p);
    if (!p)
        return;
    // Computed once and passed to the project card and the hints, so both speak of the same
    // figures. Gates and milestones compute their own rollups from their part of the tasks.
    const Budget::Rollup r = Budget::projekt(*p, m_personen.personen());
    folgeMethode(*p);
    folgeProjekt(*p, r);
    folgeGates(*p);
    folgeMeilensteine(*p);
    folgeHinweise(*p, r);
}

void BudgetSection::folgeMethode(const Project& p)
{
    m_methodeKarte->setIcon(methodeSymbol(p.methode));
    // The combo boxes hold no project data of their own; the index is found by searching the same
    // arrays that filled them.
    Eingabeschutz::zeige(m_methode, int(std::ranges::find(alleMethoden, p.methode) - alleMethoden.begin()));
    Eingabeschutz::zeige(m_einheit, int(std::ranges::find(alleEinheiten, p.schaetzEinheit) - alleEinheiten.begin()));
    const bool sp = p.schaetzEinheit == Schaetzeinheit::storyPoints;
    m_spBlock->setVisible(sp);
    // Set even while the block is hidden, so the field is right at once when the unit changes to
    // story points.
    m_sp->setWert(p.ptProStoryPoint);
    QString hinweis = methodeSatz(p.methode);
    // The field shows the stored value, which may be empty; the sentence uses the effective one
    // and so names a number in either case.
    if (sp)
        hinweis += u' ' + tr("Story Points werden mit ") + ZahlText::fest(p.effektivePtProStoryPoint(), 2)
                   + tr(" PT/SP in Personentage übersetzt — Budget, Kosten und Auslastung rechnen weiter in PT.");
    m_methodeHinweis->setText(hinweis);
}

void BudgetSection::folgeProjekt(const Project& p, const Budget::Rollup& r)
{
    m_budget->setWert(p.budgetPT);
    m_satz->setWert(p.standardTagessatz);
    m_stunden->setWert(p.stundenProTag);

    const Budget::Ampel ampel = r.ampel();
    const Kit::Role farbe = AmpelFarbe::rolle(ampel);
    BudgetZeile::Inhalt z;
    z.symbol = Budget::icon(ampel);
    z.symbolRolle = farbe;
    z.name = Budget::uiLabel(ampel);
    z.nameRolle = farbe;
    z.figur = tr("Plan ") + ZahlText::personentage(r.planPT);
    if (r.budgetPT)
        z.figur += tr(" / Budget ") + ZahlText::personentage(*r.budgetPT);
    const bool positiv = r.budgetPT.value_or(0.0) > 0.0;
    // The bar stops at full length when the plan exceeds the budget; the overrun can then be read
    // from the pairs below.
    if (r.budgetPT)
        z.balken = std::clamp(r.auslastung().value_or(0.0), 0.0, 1.0);
    z.balkenRolle = positiv ? farbe : Kit::Role::secondary;
    z.paare = {{tr("Rest"), ZahlText::personentage(r.restPT)}, {tr("Verbraucht"), ZahlText::personentage(r.verbrauchtPT())}};
    if (r.budgetPT) {
        // Budget minus plan, independent of the remaining days above. A budget of 20 with a plan
        // of 23 gives -3 and reads as an overrun of 3: the label carries the sign, the figure is
        // absolute. Exactly 0 counts as buffer.
        const double puffer = *r.budgetPT - r.planPT;
        z.paare.push_back({puffer >= 0.0 ? tr("Puffer") : tr("Überzug"), ZahlText::personentage(std::abs(puffer))});
    }
    if (const auto q = r.auslastung())
        z.paare.push_back({tr("Auslastung"), ZahlText::prozent(*q * 100)});
    m_projektZeile->setInhalt(std::move(z));

    std::vector<PaarZeile::Paar> euro;
    // The budget in euros appears when the rollup can give one. Plan and consumption are listed
    // even at 0, unlike in the gate and milestone rows, so this line is not empty.
    if (const auto kosten = r.budgetKosten())
        euro.push_back({tr("Budget"), ZahlText::euro(*kosten)});
    euro.push_back({tr("Plan"), ZahlText::euro(r.planKosten)});
    euro.push_back({tr("Verbraucht"), ZahlText::euro(r.verbrauchtKosten())});
    m_euro->setPaare(std::move(euro));
}

QString BudgetSection::gateKennung(const ProjektGate& gate, const QString& kuerzel)
{
    // A number below 1 means no label. Number 3 gives "G3" without a project code and "KX-G3" with
    // the code "KX".
    if (gate.nummer < 1)
        return {};
    const QString nummer = QString::number(gate.nummer);
    return kuerzel.isEmpty() ? u'G' + nummer : kuerzel + QStringLiteral("-G") + nummer;
}

std::vector<const ProjektAufgabe*> BudgetSection::meilensteine(const Project& projekt)
{
    // The pointers lead into the tasks of the given project, so the list is good only while that
    // project lives and its task list is unchanged.
    std::vector<const ProjektAufgabe*> liste;
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.art == ProjektAufgabe::Art::milestone)
            liste.push_back(&a);
    // Dated milestones come first, by due date; undated ones rank as equal and, thanks to the
    // stable sort, keep their task order. A without a date, B due on day 9, C on day 4 and D
    // without a date become C, B, A, D.
    std::ranges::stable_sort(liste, [](const ProjektAufgabe* x, const ProjektAufgabe* y) {
        if (!x->faellig || !y->faellig)
            return x->faellig.has_value() && !y->faellig.has_value();
        return *x->faellig < *y->faellig;
    });
    return liste;
}

// The rows of a card, one per gate or milestone id; a milestone row opens
// the milestone of its own key when clicked.
ZeilenListe* BudgetSection::zeilenListe(SectionCard* karte, const QString& name, QHash<QString, BudgetZeile::Inhalt>& inhalte,
                                        bool klickbar)
{
    // The first function builds a row for a new key, the second refreshes an existing one. Both
    // read the hash at the moment they run, and value() returns default content for a key that is
    // not in it.
    auto* liste = new ZeilenListe(
        [this, &inhalte, klickbar](const QString& schluessel) {
            auto* zeile = new BudgetZeile;
            zeile->setKlickbar(klickbar);
            zeile->setInhalt(inhalte.value(schluessel));
            if (klickbar)
                connect(zeile, &BudgetZeile::geklickt, this,
                        [this, schluessel] { meilensteinOeffnen(ZeilenListe::idVon(schluessel)); });
            return zeile;
        },
        [&inhalte](QWidget* zeile, const QString& schluessel) {
            // The cast holds because the function above creates nothing but BudgetZeile for this
            // list.
            static_cast<BudgetZeile*>(zeile)->setInhalt(inhalte.value(schluessel));
        },
        karte);
    liste->setObjectName(name);
    liste->setAbstand(Kit::space::medium);
    karte->inhalt()->addWidget(liste);
    return liste;
}

void BudgetSection::meilensteinOeffnen(const QUuid& id)
{
    // A milestone removed since the last refresh opens nothing.
    const Project* p = current();
    // The callback is tested as well, since calling an empty std::function throws.
    if (!m_onOpenTask || !p || !std::ranges::any_of(p->aufgaben, [&](const ProjektAufgabe& a) { return a.id == id; }))
        return;
    m_onOpenTask(id);
}

void BudgetSection::folgeGates(const Project& p)
{
    m_gatesKarte->setVisible(p.zeigtGates());
    // A project that shows no gates skips the work; the hidden card keeps its old rows until gates
    // are shown again.
    if (!p.zeigtGates())
        return;
    const std::vector<ProjektGate> gates = p.gateFolge();
    m_gatesLeer->setVisible(gates.empty());
    // Each gate's tasks picked out once, not once per gate over all tasks.
    QHash<QUuid, std::vector<const ProjektAufgabe*>> jeGate;
    // Tasks without a gate are left out. A task pointing to a gate that is not in the list is
    // grouped too, but its group is not read below.
    for (const ProjektAufgabe& a : p.aufgaben)
        if (a.gateId)
            jeGate[*a.gateId].push_back(&a);
    // The keys run parallel to the gates: the loop files the content of gates[i] under liste[i],
    // so neither may be reordered in between.
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(gates, &ProjektGate::id);
    m_gateInhalte.clear();
    for (std::size_t i = 0; i < gates.size(); ++i) {
        const ProjektGate& g = gates[i];
        // A gate without tasks has no entry in the hash and gets an empty list from value().
        const Budget::Rollup r = Budget::gate(g, p, m_personen.personen(), jeGate.value(g.id));
        m_gateInhalte.insert(schluessel.liste[i],
                             zeilenInhalt(g.name.isEmpty() ? tr("(Gate)") : g.name, gateKennung(g, p.kuerzel), r));
    }
    // Comes last for two reasons: the list reads the hash while it builds its rows, and the loop
    // above still needs the keys that are moved away here.
    m_gateZeilen->setZeilen(std::move(schluessel.liste));
}

void BudgetSection::folgeMeilensteine(const Project& p)
{
    const std::vector<const ProjektAufgabe*> liste = meilensteine(p);
    // With no milestones the whole card disappears, whereas the gates card stays and shows a
    // notice.
    m_meilensteinKarte->setVisible(!liste.empty());
    std::vector<QUuid> ids;
    ids.reserve(liste.size());
    for (const ProjektAufgabe* m : liste)
        ids.push_back(m->id);
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(ids);
    m_meilensteinInhalte.clear();
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const ProjektAufgabe& m = *liste[i];
        // Needs both a number and a project code; unlike a gate, a milestone has no short form to
        // fall back on.
        const QString kennung = m.nummer >= 1 && !p.kuerzel.isEmpty() ? p.kennung(m) : QString();
        const Budget::Rollup r = Budget::meilenstein(m, p, m_personen.personen());
        m_meilensteinInhalte.insert(schluessel.liste[i],
                                    zeilenInhalt(m.titel.isEmpty() ? tr("(Meilenstein)") : m.titel, kennung, r));
    }
    m_meilensteinZeilen->setZeilen(std::move(schluessel.liste));
}

void BudgetSection::folgeHinweise(const Project& p, const Budget::Rollup& r)
{
    // Hides the whole row, symbol included, by way of the label's parent. With 7 of 10 tasks
    // maintained the hint shows; with 10 of 10, or with no tasks at all, it does not.
    m_aufwandHinweis->parentWidget()->setVisible(r.gepflegt < r.gesamt);
    m_aufwandHinweis->setText(tr("Budget-Auslastung zählt nur Aufgaben mit gepflegtem Aufwand (") + QString::number(r.gepflegt)
                              + u'/' + QString::number(r.gesamt)
                              + tr("). Pflege Aufwände im Board/Inspektor, damit Plan-PT vollständig ist."));
    const auto& personen = m_personen.personen();
    // One person with a rate anywhere in the pool is enough to drop the hint, whether or not that
    // person works on this project. The test is whether a rate is set, so a rate of 0 counts too.
    const bool satzGesetzt = std::ranges::any_of(personen, [](const Person& x) { return x.tagessatz.has_value(); });
    m_euroHinweis->parentWidget()->setVisible(!satzGesetzt && !p.standardTagessatz);
}

} // namespace kx
