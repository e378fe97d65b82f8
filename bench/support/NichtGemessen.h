#pragma once

#include <cstdio>

namespace kx::bench {

// Ends a bench that cannot measure: the reason in German on stderr and a
// non-zero exit code, so that no run is taken for a figure.
inline int nichtGemessen(const char* bench, const char* grund)
{
    std::fprintf(stderr, "%s: %s, die Messung misst nichts\n", bench, grund);
    return 1;
}

} // namespace kx::bench
