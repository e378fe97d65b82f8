#include "app/Signalende.h"

#include "base/Prozessende.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace kx {

namespace {

constexpr int signale[] = {SIGTERM, SIGHUP, SIGINT};

int pipeFds[2] = {-1, -1};
// The same signal for a thread of its own, which stops long reads at once:
// the event loop may be busy, or not yet running, when the signal comes.
int wachFds[2] = {-1, -1};
unsigned fristSekunden = 0;
volatile sig_atomic_t ersterSignal = 0;

// Only async-signal-safe calls in here.
void beimSignal(int signal)
{
    if (ersterSignal != 0)
        ::_exit(128 + ersterSignal);
    ersterSignal = signal;
    ::alarm(fristSekunden);
    const int gesichert = errno;
    const char zeichen = char(signal);
    (void)!::write(pipeFds[1], &zeichen, 1);
    if (wachFds[1] >= 0)
        (void)!::write(wachFds[1], &zeichen, 1);
    errno = gesichert;
}

// The orderly end took too long: the process ends as the signal would have ended it.
void fristAbgelaufen(int)
{
    ::_exit(128 + ersterSignal);
}

void setzen(int signal, void (*handler)(int))
{
    struct sigaction aktion {};
    aktion.sa_handler = handler;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    ::sigaction(signal, &aktion, nullptr);
}

// Waits for a signal's byte; the write end closed ends it without one.
void wachen(int fd)
{
    char zeichen = 0;
    ssize_t n = 0;
    while ((n = ::read(fd, &zeichen, 1)) < 0 && errno == EINTR) {
    }
    if (n == 1)
        Prozessende::anfordern();
}

} // namespace

Signalende::Signalende(std::chrono::seconds frist, QObject* parent) : QObject(parent)
{
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their usual action
    fristSekunden = unsigned(std::max<qint64>(frist.count(), 1));
    ersterSignal = 0;
    m_melder = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, [this] {
        char zeichen = 0;
        if (::read(pipeFds[0], &zeichen, 1) == 1)
            Q_EMIT beendenGewuenscht(int(zeichen));
    });
    if (::pipe2(wachFds, O_CLOEXEC) == 0) {
        try {
            m_waechter = std::thread(wachen, wachFds[0]);
        } catch (const std::system_error&) { // no thread: the reads stop when their stores go
            ::close(wachFds[0]);
            ::close(wachFds[1]);
            wachFds[0] = wachFds[1] = -1;
        }
    }
    setzen(SIGALRM, fristAbgelaufen);
    for (const int signal : signale)
        setzen(signal, beimSignal);
}

Signalende::~Signalende()
{
    if (!m_melder)
        return;
    for (const int signal : signale)
        setzen(signal, SIG_DFL);
    // What it guarded (the windows, the stores' last writes, the lock) is done.
    ::alarm(0);
    delete m_melder;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
    if (m_waechter.joinable()) {
        const int schreiben = std::exchange(wachFds[1], -1);
        ::close(schreiben);
        m_waechter.join();
        ::close(std::exchange(wachFds[0], -1));
    }
}

} // namespace kx
