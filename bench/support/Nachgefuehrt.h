#pragma once

#include "ui/kit/Nachzug.h"

#include <QWidget>

#include <algorithm>

namespace kx::bench {

// True when every shown screen below `wurzel` has followed what it saw: no
// recomputation still waits for the next turn of the event loop. A change
// measured "until painted" that leaves one waiting timed a paint of old data.
inline bool nachgefuehrt(const QWidget& wurzel)
{
    const QList<Nachzug*> alle = wurzel.findChildren<Nachzug*>();
    return std::ranges::none_of(alle, [](const Nachzug* n) {
        const auto* ansicht = qobject_cast<const QWidget*>(n->parent());
        return n->faellig() && ansicht && ansicht->isVisible();
    });
}

} // namespace kx::bench
