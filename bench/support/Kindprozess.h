#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace kx::bench {

// This program with the arguments in a fresh process, so that what it
// measures starts from the memory state of a new program: its output lines.
// KX_BENCH_KIND_VOR runs the child under a tool ("perf record -o kind.data").
// A child that fails ends the bench.
QList<QByteArray> frischerProzess(const QStringList& argumente);

// The line of a child's output that starts with the word, without it.
QByteArray kindZeile(const QList<QByteArray>& zeilen, const QByteArray& wort);

} // namespace kx::bench
