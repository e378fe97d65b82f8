// Records through the timeline test's audio module (beside this program),
// whose samples carry the time they stand for, and prints for each track how
// far the frames lie from where they belong: the time since the recording
// began, less the paused time before it. Frames of a paused span are left
// out of the check (a source ahead of the clock may have given some).
//   zeitachse_helper mikrofon   the microphone alone: muted, then paused
//   zeitachse_helper recorder   both tracks of a recording, paused once
#include "base/Clock.h"
#include "base/Zusatzmodul.h"
#include "meetings/AudioDatei.h"
#include "meetings/MicCapture.h"
#include "meetings/Recorder.h"
#include "support/Warten.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace kx;

double epoche = 0.0; // seconds of the wall clock

double sekunde()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - epoche;
}

// A moment the recorder took from its own clock while the helper waited on
// it: the helper knows only that it lies between its reads before and after.
struct Moment {
    double frueh = 0.0;
    double spaet = 0.0;
};

template<class F> Moment waehrend(F&& schritt)
{
    Moment m;
    m.frueh = sekunde();
    schritt();
    m.spaet = sekunde();
    return m;
}

struct Zeitplan {
    Moment beginn;
    std::vector<std::pair<Moment, Moment>> pausen; // by the module's clock
};

// How far frame `position` (seconds of the track) lies from the place the
// time `zeit` belongs at, whichever moment in the brackets the recorder took;
// nothing when the time falls before the start, in a pause, or where it is
// not known on which side of a start or pause it lies.
std::optional<double> abstand(double zeit, double position, const Zeitplan& plan)
{
    if (zeit < plan.beginn.spaet)
        return std::nullopt; // from before the start: if it is in the track, the frames after it lie late
    double pausiertMin = 0.0;
    double pausiertMax = 0.0;
    for (const auto& [von, bis] : plan.pausen) {
        if (zeit < von.frueh)
            continue;
        if (zeit < bis.spaet)
            return std::nullopt;
        pausiertMin += std::max(0.0, bis.frueh - von.spaet);
        pausiertMax += bis.spaet - von.frueh;
    }
    const double sollMin = zeit - plan.beginn.spaet - pausiertMax;
    const double sollMax = zeit - plan.beginn.frueh - pausiertMin;
    return std::max({0.0, sollMin - position, position - sollMax});
}

void pruefen(const char* name, const QString& pfad, const Zeitplan& plan)
{
    auto datei = AudioDatei::lesen(pfad);
    if (!datei) {
        std::printf("%s fehlt\n", name);
        return;
    }
    std::vector<float> proben(std::size_t(datei->laenge() * datei->kanaele()));
    const qint64 gelesen = datei->lese(proben.data(), datei->laenge());
    qint64 geprueft = 0;
    double groessteMs = 0.0;
    for (qint64 i = 0; i < gelesen; ++i) {
        const float wert = proben[std::size_t(i * datei->kanaele())];
        if (wert == 0.0f)
            continue; // silence
        const std::optional<double> ab = abstand(double(wert), double(i) / datei->rate(), plan);
        if (!ab)
            continue;
        groessteMs = std::max(groessteMs, *ab * 1000.0);
        ++geprueft;
    }
    std::printf("%s frames=%lld abweichungMs=%.0f spurSek=%.2f\n", name, static_cast<long long>(geprueft), groessteMs,
                double(gelesen) / datei->rate());
}

void warten(double sekunden)
{
    test::zeitVergehenLassen(int(sekunden * 1000));
}

void mikrofon(const QString& ordner)
{
    MicCapture mic;
    Zeitplan plan;
    const QDateTime beginn = Clock::now();
    plan.beginn.frueh = plan.beginn.spaet = double(beginn.toMSecsSinceEpoch()) / 1000.0 - epoche;
    mic.start(QDir(ordner).filePath(QStringLiteral("mic.caf")), QStringLiteral("mikro"), false, beginn);
    warten(0.6);
    mic.setzeStumm(true);
    warten(0.3);
    mic.setzeStumm(false);
    warten(0.6);
    const Moment pause = waehrend([&] { mic.setzePause(true); });
    warten(0.4);
    plan.pausen.emplace_back(pause, waehrend([&] { mic.setzePause(false); }));
    warten(0.6);
    mic.stop();
    pruefen("mic", QDir(ordner).filePath(QStringLiteral("mic.caf")), plan);
}

void recorder(const QString& ordner)
{
    Recorder rec;
    // The recording begins after the helper asks for it and before its system stream is asked for.
    const double gefragt = sekunde();
    test::warte(rec.start(ordner));
    using Beginn = double (*)();
    const auto strombeginn = reinterpret_cast<Beginn>(
        Zusatzmodul::funktion(QStringLiteral("kontorix-audio.so"), "kx_zeitachse_erster_strom", nullptr));
    Zeitplan plan;
    plan.beginn = {gefragt, strombeginn ? strombeginn() : 0.0};
    warten(0.8);
    const Moment pause = waehrend([&] { rec.setzePause(true); });
    warten(0.4);
    plan.pausen.emplace_back(pause, waehrend([&] { rec.setzePause(false); }));
    warten(0.6);
    test::warte(rec.stop());
    pruefen("system", QDir(ordner).filePath(QStringLiteral("system.caf")), plan);
    pruefen("mic", QDir(ordner).filePath(QStringLiteral("mic.caf")), plan);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    epoche = qEnvironmentVariable("KX_ZEITACHSE_EPOCHE_MS").toDouble() / 1000.0;
    QTemporaryDir ordner;
    if (std::strcmp(argv[1], "mikrofon") == 0)
        mikrofon(ordner.path());
    else if (std::strcmp(argv[1], "recorder") == 0)
        recorder(ordner.path());
    else
        return 2;
    std::fflush(stdout);
    return 0;
}
