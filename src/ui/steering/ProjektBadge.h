#pragma once

#include "ui/kit/Kapsel.h"

namespace kx {

// A project's name in purple on a faint purple capsule, naming the project
// of a row in the steering view.
class ProjektBadge : public Kapsel {
    Q_OBJECT
public:
    explicit ProjektBadge(const QString& name, QWidget* parent = nullptr);
};

} // namespace kx
