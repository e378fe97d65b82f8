#include "ui/meeting/SessionHandle.h"

#include "stores/SessionStore.h"

namespace kx {

SessionHandle::SessionHandle(Session session, SessionStore& store) : m_session(std::move(session)), m_store(store) {}

Session SessionHandle::current() const
{
    if (const Session* s = m_store.session(m_session.id))
        return *s;
    return m_session;
}

bool SessionHandle::stored() const
{
    return m_store.session(m_session.id) != nullptr;
}

void SessionHandle::writeBack(const std::function<void(Session&)>& change) const
{
    // A meeting deleted meanwhile stays deleted (its page follows the store);
    // a refused change is named by the store's banner.
    (void)m_store.aendern(m_session.id, change);
}

void SessionHandle::writeAnalysis(const std::function<void(Analysis&)>& change) const
{
    writeBack([&](Session& s) {
        Analysis a = s.analysis.value_or(Analysis{});
        change(a);
        s.analysis = std::move(a);
    });
}

} // namespace kx
