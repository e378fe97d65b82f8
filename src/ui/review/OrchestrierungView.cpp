/*
 * Asks the LLM who should take which task of a project, lets the user switch each suggestion on or
 * off, and writes the confirmed ones to the project. laden() starts the coroutine lauf(), which
 * awaits the answer, has vorschlaegeAus() turn it into m_vorschlaege and calls beenden(), after
 * which ergebnisBereich() draws the rows. A toggled row goes through setAktiv() into that same
 * list, which knoepfeFolgen() checks and anwenden() passes to zuweisen(). The project changes only
 * in that last step.
 */
#include "ui/review/OrchestrierungView.h"

#include "ai/LLMClient.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/review/OrchestrierungZeile.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

using namespace Qt::StringLiterals;

OrchestrierungView::OrchestrierungView(QString projectId, ProjectStore& projects, PersonStore& personen, QWidget* parent)
    : KIReviewSheet({.symbol = u"brain.filled.head.profile"_s,
                     .titel = tr("KI-Orchestrierung"),
                     .bestaetigen = tr("Zuweisungen übernehmen"),
                     .minimumBreite = 620,
                     .groesse = {680, 600}},
                    std::move(projectId), projects, parent)
    , m_personen(personen)
{
    // Called here and not in the base constructor, because startBereich() is pure virtual there
    // and this class's version is not yet in reach.
    zeigen();
}

// Updates the list and the confirming button only; the area is not rebuilt. An unknown id changes
// no suggestion.
void OrchestrierungView::setAktiv(const QUuid& vorschlagId, bool aktiv)
{
    for (Vorschlag& v : m_vorschlaege)
        if (v.id == vorschlagId)
            v.aktiv = aktiv;
    knoepfeFolgen();
}

void OrchestrierungView::laden()
{
    lauf(this);
}

