#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// What a meeting's folder says about a recording that did not run whole:
// aufnahme-fehler.txt (the recording broke off) and mic-error.txt (the
// microphone could not start or went away), in this order, as written.
namespace AufnahmeHinweise {

QStringList lesen(const QString& ordner);

} // namespace AufnahmeHinweise

} // namespace kx
