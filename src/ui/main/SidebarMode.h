#pragma once

#include "base/JsonCoding.h"
#include "base/UserDefault.h"

#include <QString>

namespace kx {

// The five areas of the main window, stored by raw value in the user default "sidebarMode".
enum class SidebarMode { meetings, projects, personen, aufgaben, planung };

template<> struct EnumCoding<SidebarMode> {
    static constexpr std::array values{
        std::pair{SidebarMode::meetings, std::string_view("meetings")},
        std::pair{SidebarMode::projects, std::string_view("projects")},
        std::pair{SidebarMode::personen, std::string_view("personen")},
        std::pair{SidebarMode::aufgaben, std::string_view("aufgaben")},
        std::pair{SidebarMode::planung, std::string_view("planung")},
    };
};

inline const UserDefault<QString> sidebarModeDefault{QStringLiteral("sidebarMode"), QStringLiteral("meetings")};

// The area a stored text names; any other text (older, mistyped, empty) shows the meetings.
inline SidebarMode sidebarModeFromStored(const QString& stored)
{
    return enumFromText<SidebarMode>(stored.toStdString()).value_or(SidebarMode::meetings);
}

} // namespace kx
