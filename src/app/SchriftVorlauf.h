#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace kx {

// Qt's font database reads fontconfig's configuration and the font list the
// first time a font is asked for: nearly a third of the UI thread's work
// until the first picture. A thread of its own asks first, as the program
// starts (after the application object), while the UI thread sets up its
// style and language and settles the data folder; the UI thread waits for
// it before its first font, which costs it at most what is left of the
// reading.
//
// The work is a list of steps, done in order. The UI thread does itself
// what the thread did not: all of it where no thread could be had (refused,
// or no memory), and the step where memory ran out on the thread and those
// after it. Memory that runs out there again ends the program with its own
// message, as anywhere on the UI thread.
class SchriftVorlauf {
public:
    using Schritt = void (*)();

    // Qt's font database.
    SchriftVorlauf();
    explicit SchriftVorlauf(std::vector<Schritt> schritte);
    // Waits for the thread, doing no step itself (the program ends before its first font).
    ~SchriftVorlauf();
    SchriftVorlauf(const SchriftVorlauf&) = delete;
    SchriftVorlauf& operator=(const SchriftVorlauf&) = delete;

    // Before the first font: every step is done once it returns.
    void abwarten();

private:
    void vorausArbeiten();

    std::vector<Schritt> m_schritte;
    // Steps the thread finished; read once it is joined.
    std::size_t m_fertig = 0;
    std::thread m_faden;
};

} // namespace kx
