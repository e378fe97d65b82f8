#pragma once

namespace kx::test {

// Takes every translator of the application out and puts the German locale
// and date texts back, so the next test starts in German whatever this one
// switched to.
void spracheZuruecksetzen();

// The program's English table with the English locale and date texts while
// it lives, German again after. Works in every test program: the table is
// read from the build, not from the program's resources.
class Englisch {
public:
    Englisch();
    ~Englisch();
    Englisch(const Englisch&) = delete;
    Englisch& operator=(const Englisch&) = delete;
};

} // namespace kx::test
