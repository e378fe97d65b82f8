#pragma once

#include "model/Session.h"

#include <functional>

namespace kx {

class SessionStore;

// The meeting page's hold on its meeting: the live record, read through the
// store at every use, and the one way every section stores a change.
class SessionHandle {
public:
    SessionHandle(Session session, SessionStore& store);

    const QString& id() const { return m_session.id; }
    SessionStore& store() const { return m_store; }

    // The stored meeting with this id, else the value the page was opened with.
    Session current() const;
    // True while the store still holds the meeting.
    bool stored() const;

    // Changes a copy of the current meeting and stores it (marked for the
    // sync, saved, counted). A meeting that is no longer stored stays gone:
    // nothing is written and nothing reported.
    void writeBack(const std::function<void(Session&)>& change) const;
    // The same for the analysis; a meeting without one starts from an empty analysis.
    void writeAnalysis(const std::function<void(Analysis&)>& change) const;

private:
    Session m_session;
    SessionStore& m_store;
};

} // namespace kx
