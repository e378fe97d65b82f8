/*
 * Runs a real microphone capture under a Qt event loop and ends the process with the verdict. An
 * application object must exist before the timer and the loop, so one is created here if the
 * process has none. After the capture has started, control passes to the loop until a single timer
 * fires; its handler reads the figures, stops the capture and exits. The capture is static, which
 * lets the handler reach it without capturing anything.
 */
#include "selftest/MicDiagnostic.h"

#include "base/UserDefaults.h"
#include "meetings/AudioText.h"
#include "meetings/MeetingFehler.h"
#include "meetings/MicCapture.h"
#include "selftest/SelbsttestBericht.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdlib>
#include <optional>

namespace kx::MicDiagnostic {

namespace {

void zeile(const QString& text)
{
    SelbsttestBericht(QStringLiteral("mictest"), SelbsttestBericht::standardAusgabe()).zeile(text);
}

QString wahr(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void runAndExit()
{
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
    // static.
    static int argc = 1;
    static char name[] = "kontorix";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);

    const QString url = QDir(QDir::tempPath()).filePath(QStringLiteral("mictest.caf"));
    static MicCapture capture;
    zeile(QStringLiteral("mictest: url=") + url);
    const QString deviceUID = UserDefaults::shared().stringValue(QStringLiteral("micDeviceID"));
    zeile(QStringLiteral("mictest: micGranted=") + wahr(MicCapture::zugriff()) + QStringLiteral(", deviceUID='")
          + deviceUID + u'\'');
    try {
        capture.start(url, deviceUID);
    } catch (...) {
        zeile(QStringLiteral("mictest: START-FEHLER: ") + diagnoseTextVon(std::current_exception()));
        std::exit(2);
    }
    zeile(QStringLiteral("mictest: engine gestartet, vp=") + wahr(capture.usingVP()));
    QTimer::singleShot(4000, [] {
        // The figures are read before stop(), so they describe the capture while it is still
        // running.
        const qint64 buffers = capture.buffersDelivered();
        const float peak = capture.maxPeakSeen();
        const bool vp = capture.usingVP();
        const QString fehler = capture.lastError().value_or(QStringLiteral("-"));
        capture.stop();
        zeile(QStringLiteral("mictest: buffers=%1 maxPeak=").arg(buffers) + AudioText::kurz(peak)
              + QStringLiteral(" vpAktiv=") + wahr(vp) + QStringLiteral(" lastError=")
              + (fehler.isEmpty() ? QStringLiteral("-") : fehler));
        // Arrived buffers alone do not count: pure digital silence has a peak of 0 and gives 1,
        // while a peak of 0.00001 already gives 0.
        std::exit(peak > 1e-6f ? 0 : 1);
    });
    QCoreApplication::exec();
    // Reached only if the event loop ends before the timer's handler has exited.
    std::exit(1);
}

} // namespace kx::MicDiagnostic
