// Preloaded into the program: holds the sync of the data folder's lock file
// until the UI thread has begun building the window (it opens benutzer.json
// for the drafts store the window is made with), at most ten seconds, and
// says on the error output what came first: "sperre-sync nach fensterbau"
// or "sperre-sync ohne fensterbau".
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> fensterbau{false};

bool endetAuf(const char* text, const char* ende)
{
    const std::size_t n = std::strlen(text);
    const std::size_t m = std::strlen(ende);
    return n >= m && std::strcmp(text + n - m, ende) == 0;
}

bool aufUiFaden()
{
    return ::gettid() == ::getpid();
}

void geoeffnet(const char* pfad)
{
    if (pfad && aufUiFaden() && endetAuf(pfad, "/benutzer.json"))
        fensterbau = true;
}

void halten(int fd)
{
    char verweis[64];
    std::snprintf(verweis, sizeof verweis, "/proc/self/fd/%d", fd);
    char ziel[4096] {};
    if (::readlink(verweis, ziel, sizeof ziel - 1) <= 0 || !endetAuf(ziel, "/.kontorix.lock"))
        return;
    // The UI thread cannot build anything while it waits here itself.
    for (int i = 0; i < 1000 && !aufUiFaden() && !fensterbau; ++i)
        ::usleep(10000);
    const char* zeile = fensterbau ? "sperre-sync nach fensterbau\n" : "sperre-sync ohne fensterbau\n";
    (void)!::write(2, zeile, std::strlen(zeile));
}

int oeffnen(const char* pfad, int flags, va_list& rest)
{
    mode_t modus = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        modus = va_arg(rest, mode_t);
    geoeffnet(pfad);
    return int(::syscall(SYS_openat, AT_FDCWD, pfad, flags, modus));
}

} // namespace

extern "C" int open(const char* pfad, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = oeffnen(pfad, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int open64(const char* pfad, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = oeffnen(pfad, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int fdatasync(int fd)
{
    halten(fd);
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd)
{
    halten(fd);
    return int(::syscall(SYS_fsync, fd));
}
