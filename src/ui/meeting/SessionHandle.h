#pragma once

#include "model/Session.h"

#include <functional>

class QWidget;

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
    // nothing is written. False when the store took nothing: the meeting is
    // gone, or the store refused the change (NichtUebernommen tells which).
    [[nodiscard]] bool writeBack(const std::function<void(Session&)>& change) const;
    // The same for the analysis; a meeting without one starts from an empty analysis.
    [[nodiscard]] bool writeAnalysis(const std::function<void(Analysis&)>& change) const;
    // The same for a change typed or clicked within `ansicht`: what the store
    // did not take is told there, at the field in use.
    bool writeBack(QWidget* ansicht, const std::function<void(Session&)>& change) const;
    bool writeAnalysis(QWidget* ansicht, const std::function<void(Analysis&)>& change) const;

private:
    Session m_session;
    SessionStore& m_store;
};

} // namespace kx
