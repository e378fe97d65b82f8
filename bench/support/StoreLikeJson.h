#pragma once

#include <QByteArray>

namespace kx::bench {

// A deterministic JSON array shaped like projects.json (projects with tasks,
// bookings, participants and long texts with umlauts), about targetBytes big.
QByteArray storeLikeJson(qsizetype targetBytes);

} // namespace kx::bench
