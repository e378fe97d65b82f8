#include "app/Signalende.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace kx {

namespace {

constexpr int signale[] = {SIGTERM, SIGHUP, SIGINT};

int pipeFds[2] = {-1, -1};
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
}

} // namespace kx
