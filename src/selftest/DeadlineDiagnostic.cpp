/*
 * Looks up one stored session by id, sends its undated to-dos to the LLM in a single request and
 * prints a line for each to-do sent. A to-do's position in the stored analysis travels with it as
 * its index, and by this index the answer is matched back. The exit code from lauf reaches the
 * process through runAndExit.
 */
#include "selftest/DeadlineDiagnostic.h"
#include "selftest/LiveLLMLauf.h"

#include "ai/LLMClient.h"
#include "base/Graphemes.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace kx::DeadlineDiagnostic {

using namespace Qt::StringLiterals;

QCoro::Task<int> lauf(std::ostream& out, QString sessionId)
{
    QString fehler;
    const auto alle = DiagnoseDaten::sitzungen(fehler);
    if (!alle) {
        SelbsttestBericht::zeile(out, u"deadlinetest: FEHLER: "_s + fehler);
        co_return 1;
    }
    const auto s = std::find_if(alle->begin(), alle->end(), [&](const Session& x) { return x.id == sessionId; });
    if (s == alle->end() || !s->analysis) {
        SelbsttestBericht::zeile(out, u"deadlinetest: Session/ToDos nicht gefunden"_s);
        co_return 1;
    }
    std::vector<DeadlineTodo> todos;
    // The index counts dated to-dos too: if numbers 0 and 2 have a date, the entries sent carry 1
    // and 3.
    for (std::size_t i = 0; i < s->analysis->todos.size(); ++i) {
        const Todo& t = s->analysis->todos[i];
        if (!t.fristDatum)
            todos.push_back({int(i), t.aufgabe, t.frist});
    }
    SelbsttestBericht::zeile(out, u"deadlinetest: Meeting "_s + s->id + u" vom "_s + Todo::isoDay.format(s->createdAt) + u", "_s
                   + QString::number(todos.size()) + u" ToDos ohne Datum"_s);

    // Named rather than braced inside co_await: GCC 12 destroys such a temporary twice.
    LLMClient::InferDeadlines frage{.meetingDate = s->createdAt, .todos = todos};
    std::map<int, Date> tage;
    try {
        tage = co_await LLMClient().inferDeadlines(std::move(frage));
    } catch (...) {
        SelbsttestBericht::zeile(out, u"deadlinetest: FEHLER: "_s + aiFehlerMeldung(std::current_exception()));
        co_return 1;
    }
    // Walks the list that was sent, not the answer, so a to-do without an answer still gets a
    // line, with a dash for the day.
    for (const DeadlineTodo& t : todos) {
        const auto tag = tage.find(t.index);
        SelbsttestBericht::zeile(out, u"  ["_s + QString::number(t.index) + u"] "_s + (tag == tage.end() ? u"—"_s : Todo::isoDay.format(tag->second))
                       + u"  "_s + Graphemes::prefix(t.aufgabe, 55) + u" (Frist: "_s + t.frist.value_or(u"-"_s) + u")"_s);
    }
    co_return 0;
}

QCoro::Task<> runAndExit(QStringList args)
{
    // value(0) yields an empty string when no argument was given, where at(0) would be out of
    // range.
    const int code = co_await lauf(SelbsttestBericht::standardAusgabe(), args.value(0));
    LiveLLMLauf::beenden(code);
}

} // namespace kx::DeadlineDiagnostic
