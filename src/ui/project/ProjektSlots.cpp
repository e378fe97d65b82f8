/*
 * Makes the views of the project screen, one for each Slot value, and picks out of the
 * ProjektKontext the stores, project id and callbacks that each one needs. Views that take a
 * UebersichtUmgebung get it from one shared builder, so they are all wired alike.
 * aufgabenInspektor() stands beside machen() because it also needs a task and a way to close. No
 * parent is passed to the new widgets, so the caller has to place them in a layout or take
 * ownership in some other way.
 */
#include "ui/project/ProjektSlots.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "stores/ProjectStore.h"
#include "ui/board/ProjectRisksView.h"
#include "ui/board/ProjectTasksView.h"
#include "ui/budget/AuswertungSection.h"
#include "ui/budget/BudgetSection.h"
#include "ui/evaluation/KIKarte.h"
#include "ui/kit/KIHinweis.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/overview/AktenplanSection.h"
#include "ui/overview/EntscheidungsLog.h"
#include "ui/overview/GovernanceSection.h"
#include "ui/overview/ProjektRollup.h"
#include "ui/overview/ProjektStatusView.h"
#include "ui/overview/ProjektUebersicht.h"
#include "ui/overview/RaciSection.h"
#include "ui/overview/SystemwissenSection.h"
#include "ui/planning/ArbeitspoolSection.h"
#include "ui/project/ProjektUmgebung.h"
#include "ui/review/PLDialogView.h"
#include "ui/rules/RegelnSection.h"
#include "ui/sprints/KanbanSection.h"
#include "ui/sprints/SprintSection.h"
#include "ui/team/ProjectTeamView.h"
#include "ui/timeline/TimelineSection.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kx::ProjektSlots {

namespace {

// The planning module of the project; its AI chip opens the screen's staffing sheet.
QWidget* arbeitspool(const ProjektKontext& k)
{
    return new ArbeitspoolSection(k.projectId, k.u.projects, k.u.personen,
                                  {.onOpenTask = k.aktionen.onOpenTask, .onOrchestrierung = k.aktionen.onOrchestrierung});
}

// What the frames of the screen's own tabs are made with. The gate wizard they
// reach through onGateAbschluss releases only where darfStrukturAendern() holds.
UebersichtUmgebung uebersichtUmgebung(const ProjektKontext& k)
{
    // onOpenAdresse and ordnerZeigen come from the host's environment, the other callbacks from
    // the screen's own actions. The user store is handed on as a pointer, so it has to outlive a
    // view that keeps it. Note the change of name: onZeitEingang is filled from onZeitInbox.
    return {.projects = k.u.projects, .personen = k.u.personen, .sessions = k.u.sessions, .sync = k.u.sync,
            .projectId = k.projectId, .onOpenTask = k.aktionen.onOpenTask, .onWechselTab = k.aktionen.onWechselTab,
            .onGateAbschluss = k.aktionen.onGateAbschluss, .onOpenAdresse = k.u.onOpenAdresse,
            .onZeitEingang = k.aktionen.onZeitInbox,
            .benutzer = &k.u.benutzer, .ordnerZeigen = k.u.ordnerZeigen, .onErrorText = k.aktionen.onErrorText};
}

} // namespace

QWidget* machen(Slot slot, const ProjektKontext& kontext)
{
    // There is no default label, so a compiler with switch warnings turned on can point out a new
    // Slot value that has no case yet.
    switch (slot) {
    // This is the one view here that is given the user defaults and the way to the proposals.
    case Slot::kiKarte: return new KIKarte({.projectId = kontext.projectId, .projects = kontext.u.projects, .sessions = kontext.u.sessions, .personen = kontext.u.personen, .sync = kontext.u.sync, .defaults = kontext.u.defaults, .onErrorText = kontext.aktionen.onErrorText, .onOpenVorschlaege = kontext.aktionen.onOpenVorschlaege, .ordnerZeigen = kontext.u.ordnerZeigen});
    case Slot::arbeitspool: return arbeitspool(kontext);
    // The consolidation action is not part of the UebersichtUmgebung, so it travels as a second
    // argument.
    case Slot::raci: return new RaciSection(uebersichtUmgebung(kontext), kontext.aktionen.onRaciKonsolidieren);
    case Slot::team: return new ProjectTeamView({kontext.u.projects, kontext.u.personen, kontext.u.sync, kontext.projectId});
    case Slot::regeln: return new RegelnSection({kontext.u.projects, kontext.u.personen, kontext.u.sessions, kontext.aktionen.onOpenTask}, kontext.projectId);
    // Tasks open through the screen's action, but meetings through the host's callback, because a
    // meeting is shown in its own area.
    case Slot::zeitplan: return new TimelineSection({.projectId = kontext.projectId, .sessions = kontext.u.sessions, .projects = kontext.u.projects, .onOpenTask = kontext.aktionen.onOpenTask, .onOpenMeeting = kontext.u.onOpenMeeting, .onErrorText = kontext.aktionen.onErrorText});
    case Slot::risiken: return new ProjectRisksView(kontext.u.projects, kontext.projectId);
    case Slot::board: return new ProjectTasksView(kontext.u.projects, kontext.u.personen, kontext.projectId, kontext.aktionen.onOpenTask);
    case Slot::budget: return new BudgetSection(kontext.projectId, kontext.u.projects, kontext.u.personen, kontext.aktionen.onOpenTask);
    case Slot::auswertung: return new AuswertungSection(kontext.projectId, kontext.u.projects, kontext.aktionen.onOpenTask);
    case Slot::uebersicht: return new ProjektUebersicht(uebersichtUmgebung(kontext));
    case Slot::statusRollup: return new ProjektRollup(uebersichtUmgebung(kontext));
    case Slot::statusAuswertung: return new ProjektStatusView(uebersichtUmgebung(kontext));
    case Slot::entscheidungen: return new EntscheidungsLog(uebersichtUmgebung(kontext));
    case Slot::governance: return new GovernanceSection(uebersichtUmgebung(kontext));
    // The document intake is dereferenced, so kontext.dokumente must not be null for this slot.
    // The other cases do not touch it.
    case Slot::dokumente: return new AktenplanSection(uebersichtUmgebung(kontext), *kontext.dokumente);
    case Slot::systemwissen: return new SystemwissenSection(uebersichtUmgebung(kontext));
    case Slot::sprints: return new SprintSection(kontext.u.projects, kontext.projectId, kontext.aktionen.onOpenTask);
    // The view gets the full list of task statuses in its given order, not a selection.
    case Slot::fluss: return new KanbanSection(kontext.u.projects, kontext.projectId, kontext.aktionen.onOpenTask, {alleAufgabenStatus.begin(), alleAufgabenStatus.end()});
    }
    // Reached only with a value outside the enum; the caller then gets null and no widget.
    return nullptr;
}

QWidget* aufgabenInspektor(const ProjektKontext& kontext, const QUuid& aufgabeId, std::function<void()> onClose)
{
    // The braces fill the first argument by position, so their order must match what the inspector
    // expects. onClose is moved, as it is not used here again.
    return new AufgabenInspektor({kontext.u.projects, kontext.u.personen, kontext.u.sync, kontext.u.sessions,
                                  kontext.u.onOpenMeeting, kontext.u.ordnerZeigen},
                                 kontext.projectId, aufgabeId, std::move(onClose));
}

} // namespace kx::ProjektSlots
