#pragma once

#include <QString>

#include <optional>

namespace kx {

// The three areas of the steering view, in picker order.
enum class SteuerungsBereich { auslastung, reporting, pool };

QString rawValue(SteuerungsBereich bereich);
// Exactly one of the three raw values, else none.
std::optional<SteuerungsBereich> steuerungsBereichFromRaw(const QString& raw);
// The picker title ("Auslastung", "Reporting", "Pool (alle Projekte)").
QString titel(SteuerungsBereich bereich);

} // namespace kx
