#pragma once

#include "ai/SearchService.h"
#include "base/Fadenpool.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kx {

// A question to the LLM about the user's own records: first the local search
// (on the thread pool, over copies of the stores' lists), then, only when it
// found something, the LLM answers from the best hits. The search sheet and
// the question box of a project both ask this way.
class KIFrage {
    Q_DECLARE_TR_FUNCTIONS(KIFrage)
public:
    struct Suchlauf {
        std::vector<SearchHit> hits;
        QString kontext; // for a question with hits: what the LLM gets
    };
    // The answer, or the German failure line when there is none.
    struct Antwort {
        std::optional<QString> text;
        QString fehler;
    };

    // The context the LLM gets, in characters.
    static constexpr qsizetype kontextBudget = 80000;

    // The hits of `query` in `scope`, searched on the thread pool. The lists
    // (RecordLists of meetings and projects) are copies taken by the caller
    // on its thread; their records are shared and never change. With a
    // question, the context for it is built from the hits; `ueberholt` is
    // asked between records and ends an unwanted search early.
    template<class Sessions, class Projects>
    static QFuture<Suchlauf> suchen(QString query, std::optional<QString> frage, SearchScope scope, Sessions sessions,
                                    Projects projects, std::function<bool()> ueberholt = {})
    {
        return Fadenpool::allgemein().zukunft([query = std::move(query), frage = std::move(frage), scope = std::move(scope),
                                  sessions = std::move(sessions), projects = std::move(projects),
                                  ueberholt = std::move(ueberholt)] {
            return suchlauf(query, frage, scope, sessions.zeiger(), projects.zeiger(), ueberholt);
        });
    }

    // Asks the LLM the question from the context.
    static QCoro::Task<Antwort> beantworten(QString frage, QString kontext);

private:
    static Suchlauf suchlauf(const QString& query, const std::optional<QString>& frage, const SearchScope& scope,
                             const std::vector<const Session*>& sessions, const std::vector<const Project*>& projects,
                             const std::function<bool()>& ueberholt);
};

} // namespace kx
