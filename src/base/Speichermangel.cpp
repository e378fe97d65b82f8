#include "base/Speichermangel.h"

#include <QCoreApplication>
#include <QException>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

// A sanitizer reports a crash itself, and its allocator leaves no null to crash on.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_SANITIZER_ABSTURZ 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KX_SANITIZER_ABSTURZ 1
#endif

namespace kx {

namespace {

thread_local int erwartetTiefe = 0;

// The message's bytes; written without any allocation.
char meldungsText[1024];
std::atomic<std::size_t> meldungsLaenge = 0;
std::atomic_flag endet = ATOMIC_FLAG_INIT;
std::terminate_handler vorherigesEnde = nullptr;

void meldungHalten(const QString& text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    const std::size_t n = std::min(std::size_t(bytes.size()), sizeof meldungsText);
    meldungsLaenge = 0;
    std::memcpy(meldungsText, bytes.constData(), n);
    meldungsLaenge = n;
}

[[noreturn]] void beenden()
{
    // A second thread that runs out meanwhile waits for the first one's end.
    if (endet.test_and_set())
        for (;;)
            ::pause();
    const std::size_t n = meldungsLaenge;
    for (std::size_t geschrieben = 0; geschrieben < n;) {
        const ssize_t w = ::write(STDERR_FILENO, meldungsText + geschrieben, n - geschrieben);
        if (w <= 0)
            break;
        geschrieben += std::size_t(w);
    }
    ::_exit(Speichermangel::status);
}

void neuFehlt()
{
    if (erwartetTiefe > 0)
        throw std::bad_alloc();
    beenden();
}

bool istSpeichermangel(const std::exception_ptr& fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const QUnhandledException& e) {
        // Qt Concurrent hands what a job threw back in this wrapper.
        return e.exception() && istSpeichermangel(e.exception());
    } catch (...) {
    }
    return false;
}

// A bad_alloc no handler takes (Qt's containers throw it from malloc's
// failure, without the new handler), also one that a background job threw
// and its future threw again: no frame was unwound yet.
void unbehandelt()
{
    if (const std::exception_ptr fehler = std::current_exception(); fehler && istSpeichermangel(fehler))
        beenden();
    if (vorherigesEnde)
        vorherigesEnde();
    std::abort();
}

struct sigaction vorherigesQuit {};

// PulseAudio's client library (the audio module, also the device list on a
// pool thread) allocates through an allocator of its own that ends the
// process where memory runs out: it raises SIGQUIT at itself and, should
// that return, calls _exit(1). Raised by the process itself, it is that
// shortage; sent from outside, it does what it did before.
void quitErhalten(int signal, siginfo_t* info, void*)
{
    if (info->si_code == SI_TKILL && info->si_pid == ::getpid())
        beenden();
    if (vorherigesQuit.sa_handler == SIG_IGN)
        return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

#ifndef KX_SANITIZER_ABSTURZ
struct sigaction vorherigerAbsturz[2] {};

struct sigaction& vorheriger(int signal)
{
    return vorherigerAbsturz[signal == SIGBUS ? 1 : 0];
}

// Whether the address space has no room left for the block glibc's heap
// falls back to when it cannot grow (1 MiB). Only system calls: this runs
// in a signal handler.
bool keinRaum()
{
    constexpr std::size_t probe = 1024 * 1024;
    void* raum = ::mmap(nullptr, probe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raum == MAP_FAILED)
        return errno == ENOMEM;
    ::munmap(raum, probe);
    return false;
}

// Qt takes malloc's null without a check in places (a connection, a
// string), and crashes there. A crash while the memory is gone, or while
// another thread already ends the program for the shortage, is the
// shortage's: the program ends with its message and status. Any other
// crash stays a crash.
void absturzErhalten(int signal, siginfo_t*, void*)
{
    const int fehler = errno;
    if (endet.test() || keinRaum())
        beenden();
    errno = fehler;
    ::sigaction(signal, &vorheriger(signal), nullptr);
    ::raise(signal);
}
#endif

void absturzAbfangen()
{
#ifndef KX_SANITIZER_ABSTURZ
    struct sigaction aktion {};
    aktion.sa_sigaction = absturzErhalten;
    aktion.sa_flags = SA_SIGINFO;
    ::sigemptyset(&aktion.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS})
        ::sigaction(signal, &aktion, &vorheriger(signal));
#endif
}

void bibliothekenEndeAbfangen()
{
    struct sigaction aktion {};
    aktion.sa_sigaction = quitErhalten;
    aktion.sa_flags = SA_SIGINFO | SA_RESTART;
    ::sigemptyset(&aktion.sa_mask);
    ::sigaction(SIGQUIT, &aktion, &vorherigesQuit);
}

} // namespace

void Speichermangel::einrichten()
{
    meldungHalten(meldung());
    std::set_new_handler(neuFehlt);
    vorherigesEnde = std::set_terminate(unbehandelt);
    bibliothekenEndeAbfangen();
    absturzAbfangen();
}

void Speichermangel::meldungUebersetzen()
{
    meldungHalten(meldung());
}

QString Speichermangel::meldung()
{
    return QCoreApplication::translate("Speichermangel",
                                       "Kontorix wird beendet: Der Arbeitsspeicher reicht nicht. Die Dateien bleiben, "
                                       "wie sie zuletzt gespeichert wurden. Bitte schließe andere Programme und starte "
                                       "Kontorix neu.");
}

Speichermangel::Erwartet::Erwartet()
{
    ++erwartetTiefe;
}

Speichermangel::Erwartet::~Erwartet()
{
    --erwartetTiefe;
}

// Well below glibc's threshold for blocks of their own, so the room lies in
// the thread's heap and comes back to it.
constexpr std::size_t rueckhaltGroesse = 64 * 1024;

Speichermangel::Rueckhalt::Rueckhalt()
    : m_raum(std::malloc(rueckhaltGroesse)) // none when even that is not there: the hand-over takes its chance
{
}

Speichermangel::Rueckhalt::~Rueckhalt()
{
    std::free(m_raum);
}

bool Speichermangel::erwartet()
{
    return erwartetTiefe > 0;
}

} // namespace kx