// Holds the sheet through a QPointer, because it can be closed and deleted while the coroutine
// waits at co_await.
QCoro::Task<> OrchestrierungView::lauf(QPointer<OrchestrierungView> view)
{
    const Project* gefunden = view->project();
    if (!gefunden) {
        // Without its project the sheet has nothing to ask; it says so instead of spinning on.
        view->beenden(tr("Orchestrierung fehlgeschlagen: Das Projekt ist nicht mehr vorhanden."));
        co_return;
    }
    // The inputs are copied, as the store may change during the wait. The pool is also fixed here:
    // the numbers in the answer are read as places in exactly this list.
    const Project projekt = *gefunden;
    const Date heute = Date::now();
    const std::vector<Person> personen = view->m_personen.personen();
    const std::vector<Skill> skills = view->m_personen.skills();
    const std::vector<Arbeitspool::PoolEintrag> pool = Arbeitspool::pool(projekt, personen, skills, heute);

    std::optional<OrchestrierungResult> antwort;
    std::optional<QString> fehler;
    try {
        // Given the sheet's abort object, which done() and the destructor trigger to stop the
        // request.
        const LLMClient client(view->abbruch());
        auto lauf = client.orchestrate({.projekt = projekt, .personen = personen, .skills = skills, .heute = heute});
        antwort = co_await std::move(lauf);
    } catch (...) {
        fehler = tr("Orchestrierung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    // The null test must come first, since offenNachLauf() needs a living sheet. Neither path
    // takes anything from the answer.
    if (!view || !view->offenNachLauf())
        co_return;
    if (antwort) {
        view->m_einschaetzung = antwort->einschaetzung;
        view->m_massnahmen = antwort->massnahmen;
        view->m_vorschlaege = vorschlaegeAus(*antwort, pool, projekt);
    }
    view->beenden(fehler);
}

// Turns the answer's numbered entries into suggestions and drops those it cannot place. With a
// pool of three tasks the numbers 0 to 2 are valid, while -1, 3, a missing number and a missing or
// blank person are skipped. The sign is tested before the cast, which would turn a negative number
// into a huge one.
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
        // Only a single match is accepted. If the name fits two participants or none, the
        // suggestion keeps the name as the answer gave it and has no beteiligterId, so it is
        // listed but cannot be applied.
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

// Works on the project as it is at confirmation, which may have lost a task since the run; such a
// suggestion is skipped.
void OrchestrierungView::zuweisen(Project& projekt, const std::vector<Vorschlag>& vorschlaege)
{
    for (const Vorschlag& v : vorschlaege) {
        if (!v.aktiv || !v.beteiligterId)
            continue;
        ProjektAufgabe* aufgabe = projekt.aufgabeMitId(v.aufgabeId);
        if (!aufgabe)
            continue;
        aufgabe->zugewiesenId = v.beteiligterId;
        // Only a task that is still geplant moves to the pool. One in any other status gets the
        // new person and keeps its status.
        if (aufgabe->status == ProjektAufgabe::Status::geplant)
            projekt.setStatus(v.aufgabeId, ProjektAufgabe::Status::imPool, u"KI-Vorschlag bestätigt: "_s + v.personName,
                              u"manuell"_s);
    }
}

void OrchestrierungView::anwenden()
{
    if (!project())
        return;
    // A sheet whose choice was not taken stays open and says so.
    if (!projects().aendern(projectId(), [this](Project& p) { zuweisen(p, m_vorschlaege); }))
        return meldung()->showMessage(MessageBar::Kind::error, NichtUebernommen::text(projects()));
    accept();
}

KIStart* OrchestrierungView::startBereich()
{
    return new KIStart(tr("Die KI gleicht Skills, Kapazitäten und Gate-Druck ab und schlägt Zuweisungen vor. "
                          "Jeder Vorschlag wird einzeln bestätigt — nichts wird automatisch gesetzt."),
                       tr("Vorschläge erzeugen"), [this] { starten(); });
}

QString OrchestrierungView::laufText() const
{
    return tr("KI matcht Skills, Kapazitäten und Gate-Druck …");
}

QWidget* OrchestrierungView::ergebnisBereich()
{
    // Has no parent yet; zeigen() inserts it into the sheet.
    auto* bereich = new QWidget;
    auto* spalte = new QVBoxLayout(bereich);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::card);

    if (!m_einschaetzung.isEmpty()) {
        auto* box = new RundeFlaeche(Kit::Role::accent, Kit::alpha::hint, Kit::radius::row, bereich);
        auto* boxSpalte = new QVBoxLayout(box);
        boxSpalte->setContentsMargins(Kit::margins(Kit::space::large));
        boxSpalte->addWidget(Kit::textLabel(m_einschaetzung, Kit::Text::body, box));
        box->setAccessibleName(m_einschaetzung);
        spalte->addWidget(box);
    }

    if (m_vorschlaege.empty()) {
        // A failed run has no result to describe: the message bar alone says why.
        if (fehler())
            return bereich;
        auto* leer = Kit::textLabel(tr("Keine Zuweisungs-Vorschläge — Pool leer oder keine passenden Skill-Profile."), Kit::Text::body, bereich);
        Kit::setTextRole(leer, Kit::Role::secondary);
        spalte->addWidget(leer);
    } else {
        spalte->addWidget(SheetFrame::ueberschrift(tr("Zuweisungs-Vorschläge"), bereich));
        for (const Vorschlag& v : m_vorschlaege) {
            auto* zeile = new OrchestrierungZeile(v, bereich);
            connect(zeile, &OrchestrierungZeile::umgeschaltet, this, &OrchestrierungView::setAktiv);
            spalte->addWidget(zeile);
        }
    }

    // Measures do not depend on suggestions: an answer with measures alone shows the empty note
    // and then this list.
    if (!m_massnahmen.empty()) {
        spalte->addSpacing(Kit::space::small);
        spalte->addWidget(SheetFrame::ueberschrift(tr("Maßnahmen-Vorschläge"), bereich));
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

// Uses the same condition as zuweisen(), so the button is enabled only if some suggestion could be
// applied. With one row switched off and another switched on but without a matched participant, it
// stays disabled. beenden() clears the loading flag before zeigen() comes here, so a finished run
// no longer blocks it.
void OrchestrierungView::knoepfeFolgen()
{
    const bool anwendbar = std::ranges::any_of(m_vorschlaege, [](const Vorschlag& v) { return v.aktiv && v.beteiligterId; });
    uebernehmenKnopf()->setEnabled(!laedt() && anwendbar);
}

} // namespace kx
