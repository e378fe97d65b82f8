/*
 * Compares actual with estimated effort on one project's accepted tasks and shows the result as
 * tiles, a bar, a list of gates and a list of tasks. The store's signal goes to pruefen, which
 * passes it on to Nachzug only if this project's record was replaced; Nachzug's callback is
 * folgen. folgen has Bewertung compute the figures and puts them into widgets that the constructor
 * made once, so an update changes contents and visibility but builds no cards. Without the project
 * a notice replaces the page, and without evaluable tasks a card with an explanation replaces the
 * two lists.
 */
#include "ui/budget/AuswertungSection.h"

#include "base/ZahlText.h"
#include "planning/Aufwand.h"
#include "planning/Bewertung.h"
#include "stores/ProjectStore.h"
#include "ui/budget/AmpelFarbe.h"
#include "ui/budget/Balken.h"
#include "ui/kit/Nachzug.h"
#include "ui/budget/UrteilListe.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/KennzahlKachel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QLabel* auswertungNotiz(const QString& text, QWidget* parent)
{
    QLabel* l = Kit::textLabel(text, Kit::Text::caption, parent);
    Kit::setTextRole(l, Kit::Role::secondary);
    return l;
}

// Makes one row for each gate with something to evaluate, in the order of gateFolge. A gate with n
// below 1 is left out, as it has no tasks to rate; if that leaves no rows, folgen hides the whole
// card. Rates are fractions, so 0.75 is passed on as 75.
std::vector<UrteilListe::Zeile> gateZeilen(const Project& p)
{
    std::vector<UrteilListe::Zeile> zeilen;
    for (const ProjektGate& g : p.gateFolge()) {
        const Bewertung::Kennzahlen f = Bewertung::gate(g, p);
        if (f.n < 1)
            continue;
        const Bewertung::Ampel ampel = f.ampel();
        zeilen.push_back({.id = g.id,
                          .symbol = Bewertung::icon(ampel),
                          .rolle = AmpelFarbe::rolle(ampel),
                          .titel = g.name.isEmpty() ? AuswertungSection::tr("(Gate)") : g.name,
                          .figur = AuswertungSection::tr("Treffer ") + ZahlText::prozent(f.trefferquote().value_or(0.0) * 100),
                          .wert = f.abweichung() ? AmpelFarbe::abweichung(*f.abweichung()) : QStringLiteral("—"),
                          .notiz = QStringLiteral("n=") + QString::number(f.n)});
    }
    return zeilen;
}

