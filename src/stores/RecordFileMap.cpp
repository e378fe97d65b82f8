#include "stores/RecordFileMap.h"

namespace kx {

void RecordFileMap::loaded(std::shared_ptr<StoreFileSource> source)
{
    std::lock_guard lock(m_mutex);
    m_source = std::move(source);
    m_entries.clear();
}

std::size_t RecordFileMap::known() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

void RecordFileMap::forget()
{
    m_source = nullptr;
    m_entries.clear();
}

} // namespace kx
