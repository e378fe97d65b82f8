#pragma once

#include "base/Date.h"
#include "model/Flow.h"
#include "model/FlowLauf.h"
#include "model/Person.h"
#include "model/Project.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// The rule engine: pure functions that evaluate a project's rules into hits
// and turn hits into history entries. It never acts: no task, mail, status
// change, wizard or AI run comes from here, only texts that name the action.
namespace kx::Flows {

// One hit of a rule: the task, gate or participant that meets its condition.
struct Treffer {
    Flow flow;                       // copy of the rule that fired
    QString ausloeser;               // German trigger text; part of the debounce key, stored
    std::optional<QUuid> aufgabeId;  // the task triggers
    std::optional<QUuid> gateId;     // the gate triggers
    QString text;                    // the trigger text in the interface language, for screens

    bool operator==(const Treffer&) const = default;
};

// The five rules a project can take over, each with a fresh id.
std::vector<Flow> standardFlows();

// The hits of every active rule, grouped by rule in the order of
// projekt.flows; within a rule in the stored order of its items (ratio hits
// in gate order). `heute` is the moment that stands for the current day.
std::vector<Treffer> auswerten(const Project& projekt, const std::vector<Person>& personen, const Date& heute);

// The outcome text of a rule's action and mode, and whether it lands as a
// proposal. Status-affecting actions are proposals whatever the mode.
QString ergebnis(const Flow& flow);
bool alsVorschlag(const Flow& flow);

// One history entry per hit, in hit order, stamped with the clock's now.
std::vector<FlowLauf> laeufe(const std::vector<Treffer>& treffer);

// The entries of laeufe(treffer) whose situation (rule id and trigger text)
// is not yet in `bisher` with the same outcome. No time window.
std::vector<FlowLauf> neueLaeufe(const std::vector<Treffer>& treffer, const std::vector<FlowLauf>& bisher);

// A stored name, trigger or outcome of a history entry as a screen shows it:
// what the engine or a wizard wrote from its own patterns reads in the
// interface language (a wizard's outcome line by line); any other text (a
// rule's name, an older wording) stays as stored.
QString anzeige(const QString& gespeichert);

// "<RULE-ID>|<trigger text>": what identifies one situation of one rule.
QString schluessel(const QUuid& flowId, const QString& ausloeser);

} // namespace kx::Flows
