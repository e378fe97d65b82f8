#pragma once

#include <thread>

namespace kx {

// Qt's font database reads fontconfig's configuration and the font list the
// first time a font is asked for: nearly a third of the UI thread's work
// until the first picture. A thread of its own asks first, as the program
// starts (after the application object), while the UI thread sets up its
// style and language and settles the data folder; the UI thread waits for
// it before its first font, which costs it at most what is left of the
// reading. Without a thread (refused, or no memory) Qt reads it on the UI
// thread as ever.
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
