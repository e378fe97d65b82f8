#pragma once

#include <QUuid>

namespace kx {

// Keys a sheet by one id: the sheet is open while a box is present.
struct IdBox {
    QUuid id;

    bool operator==(const IdBox&) const = default;
};

} // namespace kx
