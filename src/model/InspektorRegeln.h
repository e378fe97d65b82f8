#pragma once

#include "model/Project.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace kx {

// The edit rules of the task inspector, kept apart from its widgets: which
// blocks a task shows, what choosing a person does to the status, how a pool
// person becomes a participant, and the texts of the external status link.
// Each change works on a project copy that the caller hands to the store.
namespace InspektorRegeln {

enum class Sektion {
    kopf,
    statusmodell,
    planung,
    taetigkeiten,
    arbeitskontext,
    dokumente,
    checkliste,
    notizen,
    rueckmeldungen,
    melden,
    loeschen,
};

// The blocks of the panel for a task, in panel order.
std::vector<Sektion> sektionen(const ProjektAufgabe& aufgabe, bool hatRueckmeldungen);

// Which rows of the planning block show.
struct PlanungsZeilen {
    bool budget = false;
    bool storyPoints = false;
    bool sprint = false;
    bool aufwand = false;
    bool aufwandInPT = false; // label "Aufwand (PT) / Rest" rather than "Aufwand / Rest"
    bool kategorie = false;
    bool skills = false;
    bool abhaengigkeiten = false;
    bool extern_ = false;
    bool subtasks = false;

    bool operator==(const PlanungsZeilen&) const = default;
};
PlanungsZeilen planungsZeilen(const Project* project, const ProjektAufgabe& aufgabe, bool angemeldet);

// "Zugewiesen": sets the assignee (none clears it); geplant becomes imPool
// when someone is chosen, imPool goes back to geplant when nobody is.
void zuweisen(Project& project, const QUuid& aufgabeId, const std::optional<Beteiligter>& wer);
// "Verantwortlich": id and name of the participant, or both cleared; the status stays.
void verantwortlichSetzen(Project& project, const QUuid& aufgabeId, const std::optional<Beteiligter>& wer);
// A free-text name taken over as a new participant and made responsible.
// Appends the participant even when the task is gone; answers its id.
QUuid verantwortlichUebernehmen(Project& project, const QUuid& aufgabeId, const QString& name);
// A pool person put onto the task: the participant linked to the person, or
// a new one made from it, becomes responsible or assignee.
void ausPool(Project& project, const QUuid& aufgabeId, const Person& person, bool alsVerantwortlich);

// Toggles an id: every occurrence goes when it is there, else it is appended.
void umschalten(std::vector<QUuid>& ids, const QUuid& id);
// The project's gates by reihenfolge; equal ones keep their stored order.
std::vector<ProjektGate> gatesGeordnet(const Project& project);
// The tasks of kind task a task may depend on, in stored order, without itself.
std::vector<const ProjektAufgabe*> abhaengigkeitsKandidaten(const Project& project, const QUuid& selbst);

// Hours per person-day: the project's when above 0, else 8.
double stundenProTag(const Project* project);
// Story points in person-days: the project's PT per point when above 0, else 1.
double storyPointsPT(const Project* project, double punkte);
// The remaining effort shown once a task has bookings.
double restAusTaetigkeiten(const Project* project, const ProjektAufgabe& aufgabe);

// A new checklist text: blanks and tabs off both ends, line breaks kept.
QString punktText(const QString& eingabe);
// Ticking a sub-task: done goes back to geplant, anything else becomes done.
ProjektAufgabeStatus subtaskGetickt(ProjektAufgabeStatus status);

// The category texts of all tasks of all projects: distinct, not empty,
// in code-point order.
template<class Projekte> std::vector<QString> vorhandeneKategorien(const Projekte& projekte)
{
    std::set<QString> alle;
    for (const Project& p : projekte)
        for (const ProjektAufgabe& a : p.aufgaben)
            if (!a.kategorie.isEmpty())
                alle.insert(a.kategorie);
    return {alle.begin(), alle.end()};
}

// The name the status link is made for: the assignee's, else the responsible
// participant's; empty when no participant has the id.
QString externName(const Project* project, const ProjektAufgabe& aufgabe);
// "Status-Link (extern: Name)", or "Status-Link (extern)" without a name.
QString statusLinkTitel(const QString& externName);
// The work-context entry that keeps a created link.
KontextRef statusLinkEintrag(const QString& url, const QString& externName);

} // namespace InspektorRegeln
} // namespace kx
