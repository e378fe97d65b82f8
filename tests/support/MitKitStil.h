#pragma once

#include "ui/kit/KitStil.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace kx::test {

// The program's style for one test; the style before comes back after it.
struct MitKitStil {
    const QString vorher = QApplication::style()->name();
    MitKitStil() { QApplication::setStyle(new KitStil); }
    ~MitKitStil() { QApplication::setStyle(QStyleFactory::create(vorher)); }
};

} // namespace kx::test
