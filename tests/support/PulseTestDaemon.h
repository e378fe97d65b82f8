#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QProcess;

namespace kx::test {

// A private PulseAudio daemon for audio tests: its own runtime folder, the
// native protocol only, a null sink "ausgabe" as the default output (the
// "system audio") and a second null sink "mikro" whose monitor stands in for
// a microphone. PULSE_SERVER points every client of this process, and every
// child started afterwards, at it until the daemon is destroyed. A null sink
// that nobody listens to renders in blocks of two seconds; a quiet listener on
// each keeps them running with a short latency, as a sound card does.
class PulseTestDaemon {
public:
    static constexpr const char* ausgabe = "ausgabe";
    static constexpr const char* mikrofon = "mikro.monitor";

    PulseTestDaemon();
    ~PulseTestDaemon();
    PulseTestDaemon(const PulseTestDaemon&) = delete;
    PulseTestDaemon& operator=(const PulseTestDaemon&) = delete;

    bool laeuft() const { return m_laeuft; }
    // Why the daemon did not come up (its own output).
    const QString& fehler() const { return m_fehler; }

    // Runs pactl against the daemon; its standard output, or nothing on failure.
    std::optional<QString> pactl(const QStringList& args) const;
    // Starts paplay of a file into a sink (nothing waits for it).
    std::unique_ptr<QProcess> abspielen(const QString& sink, const QString& datei) const;
    // Plays a file into a sink and waits until it has been played.
    bool spielen(const QString& sink, const QString& datei) const;

    // Ends the daemon at once (SIGKILL), as a crashing sound server would.
    void toeten();
    // Holds the daemon's main thread, which answers its clients, for that
    // long while its sinks keep running: a server slow to answer. Blocks;
    // sets `gehalten` once the thread stands; false when it could not be held.
    bool antwortenAufhalten(int ms, std::atomic<bool>& gehalten);

    // Speech made by espeak-ng (22.05 kHz mono WAV) at `ziel`; false when espeak-ng fails.
    static bool sprache(const QString& text, const QString& ziel, const QString& stimme = QStringLiteral("en-us"));

private:
    QTemporaryDir m_ordner;
    std::unique_ptr<QProcess> m_daemon;
    std::vector<std::unique_ptr<QProcess>> m_waechter;
    QByteArray m_vorherServer;
    bool m_hatteServer = false;
    bool m_laeuft = false;
    QString m_fehler;
};

} // namespace kx::test
