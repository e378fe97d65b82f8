#pragma once

#include "ai/AIError.h"
#include "ai/BoardAntworten.h"
#include "ai/LLMAbbruch.h"
#include "ai/EvaluationTasks.h"
#include "ai/LLMConfig.h"
#include "ai/MeetingAntworten.h"
#include "base/Fadenpool.h"
#include "model/Analysis.h"
#include "model/Beteiligter.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Skill.h"

#include <QCoroTask>
#include <QCoroFuture>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <vector>

namespace kx {

// The program's only road to a language model. A value without state:
// callers make one where they need it and await one task on it, e.g.
//   auto lauf = LLMClient().searchAnswer({.question = q, .context = c});
//   const QString text = co_await std::move(lauf);
// Inside a coroutine, name a task's argument and start the task in a
// statement of its own; no lambda closure or braced aggregate sits inside a
// co_await expression (GCC 12 destroys such temporaries twice).
// Each task reads the provider configuration afresh, sends one streamed
// request (and at most one re-send after a dropped connection) and fails
// with AIError, LLMTransferFehler or a decoding error. A task is started
// only by a user action or a self-test mode, never by a constructor, a
// show event or a timer.
class LLMClient {
public:
    LLMClient() = default;
    // A task on this client stops when the handle is cancelled.
    explicit LLMClient(LLMAbbruch abbruch) : m_abbruch(std::move(abbruch)) {}

    // A question answered only from the context the caller assembled.
    struct SearchAnswer {
        QString question;
        QString context;
    };
    // The answer, trimmed.
    QCoro::Task<QString> searchAnswer(SearchAnswer args) const;

    // Meeting tasks
    // The meeting's analysis from its transcript ("[mm:ss] text" lines).
    // Fails like parse(), after logging the answer as "analyze".
    struct Analyze {
        QString transcript;
        std::vector<Person> personen;
        std::vector<Beteiligter> beteiligte;
    };
    QCoro::Task<Analysis> analyze(Analyze args) const;
    // Formal minutes of a meeting; a cut-off answer fails with
    // AIError::abgeschnitten, an unreadable one with AIError::jsonFehler.
    struct Protokoll {
        QString transcript;
        Date meetingDate;
        std::optional<QString> projektName;
        std::vector<Person> personen;
        std::vector<Beteiligter> beteiligte;
    };
    QCoro::Task<ProtokollDoc> protokoll(Protokoll args) const;
    // Candidate reports on the open tasks from a meeting transcript. Only
    // titles are sent; a candidate's number is resolved against the list sent.
    struct MeetingFeedback {
        QString transcript;
        std::vector<ProjektAufgabe> offeneAufgaben; // in the order numbered
    };
    QCoro::Task<MeetingRueckmeldungen> meetingRueckmeldungen(MeetingFeedback args) const;
    // Misheard names in a transcript, as corrections linked to a participant
    // where the answer names one.
    struct NameMapping {
        QString transcript;
        std::vector<Beteiligter> team;
        QString wissen; // the project's system knowledge, may be empty
    };
    QCoro::Task<std::vector<NamensKorrektur>> nameMapping(NameMapping args) const;
    // Due days for meeting to-dos, relative words resolved against the
    // meeting date; the result maps the caller's indices to days. Writes no
    // log: an answer without an object fails with the reader's own error.
    struct InferDeadlines {
        Date meetingDate;
        std::vector<DeadlineTodo> todos;
    };
    QCoro::Task<std::map<int, Date>> inferDeadlines(InferDeadlines args) const;
    // Transcript passages that help with one task, from numbered meetings.
    struct RuestkastenSnippets {
        ProjektAufgabe aufgabe;
        std::vector<Session> meetings;
    };
    QCoro::Task<SnippetVorschlaege> ruestkastenSnippets(RuestkastenSnippets args) const;
    // The actions that follow from the current version of a note.
    struct NotizAnalyse {
        Notiz notiz;
        Project projekt; // its name and its participants' names are sent
    };
    QCoro::Task<NotizAnalyseResult> notizAnalyse(NotizAnalyse args) const;

    // Decodes an answer of the meeting analysis. Fails with
    // AIError::abgeschnitten for an object cut off by the output budget, and
    // with the JSON reader's own error for an answer that holds no object.
    static Analysis parse(const QString& answer);

    // Evaluation tasks
    // Which areas of the project's file the new minutes call for. An answer
    // that cannot be read is logged and asks for every area.
    QCoro::Task<TriageResult> triageProject(TriageProject args) const;
    // The evaluation of the project, for Project::merge; read as it came.
    QCoro::Task<ProjectAIResult> aggregateProject(AggregateProject args) const;
    // A status report as Markdown, trimmed; the answer is not decoded.
    QCoro::Task<QString> statusReport(StatusReport args) const;
    // A stage-gate structure, for Project::applyGateAnalyse; read as it came.
    QCoro::Task<GateAnalyseResult> gateAnalyse(GateAnalyse args) const;

    // Board and staffing tasks
    // Numbers in their answers are positions in the lists sent; the caller
    // keeps those lists to resolve them.

