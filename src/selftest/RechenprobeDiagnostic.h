#pragma once

#include "base/JsonCoding.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Skill.h"

#include <QStringList>

#include <iosfwd>

namespace kx {

// "--rechenprobe [Datei]": reads a sample from a probe file and prints the
// results of the planning computations and the merge operations as canonical
// lines, so that a second implementation of the same rules can be compared
// with this one line by line. It checks nothing itself.
namespace RechenprobeDiagnostic {

// Which participants and which tasks the two merges join.
struct Hygiene {
    QUuid beteiligterQuelle;
    QUuid beteiligterZiel;
    QUuid aufgabeQuelle;
    QUuid aufgabeZiel;

    bool operator==(const Hygiene&) const = default;
};

// The probe file: every key required, unknown keys ignored.
struct Muster {
    Project projekt;
    std::vector<Person> personen;
    std::vector<Skill> skills;
    QString stichtagISO; // "2025-03-05T10:00:00", read as UTC
    Hygiene hygiene;

    bool operator==(const Muster&) const = default;
};

inline const QString standardDatei = QStringLiteral("Diagnose/rechenprobe/probe.json");

// args: empty, or the probe file's path. Returns the exit code: 0 after the
// printout, 2 when the file cannot be read, decoded or its day parsed.
int run(const QStringList& args, std::ostream& out);
[[noreturn]] void runAndExit(const QStringList& args);

} // namespace RechenprobeDiagnostic

bool fromJson(const JsonValue& v, RechenprobeDiagnostic::Hygiene& h);
void toJson(JsonWriter& w, const RechenprobeDiagnostic::Hygiene& h);
bool fromJson(const JsonValue& v, RechenprobeDiagnostic::Muster& m);
void toJson(JsonWriter& w, const RechenprobeDiagnostic::Muster& m);

} // namespace kx
