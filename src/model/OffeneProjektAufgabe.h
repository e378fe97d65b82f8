#pragma once

#include <QString>
#include <QUuid>

namespace kx {

// Names one open task of a project for the task inspector of the daily list.
// Its identity is the task alone; it is never stored.
struct OffeneProjektAufgabe {
    QString projektId;
    QUuid aufgabeId;

    QUuid id() const { return aufgabeId; }

    bool operator==(const OffeneProjektAufgabe&) const = default;
};

} // namespace kx