    // The planning state of a project (team, unreleased gate lights, skill
    // bottlenecks, the ready pool numbered by urgency) with a request for
    // assignments and measures. Changes nothing.
    struct Orchestrate {
        Project projekt;
        std::vector<Person> personen;
        std::vector<Skill> skills;
        Date heute;
    };
    QCoro::Task<OrchestrierungResult> orchestrate(Orchestrate args) const;

    // One progress report on `aufgabe`; `offeneAufgaben` are the other open
    // tasks it may wait for.
    struct KlassifiziereRueckmeldung {
        QString text;
        ProjektAufgabe aufgabe;
        std::vector<ProjektAufgabe> offeneAufgaben;
    };
    QCoro::Task<RueckmeldungKlassifikation> klassifiziereRueckmeldung(KlassifiziereRueckmeldung args) const;

    // The open board entries, each under the number given with it, for a
    // compact board; Project::applyConsolidation applies the answer.
    struct ConsolidateBoard {
        QString projektName;
        std::vector<std::pair<qint64, ProjektAufgabe>> offene;
    };
    QCoro::Task<ConsolidateResult> consolidateBoard(ConsolidateBoard args) const;

    // The project's RACI matrix and participant names for a leaner matrix.
    struct ConsolidateRaci {
        Project projekt;
    };
    QCoro::Task<RaciKonsolidierung> consolidateRaci(ConsolidateRaci args) const;

    // The open items (numbered in this order), the gates, finished items for
    // reference and number pairs that are known to be no duplicates.
    struct Hygiene {
        std::vector<ProjektAufgabe> offeneAufgaben;
        std::vector<ProjektGate> gates;
        std::vector<ProjektAufgabe> erledigte;
        std::vector<std::pair<qint64, qint64>> keinDuplikatPaare;
    };
    QCoro::Task<HygieneErgebnis> hygiene(Hygiene args) const;

    // The user prompts of these tasks (the pool and its planning facts computed anew).
    static QString orchestrierungsPrompt(const Orchestrate& args);
    static QString rueckmeldungsPrompt(const KlassifiziereRueckmeldung& args);
    static QString konsolidierungsPrompt(const ConsolidateBoard& args);
    static QString raciPrompt(const Project& projekt);
    static QString hygienePrompt(const Hygiene& args);

    // The people the model must take as known: participants first, then pool
    // persons, each name once, with the participant's organisation and
    // function as binding details. E-mail, phone and notes never appear.
    // Empty when nobody is left to list; at most `maxBekannte` entries.
    static QString bekanntenBlock(const std::vector<Person>& personen, const std::vector<Beteiligter>& beteiligte);
    static constexpr int maxBekannte = 60;

    // The chat-completions address: the base without trailing "/" plus "/chat/completions".
    static QString openAIURL(const QString& baseURL);
    // The messages address: trailing "/" and one final "/v1" removed, then "/v1/messages".
    static QString anthropicURL(const QString& baseURL);
    // Whether a failed transfer is sent once more: a dropped connection, a
    // time-out, a host that cannot be reached and a missing network.
    static bool lohntWiederholung(const LLMTransferFehler& fehler);

    // Appends an undecodable answer to ai-error.log in the data folder
    // (owner-only). False when that failed; nothing is written elsewhere.
    [[nodiscard]] static bool logBadResponse(const QString& label, const QString& raw);

    // Runs work on the thread pool and hands its result, or its exception,
    // back to the awaiting task.
    template<class F> static auto imHintergrund(F work) -> QCoro::Task<std::invoke_result_t<F>>;

private:
    // What one task sends.
    struct Auftrag {
        QString system;
        QString user;
        int maxTokens = 0;
    };

    // Frame step 1: the configuration in force, or AIError::notConfigured.
    static LLMConfig konfiguration();
    // Frame steps 4 to 6: sent in the configured format, re-sent once
    // after a dropped connection; an answer without any character fails.
    QCoro::Task<QString> antwort(LLMConfig config, Auftrag auftrag) const;
    QCoro::Task<QString> streamOpenAI(const LLMConfig& config, const Auftrag& auftrag) const;
    QCoro::Task<QString> streamAnthropic(const LLMConfig& config, const Auftrag& auftrag) const;
    QCoro::Task<QString> uebertragen(QString url, QList<std::pair<QByteArray, QByteArray>> kopf, QByteArray body,
                                     APIStyle stil) const;

    LLMAbbruch m_abbruch;
};

template<class F> auto LLMClient::imHintergrund(F work) -> QCoro::Task<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    struct Ausgang {
        std::optional<R> wert;
        std::exception_ptr fehler;
    };
    // The closure and the future are named: no temporary sits in the co_await.
    auto fangend = [work = std::move(work)]() mutable {
        Ausgang a;
        try {
            a.wert.emplace(work());
        } catch (...) {
            a.fehler = std::current_exception();
        }
        return a;
    };
    QFuture<Ausgang> zukunft = Fadenpool::allgemein().zukunft(std::move(fangend));
    Ausgang ausgang = co_await zukunft;
    if (ausgang.fehler)
        std::rethrow_exception(ausgang.fehler);
    co_return std::move(*ausgang.wert);
}

} // namespace kx
