#include "base/JsonTextCache.h"

namespace kx {

JsonTextCache& JsonTextCache::shared()
{
    static JsonTextCache cache;
    return cache;
}

bool JsonTextCache::sameData(const QString& a, const QString& b)
{
    return a.data_ptr().isSharedWith(b.data_ptr()) && a.constData() == b.constData() && a.size() == b.size();
}

QByteArray JsonTextCache::text(const QString& s, const Encoder& encode)
{
    if (!s.data_ptr().isMutable())
        return encode(s);
    {
        std::lock_guard lock(m_mutex);
        dropUnused();
        const auto found = m_entries.find(s.constData());
        if (found != m_entries.end() && sameData(found->second.string, s))
            return found->second.text;
    }
    // Encoded outside the lock: other saves need not wait for a long text.
    QByteArray text = encode(s);
    std::lock_guard lock(m_mutex);
    dropUnused();
    m_entries.insert_or_assign(s.constData(), Entry{s, text});
    return text;
}

void JsonTextCache::dropUnused()
{
    // Only the entry holds the string: no record can ask for it again.
    std::erase_if(m_entries, [](const auto& entry) { return entry.second.string.isDetached(); });
}

std::size_t JsonTextCache::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

} // namespace kx
