#pragma once

#include "model/Session.h"

#include <QString>

namespace kx {

// Text exports of one recorded meeting. They only build text; the caller
// writes it. Meeting texts go in verbatim (no Markdown escaping, no trimming),
// and a meeting without analysis reads like one with an empty analysis.
namespace Export {

// The minutes in Markdown; ends with one line feed.
QString markdown(const Session& session);
// The action plan: to-dos with owner and deadline, open points, recommendations;
// ends with one line feed.
QString aktionsplan(const Session& session);
// The to-dos as a checklist; no line feed after the last line.
QString aufgaben(const Session& session);

} // namespace Export
} // namespace kx
