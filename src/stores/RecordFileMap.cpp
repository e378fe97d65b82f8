/*
 * Clears or counts the remembered places under the lock that save holds.
 */
#include "stores/RecordFileMap.h"

namespace kx {

void RecordFileMap::loaded()
{
    std::lock_guard lock(m_mutex);
    forget();
}

std::size_t RecordFileMap::known() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

// Callers hold m_mutex; locking it again here would deadlock.
void RecordFileMap::forget()
{
    m_source = nullptr;
    m_entries.clear();
}

} // namespace kx
