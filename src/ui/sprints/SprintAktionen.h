#pragma once

#include "ui/sprints/AufgabenListe.h"

#include <functional>

namespace kx {

struct Project;
struct Sprint;

// What the parts of the sprint tab ask of it: the live project and the
// writes, each of which goes through the store at once.
struct SprintAktionen {
    std::function<const Project*()> projekt;
    // Changes the first sprint with the id; a sprint gone changes nothing.
    std::function<void(const QUuid& sprintId, const std::function<void(Sprint&)>&)> setSprint;
    std::function<void(const QUuid& sprintId)> loeschen;
    AufgabenListe::Aktionen zeilen;
};

} // namespace kx
