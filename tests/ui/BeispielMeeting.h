#pragma once

// The id of the meeting the meeting page tests store and open.

#include <QString>

namespace kx::ui_test {

inline const QString meetingId = QStringLiteral("20260305-143000");

} // namespace kx::ui_test
