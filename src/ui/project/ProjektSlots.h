#pragma once

#include "ui/project/ProjektAktionen.h"

#include <QUuid>

#include <functional>

class QWidget;

namespace kx {

// The views of the project screen that later versions bring, one factory
// each: the screen asks here and places what it gets, so a finished view
// replaces its stand-in at this one place.
namespace ProjektSlots {

enum class Slot {
    kiKarte,          // AI card
    uebersicht,       // overview dashboard
    arbeitspool,      // planning module
    board,            // board
    sprints,          // sprints
    fluss,            // Kanban flow
    zeitplan,         // timeline
    budget,           // budget
    auswertung,       // estimate against actual
    regeln,           // rules and processes
    statusRollup,     // status roll-up of the planning module
    statusAuswertung, // the stored AI evaluation
    entscheidungen,   // decision log
    team,             // participants
    governance,       // governance text
    raci,             // RACI matrix
    risiken,          // risk register
    dokumente,        // document register
    systemwissen,     // background knowledge of the project
};

QWidget* machen(Slot slot, const ProjektKontext& kontext);

// The task inspector beside the main column, for one task; onClose closes it.
QWidget* aufgabenInspektor(const ProjektKontext& kontext, const QUuid& aufgabeId, std::function<void()> onClose);

} // namespace ProjektSlots
} // namespace kx
