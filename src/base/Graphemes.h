#pragma once

#include <QString>
#include <QStringList>

namespace kx::Graphemes {

// User-perceived characters: lengths, prefixes and cuts that people see
// count these, not UTF-16 units.
QStringList split(const QString& text);
qsizetype count(const QString& text);

} // namespace kx::Graphemes
