/*
 * Gives each project tab its translated label and its symbol name, and picks the tabs that suit a
 * project's method. The enum's order carries the rest: it indexes the symbol names, while
 * alleProjectTabs sets the order of the visible tabs. A new tab therefore needs its place in the
 * enum, in that list, in label() and in symbol().
 */
#include "ui/kit/ProjectTab.h"

#include <QCoreApplication>

namespace kx {

QString label(ProjectTab tab)
{
    switch (tab) {
    case ProjectTab::uebersicht: return QCoreApplication::translate("ProjectTab", "Übersicht");
    case ProjectTab::pool: return QCoreApplication::translate("ProjectTab", "Arbeitspool");
    case ProjectTab::board: return QCoreApplication::translate("ProjectTab", "Board");
    case ProjectTab::sprints: return QCoreApplication::translate("ProjectTab", "Sprints");
    case ProjectTab::fluss: return QCoreApplication::translate("ProjectTab", "Fluss");
    case ProjectTab::zeitplan: return QCoreApplication::translate("ProjectTab", "Zeitplan");
    case ProjectTab::budget: return QCoreApplication::translate("ProjectTab", "Budget");
    case ProjectTab::auswertung: return QCoreApplication::translate("ProjectTab", "Auswertung");
    case ProjectTab::regeln: return QCoreApplication::translate("ProjectTab", "Regeln");
    case ProjectTab::status: return QCoreApplication::translate("ProjectTab", "Status");
    case ProjectTab::team: return QCoreApplication::translate("ProjectTab", "Team");
    case ProjectTab::risiken: return QCoreApplication::translate("ProjectTab", "Risiken");
    case ProjectTab::akten: return QCoreApplication::translate("ProjectTab", "Dokumente");
    case ProjectTab::wissen: return QCoreApplication::translate("ProjectTab", "Wissen");
    }
    // Reached only by a value outside the enum's names. Without a default case the compiler can
    // warn when a tab has no label.
    return {};
}

QString symbol(ProjectTab tab)
{
    // Indexed by the enum's value, so the names must stand in its order: uebersicht is 0 and takes
    // the first, akten is 12 and takes "folder". A tab inserted in the middle shifts those after
    // it.
    static const std::array<const char*, 14> names{
        "gauge.with.needle", "tray.full", "checklist", "arrow.triangle.2.circlepath", "rectangle.split.3x1",
        "calendar.day.timeline.left", "eurosign.circle", "chart.bar.xaxis", "slider.horizontal.3",
        "doc.text.magnifyingglass", "person.2.fill", "exclamationmark.triangle", "folder", "brain.head.profile",
    };
    return QString::fromLatin1(names[std::size_t(tab)]);
}

std::vector<ProjectTab> sichtbareTabs(const Project* projekt)
{
    std::vector<ProjectTab> tabs;
    for (const ProjectTab tab : alleProjectTabs) {
        // Scrum and hybrid lose only the flow and Kanban only the sprints, which leaves 13 of 14
        // tabs; another method loses both and shows 12.
        if (projekt && tab == ProjectTab::sprints && projekt->methode != Projektmethode::scrum
            && projekt->methode != Projektmethode::hybrid)
            continue;
        if (projekt && tab == ProjectTab::fluss && projekt->methode != Projektmethode::kanban)
            continue;
        tabs.push_back(tab);
    }
    return tabs;
}

} // namespace kx
