#include "ui/project/ProjektBeobachter.h"

#include "stores/ProjectStore.h"

namespace kx {

ProjektBeobachter::ProjektBeobachter(ProjectStore& store, QString projectId, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_id(std::move(projectId))
{
    if (const auto i = m_store.projects().indexWhere([&](const Project& p) { return p.id == m_id; }))
        m_gesehen = m_store.projects().shared(*i);
    // projectsChanged covers loads and syncs as well as the id-carrying signals.
    connect(&m_store, &ProjectStore::projectsChanged, this, &ProjektBeobachter::pruefen);
}

const Project* ProjektBeobachter::live() const
{
    return m_store.project(m_id);
}

void ProjektBeobachter::pruefen()
{
    const auto& liste = m_store.projects();
    const auto i = liste.indexWhere([&](const Project& p) { return p.id == m_id; });
    RecordList<Project>::Ptr jetzt = i ? liste.shared(*i) : nullptr;
    if (jetzt == m_gesehen)
        return;
    m_gesehen = std::move(jetzt);
    Q_EMIT geaendert();
}

} // namespace kx
