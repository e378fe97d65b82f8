#pragma once

#include "model/Beteiligter.h"
#include "model/Person.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx::PersonLinker {

// One name variant to look for in a text, and whom it names.
struct Kandidat {
    QString variante;                    // the name as stored, or its first word
    std::optional<QUuid> beteiligterId; // none for a pool person
    std::optional<QUuid> mitarbeiterId; // the pool person, also of a linked participant

    bool operator==(const Kandidat&) const = default;
};

// The project's participants, then the pool persons not already named by a
// participant, then unique first names; longest variant first, stable.
// Names shorter than four characters are never looked for.
std::vector<Kandidat> kandidaten(const std::vector<Beteiligter>& beteiligte, const std::vector<Person>& mitarbeiter);

// The first candidate of the list mentioned in the text as a whole word
// (no letter directly before or after), ignoring case.
std::optional<Kandidat> erwaehnt(const QString& text, const std::vector<Kandidat>& kandidaten);

} // namespace kx::PersonLinker
