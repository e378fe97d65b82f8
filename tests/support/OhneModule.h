#pragma once

namespace kx::test {

// Runs the current test once more in a copy of this test program that lies
// in a folder without the program modules. True inside that copy, where the
// test checks what happens without them; false in the original, after it
// has checked that the copy passed.
bool inKopieOhneModule();

} // namespace kx::test
