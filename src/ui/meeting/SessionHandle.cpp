/*
 * Reads and changes one meeting by its id through the store, so callers get the live record and
 * not the copy taken when the page opened.
 */
#include "ui/meeting/SessionHandle.h"

#include "stores/SessionStore.h"
#include "ui/kit/NichtUebernommen.h"

namespace kx {

SessionHandle::SessionHandle(Session session, SessionStore& store) : m_session(std::move(session)), m_store(store) {}

Session SessionHandle::current() const
{
    if (const Session* s = m_store.session(m_session.id))
        return *s;
    // This copy is not updated by later changes.
    return m_session;
}

bool SessionHandle::stored() const
{
    return m_store.session(m_session.id) != nullptr;
}

bool SessionHandle::writeBack(const std::function<void(Session&)>& change) const
{
    return m_store.aendern(m_session.id, change);
}

bool SessionHandle::writeAnalysis(const std::function<void(Analysis&)>& change) const
{
    return writeBack([&](Session& s) {
        // Starts from the record being changed, not from current(), so the edit builds on what is
        // stored at that moment.
        Analysis a = s.analysis.value_or(Analysis{});
        change(a);
        s.analysis = std::move(a);
    });
}

bool SessionHandle::writeBack(QWidget* ansicht, const std::function<void(Session&)>& change) const
{
    // Without the widget this picks the silent overload, so nothing recurses.
    if (writeBack(change))
        return true;
    NichtUebernommen::melden(ansicht, m_store, m_session.id);
    return false;
}

bool SessionHandle::writeAnalysis(QWidget* ansicht, const std::function<void(Analysis&)>& change) const
{
    if (writeAnalysis(change))
        return true;
    NichtUebernommen::melden(ansicht, m_store, m_session.id);
    return false;
}

} // namespace kx
