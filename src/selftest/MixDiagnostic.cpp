/*
 * Hands the track files found in a folder to the mixer and prints the peaks it returns, or the
 * error text if it throws. The list of paths serves twice, as the mixer's input and afterwards to
 * look up the peak of each track. Exceptions from the mixer end inside the run and become exit
 * code 1.
 */
#include "selftest/MixDiagnostic.h"

#include "meetings/AudioText.h"
#include "meetings/MeetingFehler.h"
#include "meetings/Mixer.h"
#include "selftest/SelbsttestBericht.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <ostream>

namespace kx::MixDiagnostic {

int run(std::ostream& out, const QString& dir)
{
    SelbsttestBericht b(QStringLiteral("mixtest"), out);
    QStringList inputs;
    QStringList namen;
    for (const char* name : {"system.caf", "mic.caf"}) {
        const QString pfad = QDir(dir).filePath(QString::fromLatin1(name));
        // A missing track is left out: a folder with only mic.caf is mixed from one input, and
        // with neither file the mixer receives an empty list.
        if (QFileInfo(pfad).isFile()) {
            inputs.append(pfad);
            namen.append(u'"' + QString::fromLatin1(name) + u'"');
        }
    }
    b.zeile(QStringLiteral("mixtest: dir=") + dir + QStringLiteral(" inputs=[") + namen.join(QStringLiteral(", "))
            + u']');
    QElapsedTimer uhr;
    uhr.start();
    try {
        const Mixer::MixResult result = Mixer::mix(inputs, QDir(dir).filePath(QStringLiteral("audio.wav")));
        QStringList peaks;
        for (const QString& pfad : inputs) {
            const QString name = QFileInfo(pfad).fileName();
            // The peaks are keyed by bare file name, not by path; a track without an entry is
            // dropped from the line.
            if (const auto it = result.trackPeaks.find(name); it != result.trackPeaks.end())
                peaks.append(u'"' + name + QStringLiteral("\": ") + AudioText::kurz(it->second));
        }
        // The division is in whole numbers, so 1999 ms prints as 1s.
        b.zeile(QStringLiteral("mixtest: OK in %1s mixPeak=").arg(uhr.elapsed() / 1000) + AudioText::kurz(result.peak)
                + QStringLiteral(" trackPeaks=[") + (peaks.isEmpty() ? QStringLiteral(":") : peaks.join(QStringLiteral(", ")))
                + u']');
        return 0;
    } catch (...) {
        b.zeile(QStringLiteral("mixtest: FEHLER nach %1s: ").arg(uhr.elapsed() / 1000)
                + diagnoseTextVon(std::current_exception()));
        return 1;
    }
}

void runAndExit(const QString& dir)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(out, dir); });
}

} // namespace kx::MixDiagnostic
