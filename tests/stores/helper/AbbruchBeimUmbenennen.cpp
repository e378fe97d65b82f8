// Preloaded into the crash test's helper: ends the process with SIGKILL at
// the Nth step that puts a name in place in the folder KX_ABBRUCH_ORDNER
// (a rename, a swap or a second name), N from KX_ABBRUCH_NACH, before the
// step is made; one step earlier, the one before it is whole. Every step is
// counted, so N walks through every point of the saves one after another.
// With KX_ABBRUCH_AUCH_LOESCHEN set, a file's removal there is a step too;
// a step whose path holds KX_ABBRUCH_ZOEGERN waits a while first, as on a
// slow disk, so that other threads' writes may pass it.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

std::atomic<long> schritte{0};

void zaehlen(const char* ziel)
{
    const char* ordner = std::getenv("KX_ABBRUCH_ORDNER");
    const char* nach = std::getenv("KX_ABBRUCH_NACH");
    if (!ordner || !nach || !ziel || std::strncmp(ziel, ordner, std::strlen(ordner)) != 0)
        return;
    if (const char* zoegern = std::getenv("KX_ABBRUCH_ZOEGERN"); zoegern && std::strstr(ziel, zoegern))
        ::usleep(100 * 1000);
    if (++schritte == std::atol(nach))
        ::kill(::getpid(), SIGKILL);
}

template<class F> F echt(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int rename(const char* von, const char* nach)
{
    static const auto weiter = echt<int (*)(const char*, const char*)>("rename");
    zaehlen(nach);
    return weiter(von, nach);
}

int renameat2(int vonOrdner, const char* von, int nachOrdner, const char* nach, unsigned int art)
{
    static const auto weiter = echt<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    zaehlen(nach);
    return weiter(vonOrdner, von, nachOrdner, nach, art);
}

int link(const char* von, const char* nach)
{
    static const auto weiter = echt<int (*)(const char*, const char*)>("link");
    zaehlen(nach);
    return weiter(von, nach);
}

int unlink(const char* pfad)
{
    static const auto weiter = echt<int (*)(const char*)>("unlink");
    if (std::getenv("KX_ABBRUCH_AUCH_LOESCHEN"))
        zaehlen(pfad);
    return weiter(pfad);
}

} // extern "C"
