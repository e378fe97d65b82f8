#pragma once

#include "model/Project.h"

#include <array>
#include <vector>

namespace kx {

// The tabs of the project screen, in their order.
enum class ProjectTab { uebersicht, pool, board, sprints, fluss, zeitplan, budget, auswertung, regeln, status, team, risiken, akten, wissen };

inline constexpr std::array alleProjectTabs{
    ProjectTab::uebersicht, ProjectTab::pool,   ProjectTab::board,  ProjectTab::sprints, ProjectTab::fluss,
    ProjectTab::zeitplan,   ProjectTab::budget, ProjectTab::auswertung, ProjectTab::regeln, ProjectTab::status,
    ProjectTab::team,       ProjectTab::risiken, ProjectTab::akten, ProjectTab::wissen,
};

QString label(ProjectTab tab);
QString symbol(ProjectTab tab);

// The tabs a project shows, in tab order: sprints only for Scrum and hybrid
// projects, the flow only for Kanban; every tab without a project.
std::vector<ProjectTab> sichtbareTabs(const Project* projekt);

} // namespace kx
