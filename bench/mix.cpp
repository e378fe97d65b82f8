// Mixing speed: two tracks of a recording (48 kHz stereo float CAF, as the
// recorder writes them) into the 16 kHz mono mix, against sox doing the same
// mix and rate change on the same files in the same run.
//
//   build/bench/mix [minutes=60] [folder=a fresh temporary folder]
//
// Targets: at least 200x real time, and at most 1.5x the time sox takes.

#include "base/Ortszeit.h"
#include "meetings/AudioDatei.h"
#include "meetings/Mixer.h"
#include "support/BenchUmgebung.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A speech-like track: a few tones with a slow loudness swing and some noise.
bool schreibeSpur(const QString& pfad, int minuten, double grundton, unsigned saat)
{
    constexpr int rate = 48000;
    auto datei = kx::AudioDatei::schreiben(pfad, kx::AudioDatei::Art::cafFloat, rate, 2);
    if (!datei)
        return false;
    std::mt19937 zufall(saat);
    std::normal_distribution<float> rauschen(0.0f, 0.01f);
    const qint64 gesamt = qint64(minuten) * 60 * rate;
    std::vector<float> block(65536 * 2);
    for (qint64 beginn = 0; beginn < gesamt; beginn += 65536) {
        const qint64 n = std::min<qint64>(65536, gesamt - beginn);
        for (qint64 i = 0; i < n; ++i) {
            const double t = double(beginn + i) / rate;
            const double huelle = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 0.3 * t);
            const float s = float(0.2 * huelle
                                  * (std::sin(2 * std::numbers::pi * grundton * t)
                                     + 0.5 * std::sin(2 * std::numbers::pi * grundton * 2.7 * t)))
                + rauschen(zufall);
            block[std::size_t(2 * i)] = s;
            block[std::size_t(2 * i + 1)] = s * 0.8f;
        }
        if (!datei->schreibe(block.data(), n))
            return false;
    }
    return true;
}

double unsereMischung(const QString& ordner)
{
    QElapsedTimer uhr;
    uhr.start();
    kx::Mixer::mix({QDir(ordner).filePath("system.caf"), QDir(ordner).filePath("mic.caf")},
                   QDir(ordner).filePath("audio.wav"));
    return double(uhr.nsecsElapsed()) / 1e9;
}

double soxMischung(const QString& ordner)
{
    QElapsedTimer uhr;
    uhr.start();
    QProcess sox;
    sox.start("sox", {"-m", QDir(ordner).filePath("system.caf"), QDir(ordner).filePath("mic.caf"), "-r", "16000",
                      "-c", "1", "-b", "16", QDir(ordner).filePath("sox.wav")});
    if (!sox.waitForFinished(-1) || sox.exitCode() != 0) {
        std::fprintf(stderr, "sox: %s\n", sox.readAllStandardError().constData());
        return -1.0;
    }
    return double(uhr.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // The program names its time zone once at start; so does the bench.
    kx::Ortszeit::festlegen();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int minuten = args.size() > 1 ? std::max(1, kx::bench::anzahlLesen(args[1].toUtf8(), "Minuten")) : kx::bench::kurzOder(60, 1);
    QTemporaryDir temp;
    const QString ordner = args.size() > 2 ? args[2] : temp.path();
    QDir().mkpath(ordner);

    std::printf("mix: %d Minuten je Spur (48 kHz Stereo, float) in %s\n", minuten, qPrintable(ordner));
    if (!schreibeSpur(QDir(ordner).filePath("system.caf"), minuten, 180.0, 1)
        || !schreibeSpur(QDir(ordner).filePath("mic.caf"), minuten, 230.0, 2)) {
        std::fprintf(stderr, "mix: Spuren konnten nicht geschrieben werden\n");
        return 1;
    }
    // In turns, so both see the same disk cache and machine load; the best of each counts.
    double unsere = 1e30;
    double sox = 1e30;
    for (int runde = 0; runde < 3; ++runde) {
        unsere = std::min(unsere, unsereMischung(ordner));
        const double s = soxMischung(ordner);
        if (s < 0)
            return 1;
        sox = std::min(sox, s);
        std::printf("  Runde %d: Kontorix %s s, sox %s s\n", runde + 1, kx::bench::zahl(unsere, 2).constData(), kx::bench::zahl(sox, 2).constData());
    }
    const double dauer = minuten * 60.0;
    const double echtzeit = dauer / unsere;
    const double verhaeltnis = unsere / sox;
    std::printf("mix: Kontorix %s s (%sx Echtzeit), sox %s s (%sx Echtzeit), Verhältnis %s\n", kx::bench::zahl(unsere, 2).constData(),
                kx::bench::zahl(echtzeit, 0).constData(), kx::bench::zahl(sox, 2).constData(), kx::bench::zahl(dauer / sox, 0).constData(), kx::bench::zahl(verhaeltnis, 2).constData());
    std::printf("mix: Ziel >= 200x Echtzeit: %s; Ziel <= 1.5x sox: %s\n", echtzeit >= 200 ? "erreicht" : "VERFEHLT",
                verhaeltnis <= 1.5 ? "erreicht" : "VERFEHLT");
    return 0;
}
