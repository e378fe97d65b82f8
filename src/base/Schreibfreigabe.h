#pragma once

namespace kx {

// Whether this process may write in the data folder. The program takes the
// folder's lock on a thread while its stores start reading and its window
// is built; a read that would write (a damaged file kept aside) waits here
// until the lock is settled, and writes nothing where another program holds
// the folder. Where no lock is being taken (tools, tests, a lock the UI
// thread took itself) it answers at once.
class Schreibfreigabe {
public:
    // A lock is being taken: writers wait from now until entschieden().
    static void offen();
    static void entschieden(bool frei);
    // Whether this process may write, once the lock is settled.
    [[nodiscard]] static bool abwarten();
};

} // namespace kx
