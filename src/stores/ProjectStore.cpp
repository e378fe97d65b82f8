#include "stores/ProjectStore.h"

#include "base/Clock.h"
#include "base/Paths.h"
#include "stores/SessionStore.h"

#include <algorithm>

namespace kx {

namespace {

StoreFileSpec projectsFile()
{
    return {.directory = Paths::dataFolder(),
            .fileName = QStringLiteral("projects.json"),
            .unreadableText = ProjectStore::tr("projects.json ist vorhanden, aber nicht lesbar."),
            .damagedText = ProjectStore::tr("projects.json konnte nicht gelesen werden. Gesichert: %1. "
                                            "Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.")};
}

} // namespace

ProjectStore::ProjectStore(QObject* parent)
    : Store(projectsFile(), parent)
{
    load();
}

void ProjectStore::load()
{
    auto loaded = file().load<RecordArray<Project>>();
    if (!loaded)
        return;
    auto& projects = loaded->records;
    std::stable_sort(projects.begin(), projects.end(),
                     [](const Project& a, const Project& b) { return a.createdAt > b.createdAt; });
    m_projects = RecordList<Project>(std::move(projects));
    file().prepare(m_projects);
}

std::optional<std::size_t> ProjectStore::indexOf(const QString& id) const
{
    return m_projects.indexWhere([&](const Project& p) { return p.id == id; });
}

const Project* ProjectStore::project(const std::optional<QString>& id) const
{
    if (!id)
        return nullptr;
    const auto i = indexOf(*id);
    return i ? &m_projects[*i] : nullptr;
}

void ProjectStore::setBusy(const QString& projectId, bool busy)
{
    const bool changed = busy ? !m_busy.contains(projectId) : m_busy.contains(projectId);
    if (!changed)
        return;
    if (busy)
        m_busy.insert(projectId);
    else
        m_busy.remove(projectId);
    Q_EMIT busyChanged();
}

void ProjectStore::update(const Project& project)
{
    const auto i = indexOf(project.id);
    if (!i)
        return;
    Project stored = project;
    stored.nummerierungAbgleichen();
    stored.syncDirty = true;
    m_projects.replace(*i, std::move(stored));
    save();
    Q_EMIT projectsChanged();
    Q_EMIT recordsChanged({project.id});
    countChange();
}

Project ProjectStore::create(const QString& name)
{
    const QDateTime now = Clock::now();
    Project project;
    // Ids are creation seconds; a second project in the same second takes the
    // next free second, so no two projects ever share an id.
    QDateTime idZeit = now;
    do {
        project.id = idZeit.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        idZeit = idZeit.addSecs(1);
    } while (indexOf(project.id));
    project.name = name;
    project.createdAt = Date::fromDateTime(now);
    project.syncDirty = true;
    m_projects.prepend(project);
    save();
    Q_EMIT projectsChanged();
    Q_EMIT recordsInserted({project.id});
    countChange();
    return project;
}

void ProjectStore::remove(const Project& project, SessionStore& sessions)
{
    const QString id = project.id;
    const bool removed = m_projects.removeWhere([&](const Project& p) { return p.id == id; }) > 0;
    sessions.unlinkProject(id);
    save();
    Q_EMIT projectsChanged();
    if (removed)
        Q_EMIT recordsRemoved({id});
}

void ProjectStore::applyFromSync(const Project& project)
{
    const auto i = indexOf(project.id);
    if (i)
        m_projects.replace(*i, project);
    else
        m_projects.prepend(project);
    save();
    Q_EMIT projectsChanged();
    if (i)
        Q_EMIT recordsChanged({project.id});
    else
        Q_EMIT recordsInserted({project.id});
}

void ProjectStore::save()
{
    file().save(m_projects);
}

} // namespace kx
