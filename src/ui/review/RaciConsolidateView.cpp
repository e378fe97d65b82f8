#include "ui/review/RaciConsolidateView.h"

#include "ai/LLMClient.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/review/LaufHinweis.h"
#include "ui/review/RaciZeilenKarte.h"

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
    : ReviewSheet(u"arrow.triangle.merge"_s, tr("RACI konsolidieren"), parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_sync(sync)
    , m_abbrechen(addAbbrechen())
    , m_uebernehmen(addBestaetigen(tr("Übernehmen (ersetzt die Matrix)")))
{
    setMinimumWidth(640);
    resize(700, 640);
    connect(m_uebernehmen, &QPushButton::clicked, this, &RaciConsolidateView::anwenden);
    // The start button, the counts and the kept rows follow the matrix as it is now.
    connect(&m_projects, &ProjectStore::projectsChanged, this, [this] {
        if (!m_gestartet || (m_ergebnis && !m_laedt))
            zeigen();
    });
    zeigen();
}

RaciConsolidateView::~RaciConsolidateView()
{
    m_abbruch.abbrechen();
}

const Project* RaciConsolidateView::project() const
{
    return m_projects.project(m_projectId);
}

void RaciConsolidateView::done(int ergebnis)
{
    m_geschlossen = true;
    m_abbruch.abbrechen();
    ReviewSheet::done(ergebnis);
}

void RaciConsolidateView::starten()
{
    if (m_gestartet)
        return;
    m_gestartet = true;
    m_laedt = true;
    zeigen();
    laden(this);
}

QCoro::Task<> RaciConsolidateView::laden(QPointer<RaciConsolidateView> view)
{
    const Project* gefunden = view->project();
    if (!gefunden || gefunden->raci.empty()) {
        view->m_fehler = tr("Keine RACI-Zeilen vorhanden.");
        view->m_laedt = false;
        view->zeigen();
        Q_EMIT view->ladenBeendet();
        co_return;
    }
    const Project projekt = *gefunden;
    view->m_gesendet = projekt.raci;

    std::optional<RaciKonsolidierung> antwort;
    std::optional<QString> fehler;
    try {
        const LLMClient client(view->m_abbruch);
        auto lauf = client.consolidateRaci({.projekt = projekt});
        antwort = co_await std::move(lauf);
    } catch (...) {
        fehler = tr("Konsolidierung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    if (!view)
        co_return;
    if (view->m_geschlossen) {
        Q_EMIT view->ladenBeendet();
        co_return;
    }
    if (antwort)
        view->m_ergebnis = std::move(antwort);
    if (fehler)
        view->m_fehler = fehler;
    view->m_laedt = false;
    view->zeigen();
    Q_EMIT view->ladenBeendet();
}

void RaciConsolidateView::anwenden()
{
    if (!m_uebernehmen->isEnabled())
        return;
    const Project* gefunden = project();
    if (!gefunden || !m_ergebnis)
        return;
    Project kopie = *gefunden;
    kopie.raci = m_ergebnis->matrixNachBestaetigung(kopie.raci, m_gesendet);
    m_projects.update(kopie);
    accept();
}

void RaciConsolidateView::zeigen()
{
    // The start button may be the sender of this call: the old area goes later.
    if (m_bereich) {
        m_bereich->hide();
        m_bereich->deleteLater();
    }
    m_bereich = nullptr;
    m_start = nullptr;
    m_verlauf = nullptr;
    const Project* projekt = project();
    if (!m_gestartet) {
        m_start = new KIStart(tr("Die KI bündelt Dubletten und Einzelaufgaben auf Deliverable-Ebene. Du siehst Vorher/Nachher "
                                 "und entscheidest danach — nichts wird ohne Bestätigung ersetzt."),
                              tr("Analysieren"), [this] { starten(); });
        m_start->setDeaktiviert(!projekt || projekt->raci.size() < 2);
        m_bereich = m_start;
    } else if (m_laedt) {
        m_bereich = new LaufHinweis(tr("KI bündelt die Matrix auf Deliverable-Ebene …"));
    } else if (m_ergebnis && projekt) {
        m_bereich = ergebnisBereich(*projekt);
    }
    if (m_bereich) {
        inhalt()->insertWidget(0, m_bereich);
        m_bereich->show();
    }
    if (m_fehler)
        meldung()->showMessage(MessageBar::Kind::error, *m_fehler);
    else
        meldung()->clear();
    knoepfeFolgen();
    // Return starts the run while its row shows; there is nothing to confirm yet.
    m_uebernehmen->setDefault(!m_start);
}

QWidget* RaciConsolidateView::ergebnisBereich(const Project& projekt)
{
    auto* bereich = new QWidget;
    auto* spalte = new QVBoxLayout(bereich);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::medium);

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
        spalte->addWidget(ReviewSheet::ueberschrift(tr("Entfällt (%1)").arg(m_ergebnis->entfernt.size()), bereich));
        for (const RaciKonsolidierung::Entfernt& e : m_ergebnis->entfernt) {
            std::optional<QString> aufgabe;
            if (e.nummer && *e.nummer >= 0 && static_cast<std::size_t>(*e.nummer) < m_gesendet.size())
                aufgabe = m_gesendet[static_cast<std::size_t>(*e.nummer)].aufgabe;
            spalte->addWidget(altZeile(u"minus.circle"_s, Kit::Role::orange, aufgabe, true, e.grund, bereich));
        }
    }

    // Rows the answer does not account for survive the replacement; the lead sees which.
    const std::vector<RACIEintrag> danach = m_ergebnis->matrixNachBestaetigung(projekt.raci, m_gesendet);
    const auto neu = static_cast<std::size_t>(std::ranges::count_if(m_ergebnis->zeilen, &RaciKonsolidierung::Zeile::brauchbar));
    if (danach.size() > neu) {
        spalte->addSpacing(Kit::space::row);
        spalte->addWidget(ReviewSheet::ueberschrift(tr("Bleibt unverändert (%1)").arg(danach.size() - neu), bereich));
        for (std::size_t i = neu; i < danach.size(); ++i)
            spalte->addWidget(altZeile(u"checkmark.circle"_s, Kit::Role::green, danach[i].aufgabe, false, std::nullopt, bereich));
    }

    m_verlauf = Kit::textLabel(verlaufText(projekt), Kit::Text::caption, bereich);
    Kit::setTextRole(m_verlauf, Kit::Role::secondary);
    spalte->addSpacing(Kit::space::small);
    spalte->addWidget(m_verlauf);
    return bereich;
}

QString RaciConsolidateView::verlaufText(const Project& projekt) const
{
    if (m_sync.kontoAktuell() && projekt.serverVersion)
        return tr("Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen.");
    return tr("Ohne Server-Anmeldung gibt es keinen Verlauf — die bisherige Matrix ist danach weg.");
}

void RaciConsolidateView::knoepfeFolgen()
{
    // A proposal without a usable row would only empty the matrix.
    m_uebernehmen->setEnabled(!m_laedt && m_ergebnis && m_ergebnis->hatBrauchbareZeile());
}

} // namespace kx
