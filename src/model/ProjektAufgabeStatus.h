#pragma once

#include "base/JsonCoding.h"

#include <span>

namespace kx {

// Workflow status of a task and of its sub-tasks, declared in workflow order.
// Known in code as ProjektAufgabe::Status. Three stored texts differ from the
// case names; only the stored texts are read.
enum class ProjektAufgabeStatus { geplant, imPool, inBearbeitung, inTest, zurAbnahme, abgenommen };

template<> struct EnumCoding<ProjektAufgabeStatus> {
    static constexpr std::array values{
        std::pair{ProjektAufgabeStatus::geplant, std::string_view("offen")},
        std::pair{ProjektAufgabeStatus::imPool, std::string_view("imPool")},
        std::pair{ProjektAufgabeStatus::inBearbeitung, std::string_view("inArbeit")},
        std::pair{ProjektAufgabeStatus::inTest, std::string_view("inTest")},
        std::pair{ProjektAufgabeStatus::zurAbnahme, std::string_view("zurAbnahme")},
        std::pair{ProjektAufgabeStatus::abgenommen, std::string_view("erledigt")},
    };
};

// The German label of a status, looked up in the translation table.
QString uiLabel(ProjektAufgabeStatus status);
// The German label whatever the interface language (LLM prompts are German).
QString deutschesLabel(ProjektAufgabeStatus status);

// The short label for dense rows ("Bearbeitung" for "in Bearbeitung").
QString kurzLabel(ProjektAufgabeStatus status);

// The statuses a user may change a task to, in menu order: forward along
// the workflow first, then back. Never the status itself.
std::span<const ProjektAufgabeStatus> erlaubteUebergaenge(ProjektAufgabeStatus status);

inline constexpr std::array alleAufgabenStatus{
    ProjektAufgabeStatus::geplant,       ProjektAufgabeStatus::imPool,     ProjektAufgabeStatus::inBearbeitung,
    ProjektAufgabeStatus::inTest,        ProjektAufgabeStatus::zurAbnahme, ProjektAufgabeStatus::abgenommen,
};

} // namespace kx
