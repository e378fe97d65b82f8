#pragma once

namespace kx {

class KontorixApp;

// "--gehaltene-aenderung <Name>", for the test of the end by a signal: the
// program starts as usual; once its stores are read, a project of that name
// comes in the way the sync applies one in a batch, so it stays in memory
// and its save waits (Store::Buendel) until the program ends in order or
// the batch closes. Then "gehalten" goes to the standard output.
namespace GehalteneAenderung {

inline constexpr char argument[] = "--gehaltene-aenderung";

// Does nothing without the argument.
void einrichten(KontorixApp& app);

} // namespace GehalteneAenderung

} // namespace kx
