/*
 * Value builders for rule tests: they turn a few arguments into a rule, a task entry or a feedback
 * record and fill the remaining fields with harmless defaults. All of them assume one fixed
 * evaluation day, so results don't depend on the clock.
 */
#pragma once

// Builders for the rule engine tests on top of the planning builders.

#include "planning/PlanungTesting.h"

#include "model/Flow.h"
#include "rules/Flows.h"

#include <QStringList>

namespace kx::regel_test {

using namespace planung_test;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

// The Wednesday the rule tests evaluate on, and its morning.
inline const QDate heuteTag(2025, 3, 12);
inline const Date heute = am(heuteTag, 10);

// Each call draws a new id, so two rules built from equal arguments still count as different
// rules.
inline Flow regel(Flow::Trigger trigger, std::optional<double> schwelle = std::nullopt,
                  Flow::Aktion aktion = Flow::Aktion::benachrichtigung, Flow::Modus modus = Flow::Modus::direkt)
{
    return Flow{.id = QUuid::createUuid(), .name = QStringLiteral("Regel"), .aktiv = true, .trigger = trigger,
                .aktion = aktion, .modus = modus, .schwelle = schwelle};
}

// The entry already has a responsible person; a test about unassigned work must clear that field
// itself.
inline ProjektAufgabe eintrag(const QString& titel, Art art = Art::task, Status status = Status::geplant)
{
    ProjektAufgabe a = aufgabe(titel);
    a.art = art;
    a.status = status;
    a.verantwortlich = QStringLiteral("Jemand");
    return a;
}

inline Rueckmeldung rueckmeldung(const ProjektAufgabe& zu, const Date& datum)
{
    Rueckmeldung r;
    r.id = QUuid::createUuid();
    r.aufgabeId = zu.id;
    r.datum = datum;
    return r;
}

inline QStringList ausloeser(const std::vector<Flows::Treffer>& treffer)
{
    QStringList texte;
    for (const Flows::Treffer& t : treffer)
        texte.append(t.ausloeser);
    return texte;
}

} // namespace kx::regel_test
