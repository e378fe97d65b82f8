#pragma once

#include <QString>
#include <QStringList>

namespace kx::Graphemes {

// User-perceived characters: lengths, prefixes and cuts that people see
// count these, not UTF-16 units.
QStringList split(const QString& text);
qsizetype count(const QString& text);
// The first `n` user-perceived characters (the whole text when it is shorter).
QString prefix(const QString& text, qsizetype n);

} // namespace kx::Graphemes
