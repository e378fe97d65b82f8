#pragma once

#include <sys/resource.h>

namespace kx::test {

// Sets the soft limit on a resource (RLIMIT_AS, RLIMIT_NPROC, ...); the hard
// one stays, so that grenzeFrei() can lift it again.
[[nodiscard]] inline bool weichBegrenzen(int art, rlim_t wert)
{
    struct rlimit grenze {};
    if (::getrlimit(art, &grenze) != 0)
        return false;
    grenze.rlim_cur = wert;
    return ::setrlimit(art, &grenze) == 0;
}

// The soft limit back at the hard one.
[[nodiscard]] inline bool grenzeFrei(int art)
{
    struct rlimit grenze {};
    if (::getrlimit(art, &grenze) != 0)
        return false;
    return weichBegrenzen(art, grenze.rlim_max);
}

} // namespace kx::test
