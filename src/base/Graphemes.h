#pragma once

#include <QString>
#include <QStringList>

namespace kx::Graphemes {

// User-perceived characters: lengths, prefixes and cuts that people see
// count these, not UTF-16 units.
QStringList split(const QString& text);
qsizetype count(const QString& text);
// The first n user-perceived characters (all of a shorter text).
QString anfang(const QString& text, qsizetype n);

} // namespace kx::Graphemes
