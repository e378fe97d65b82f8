#include "ai/KIFrage.h"

#include "ai/AIError.h"
#include "ai/LLMClient.h"

namespace kx {

KIFrage::Suchlauf KIFrage::suchlauf(const QString& query, const std::optional<QString>& frage, const SearchScope& scope,
                                    const std::vector<const Session*>& sessions,
                                    const std::vector<const Project*>& projects, const std::function<bool()>& ueberholt)
{
    Suchlauf lauf;
    lauf.hits = SearchService::search(query, scope, sessions, projects, ueberholt);
    if (frage && !lauf.hits.empty())
        lauf.kontext = SearchService::context(*frage, lauf.hits, sessions, projects, kontextBudget);
    return lauf;
}

QCoro::Task<KIFrage::Antwort> KIFrage::beantworten(QString frage, QString kontext)
{
    Antwort antwort;
    // The task is made in a statement of its own: g++ 12 destroys the
    // temporaries of a co_await expression twice when the awaited task throws.
    auto aufgabe = LLMClient().searchAnswer({.question = frage, .context = kontext});
    try {
        antwort.text = co_await std::move(aufgabe);
    } catch (...) {
        antwort.fehler = tr("KI-Antwort fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    co_return antwort;
}

} // namespace kx
