/*
 * Reads the stored projects, people pool and meetings straight from their files for the
 * self-tests. The lookups by name go through projekte(), so each call opens and decodes the whole
 * projects file again. A failed read of projects or pool collapses to an empty value; sitzungen()
 * alone keeps a failure apart from an empty list and gives the reason.
 */
#include "selftest/DiagnoseDaten.h"

#include "base/Paths.h"
#include "stores/PersonStore.h"

#include <QFile>

#include <algorithm>

namespace kx {

namespace {

// A file that does not open and content that does not decode both give nullopt, so callers cannot
// tell the two apart.
template<class T> std::optional<T> leseDatei(const QString& pfad)
{
    QFile file(pfad);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeJson<T>(file.readAll());
}

} // namespace

std::vector<Project> DiagnoseDaten::projekte()
{
    return leseDatei<std::vector<Project>>(Paths::projectsFile()).value_or(std::vector<Project>{});
}

std::vector<Project> DiagnoseDaten::projekteMit(const QString& teil)
{
    // Every name contains the empty text; a blank argument names no project.
    if (teil.isEmpty())
        return {};
    std::vector<Project> alle = projekte();
    // Erasing the misses in place keeps the matches in file order, so the first one is the
    // earliest stored.
    std::erase_if(alle, [&](const Project& p) { return !p.name.contains(teil, Qt::CaseInsensitive); });
    return alle;
}

std::optional<Project> DiagnoseDaten::projekt(const QString& name)
{
    auto alle = projekte();
    const auto it = std::find_if(alle.begin(), alle.end(),
                                 [&](const Project& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == alle.end())
        return std::nullopt;
    return std::move(*it);
}

DiagnoseDaten::Pool DiagnoseDaten::pool()
{
    return leseDatei<Pool>(PersonStore::file()).value_or(Pool{});
}

std::optional<std::vector<Session>> DiagnoseDaten::sitzungen(QString& fehler)
{
    // fehler is assigned only on the two failure paths; after a success it still holds whatever
    // the caller had in it.
    QFile datei(Paths::stateFile());
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Sitzungsdatei ") + datei.fileName() + QStringLiteral(" nicht lesbar");
        return std::nullopt;
    }
    QString grund;
    auto liste = decodeJson<std::vector<Session>>(datei.readAll(), &grund);
    if (!liste)
        fehler = QStringLiteral("Sitzungsdatei nicht lesbar: ") + grund;
    return liste;
}

bool fromJson(const JsonValue& v, DiagnoseDaten::Pool& p)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // The results of the list reads below are not looked at, so a value that is no array has to be
    // rejected here; an empty array passes.
    for (const std::string_view key : {"personen", "skills", "teams"})
        if (!r.value(key).isArray())
            return false;
    if (!r.require("region", p.region))
        return false;
    // The records inside read as tolerantly as the people store reads them.
    r.read("personen", p.personen);
    r.read("skills", p.skills);
    r.read("teams", p.teams);
    return true;
}

void toJson(JsonWriter& w, const DiagnoseDaten::Pool& p)
{
    JsonObjectWriter o(w);
    o.write("personen", p.personen);
    o.write("skills", p.skills);
    o.write("teams", p.teams);
    o.write("region", p.region);
}

} // namespace kx
