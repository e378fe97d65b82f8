#pragma once

#include <ctime>

namespace kx::test {

// Bounds on processor time are set for an optimised build; the address
// sanitizer makes every memory access several times dearer.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double rechenzeitFaktor = 4.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr double rechenzeitFaktor = 4.0;
#else
inline constexpr double rechenzeitFaktor = 1.0;
#endif
#else
inline constexpr double rechenzeitFaktor = 1.0;
#endif

// Processor seconds since `seit`, so that a machine busy with other work does not count.
inline double rechenzeitSeit(std::clock_t seit)
{
    return double(std::clock() - seit) / CLOCKS_PER_SEC;
}

} // namespace kx::test
