#pragma once

#include "model/Project.h"
#include "model/Session.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <algorithm>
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

// Project::effektiveStundenProTag, also without a project.
double stundenProTag(const Project* project);
// Story points in person-days at Project::effektivePtProStoryPoint.
double storyPointsPT(const Project* project, double punkte);
// The task's remaining effort as every screen shows it (0 for none), read
// with the project's hours per day.
double restaufwand(const Project* project, const ProjektAufgabe& aufgabe);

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


// The totals line of the time entries: hours, person-days, plan and rest
// (each absent where it is not shown).
struct TaetigkeitsSumme {
    double stunden = 0;
    double pt = 0;
    std::optional<double> plan;
    std::optional<double> rest;

    bool operator==(const TaetigkeitsSumme&) const = default;
};
TaetigkeitsSumme taetigkeitsSumme(const Project* project, const ProjektAufgabe& aufgabe);
// The entries newest first by day worked; equal days keep their stored order.
std::vector<Taetigkeit> taetigkeitenGeordnet(const ProjektAufgabe& aufgabe);
// A new booking of now: 0 hours, billable, no person, no billing type.
Taetigkeit neueTaetigkeit();

// The feedback of a task, newest first (stable), at most `hoechstens`.
std::vector<Rueckmeldung> rueckmeldungen(const Project* project, const QUuid& aufgabeId, std::size_t hoechstens = 8);

// The work-context entry of a knowledge entry.
KontextRef wissenEintrag(const WissensEintrag& eintrag);
// A typed link: the address as typed (also its title when the title is empty).
KontextRef linkEintrag(const QString& titel, const QString& url);
// A typed address may be added when something is left after blanks and tabs.
bool linkAdresseGueltig(const QString& url);

// How a work-context address opens: web and mail directly, a saved mail
// (mid:) in the program, a file in the file manager; nothing else.
enum class Ziel { direkt, mail, dateimanager };
struct KontextZiel {
    QUrl url;
    Ziel art = Ziel::direkt;
};
// The address a reference opens: its knowledge entry's address when that is
// set, else its own; none when it does not parse or may not be opened.
std::optional<KontextZiel> kontextZiel(const Project* project, const KontextRef& ref);

// The project's meetings with a transcript, newest first (stable), at most six.
template<class Sessions> std::vector<Session> snippetMeetings(const Sessions& sessions, const QString& projectId)
{
    std::vector<const Session*> mit;
    for (const Session& s : sessions)
        if (s.projectId == projectId && !s.segments.empty())
            mit.push_back(&s);
    std::stable_sort(mit.begin(), mit.end(), [](const Session* x, const Session* y) { return x->createdAt > y->createdAt; });
    std::vector<Session> out;
    for (std::size_t i = 0; i < mit.size() && i < 6; ++i)
        out.push_back(*mit[i]);
    return out;
}
// One passage as the model proposed it; `meeting` is a position in the list sent.
struct SnippetAntwort {
    std::optional<int> meeting;
    std::optional<double> zeitmarke;
    std::optional<QString> titel;
    std::optional<QString> zitat;
};
// The work-context entries an answer of the snippet search adds, in answer
// order: passages without a meeting of the list sent, without a quote or
// with a time mark that is no finite number are skipped, as are those less
// than 5 seconds from a passage of that meeting the task already held (a
// missing mark counts as -1 there and as -2 here).
std::vector<KontextRef> snippetEintraege(const std::vector<KontextRef>& vorhanden, const std::vector<Session>& meetings,
                                         const std::vector<SnippetAntwort>& antwort);

} // namespace InspektorRegeln
} // namespace kx
