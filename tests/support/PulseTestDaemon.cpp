/*
 * Brings up a PulseAudio daemon in a temporary folder and drives it with the command line tools
 * pactl, pacat and paplay. The constructor goes step by step: start the daemon, wait for its
 * socket, point PULSE_SERVER at it, wait for pactl to succeed, then attach a recorder to each
 * sink's monitor. The tools inherit PULSE_SERVER from this process, so they must be started after
 * it is set. The destructor stops the recorders before the daemon.
 */
#include "support/PulseTestDaemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sys/ptrace.h>
#include <sys/wait.h>

namespace kx::test {

namespace {

QProcessEnvironment umgebung(const QString& ordner)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), ordner + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("HOME"), ordner + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + ordner + QStringLiteral("/runtime/pulse/native"));
    return env;
}

} // namespace

PulseTestDaemon::PulseTestDaemon()
{
    const QString ordner = m_ordner.path();
    QDir().mkpath(ordner + QStringLiteral("/runtime"));
    QDir().mkpath(ordner + QStringLiteral("/home"));
    // The XDG base directory rules ask for a runtime folder that its owner alone can access, mode
    // 0700.
    QFile::setPermissions(ordner + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ExeOwner);
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessEnvironment(umgebung(ordner));
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    m_daemon->start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                     QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                     QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                     QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1"),
                     QStringLiteral("-L"),
                     QStringLiteral("module-null-sink sink_name=ausgabe sink_properties=device.description=Ausgabe"),
                     QStringLiteral("-L"),
                     QStringLiteral("module-null-sink sink_name=mikro sink_properties=device.description=Mikro")});
    // A failed start leaves the constructor here, with m_laeuft still false and the reason in
    // m_fehler.
    if (!m_daemon->waitForStarted(5000)) {
        m_fehler = QStringLiteral("pulseaudio startet nicht: ") + m_daemon->errorString();
        return;
    }
    const QString socket = ordner + QStringLiteral("/runtime/pulse/native");
    // One deadline of 10 seconds covers the waits for the socket, for pactl and for the recorders:
    // if the first takes 4 seconds, 6 are left for the other two. Watching the process state as
    // well ends the first two early when the daemon dies.
    QDeadlineTimer frist(10000);
    while (!QFileInfo::exists(socket) && !frist.hasExpired() && m_daemon->state() == QProcess::Running)
        QThread::msleep(50);

    // The flag is needed beside the value, because qgetenv() returns an empty array both for an
    // unset and for an empty variable.
    m_hatteServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    m_vorherServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
    // The socket appears before the modules are loaded; pactl answers once the daemon serves.
    while (!frist.hasExpired() && m_daemon->state() == QProcess::Running) {
        // This call does two jobs: its success shows that the daemon serves and that the sink
        // exists, and it makes that sink the default.
        if (!pactl({QStringLiteral("set-default-sink"), QString::fromLatin1(ausgabe)})) {
            QThread::msleep(100);
            continue;
        }
        m_laeuft = true;
        break;
    }
    for (const char* quelle : {"ausgabe.monitor", "mikro.monitor"}) {
        auto waechter = std::make_unique<QProcess>();
        // The recorded sound goes to the null device; otherwise QProcess would collect it in
        // memory for the whole life of the daemon.
        waechter->setStandardOutputFile(QProcess::nullDevice());
        waechter->start(QStringLiteral("pacat"), {QStringLiteral("--record"), QStringLiteral("--latency-msec=10"),
                                                  QStringLiteral("--device=") + QString::fromLatin1(quelle)});
        waechter->waitForStarted(5000);
        m_waechter.push_back(std::move(waechter));
    }
    // Until both listeners are connected, and the first long block of each sink has passed.
    while (!frist.hasExpired()) {
        const std::optional<QString> ausgaben = pactl({QStringLiteral("list"), QStringLiteral("short"),
                                                       QStringLiteral("source-outputs")});
        // The short list has one line per recording stream, so two line breaks mean that both
        // recorders are connected.
        if (ausgaben && ausgaben->count(u'\n') >= 2)
            break;
        QThread::msleep(50);
    }
    // A sink may have begun a block of two seconds before its recorder came; 2200 ms outlasts it.
    QThread::msleep(2200);
    if (!m_laeuft)
        m_fehler = QString::fromUtf8(m_daemon->readAll());
}

PulseTestDaemon::~PulseTestDaemon()
{
    // The recorders have no end of their own, so they are killed instead of waited for.
    for (const auto& waechter : m_waechter) {
        waechter->kill();
        waechter->waitForFinished(3000);
    }
    // After toeten() the process is no longer running and this is skipped. Otherwise the daemon
    // gets 3 seconds to end on terminate() before it is killed.
    if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(3000)) {
            m_daemon->kill();
            m_daemon->waitForFinished(3000);
        }
    }
    if (m_hatteServer)
        qputenv("PULSE_SERVER", m_vorherServer);
    else
        qunsetenv("PULSE_SERVER");
}

void PulseTestDaemon::toeten()
{
    if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
        m_daemon->kill();
        m_daemon->waitForFinished(3000);
    }
}

bool PulseTestDaemon::antwortenAufhalten(int ms, std::atomic<bool>& gehalten)
{
    // A traced thread stops alone; the sinks' threads render on meanwhile.
    const pid_t haupt = m_daemon && m_daemon->state() == QProcess::Running ? pid_t(m_daemon->processId()) : 0;
    // PTRACE_SEIZE attaches without stopping anything. On Linux the process id is also the id of
    // the main thread, so the attachment concerns that thread alone.
    if (haupt <= 0 || ::ptrace(PTRACE_SEIZE, haupt, nullptr, nullptr) != 0)
        return false;
    int status = 0;
    // The interrupt only requests the stop; waitpid() returns once the thread really stands, so
    // the flag below is not set too early.
    const bool steht = ::ptrace(PTRACE_INTERRUPT, haupt, nullptr, nullptr) == 0
                       && ::waitpid(haupt, &status, __WALL) == haupt && WIFSTOPPED(status);
    if (steht) {
        // The calling thread sleeps from here on, so another thread has to watch the flag and make
        // its request during the pause.
        gehalten = true;
        QThread::msleep(ms);
    }
    ::ptrace(PTRACE_DETACH, haupt, nullptr, nullptr);
    return steht;
}

std::optional<QString> PulseTestDaemon::pactl(const QStringList& args) const
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    // A tool that cannot be started, takes longer than 5 seconds, crashes or returns a nonzero
    // code gives no value, which keeps failure distinct from empty output.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::unique_ptr<QProcess> PulseTestDaemon::abspielen(const QString& sink, const QString& datei) const
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral("paplay"), {QStringLiteral("--device=") + sink, datei});
    // The caller has to keep the returned object while the sound plays: destroying a QProcess
    // kills its running process.
    p->waitForStarted(5000);
    return p;
}

bool PulseTestDaemon::spielen(const QString& sink, const QString& datei) const
{
    const std::unique_ptr<QProcess> p = abspielen(sink, datei);
    return p->waitForFinished(60000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
}

bool PulseTestDaemon::sprache(const QString& text, const QString& ziel, const QString& stimme)
{
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), stimme, QStringLiteral("-s"), QStringLiteral("130"),
                                          QStringLiteral("-w"), ziel, text});
    // A plain WAV header takes 44 bytes, so a larger file holds sound data as well.
    return p.waitForFinished(30000) && p.exitCode() == 0 && QFileInfo(ziel).size() > 44;
}

} // namespace kx::test
