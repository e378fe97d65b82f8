#pragma once

#include "model/Project.h"
#include "planning/Budget.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// What the Board shows of a project, computed afresh at every drawing: the
// progress, the groups of entries (by gate, without gate, by kind) split into
// open and done, the budget line of a gate, and the records its buttons add.
namespace kx::Board {

// Done is accepted; every other status, "zur Abnahme" included, is open.
bool erledigt(const ProjektAufgabe& eintrag);

struct Fortschritt {
    qint64 abgenommen = 0;   // accepted tasks and milestones
    qint64 gezaehlt = 0;     // tasks and milestones
    qint64 offeneTopics = 0; // topics not accepted

    // 0 when nothing is counted.
    double anteil() const;
    // "3/8 abgenommen · 2 Topics offen"; the topic part only with open topics.
    QString text() const;
};
Fortschritt fortschritt(const Project& projekt);

using Eintraege = std::vector<const ProjektAufgabe*>;

// Every kind, in stored order.
Eintraege imGate(const Project& projekt, const QUuid& gateId);
// Entries with no gate and entries whose gate is not in the project, so an
// entry never drops out of every group.
Eintraege ohneGate(const Project& projekt);
// The entries of every gate id they name, in stored order, in one pass: a
// gate without entries has no key.
QHash<QUuid, Eintraege> nachGate(const Project& projekt);
// The gates whose card reads something else in `neu` than in `alt`, when
// only entries changed (an entry moved between gates touches both); none when
// anything else a card reads changed or entries came or went, so every card
// has to follow.
std::optional<QSet<QUuid>> geaenderteGates(const Project& alt, const Project& neu);
// All entries of a kind, whatever their gate.
Eintraege derArt(const Project& projekt, ProjektAufgabe::Art art);

struct Teilung {
    Eintraege offen;
    Eintraege erledigt;
};
// Both halves keep the given order.
Teilung teilen(const Eintraege& eintraege);
qint64 offene(const Eintraege& eintraege);
// "2/5": done of all, every kind counted.
QString zaehler(const Eintraege& eintraege);

// Who a row names: the assigned participant, else the linked one, else the
// free text; external when the participant has no pool person. None for a
// milestone, topic or appointment without a name; a task always has a chip.
struct PersonAnzeige {
    QString name;
    bool extern_ = false;
    bool operator==(const PersonAnzeige&) const = default;
};
std::optional<PersonAnzeige> person(const Project& projekt, const ProjektAufgabe& eintrag);

// The gate "Gate hinzufügen" appends: after the highest order value (freed
// values are not reused), named after that value, open, unnumbered.
ProjektGate neuesGate(const Project& projekt);
// Removes the gate; its entries stay, without a gate. The id is taken by
// value: callers pass ids that live in the gate being removed.
void gateEntfernen(Project& projekt, QUuid gateId);
// Releases the first gate with the id, or takes its release back.
void gateUmschalten(Project& projekt, const QUuid& gateId);
// An empty entry of a kind, planned, added by hand, created now.
ProjektAufgabe neuerEintrag(ProjektAufgabe::Art art, const std::optional<QUuid>& gateId);

// The budget line of a gate card.
struct BudgetZeile {
    // None while no budget is entered: then the line names no light.
    std::optional<Budget::Ampel> ampel;
    QString icon;
    QString planText;            // "· Plan 9.0 PT · eng"
    std::optional<QString> euro; // "· 1.234 €"; none without plan costs
};
BudgetZeile budgetZeile(const Budget::Rollup& rollup);

} // namespace kx::Board
