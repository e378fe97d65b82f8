#pragma once

#include <QString>

namespace kx::bench {

// Data and settings of the run live below `ordner` (a temporary folder of the
// bench), and windows are drawn offscreen unless a platform is asked for.
// Call before the application object exists.
void privateUmgebung(const QString& ordner);
// Only the data and settings below `ordner`, for modes that show windows on
// the screen: whatever they save never reaches the user's data.
void privateDaten(const QString& ordner);

// The heap as the program keeps it for a large data folder: room for the
// stores marked for huge pages, thread heaps writable in one piece (so that
// the decoding threads can mark theirs). Call first thing in main(), before
// any thread.
void heapWieFuerGrosseDaten();

// The short mode CI runs every bench in (KX_BENCH_KURZ=1, see
// scripts/bench-kurz): each bench runs its paths once or a few times on a
// fraction of its data, to show that it still builds, runs and prints
// figures. Its figures then say nothing about speed.
bool kurz();
// `voll` in a normal run; in the short mode `kurz`.
template<class T> T kurzOder(T voll, T kurzWert) { return kurz() ? kurzWert : voll; }

// Lets the event loop run for `ms` milliseconds (animations, deferred layouts).
void warten(int ms);

// Ends a bench that cannot go on. Store writers and network threads may
// still run, so no static destructor may run under them.
[[noreturn]] void abbrechen();
// Ends the bench, naming `was`, when a store did not take a change the run
// needs: what follows would measure something else.
void genommen(bool aenderung, const char* was);

} // namespace kx::bench
