#pragma once

#include "model/Project.h"
#include "model/Session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kx {

// One local hit: a meeting or a project whose text holds the query's words.
struct SearchHit {
    enum class Kind { meeting, projekt };

    Kind kind = Kind::meeting;
    QString refId;    // id of the session or the project
    QString title;
    QString subtitle; // meeting: its creation time in words; project: "Projekt"
    QString snippet;  // the text around the first match
    qint64 score = 0; // matches of all terms

    // "m-" or "p-" before refId: a session and a project never share one.
    QString id() const;

    bool operator==(const SearchHit&) const = default;
};

// Where to search: everywhere, or one project with its meetings.
struct SearchScope {
    std::optional<QString> projektId; // none: everywhere

    static SearchScope global() { return {}; }
    static SearchScope project(const QString& id) { return {id}; }
    bool isGlobal() const { return !projektId.has_value(); }

    bool operator==(const SearchScope&) const = default;
};

// The local full-text search over meetings and projects, and the context an
// LLM answers a question from. No index and no state: every call works on
// the records it is given. Matches ignore case and diacritics ("gebühr"
// finds "GEBUHR"); counts, cuts and radii are in user-perceived characters.
// Every function is pure and may run on any thread.
namespace SearchService {

// The lower-case words of at least three characters, split at everything
// that is neither letter nor number; duplicates stay, order is kept.
QStringList terms(const QString& query);

// Non-overlapping matches of every term in text, summed.
qint64 occurrences(const QString& text, const QStringList& terms);

// "…" + the text `radius` characters around the first match of the first
// term that occurs + "…", line breaks as blanks; empty without a match.
QString snippet(const QString& text, const QStringList& terms, int radius);

// The hits, best first; equal scores keep meetings before projects and the
// given order. `stop`, when given, is asked between records: a true answer
// ends the search early with no hits (the caller no longer wants them).
std::vector<SearchHit> search(const QString& query, const SearchScope& scope, std::span<const Session* const> sessions,
                              std::span<const Project* const> projects, const std::function<bool()>& stop = {});

// The text an LLM gets: blocks of at most the first eight hits, while more
// than 500 characters of the budget remain, the last block cut to fit.
QString context(const QString& query, const std::vector<SearchHit>& hits, std::span<const Session* const> sessions,
                std::span<const Project* const> projects, qsizetype maxChars);

// The searchable text of one record, as search() scans it.
QString searchableText(const Session& session);
QString searchableText(const Project& project);

} // namespace SearchService
} // namespace kx
