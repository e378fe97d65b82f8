/*
 * Asks an LLM for a leaner RACI matrix, shows old and new side by side and replaces the project's
 * rows once the user confirms. lauf() snapshots the matrix into m_gesendet, awaits the answer and
 * stores it in m_ergebnis; ergebnisBereich() draws that, and anwenden() merges it into the stored
 * project. Row numbers in the answer are indexes into m_gesendet, so the two members belong
 * together and the numbers must not be looked up in the current matrix. The project can change or
 * vanish while the sheet is open, so the methods fetch it anew through project().
 */
#include "ui/review/RaciConsolidateView.h"

#include "ai/LLMClient.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/review/RaciZeilenKarte.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// A line under one of the headings: a symbol, then the old row's
// deliverable (struck through when it goes) and an optional reason.
QWidget* altZeile(const QString& symbol, Kit::Role farbe, const std::optional<QString>& aufgabe, bool gestrichen,
                  const std::optional<QString>& grund, QWidget* parent)
{
    auto* zeile = new QWidget(parent);
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(Kit::space::small, 0, 0, 0);
    reihe->setSpacing(Kit::space::row);
    auto* icon = new QLabel(zeile);
    icon->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(farbe, zeile->palette()), zeile->devicePixelRatioF()));
    reihe->addWidget(icon, 0, Qt::AlignTop);
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(1);
    // Without a deliverable, for instance when a dropped row's number points outside the sent
    // matrix, the line consists of the symbol and the reason.
    if (aufgabe) {
        auto* text = Kit::textLabel(*aufgabe, Kit::Text::caption, zeile);
        QFont f = text->font();
        f.setStrikeOut(gestrichen);
        text->setFont(f);
        spalte->addWidget(text);
    }
    if (grund && !grund->isEmpty()) {
        auto* text = Kit::textLabel(*grund, Kit::Text::caption2, zeile);
        Kit::setTextRole(text, Kit::Role::secondary);
        spalte->addWidget(text);
    }
    reihe->addLayout(spalte, 1);
    return zeile;
}

} // namespace

RaciConsolidateView::RaciConsolidateView(QString projectId, ProjectStore& projects, SyncEngine& sync, QWidget* parent)
    : KIReviewSheet({.symbol = u"arrow.triangle.merge"_s,
                     .titel = tr("RACI konsolidieren"),
                     .bestaetigen = tr("Übernehmen (ersetzt die Matrix)"),
                     .minimumBreite = 640,
                     .groesse = {700, 640}},
                    std::move(projectId), projects, parent)
    , m_sync(sync)
{
    // The start button, the counts and the kept rows follow the matrix as it is now.
    connect(&projects, &ProjectStore::projectsChanged, this, [this] {
        // A change in the store redraws the sheet before the first start and again once a result
        // is there. While a run is going, the change is left for the end of the run.
        if (!gestartet() || (m_ergebnis && !laedt()))
            zeigen();
    });
    // Virtual calls reach this class's overrides only once its own constructor body runs, so the
    // first drawing belongs here and not in the base class constructor.
    zeigen();
}

QLabel* RaciConsolidateView::verlaufHinweis() const
{
    // Found by the object name that ergebnisBereich() gives the label; the two strings have to
    // stay the same.
    return bereich() ? bereich()->findChild<QLabel*>(u"verlauf"_s) : nullptr;
}

void RaciConsolidateView::laden()
{
    // A QCoro task starts at once and runs on after the returned object is dropped, so nobody has
    // to hold it.
    lauf(this);
}

