#pragma once

#include "base/UserDefault.h"

namespace kx::ProjektPanels {

// The side panels of the project screen, shared by all projects.
inline const UserDefault<bool> kiFeedOffen{QStringLiteral("kiFeedOffen"), true};
inline const UserDefault<double> inspektorBreite{QStringLiteral("inspektorBreite"), 340};
inline const UserDefault<double> feedBreite{QStringLiteral("feedBreite"), 300};

// The dividers' limits; they hold while dragging only.
inline constexpr double inspektorMin = 280;
inline constexpr double inspektorMax = 620;
inline constexpr double feedMin = 240;
inline constexpr double feedMax = 460;

// A stored width as used: unchanged, unless it is no usable width at all
// (not finite, or not above 0), which gives the default.
double breite(const UserDefault<double>& wert, const UserDefaults& defaults);

} // namespace kx::ProjektPanels
