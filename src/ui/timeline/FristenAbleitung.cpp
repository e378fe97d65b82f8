/*
 * Collects the undated action items of a project's meetings, asks the LLM for their due dates and
 * stores what comes back. anfragen builds one request per meeting that needs one; starten marks
 * the project as running and hands the list to the coroutine lauf, which awaits each answer,
 * passes it to eintragen and closes the run through beenden. The set of running projects allows
 * one run per project, and laufGeaendert fires after each change to it.
 */
#include "ui/timeline/FristenAbleitung.h"

#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "stores/SessionStore.h"

#include <algorithm>

namespace kx {

FristenAbleitung::FristenAbleitung(SessionStore& store)
    : QObject(&store)
    , m_store(store)
{
    // bei looks the runner up by this name, so both literals must stay the same; otherwise each
    // call would add another runner with its own m_laufend.
    setObjectName(QStringLiteral("fristenAbleitung"));
}

FristenAbleitung& FristenAbleitung::bei(SessionStore& store)
{
    if (auto* da = store.findChild<FristenAbleitung*>(QStringLiteral("fristenAbleitung"), Qt::FindDirectChildrenOnly))
        return *da;
    return *new FristenAbleitung(store);
}

int FristenAbleitung::ohneDatum(const std::vector<const Session*>& meetings)
{
    int anzahl = 0;
    for (const Session* s : meetings)
        if (s->analysis)
            anzahl += int(std::count_if(s->analysis->todos.begin(), s->analysis->todos.end(),
                                        [](const Todo& t) { return !t.fristDatum; }));
    return anzahl;
}

std::vector<FristenAbleitung::Anfrage> FristenAbleitung::anfragen(const std::vector<const Session*>& meetings)
{
    std::vector<Anfrage> alle;
    for (const Session* s : meetings) {
        if (!s->analysis)
            continue;
        Anfrage a{.sessionId = s->id, .meetingDate = s->createdAt, .todos = {}, .ids = {}};
        const std::vector<Todo>& todos = s->analysis->todos;
        for (std::size_t i = 0; i < todos.size(); ++i) {
            if (todos[i].fristDatum)
                continue;
            // The index is the position in the meeting's full list, not in the request: with item
            // 0 dated and 1 and 2 open, 1 and 2 are sent and ids holds the same numbers.
            a.todos.push_back({.index = int(i), .aufgabe = todos[i].aufgabe, .frist = todos[i].frist});
            a.ids.emplace(int(i), todos[i].id);
        }
        if (!a.todos.empty())
            alle.push_back(std::move(a));
    }
    return alle;
}

void FristenAbleitung::starten(const QString& projectId, std::vector<Anfrage> anfragen, QObject* empfaenger,
                               std::function<void(const std::optional<QString>&)> melden)
{
    if (m_laufend.contains(projectId))
        return;
    // Entered before lauf starts, because a QCoro task runs at once up to its first suspension and
    // could already reach beenden.
    m_laufend.insert(projectId);
    Q_EMIT laufGeaendert(projectId);
    [[maybe_unused]] auto task = lauf(this, projectId, std::move(anfragen), empfaenger, std::move(melden));
}

// Static, with copies and QPointers, since the coroutine goes on after starten has returned and
// may outlast runner and receiver.
QCoro::Task<> FristenAbleitung::lauf(QPointer<FristenAbleitung> self, QString projectId, std::vector<Anfrage> anfragen,
                                     QPointer<QObject> empfaenger, std::function<void(const std::optional<QString>&)> melden)
{
    const auto sagen = [&](const std::optional<QString>& text) {
        if (empfaenger && melden)
            melden(text);
    };
    int gesetzt = 0;
    for (Anfrage& anfrage : anfragen) {
        std::map<int, Date> tage;
        try {
            // Named rather than braced inside co_await: GCC 12 destroys such a temporary twice.
            LLMClient::InferDeadlines frage{.meetingDate = anfrage.meetingDate, .todos = anfrage.todos};
            tage = co_await LLMClient().inferDeadlines(std::move(frage));
        } catch (...) {
            // A failed request ends the whole run; dates already stored for earlier meetings stay.
            const QString meldung = tr("Fristen-Ableitung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
            if (self)
                self->beenden(projectId);
            sagen(meldung);
            co_return;
        }
        // The runner can have gone with its store during the wait; then nothing is written or
        // reported.
        if (!self)
            co_return;
        if (!tage.empty())
            gesetzt += self->eintragen(anfrage, tage);
    }
    // Closed before reporting, so a callback that asks laeuft gets false and may start the next
    // run.
    if (self)
        self->beenden(projectId);
    sagen(gesetzt == 0 ? std::optional(tr("Keine Fristen ableitbar — den ToDos fehlen konkrete Zeitangaben."))
                       : std::nullopt);
}

int FristenAbleitung::eintragen(const Anfrage& anfrage, const std::map<int, Date>& tage)
{
    std::optional<int> gesetzt;
    // The answer's positions name the items as they stood when asked; each
    // is found again by its id, so an item moved or removed meanwhile is
    // never dated by mistake, and a date set meanwhile stays.
    // Dates the store did not take (the meeting gone, a refusal its banner
    // names) are not counted as set.
    if (!m_store.aendern(anfrage.sessionId, [&](Session& s) { return (gesetzt = fristenEintragen(s, anfrage.ids, tage)).has_value(); }))
        return 0;
    return gesetzt.value_or(0);
}

void FristenAbleitung::beenden(const QString& projectId)
{
    m_laufend.remove(projectId);
    Q_EMIT laufGeaendert(projectId);
}

} // namespace kx
