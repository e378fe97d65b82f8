/*
 * Transcribes one audio file with WhisperTranscriber and prints progress, duration and memory use.
 * runAndExit() reads the arguments, prints the starting values and starts lauf() as a coroutine
 * from the event loop. The process ends through std::exit in lauf(): with 1 on an exception, with
 * 0 three seconds after success.
 */
#include "selftest/TranscribeDiagnostic.h"

#include "meetings/MeetingFehler.h"
#include "meetings/WhisperTranscriber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace kx::TranscribeDiagnostic {

namespace {

// One write per line: progress may arrive from other threads.
void zeile(const QString& text)
{
    static std::mutex lock;
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::lock_guard guard(lock);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Shows each line at once even when stdout is a pipe or a file.
    std::fflush(stdout);
}

// Accepts a whole number only: "4" gives 4, while "4x" and a value beyond int such as "3000000000"
// give nullopt, which the caller treats as not specified.
std::optional<int> ganzeZahl(const QString& text)
{
    static const QRegularExpression muster(QStringLiteral("^[+-]?[0-9]+$"));
    if (!muster.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int wert = text.toInt(&ok);
    return ok ? std::optional<int>(wert) : std::nullopt;
}

// Parameters are taken by value, since the coroutine goes on after the lambda that started it has
// returned.
QCoro::Task<> lauf(QString path, QString model, std::optional<QString> compute, std::optional<int> workers)
{
    QElapsedTimer uhr;
    uhr.start();
    const WhisperTranscriber engine(model, QStringLiteral("de"), compute.value_or(QStringLiteral("ane")),
                                    workers.value_or(WhisperTranscriber::autoWorkers(model)));
    try {
        // Copies the timer, start time included, so callbacks do not depend on the local variable.
        // Division cuts to whole seconds: 2900 ms shows as 2.
        const Transcribing::Progress drucken = [uhr](const TranscribeStatus& s) {
            zeile(QStringLiteral("  [%1s] ").arg(uhr.elapsed() / 1000) + s.message);
        };
        const std::vector<Segment> segments = co_await engine.transcribe(path, drucken);
        zeile(QStringLiteral("transcribetest: OK in %1s, %2 Segmente").arg(uhr.elapsed() / 1000).arg(segments.size()));
    } catch (...) {
        zeile(QStringLiteral("transcribetest: FEHLER: ") + meldungVon(std::current_exception()));
        std::exit(1);
    }
    // The coroutine ends right after setting this timer, so engine is already destroyed when
    // memory is measured.
    QTimer::singleShot(3000, [] {
        zeile(QStringLiteral("transcribetest: footprint nach Lauf: %1 MB").arg(footprintMiB()));
        std::exit(0);
    });
}

} // namespace

// Resident memory from Linux's /proc, converted from kB: 524288 becomes 512. Returns -1 if the
// file or its VmRSS line is unavailable.
long long footprintMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression vmRss(QStringLiteral("^VmRSS:\\s*(\\d+)\\s*kB"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = vmRss.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() / 1024 : -1;
}

void runAndExit(const QStringList& args)
{
    // QCoreApplication keeps references to these, so they must outlive it; static storage ensures
    // that.
    static int argc = 1;
    static char name[] = "kontorix";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);

    const QString path = QFileInfo(args.value(0)).absoluteFilePath();
    const QString model = args.size() > 1 ? args[1] : QStringLiteral("small");
    const std::optional<QString> compute = args.size() > 2 ? std::optional<QString>(args[2]) : std::nullopt;
    // Text that is no number counts as missing, so the worker count is then chosen from the model.
    const std::optional<int> workers = args.size() > 3 ? ganzeZahl(args[3]) : std::nullopt;
    zeile(QStringLiteral("transcribetest: file=") + args.value(0) + QStringLiteral(" model=") + model
          + QStringLiteral(" compute=") + compute.value_or(QStringLiteral("default")) + QStringLiteral(" workers=")
          + (workers ? QString::number(*workers) : QStringLiteral("default")));
    zeile(QStringLiteral("transcribetest: footprint vor Lauf: %1 MB").arg(footprintMiB()));
    static std::optional<QCoro::Task<>> task;
    // Runs once exec() is processing events, so the coroutine starts with a working event loop.
    QTimer::singleShot(0, [=] { task.emplace(lauf(path, model, compute, workers)); });
    QCoreApplication::exec();
    // Reached only if the loop ends before lauf() has ended the process, which counts as failure.
    std::exit(1);
}

} // namespace kx::TranscribeDiagnostic
