#pragma once

#include <thread>

namespace kx {

// Fontconfig reads its configuration and the font list, and Qt fills its
// font database from them, the first time a font is asked for: nearly a
// third of the UI thread's work until the first picture. A thread of its
// own does both as the program starts (after the application object), while
// the UI thread sets up its style and language and settles the data folder. Fontconfig does not wait for a reading under way: one asked
// meanwhile reads it all again. So the UI thread waits for the thread
// before its first font, which costs it at most what is left of the
// reading. Without a thread (the system refused one) Qt reads it as ever.
class SchriftVorlauf {
public:
    SchriftVorlauf();
    ~SchriftVorlauf();
    SchriftVorlauf(const SchriftVorlauf&) = delete;
    SchriftVorlauf& operator=(const SchriftVorlauf&) = delete;

    // Before the first font: the configuration is read once it returns.
    void abwarten();

private:
    std::thread m_faden;
};

} // namespace kx
