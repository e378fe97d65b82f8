#pragma once

#include "base/JsonCoding.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/Skill.h"
#include "model/Team.h"

#include <optional>
#include <vector>

namespace kx {

// Read-only access of the self-test modes to the user's stored data. The
// files are read anew on every call, never through a store, and an
// unreadable or undecodable file counts as empty without a message.
namespace DiagnoseDaten {

// The light view of the people-pool file: all four keys are required,
// every other key of the file is ignored.
struct Pool {
    std::vector<Person> personen;
    std::vector<Skill> skills;
    std::vector<Team> teams;
    QString region; // default holiday region; empty: nationwide only

    bool operator==(const Pool&) const = default;
};

// Every stored project in file order.
std::vector<Project> projekte();
// The first stored project whose name equals `name` ignoring case.
std::optional<Project> projekt(const QString& name);
// Every stored project, in file order, whose name contains `teil` ignoring
// case; none for an empty `teil`.
std::vector<Project> projekteMit(const QString& teil);
// The stored pool, or the empty pool.
Pool pool();
// Every stored meeting in file order; nothing, with a German reason in
// `fehler`, when the sessions file cannot be read or decoded.
std::optional<std::vector<Session>> sitzungen(QString& fehler);

} // namespace DiagnoseDaten

bool fromJson(const JsonValue& v, DiagnoseDaten::Pool& p);
void toJson(JsonWriter& w, const DiagnoseDaten::Pool& p);

} // namespace kx