// Static, with the view as a QPointer parameter: the coroutine frame keeps its own copy and can
// tell after the wait whether the sheet still exists. A member coroutine would hold a bare this.
QCoro::Task<> RaciConsolidateView::lauf(QPointer<RaciConsolidateView> view)
{
    const Project* gefunden = view->project();
    if (!gefunden || gefunden->raci.empty()) {
        view->beenden(tr("Keine RACI-Zeilen vorhanden."));
        co_return;
    }
    // A copy, because the pointer leads into the store and may dangle once the coroutine is
    // suspended and the projects change.
    const Project projekt = *gefunden;
    // Taken from the same copy that is sent. Number 3 in the answer therefore means m_gesendet[3],
    // even if someone inserts a row into the project during the run.
    view->m_gesendet = projekt.raci;

    std::optional<RaciKonsolidierung> antwort;
    std::optional<QString> fehler;
    try {
        const LLMClient client(view->abbruch());
        auto lauf = client.consolidateRaci({.projekt = projekt});
        antwort = co_await std::move(lauf);
    } catch (...) {
        // The view may already be gone here, so the error goes into a local first; tr() is static
        // and needs no living object.
        fehler = tr("Konsolidierung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    // The null check has to come first: a sheet deleted during the wait leaves the QPointer empty,
    // and no member may be called on it.
    if (!view || !view->offenNachLauf())
        co_return;
    if (antwort)
        view->m_ergebnis = std::move(antwort);
    view->beenden(fehler);
}

void RaciConsolidateView::anwenden()
{
    if (!project() || !m_ergebnis)
        return;
    // A sheet whose choice was not taken stays open and says so.
    if (!projects().aendern(projectId(),
                            [this](Project& p) { p.raci = m_ergebnis->matrixNachBestaetigung(p.raci, m_gesendet); }))
        return meldung()->showMessage(MessageBar::Kind::error, NichtUebernommen::text(projects()));
    accept();
}

KIStart* RaciConsolidateView::startBereich()
{
    auto* start = new KIStart(tr("Die KI bündelt Dubletten und Einzelaufgaben auf Deliverable-Ebene. Du siehst Vorher/Nachher "
                                 "und entscheidest danach — nichts wird ohne Bestätigung ersetzt."),
                              tr("Analysieren"), [this] { starten(); });
    const Project* projekt = project();
    // One row has nothing to be merged with, so the button needs at least two. lauf() turns away
    // just the empty matrix.
    start->setDeaktiviert(!projekt || projekt->raci.size() < 2);
    return start;
}

QString RaciConsolidateView::laufText() const
{
    return tr("KI bündelt die Matrix auf Deliverable-Ebene …");
}

QWidget* RaciConsolidateView::ergebnisBereich()
{
    // Yields nullptr without a proposal or project. Otherwise the returned widget has no parent
    // yet, and the caller has to take it over.
    const Project* gefunden = project();
    if (!m_ergebnis || !gefunden)
        return nullptr;
    const Project& projekt = *gefunden;
    auto* bereich = new QWidget;
    auto* spalte = new QVBoxLayout(bereich);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::medium);

    // The left number counts the matrix as stored now, not as sent, so it moves with changes made
    // after the analysis.
    auto* summe = new QLabel(tr("Vorschlag: **%1 → %2 Zeilen**. Erst „Übernehmen“ ersetzt die Matrix.")
                                 .arg(projekt.raci.size())
                                 .arg(m_ergebnis->zeilen.size()),
                             bereich);
    summe->setTextFormat(Qt::MarkdownText);
    summe->setWordWrap(true);
    summe->setFont(Kit::font(Kit::Text::callout, font()));
    spalte->addWidget(summe);

    for (const RaciKonsolidierung::Zeile& z : m_ergebnis->zeilen)
        spalte->addWidget(new RaciZeilenKarte(z, m_gesendet, bereich));

    if (!m_ergebnis->entfernt.empty()) {
        spalte->addSpacing(Kit::space::row);
        spalte->addWidget(SheetFrame::ueberschrift(tr("Entfällt (%1)").arg(m_ergebnis->entfernt.size()), bereich));
        for (const RaciKonsolidierung::Entfernt& e : m_ergebnis->entfernt) {
            std::optional<QString> aufgabe;
            // The number comes from the answer and may be missing, negative or too large. With 4
            // sent rows, 0 to 3 find a deliverable, while 4 leaves the line without one.
            if (e.nummer && *e.nummer >= 0 && static_cast<std::size_t>(*e.nummer) < m_gesendet.size())
                aufgabe = m_gesendet[static_cast<std::size_t>(*e.nummer)].aufgabe;
            spalte->addWidget(altZeile(u"minus.circle"_s, Kit::Role::orange, aufgabe, true, e.grund, bereich));
        }
    }

    // Rows the answer does not account for survive the replacement; the lead sees which.
    const std::vector<RACIEintrag> danach = m_ergebnis->matrixNachBestaetigung(projekt.raci, m_gesendet);
    // The split relies on matrixNachBestaetigung() putting the usable new rows first and the kept
    // old ones behind them. With 3 usable rows and 5 in danach, indexes 3 and 4 appear as
    // unchanged.
    const auto neu = static_cast<std::size_t>(std::ranges::count_if(m_ergebnis->zeilen, &RaciKonsolidierung::Zeile::brauchbar));
    if (danach.size() > neu) {
        spalte->addSpacing(Kit::space::row);
        spalte->addWidget(SheetFrame::ueberschrift(tr("Bleibt unverändert (%1)").arg(danach.size() - neu), bereich));
        for (std::size_t i = neu; i < danach.size(); ++i)
            spalte->addWidget(altZeile(u"checkmark.circle"_s, Kit::Role::green, danach[i].aufgabe, false, std::nullopt, bereich));
    }

    auto* verlauf = Kit::textLabel(verlaufText(projekt), Kit::Text::caption, bereich);
    verlauf->setObjectName(u"verlauf"_s);
    Kit::setTextRole(verlauf, Kit::Role::secondary);
    spalte->addSpacing(Kit::space::small);
    spalte->addWidget(verlauf);
    return bereich;
}

QString RaciConsolidateView::verlaufText(const Project& projekt) const
{
    // Both are needed for the promise: a signed-in user whose project has no server version gets
    // the warning as well.
    if (m_sync.kontoAktuell() && projekt.serverVersion)
        return tr("Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen.");
    return tr("Ohne Server-Anmeldung gibt es keinen Verlauf — die bisherige Matrix ist danach weg.");
}

void RaciConsolidateView::knoepfeFolgen()
{
    // A proposal without a usable row would only empty the matrix.
    uebernehmenKnopf()->setEnabled(!laedt() && m_ergebnis && m_ergebnis->hatBrauchbareZeile());
}

} // namespace kx