// Makes the task rows in three passes: judge each task and keep the fitting ones, sort them, then
// turn them into texts. The pairs point into p.aufgaben, so p must stay unchanged until the rows
// are made.
std::vector<UrteilListe::Zeile> aufgabenZeilen(const Project& p, double h)
{
    std::vector<std::pair<const ProjektAufgabe*, Bewertung::Urteil>> paare;
    for (const ProjektAufgabe& a : p.aufgaben) {
        Bewertung::Urteil u = Bewertung::urteil(a, h);
        // A missing estimate counts as 0 and fails this test, which is why the row below may
        // dereference geschaetztPT without a check.
        if (u.erfuellt && u.geschaetztPT.value_or(0.0) > 0.0)
            paare.emplace_back(&a, std::move(u));
    }
    // Sorts by falling quote, with a missing one counted as 0. The sort is stable, so equal quotes
    // keep the project's order: 0.8, 1.5, none, 1.5 becomes 1.5, 1.5, 0.8, none.
    std::ranges::stable_sort(paare, std::greater<>(), [](const auto& paar) { return paar.second.quote.value_or(0.0); });
    std::vector<UrteilListe::Zeile> zeilen;
    zeilen.reserve(paare.size());
    for (const auto& [a, u] : paare)
        zeilen.push_back({.id = a->id,
                          .symbol = Bewertung::icon(u.ampel),
                          .rolle = AmpelFarbe::rolle(u.ampel),
                          .kennung = p.kennung(*a),
                          .titel = a->titel.isEmpty() ? AuswertungSection::tr("(ohne Titel)") : a->titel,
                          .tag = a->kategorie,
                          .figur = AuswertungSection::tr("%1 / %2 PT")
                                       .arg(ZahlText::pt(u.geleistetPT), ZahlText::pt(*u.geschaetztPT)),
                          .wert = u.quote ? ZahlText::prozent(*u.quote * 100) : QStringLiteral("—")});
    return zeilen;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order of this list.
// The cards take m_seite as parent, and the tiles, the bar and the lists take their card, so a
// parent must be declared before its children or they would receive a pointer without a value.
AuswertungSection::AuswertungSection(QString projectId, ProjectStore& projects,
                                     std::function<void(const QUuid&)> onOpenTask, QWidget* parent)
    : QWidget(parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_nachzug(new Nachzug(this, [this] { folgen(); }))
    , m_fehlt(auswertungNotiz(tr("Projekt nicht gefunden."), this))
    , m_seite(new QWidget(this))
    , m_projektKarte(new SectionCard(tr("Projekt-Effektivität"), QStringLiteral("chart.bar.xaxis"), std::nullopt, m_seite))
    , m_treffer(new KennzahlKachel(tr("Trefferquote"), QStringLiteral("—"), QString(), m_projektKarte))
    , m_abweichung(new KennzahlKachel(tr("Abweichung"), QStringLiteral("—"), tr("Ist vs. Schätzung"), m_projektKarte))
    , m_aufwand(new KennzahlKachel(tr("Aufwand"), QString(), tr("Ist / Schätzung"), m_projektKarte))
    , m_basis(new KennzahlKachel(tr("Basis"), QString(), tr("erfüllte Aufgaben"), m_projektKarte))
    , m_balken(new Balken(m_projektKarte))
    , m_gatesKarte(new SectionCard(tr("Nach Gate"), QStringLiteral("flag.checkered"), std::nullopt, m_seite))
    , m_gateListe(new UrteilListe(m_gatesKarte))
    , m_aufgabenKarte(new SectionCard(tr("Aufgaben (Ist vs. Schätzung)"), QStringLiteral("checklist"), std::nullopt, m_seite))
    , m_aufgabenListe(new UrteilListe(m_aufgabenKarte))
    , m_leerKarte(new SectionCard(tr("Noch keine Auswertung möglich"), QStringLiteral("chart.bar.xaxis"), std::nullopt, m_seite))
{
    setObjectName(QStringLiteral("auswertungSection"));
    auto* v = new QVBoxLayout(this);
    // A tab's cards stand flush with the strip of tabs above, as on every other tab.
    v->setContentsMargins({});
    v->addWidget(m_fehlt);
    v->addWidget(m_seite);
    v->addStretch(1);

    auto* seite = new QVBoxLayout(m_seite);
    seite->setContentsMargins(0, 0, 0, 0);
    seite->setSpacing(Kit::space::large);
    // The tiles wrap in a narrow column.
    auto* kachelFeld = new QWidget(m_projektKarte);
    auto* kacheln = new FlowLayout(kachelFeld, Kit::space::page);
    kacheln->setContentsMargins({});
    for (KennzahlKachel* k : {m_treffer, m_abweichung, m_aufwand, m_basis})
        kacheln->addWidget(k);
    m_projektKarte->inhalt()->addWidget(kachelFeld);
    m_projektKarte->inhalt()->addWidget(m_balken);
    seite->addWidget(m_projektKarte);
    m_gatesKarte->inhalt()->addWidget(m_gateListe);
    seite->addWidget(m_gatesKarte);
    m_aufgabenListe->setOnKlick(std::move(onOpenTask));
    m_aufgabenKarte->inhalt()->addWidget(m_aufgabenListe);
    seite->addWidget(m_aufgabenKarte);
    m_leerKarte->inhalt()->addWidget(auswertungNotiz(
        tr("Auswertbar sind erfüllte (abgenommene) Aufgaben mit gepflegter Schätzung (Aufwand-PT) UND erfasster Zeit "
           "(Tätigkeiten). Sobald beides vorliegt, erscheinen hier Trefferquote, Abweichung und die Aufschlüsselung."),
        m_leerKarte));
    seite->addWidget(m_leerKarte);

    connect(&m_projects, &ProjectStore::projectsChanged, this, &AuswertungSection::pruefen);
    // The record is remembered before the first fill, so the next signal is compared with the
    // state that folgen shows now.
    m_gesehen = m_projects.geteilt(m_projectId);
    folgen();
}

// The signal does not say which project changed, so this compares the shared record with the one
// seen last. It compares pointers and not contents: the same pointer means that nothing is
// recomputed, which holds only as long as a change puts a new record in the store.
void AuswertungSection::pruefen()
{
    RecordList<Project>::Ptr jetzt = m_projects.geteilt(m_projectId);
    if (jetzt == m_gesehen)
        return;
    m_gesehen = std::move(jetzt);
    m_nachzug->anstossen();
}

void AuswertungSection::folgen()
{
    const Project* p = m_projects.project(m_projectId);
    m_fehlt->setVisible(!p);
    m_seite->setVisible(p);
    // The page is hidden by now, so the old figures in its widgets can stay.
    if (!p)
        return;
    // The same hours per day go into the key figures and the task rows, which keeps their
    // person-days comparable.
    const double h = p->effektiveStundenProTag();
    const Bewertung::Kennzahlen k = Bewertung::kennzahlen(p->aufgaben, h);
    const Bewertung::Ampel ampel = k.ampel();
    const Kit::Role farbe = AmpelFarbe::rolle(ampel);
    const auto quote = k.trefferquote();
    const auto abweichung = k.abweichung();
    m_treffer->setWert(quote ? ZahlText::prozent(*quote * 100) : QStringLiteral("—"), farbe);
    m_treffer->setSub(QString::number(k.imRahmen) + u'/' + QString::number(k.n) + tr(" im Rahmen"));
    m_abweichung->setWert(abweichung ? AmpelFarbe::abweichung(*abweichung) : QStringLiteral("—"), farbe);
    m_aufwand->setWert(tr("%1 / %2 PT").arg(ZahlText::pt(k.geleistetPT), ZahlText::pt(k.geschaetztPT)));
    m_basis->setWert(QString::number(k.n));
    // The bar is full at 1.0, so an overrun is capped: 12 PT against an estimate of 10 gives 1.2
    // and is shown as 1.0. An estimate of 0 would mean a division by zero and gives an empty bar
    // instead.
    m_balken->setStand(k.geschaetztPT > 0.0 ? std::min(k.geleistetPT / k.geschaetztPT, 1.0) : 0.0, farbe);

    const bool auswertbar = k.n >= 1;
    // With nothing to evaluate both lists are set to no rows, which also removes those of an
    // earlier state.
    std::vector<UrteilListe::Zeile> gates = auswertbar ? gateZeilen(*p) : std::vector<UrteilListe::Zeile>{};
    // This has to be asked before the next line moves the rows away.
    m_gatesKarte->setVisible(!gates.empty());
    m_gateListe->setZeilen(std::move(gates));
    m_aufgabenKarte->setVisible(auswertbar);
    m_aufgabenListe->setZeilen(auswertbar ? aufgabenZeilen(*p, h) : std::vector<UrteilListe::Zeile>{});
    m_leerKarte->setVisible(!auswertbar);
}

} // namespace kx
