#pragma once

namespace kx::test {

// Takes every translator of the application out and sets German up the way
// the program does (its German table, Qt's, the German locale and date
// texts), so the next test starts in German whatever this one switched to.
// Every test program starts this way.
void spracheZuruecksetzen();

// The program's English set-up while it lives, German again after. Works in
// every test program: the tables are read from the build, not from the
// program's resources.
class Englisch {
public:
    Englisch();
    ~Englisch();
    Englisch(const Englisch&) = delete;
    Englisch& operator=(const Englisch&) = delete;
};

} // namespace kx::test
