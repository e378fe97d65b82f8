#pragma once

#include "model/Session.h"
#include "ui/kit/EmptyState.h"
#include "ui/main/SidebarModel.h"

#include <QStringList>
#include <QWidget>

#include <optional>

// Fixtures shared by the sidebar model tests and the main window tests.
namespace kx::test {

// An empty state or loading note of a sidebar page, by its object name
// ("meetingsLeer", "projekteLaden"); none while its area was never shown.
inline EmptyState* sidebarHinweis(const QWidget& fenster, const QString& name)
{
    return fenster.findChild<EmptyState*>(name);
}

inline Session meeting(const QString& id, double createdAt, const QString& title,
                       std::optional<QString> projectId = {})
{
    Session s;
    s.id = id;
    s.title = title;
    s.createdAt = Date{createdAt};
    s.status = SessionStatus::transcribed;
    s.projectId = std::move(projectId);
    return s;
}

// The list as "section:row,row".
inline QStringList gezeigt(const SidebarModel& m)
{
    QStringList out;
    for (const auto& g : m.gruppen())
        out << g.id + ":" + g.zeilen.join(u',');
    return out;
}

} // namespace kx::test
