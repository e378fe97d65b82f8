#include "ui/review/OrchestrierungView.h"

#include "ai/LLMClient.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/review/GetoenteFlaeche.h"
#include "ui/review/LaufHinweis.h"
#include "ui/review/OrchestrierungZeile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

using namespace Qt::StringLiterals;

OrchestrierungView::OrchestrierungView(QString projectId, ProjectStore& projects, PersonStore& personen, QWidget* parent)
    : ReviewSheet(u"brain.filled.head.profile"_s, tr("KI-Orchestrierung"), parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_personen(personen)
    , m_abbrechen(addAbbrechen())
    , m_uebernehmen(addBestaetigen(tr("Zuweisungen übernehmen")))
{
    setMinimumWidth(620);
    resize(680, 600);
    connect(m_uebernehmen, &QPushButton::clicked, this, &OrchestrierungView::anwenden);
    zeigen();
}

OrchestrierungView::~OrchestrierungView()
{
    m_abbruch.abbrechen();
}

const Project* OrchestrierungView::project() const
{
    return m_projects.project(m_projectId);
}

void OrchestrierungView::done(int ergebnis)
{
    m_geschlossen = true;
    m_abbruch.abbrechen();
    ReviewSheet::done(ergebnis);
}

void OrchestrierungView::setAktiv(const QUuid& vorschlagId, bool aktiv)
{
    for (Vorschlag& v : m_vorschlaege)
        if (v.id == vorschlagId)
            v.aktiv = aktiv;
    knoepfeFolgen();
}

void OrchestrierungView::starten()
{
    if (m_gestartet)
        return;
    m_gestartet = true;
    m_laedt = true;
    zeigen();
    laden(this);
}

QCoro::Task<> OrchestrierungView::laden(QPointer<OrchestrierungView> view)
{
    const Project* gefunden = view->project();
    if (!gefunden) {
        // Without its project the sheet has nothing to ask; it says so instead of spinning on.
        view->m_laedt = false;
        view->m_fehler = tr("Orchestrierung fehlgeschlagen: Das Projekt ist nicht mehr vorhanden.");
        view->zeigen();
        Q_EMIT view->ladenBeendet();
        co_return;
    }
    const Project projekt = *gefunden;
    const Date heute = Date::now();
    const std::vector<Person> personen = view->m_personen.personen();
    const std::vector<Skill> skills = view->m_personen.skills();
    const std::vector<Arbeitspool::PoolEintrag> pool = Arbeitspool::pool(projekt, personen, skills, heute);

    std::optional<OrchestrierungResult> antwort;
    std::optional<QString> fehler;
    try {
        const LLMClient client(view->m_abbruch);
        auto lauf = client.orchestrate({.projekt = projekt, .personen = personen, .skills = skills, .heute = heute});
        antwort = co_await std::move(lauf);
    } catch (...) {
        fehler = tr("Orchestrierung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    if (!view)
        co_return;
    if (view->m_geschlossen) {
        Q_EMIT view->ladenBeendet();
        co_return;
    }
    if (antwort) {
        view->m_einschaetzung = antwort->einschaetzung;
        view->m_massnahmen = antwort->massnahmen;
        view->m_vorschlaege = vorschlaegeAus(*antwort, pool, projekt);
    }
    view->m_fehler = fehler;
    view->m_laedt = false;
    view->zeigen();
    Q_EMIT view->ladenBeendet();
}

std::vector<OrchestrierungView::Vorschlag> OrchestrierungView::vorschlaegeAus(const OrchestrierungResult& antwort,
                                                                             const std::vector<Arbeitspool::PoolEintrag>& pool,
                                                                             const Project& projekt)
{
    std::vector<Vorschlag> result;
    for (const OrchestrierungResult::Zuweisung& z : antwort.zuweisungen) {
        if (!z.nummer || *z.nummer < 0 || static_cast<std::size_t>(*z.nummer) >= pool.size() || !z.person)
            continue;
        const QString name = TextMatch::horizontalGetrimmt(*z.person);
        if (name.isEmpty())
            continue;
        const ProjektAufgabe& aufgabe = pool[static_cast<std::size_t>(*z.nummer)].aufgabe;
        const std::vector<Beteiligter> genannt = projekt.beteiligteGenanntIn(name);
        const Beteiligter* treffer = genannt.size() == 1 ? &genannt.front() : nullptr;
        result.push_back({.id = QUuid::createUuid(),
                          .aktiv = true,
                          .aufgabeId = aufgabe.id,
                          .titel = aufgabe.titel,
                          .personName = treffer ? treffer->name : name,
                          .beteiligterId = treffer ? std::optional<QUuid>(treffer->id) : std::nullopt,
                          .begruendung = z.begruendung.value_or(QString())});
    }
    return result;
}

void OrchestrierungView::zuweisen(Project& projekt, const std::vector<Vorschlag>& vorschlaege)
{
    for (const Vorschlag& v : vorschlaege) {
        if (!v.aktiv || !v.beteiligterId)
            continue;
        ProjektAufgabe* aufgabe = projekt.aufgabeMitId(v.aufgabeId);
        if (!aufgabe)
            continue;
        aufgabe->zugewiesenId = v.beteiligterId;
        if (aufgabe->status == ProjektAufgabe::Status::geplant)
            projekt.setStatus(v.aufgabeId, ProjektAufgabe::Status::imPool, u"KI-Vorschlag bestätigt: "_s + v.personName,
                              u"manuell"_s);
    }
}

void OrchestrierungView::anwenden()
{
    if (!m_uebernehmen->isEnabled())
        return;
    const Project* gefunden = project();
    if (!gefunden)
        return;
    Project kopie = *gefunden;
    zuweisen(kopie, m_vorschlaege);
    m_projects.update(kopie);
    accept();
}

void OrchestrierungView::zeigen()
{
    // The start button may be the sender of this call: the old area goes later.
    if (m_bereich) {
        m_bereich->hide();
        m_bereich->deleteLater();
    }
    m_bereich = nullptr;
    m_start = nullptr;
    if (!m_gestartet) {
        m_start = new KIStart(tr("Die KI gleicht Skills, Kapazitäten und Gate-Druck ab und schlägt Zuweisungen vor. "
                                 "Jeder Vorschlag wird einzeln bestätigt — nichts wird automatisch gesetzt."),
                              tr("Vorschläge erzeugen"), [this] { starten(); });
        m_bereich = m_start;
    } else if (m_laedt) {
        m_bereich = new LaufHinweis(tr("KI matcht Skills, Kapazitäten und Gate-Druck …"));
    } else {
        m_bereich = ergebnisBereich();
    }
    inhalt()->insertWidget(0, m_bereich);
    m_bereich->show();
    if (m_fehler)
        meldung()->showMessage(MessageBar::Kind::error, *m_fehler);
    else
        meldung()->clear();
    knoepfeFolgen();
    // Return starts the run while its row shows; there is nothing to confirm yet.
    m_uebernehmen->setDefault(!m_start);
}

QWidget* OrchestrierungView::ergebnisBereich()
{
    auto* bereich = new QWidget;
    auto* spalte = new QVBoxLayout(bereich);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::card);

    if (!m_einschaetzung.isEmpty()) {
        auto* box = new GetoenteFlaeche(Kit::Role::accent, Kit::alpha::hint, Kit::space::large, bereich);
        box->spalte()->addWidget(Kit::textLabel(m_einschaetzung, Kit::Text::body, box));
        box->setAccessibleName(m_einschaetzung);
        spalte->addWidget(box);
    }

    if (m_vorschlaege.empty()) {
        auto* leer = Kit::textLabel(tr("Keine Zuweisungs-Vorschläge — Pool leer oder keine passenden Skill-Profile."), Kit::Text::body, bereich);
        Kit::setTextRole(leer, Kit::Role::secondary);
        spalte->addWidget(leer);
    } else {
        spalte->addWidget(ReviewSheet::ueberschrift(tr("Zuweisungs-Vorschläge"), bereich));
        for (const Vorschlag& v : m_vorschlaege) {
            auto* zeile = new OrchestrierungZeile(v, bereich);
            connect(zeile, &OrchestrierungZeile::umgeschaltet, this, &OrchestrierungView::setAktiv);
            spalte->addWidget(zeile);
        }
    }

    if (!m_massnahmen.empty()) {
        spalte->addSpacing(Kit::space::small);
        spalte->addWidget(ReviewSheet::ueberschrift(tr("Maßnahmen-Vorschläge"), bereich));
        for (const QString& m : m_massnahmen) {
            auto* zeile = new QHBoxLayout;
            zeile->setSpacing(Kit::space::medium);
            auto* icon = new QLabel(bereich);
            icon->setPixmap(symbolPixmap(u"exclamationmark.triangle"_s, Kit::symbolPixels(11),
                                         Kit::colour(Kit::Role::orange, palette()), devicePixelRatioF()));
            zeile->addWidget(icon, 0, Qt::AlignTop);
            zeile->addWidget(Kit::textLabel(m, Kit::Text::body, bereich), 1);
            spalte->addLayout(zeile);
        }
        auto* hinweis = Kit::textLabel(tr("Maßnahmen sind Empfehlungen an dich — sie werden nicht automatisch umgesetzt."), Kit::Text::body, bereich);
        hinweis->setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(hinweis, Kit::Role::secondary);
        spalte->addWidget(hinweis);
    }
    return bereich;
}

void OrchestrierungView::knoepfeFolgen()
{
    const bool anwendbar = std::ranges::any_of(m_vorschlaege, [](const Vorschlag& v) { return v.aktiv && v.beteiligterId; });
    m_uebernehmen->setEnabled(!m_laedt && anwendbar);
}

} // namespace kx
