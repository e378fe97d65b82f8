/*
 * Carries out the AI runs on a project. A start method takes a snapshot through beginnen, marks
 * the id busy and launches a static coroutine that awaits LLMClient; an evaluation with nothing to
 * do stops before that. Evaluation, gate analysis and consolidation write their answer through
 * m_projects.aendern to the project as it is by then, while the report goes straight to the
 * Melder. The coroutines hold the runner in a QPointer and check it after the wait, since it can
 * be deleted meanwhile. While the runner exists, each way out must pass through beenden, or the
 * project would refuse further runs.
 */
#include "ai/ProjektLaeufe.h"

#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"

#include <algorithm>

namespace kx {

namespace A = ProjektAuswertung;

// The project store is the parent and deletes the runner, so a plain reference to it is enough.
// The other two stores may go earlier and are held as QPointer.
ProjektLaeufe::ProjektLaeufe(ProjectStore& projects, SessionStore& sessions, PersonStore& personen)
    : QObject(&projects)
    , m_projects(projects)
    , m_sessions(&sessions)
    , m_personen(&personen)
{
    setObjectName(QStringLiteral("projektLaeufe"));
}

ProjektLaeufe& ProjektLaeufe::bei(ProjectStore& projects, SessionStore& sessions, PersonStore& personen)
{
    // The search relies on the object name set in the constructor; if the two differed, each call
    // would create another runner.
    if (auto* da = projects.findChild<ProjektLaeufe*>(QStringLiteral("projektLaeufe"), Qt::FindDirectChildrenOnly))
        return *da;
    return *new ProjektLaeufe(projects, sessions, personen);
}

// Empty once the session store is gone. The stable sort leaves meetings with the same createdAt in
// store order.
std::vector<Session> ProjektLaeufe::meetings(const QString& projectId) const
{
    std::vector<Session> out;
    if (!m_sessions)
        return out;
    for (const Session& s : m_sessions->sessions())
        if (s.projectId && *s.projectId == projectId)
            out.push_back(s);
    std::ranges::stable_sort(out, {}, &Session::createdAt);
    return out;
}

// Returns a copy, because a pointer into the store could not be kept across the wait. Nothing is
// marked busy here: the callers do that just before they launch the coroutine. The error line is
// cleared after both checks, so a refused start leaves an earlier message standing.
std::optional<Project> ProjektLaeufe::beginnen(const QString& projectId, const Melder& melder)
{
    if (m_projects.busy().contains(projectId))
        return std::nullopt;
    const Project* live = m_projects.project(projectId);
    if (!live)
        return std::nullopt;
    melden(melder, std::nullopt);
    return *live;
}

void ProjektLaeufe::beenden(const QString& projectId)
{
    m_projects.setBusy(projectId, false);
}

void ProjektLaeufe::melden(const Melder& melder, const std::optional<QString>& text)
{
    if (melder.empfaenger && melder.fehlerZeile)
        melder.fehlerZeile(text);
}

void ProjektLaeufe::nichtUebernommen(const Melder& melder, const QString& lauf) const
{
    const auto& grund = m_projects.abgelehnt();
    melden(melder, tr("%1 nicht gespeichert: %2").arg(lauf, grund ? *grund : tr("Das Projekt gibt es nicht mehr.")));
}

bool ProjektLaeufe::auswerten(const QString& projectId, bool force, Melder melder)
{
    std::optional<Project> snapshot = beginnen(projectId, melder);
    if (!snapshot)
        return false;
    A::Pruefung pruefung = A::pruefen(*snapshot, meetings(projectId), force);
    if (pruefung.nichtsZuTun()) {
        // Nothing new: no LLM is asked, and only the status line changes.
        // The project was read just now, and a status text is always writable.
        (void)m_projects.aendern(projectId, [](Project& p) {
            p.lastTriage = A::allesAktuellZeile();
            return true;
        });
        return true;
    }
    // Set before the launch, because the coroutine runs at once up to its first wait, and a second
    // start during that wait must already find the id in busy().
    m_projects.setBusy(projectId, true);
    // Dropping the task object does not cancel a QCoro coroutine; it runs on with its own frame.
    [[maybe_unused]] auto task = auswertungsLauf(this, std::move(*snapshot), std::move(pruefung), std::move(melder));
    return true;
}

// Static and with parameters by value, so that the frame owns what is needed after a wait. A
// partial run asks for a triage first and aggregates with the sections it returned; a complete run
// skips the triage and keeps TriageResult::alle().
QCoro::Task<> ProjektLaeufe::auswertungsLauf(QPointer<ProjektLaeufe> self, Project snapshot, A::Pruefung pruefung,
                                             Melder melder)
{
    const QString id = snapshot.id;
    const A::MeetingText md = A::markdown(pruefung.zuSenden);
    // The answer's task numbers are places in the list sent, not in the live list.
    const std::map<qint64, QUuid> aufgabenNummern = snapshot.arbeitsstandNummern();
    TriageResult sections = TriageResult::alle();
    QString statusLine = A::komplettZeile();
    std::optional<ProjectAIResult> antwort;
    bool nichtsZuAktualisieren = false;
    try {
        if (!pruefung.vollstaendig) {
            auto triage = LLMClient().triageProject({.projekt = snapshot,
                                                     .neueProtokolle = md.text,
                                                     .wissenGeaendert = pruefung.wissenGeaendert});
            sections = co_await std::move(triage);
            nichtsZuAktualisieren = A::nichtsMarkiert(sections);
            statusLine = nichtsZuAktualisieren ? A::triageOhneBereichZeile(sections) : sections.zusammenfassung();
        }
        if (!nichtsZuAktualisieren) {
            auto lauf = LLMClient().aggregateProject({.projekt = snapshot,
                                                      .meetingsMarkdown = md.text,
                                                      .sections = sections,
                                                      .delta = !pruefung.vollstaendig});
            antwort = co_await std::move(lauf);
        }
    } catch (...) {
        // Errors of both calls end here. The stored ids and fingerprint are left alone, so the
        // same meetings are still new on the next attempt.
        const QString text = tr("Projektauswertung fehlgeschlagen: %1").arg(aiFehlerMeldung(std::current_exception()));
        if (self)
            self->beenden(id);
        melden(melder, text);
        co_return;
    }
    if (!self)
        co_return;
    // Applied to the project as it is now, so edits made during the call stay.
    // The meetings taken as known are those of the start: one assigned while
    // the run waited is still new next time.
    const bool uebernommen = self->m_projects.aendern(id, [&](Project& p) {
        // If the triage marked nothing there is no answer to merge, but the ids and fingerprint
        // below still move on, so these meetings are not new next time.
        if (antwort)
            p.merge(*antwort, aufgabenNummern, md.nummern);
        p.analyzedMeetingIds = pruefung.bekannt;
        p.wissensFingerprint = pruefung.fingerprint;
        p.lastTriage = statusLine;
        return true;
    });
    // Released before a failure is reported, so a screen that reacts to the message can start a
    // run again.
    self->beenden(id);
    if (!uebernommen)
        self->nichtUebernommen(melder, tr("Projektauswertung"));
}

bool ProjektLaeufe::gateAnalyse(const QString& projectId, Melder melder)
{
    std::optional<Project> snapshot = beginnen(projectId, melder);
    if (!snapshot)
        return false;
    m_projects.setBusy(projectId, true);
    [[maybe_unused]] auto task = gateLauf(this, std::move(*snapshot), std::move(melder));
    return true;
}

QCoro::Task<> ProjektLaeufe::gateLauf(QPointer<ProjektLaeufe> self, Project snapshot, Melder melder)
{
    const QString id = snapshot.id;
    // Serves both the request and applyGateAnalyse, so the numbers in the answer refer to the
    // entries as sent, even if the board was edited during the wait.
    const GateAnalyseStand stand = snapshot.gateAnalyseStand();
    GateAnalyseResult antwort;
    try {
        auto lauf = LLMClient().gateAnalyse({.projekt = snapshot, .offene = stand.offene});
        antwort = co_await std::move(lauf);
        // An answer without gates is thrown into the catch below: it is reported as a failure and
        // the project stays unchanged.
        if (A::leer(antwort))
            throw AIError::empty();
    } catch (...) {
        const QString text = tr("Gate-Analyse fehlgeschlagen: %1").arg(aiFehlerMeldung(std::current_exception()));
        if (self)
            self->beenden(id);
        melden(melder, text);
        co_return;
    }
    if (!self)
        co_return;
    const bool uebernommen = self->m_projects.aendern(id, [&](Project& p) {
        // Counted before and after applying within one change, so suggestions added during the
        // wait are not taken for new ones. From 3 open to 5 gives 2; if fewer are open afterwards,
        // the line uses 0.
        const qint64 vorher = A::offeneVorschlaege(p);
        p.applyGateAnalyse(antwort, stand);
        const qint64 neu = A::offeneVorschlaege(p) - vorher;
        p.lastTriage = A::gateZeile(antwort, qint64(stand.offene.size()), std::max<qint64>(neu, 0));
        return true;
    });
    self->beenden(id);
    if (!uebernommen)
        self->nichtUebernommen(melder, tr("Gate-Analyse"));
}

bool ProjektLaeufe::konsolidieren(const QString& projectId, Melder melder)
{
    std::optional<Project> snapshot = beginnen(projectId, melder);
    if (!snapshot)
        return false;
    m_projects.setBusy(projectId, true);
    [[maybe_unused]] auto task = konsolidierungsLauf(this, std::move(*snapshot), std::move(melder));
    return true;
}

QCoro::Task<> ProjektLaeufe::konsolidierungsLauf(QPointer<ProjektLaeufe> self, Project snapshot, Melder melder)
{
    const QString id = snapshot.id;
    const auto offene = A::offeneEintraege(snapshot);
    // The entries as sent: merged entries are built from these values.
    const std::map<qint64, ProjektAufgabe> quellen = A::quellen(offene);
    ConsolidateResult antwort;
    try {
        auto lauf = LLMClient().consolidateBoard({.projektName = snapshot.name, .offene = offene});
        antwort = co_await std::move(lauf);
        if (A::leer(antwort))
            throw AIError::empty();
    } catch (...) {
        const QString text = tr("Konsolidierung fehlgeschlagen: %1").arg(aiFehlerMeldung(std::current_exception()));
        if (self)
            self->beenden(id);
        melden(melder, text);
        co_return;
    }
    if (!self)
        co_return;
    const bool uebernommen = self->m_projects.aendern(id, [&](Project& p) {
        p.applyConsolidation(antwort, quellen);
        // The starting count is that of the list sent; an entry added to the board during the wait
        // is not in it.
        p.lastTriage = A::konsolidierungsZeile(antwort, qint64(offene.size()));
        return true;
    });
    self->beenden(id);
    if (!uebernommen)
        self->nichtUebernommen(melder, tr("Konsolidierung"));
}

bool ProjektLaeufe::bericht(const QString& projectId, bool intern, Melder melder)
{
    std::optional<Project> snapshot = beginnen(projectId, melder);
    if (!snapshot)
        return false;
    m_projects.setBusy(projectId, true);
    [[maybe_unused]] auto task = berichtsLauf(this, std::move(*snapshot), intern, std::move(melder));
    return true;
}

QCoro::Task<> ProjektLaeufe::berichtsLauf(QPointer<ProjektLaeufe> self, Project snapshot, bool intern, Melder melder)
{
    const QString id = snapshot.id;
    const QDateTime bis = Clock::now();
    // self needs no check yet: the coroutine has not waited, so the runner that launched it still
    // exists.
    std::vector<Session> meetings = self->meetings(id);
    std::vector<Person> personen;
    std::vector<Skill> skills;
    // Without the person store the report is still requested, with empty lists.
    if (self->m_personen) {
        personen = self->m_personen->personen();
        skills = self->m_personen->skills();
    }
    QString text;
    try {
        auto lauf = LLMClient().statusReport({.projekt = std::move(snapshot),
                                              .meetings = std::move(meetings),
                                              .intern = intern,
                                              .von = Date::fromDateTime(A::berichtVon(bis)),
                                              .bis = Date::fromDateTime(bis),
                                              .personen = std::move(personen),
                                              .skills = std::move(skills)});
        text = co_await std::move(lauf);
    } catch (...) {
        const QString meldung = tr("Bericht fehlgeschlagen: %1").arg(aiFehlerMeldung(std::current_exception()));
        if (self)
            self->beenden(id);
        melden(melder, meldung);
        co_return;
    }
    // The report is not stored: nothing of the project changes.
    if (self)
        self->beenden(id);
    // Independent of self: the text is delivered even if the runner has gone, as long as the
    // receiver exists.
    if (melder.empfaenger && melder.bericht)
        melder.bericht(text);
}

} // namespace kx
