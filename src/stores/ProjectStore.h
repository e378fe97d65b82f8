#pragma once

#include "model/Project.h"
#include "stores/RecordList.h"
#include "stores/Store.h"

#include <QSet>

namespace kx {

class SessionStore;

// The one owner of all projects and of projects.json. Every editor changes a
// project the same way: take a copy, change it, hand it to update(), which
// renumbers, marks for the sync, puts it in place, saves and counts.
class ProjectStore : public Store {
    Q_OBJECT
public:
    explicit ProjectStore(QObject* parent = nullptr);
    explicit ProjectStore(Laden laden, QObject* parent = nullptr);

    // Newest first after loading; created and newly synced projects go to the front.
    const RecordList<Project>& projects() const { return m_projects; }
    // The first project with that id, valid until the next change; none for no or an unknown id.
    const Project* project(const std::optional<QString>& id) const;

    // Ids of the projects for which an AI job runs; never saved.
    const QSet<QString>& busy() const { return m_busy; }
    void setBusy(const QString& projectId, bool busy);

    // The one change path of every editor. An unknown id changes nothing.
    void update(const Project& project);
    // A new project named as given, id and creation time from now; saved and counted.
    Project create(const QString& name);
    // Removes the project and unlinks its meetings through the session store;
    // saves without counting.
    void remove(const Project& project, SessionStore& sessions);
    // Takes a project from the server as it is; saves without counting.
    void applyFromSync(const Project& project);

Q_SIGNALS:
    void projectsChanged();
    void busyChanged();

protected:
    std::function<Uebernahme()> leser() override;

private:
    struct Gelesen;
    void uebernehmen(Gelesen gelesen);
    void save();
    std::optional<std::size_t> indexOf(const QString& id) const;

    RecordList<Project> m_projects;
    QSet<QString> m_busy;
};

} // namespace kx
