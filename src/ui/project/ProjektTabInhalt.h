#pragma once

#include "ui/kit/ProjectTab.h"
#include "ui/project/ProjektAktionen.h"

class QWidget;

namespace kx {

class ProjectDetail;

// The switchboard of the project screen's tabs: which views a tab shows,
// top to bottom, and what each is handed.
namespace ProjektTabInhalt {

QWidget* bauen(ProjectTab tab, const ProjektKontext& kontext, ProjectDetail& screen);

} // namespace ProjektTabInhalt
} // namespace kx
