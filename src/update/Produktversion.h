#pragma once

#include <QString>

#include <optional>

namespace kx {

// Which program is running: the short version (the CMake project version),
// the build number the build was given, the system it runs on, and one
// line for error reports. Computed afresh on every read.
namespace Produktversion {

std::optional<QString> kurz();
std::optional<QString> bau();
QString system();
QString kennzeile();

// The rules behind the values, for any inputs.
std::optional<QString> bauNeben(const std::optional<QString>& kurz, const std::optional<QString>& bau);
QString kennzeile(const std::optional<QString>& kurz, const std::optional<QString>& bau, const QString& system);
// PRETTY_NAME of an os-release text, or none.
std::optional<QString> prettyName(const QString& osRelease);

} // namespace Produktversion
} // namespace kx
