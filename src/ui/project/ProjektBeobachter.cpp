/*
 * Narrows the store's general change signal to one project by comparing the record held since the
 * last check with the store's current one.
 */
#include "ui/project/ProjektBeobachter.h"

#include "stores/ProjectStore.h"

namespace kx {

ProjektBeobachter::ProjektBeobachter(ProjectStore& store, QString projectId, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_id(std::move(projectId))
{
    // Without this starting record, the first store signal would report an unchanged project as
    // changed.
    m_gesehen = m_store.geteilt(m_id);
    // projectsChanged covers loads and syncs as well as the id-carrying signals.
    connect(&m_store, &ProjectStore::projectsChanged, this, &ProjektBeobachter::pruefen);
}

const Project* ProjektBeobachter::live() const
{
    return m_store.project(m_id);
}

void ProjektBeobachter::pruefen()
{
    RecordList<Project>::Ptr jetzt = m_store.geteilt(m_id);
    if (jetzt == m_gesehen)
        return;
    // Stored before the signal goes out, so a listener that triggers another check compares
    // against the new record and isn't told twice.
    m_gesehen = std::move(jetzt);
    Q_EMIT geaendert();
}

} // namespace kx
