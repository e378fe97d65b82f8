/*
 * Loads a stored meeting and its project, sends the transcript with the team and the project's
 * background knowledge to the LLM, and prints the proposed name corrections with the number of
 * places each would change. The work is a coroutine that yields an exit code; a thin wrapper
 * awaits it and passes the code on to end the process. Load errors, an unknown session and a
 * failed request each print one line and yield 1.
 */
#include "selftest/NameFixDiagnostic.h"
#include "selftest/LiveLLMLauf.h"

#include "ai/LLMClient.h"
#include "meetings/NameFix.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace kx::NameFixDiagnostic {

using namespace Qt::StringLiterals;

QCoro::Task<int> lauf(std::ostream& out, QString sessionId)
{
    QString fehler;
    const auto alle = DiagnoseDaten::sitzungen(fehler);
    if (!alle) {
        SelbsttestBericht::zeile(out, u"namefixtest: FEHLER: "_s + fehler);
        co_return 1;
    }
    // The iterator points into the loaded list, which lives in the coroutine frame and so stays
    // valid across the await below.
    const auto s = std::find_if(alle->begin(), alle->end(), [&](const Session& x) { return x.id == sessionId; });
    if (s == alle->end()) {
        SelbsttestBericht::zeile(out, u"namefixtest: Session "_s + sessionId + u" nicht gefunden"_s);
        co_return 1;
    }
    std::optional<Project> projekt;
    if (s->projectId) {
        for (Project& p : DiagnoseDaten::projekte())
            if (p.id == *s->projectId) {
                projekt = std::move(p);
                break;
            }
    }
    // A session without a project, or with one that is no longer found, still runs, with an empty
    // team and empty knowledge.
    const std::vector<Beteiligter> team = projekt ? projekt->beteiligte : std::vector<Beteiligter>{};
    SelbsttestBericht::zeile(out, u"namefixtest: Session "_s + s->id + u", Projekt: "_s + (projekt ? projekt->name : u"—"_s) + u", Team: "_s
                   + QString::number(team.size()) + u" Personen"_s);

    QStringList texte;
    for (const Segment& segment : s->segments)
        texte.append(segment.text);
    // Named rather than braced inside co_await: GCC 12 destroys such a temporary twice.
    LLMClient::NameMapping frage{.transcript = texte.join(u'\n'), .team = team, .wissen = projekt ? projekt->systemwissen : QString()};
    std::vector<NamensKorrektur> korrekturen;
    try {
        korrekturen = co_await LLMClient().nameMapping(std::move(frage));
    } catch (...) {
        SelbsttestBericht::zeile(out, u"namefixtest: FEHLER: "_s + aiFehlerMeldung(std::current_exception()));
        co_return 1;
    }
    // No proposals is a valid answer and not a failure, hence exit code 0.
    if (korrekturen.empty()) {
        SelbsttestBericht::zeile(out, u"  keine Korrekturen vorgeschlagen"_s);
        co_return 0;
    }
    for (const NamensKorrektur& k : korrekturen) {
        QString text = u"  „"_s + k.falsch + u"“ -> „"_s + k.richtig + u"“"_s;
        // An empty personId equals no id, and an id from outside the team finds nobody; in both
        // cases the line is printed without a person.
        const auto person = std::find_if(team.begin(), team.end(), [&](const Beteiligter& b) { return k.personId == b.id; });
        if (k.personId && person != team.end())
            text += u"  [Person: "_s + person->name + u"]"_s;
        // Each correction alone on an unchanged copy, so counts do not influence each other.
        Session kopie = *s;
        text += u"  ("_s + QString::number(NameFix::apply({k}, kopie)) + u" Stelle(n))"_s;
        SelbsttestBericht::zeile(out, text);
    }
    co_return 0;
}

QCoro::Task<> runAndExit(QStringList args)
{
    // value(0) yields an empty string when no argument was given, so the search for the session
    // decides the outcome.
    const int code = co_await lauf(SelbsttestBericht::standardAusgabe(), args.value(0));
    LiveLLMLauf::beenden(code);
}

} // namespace kx::NameFixDiagnostic
