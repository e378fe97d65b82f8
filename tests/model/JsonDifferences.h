#pragma once

#include <QByteArray>
#include <QSet>
#include <QStringList>

namespace kx::testing_records {

// Where a written document differs from the document it was read from, one
// line per difference: a member missing or added at an object path, or a
// value that differs (numbers by value, so 4 and 4.0 are the same).
// Paths look like "[0].aufgaben[2].titel". `unwritten` names members that
// are read but never written, by their path with "[]" for every index
// (e.g. "[].raci[].id"); they are left out of the comparison.
QStringList jsonDifferences(const QByteArray& expected, const QByteArray& actual, const QSet<QString>& unwritten = {});

} // namespace kx::testing_records
