/*
 * Converts a meeting to and from JSON and holds the rules for its title, its status after a failed
 * run and the dates of its to-dos. Reading fills the fields and then passes the status through
 * statusGelesen(), which looks at the analysis and the segments. The default title is stored in
 * German and recognised by its form; only titelAnzeige() translates it, and titelSetzen() compares
 * with that shown text before touching the stored one.
 */
#include "model/Session.h"

#include <QCoreApplication>

#include <algorithm>

namespace kx {

namespace {

// Both the stored title and the translation key; the prefix in istStandardTitel() must stay equal
// to the part before %1.
const char* const standardMuster = QT_TRANSLATE_NOOP("kx::Session", "Aufnahme %1");

bool istStandardTitel(const QString& title, const QString& id)
{
    // The length test leaves no room for text between prefix and id: for "20240305-091500" a
    // default title has exactly 9 + 15 = 24 units.
    const QLatin1StringView vorsatz("Aufnahme ");
    return title.size() == vorsatz.size() + id.size() && title.startsWith(vorsatz) && title.endsWith(id);
}

} // namespace

bool Session::hasDefaultTitle() const
{
    return title.isEmpty() || istStandardTitel(title, id);
}

SessionStatus Session::statusNachFehlschlag() const
{
    // An analysis alone is not enough here: a meeting whose status is not analyzed falls back to
    // its transcript.
    if (status == SessionStatus::analyzed && analysis)
        return SessionStatus::analyzed;
    return segments.empty() ? SessionStatus::error : SessionStatus::transcribed;
}

SessionStatus Session::statusGelesen() const
{
    if (status != SessionStatus::error)
        return status;
    if (analysis)
        return SessionStatus::analyzed;
    return segments.empty() ? SessionStatus::error : SessionStatus::transcribed;
}

QString Session::standardTitel(const QString& id)
{
    return QString::fromUtf8(standardMuster).arg(id);
}

QString Session::titelAnzeige() const
{
    if (!istStandardTitel(title, id))
        return title;
    return QCoreApplication::translate("kx::Session", standardMuster).arg(id);
}

bool fromJson(const JsonValue& v, Session& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    if (!r.require("id", out.id) || !r.require("title", out.title) || !r.require("createdAt", out.createdAt)
        || !r.require("status", out.status) || !r.require("duration", out.duration))
        return false;
    r.read("audioURL", out.audioURL);
    r.read("segments", out.segments);
    r.read("analysis", out.analysis);
    r.read("notes", out.notes);
    r.read("projectId", out.projectId);
    r.read("protokoll", out.protokoll);
    r.read("serverVersion", out.serverVersion);
    r.read("syncDirty", out.syncDirty);
    // Has to follow the reads above, since it derives the status from analysis and segments.
    out.status = out.statusGelesen();
    return true;
}

void toJson(JsonWriter& w, const Session& in)
{
    JsonObjectWriter o(w);
    o.write("id", in.id);
    o.write("title", in.title);
    o.write("createdAt", in.createdAt);
    o.write("status", in.status);
    o.write("duration", in.duration);
    o.writeIfPresent("audioURL", in.audioURL);
    o.write("segments", in.segments);
    o.writeIfPresent("analysis", in.analysis);
    o.write("notes", in.notes);
    o.writeIfPresent("projectId", in.projectId);
    o.writeIfPresent("protokoll", in.protokoll);
    o.writeIfPresent("serverVersion", in.serverVersion);
    o.write("syncDirty", in.syncDirty);
}

bool titelSetzen(Session& session, const QString& titel, const QString& gezeigt)
{
    if (titel == gezeigt)
        return false;
    QString neu = titel.isEmpty() ? Session::standardTitel(session.id) : titel;
    if (neu == session.title)
        return false;
    session.title = std::move(neu);
    return true;
}

std::optional<int> fristenEintragen(Session& session, const std::map<int, QUuid>& ids, const std::map<int, Date>& tage)
{
    if (!session.analysis)
        return std::nullopt;
    std::vector<Todo>& todos = session.analysis->todos;
    int gesetzt = 0;
    for (const auto& [index, tag] : tage) {
        const auto id = ids.find(index);
        if (id == ids.end())
            continue;
        const auto todo = std::ranges::find(todos, id->second, &Todo::id);
        // A date already set wins, so calling this twice with the same input dates nothing more
        // and returns 0.
        if (todo == todos.end() || todo->fristDatum)
            continue;
        todo->fristDatum = tag;
        ++gesetzt;
    }
    return gesetzt;
}

} // namespace kx
