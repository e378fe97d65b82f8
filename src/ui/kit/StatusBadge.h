#pragma once

#include "model/Session.h"
#include "ui/kit/Kapsel.h"

namespace kx {

// The capsule of a meeting's processing state, on the meeting page and
// beside meetings in lists.
class StatusBadge : public Kapsel {
    Q_OBJECT
public:
    explicit StatusBadge(SessionStatus status, QWidget* parent = nullptr);
    void zeigeStatus(SessionStatus status);
    SessionStatus status() const { return m_status; }

    static QString label(SessionStatus status);
    static Kit::Role farbe(SessionStatus status);

private:
    SessionStatus m_status;
};

} // namespace kx
