#pragma once

#include <QString>

#include <iosfwd>

namespace kx {

// "--jsondatei <file>": shows how a saved LLM answer decodes as minutes:
// the length of the input, the object cut out of it and its decoding, or
// whether the answer was cut off. Its verdict is read from the lines; the
// exit code is always 0.
namespace AntwortDateiPruefung {

void run(const QString& pfad, std::ostream& out);
[[noreturn]] void runAndExit(const QString& pfad);

} // namespace AntwortDateiPruefung
} // namespace kx
