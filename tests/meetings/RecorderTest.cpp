/*
 * Records through a private sound server and checks the track files that result. The tests start a
 * MicCapture or a Recorder on paths below ordner(), play speech through the daemon, let real time
 * pass and stop; then laenge() measures a track or einsaetze() finds where its utterances begin.
 * RecorderTest supplies the paths and a sink that feeds both tracks, and Echounterdrueckung adds
 * an echo canceller on top. The daemon serves a whole suite, so what a test changes in it or in
 * its address has to be undone before the next one.
 */
#include "AudioFixtures.h"
#include "PulseFixture.h"
#include "meetings/AudioDatei.h"
#include "meetings/AudioInputs.h"
#include "meetings/MeetingFehler.h"
#include "meetings/MicCapture.h"
#include "meetings/Recorder.h"
#include "support/Warten.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace kx {
namespace {

// Length in frames, or -1 if the file cannot be read, which keeps a missing track apart from an
// empty one of length 0.
qint64 laenge(const QString& pfad)
{
    auto d = AudioDatei::lesen(pfad);
    return d ? d->laenge() : -1;
}

class RecorderTest : public test::MitPulse {
protected:
    QString ordner() { return QDir(env().root()).filePath(QStringLiteral("aufnahme")); }
    QString datei(const char* name) { return QDir(ordner()).filePath(QString::fromLatin1(name)); }

    // A sink "beide" that plays into the computer's output and the microphone at once.
    bool beideLaden()
    {
        // On success pactl prints the index of the new module, which is needed later to unload
        // exactly this one.
        const std::optional<QString> modul = daemon().pactl({QStringLiteral("load-module"),
                                                             QStringLiteral("module-combine-sink"),
                                                             QStringLiteral("sink_name=beide"),
                                                             QStringLiteral("slaves=ausgabe,mikro")});
        if (modul)
            m_beide = modul->trimmed();
        return modul.has_value();
    }
    void TearDown() override
    {
        // Goes before the base class's TearDown and only if beideLaden() succeeded. A sink left
        // behind would still be there for the next test of the suite.
        if (!m_beide.isEmpty())
            daemon().pactl({QStringLiteral("unload-module"), m_beide});
        test::MitPulse::TearDown();
    }

private:
    // Index of the combined sink's module, empty as long as none is loaded.
    QString m_beide;
};

// The phases add up to about 1.0 + 1.0 + 0.8 + 0.5 = 3.3 s of track, with another second of pause
// left out. Dropping the muted second would give 2.3 s and keeping the pause 4.3 s, both far
// outside the tolerance of 0.15 s.
TEST_F(RecorderTest, MikrofonSpurBehaeltBeiStummDieLaengeUndVerliertDiePause)
{
    const QString rede = sprache(QStringLiteral("rede.wav"), QStringLiteral("one two three four five six seven"));
    QDir().mkpath(ordner());
    MicCapture mic;
    float hoechster = 0.0f;
    // Keeps the highest peak of the whole run. The length alone would not show that sound arrived,
    // since muted time is filled with silence.
    mic.onPeak = [&](float p) { hoechster = std::max(hoechster, p); };
    QElapsedTimer uhr;
    uhr.start();
    mic.start(datei("mic.caf"), QString::fromLatin1(test::PulseTestDaemon::mikrofon));
    EXPECT_FALSE(mic.usingVP()) << "ohne Echounterdrückung im Server nimmt das Gerät selbst auf";
    const auto spieler = daemon().abspielen(QStringLiteral("mikro"), rede);
    // The lengths of the phases are what the track is checked against.
    test::zeitVergehenLassen(1000);
    mic.setzeStumm(true);
    test::zeitVergehenLassen(1000);
    mic.setzeStumm(false);
    test::zeitVergehenLassen(800);
    QElapsedTimer pause;
    // The pause is timed from after this call until just before the one that ends it, so the time
    // the calls themselves take counts as recording; the tolerance has to absorb it.
    mic.setzePause(true);
    pause.start();
    test::zeitVergehenLassen(1000);
    const qint64 pausiert = pause.elapsed();
    mic.setzePause(false);
    test::zeitVergehenLassen(500);
    mic.stop();
    const double sekunden = double(uhr.elapsed() - pausiert) / 1000.0;

    EXPECT_NEAR(double(laenge(datei("mic.caf"))) / MicCapture::rate, sekunden, 0.15)
        << "stumme Zeit ist Stille in der Spur, Pausenzeit nicht";
    EXPECT_GT(hoechster, 0.01f);
    EXPECT_GT(mic.buffersDelivered(), 0);
    // Gives the player up to ten seconds to end before spieler goes out of scope.
    spieler->waitForFinished(10000);
}

TEST_F(RecorderTest, BeideSpurenGleichLangPauseHaeltDieSystemspurAn)
{
    const QString rede = sprache(QStringLiteral("rede.wav"), QStringLiteral("the system track hears the meeting"));
    Recorder rec;
    QList<double> pegel;
    QObject::connect(&rec, &Recorder::levelSystemChanged, [&](double p) { pegel.append(p); });
    test::warte(rec.start(ordner()));
    EXPECT_TRUE(rec.isRecording());
    const auto spieler = daemon().abspielen(QStringLiteral("ausgabe"), rede);
    test::zeitVergehenLassen(1200); // more than a second of both tracks
    ASSERT_FALSE(pegel.isEmpty());
    EXPECT_GT(*std::max_element(pegel.begin(), pegel.end()), 0.01) << "der Pegel folgt der Ausgabe";

    rec.setzePause(true);
    // Allows two seconds for the flag and both levels to show the pause together, as a level may
    // still come from sound before it.
    ASSERT_TRUE(test::warteBis([&] { return rec.pausiert() && rec.level() == 0.0 && rec.levelSystem() == 0.0; }, 2000));
    EXPECT_TRUE(rec.pausiert());
    EXPECT_EQ(rec.level(), 0.0);
    EXPECT_EQ(rec.levelSystem(), 0.0);
    // Measured only once the pause has shown, so that blocks written on the way into it do not
    // count. The allowed growth of 4096 frames is about 85 ms at 48000 per second, while a running
    // track would gain 48000 in the second observed.
    const qint64 vorher = laenge(datei("system.caf"));
    EXPECT_TRUE(test::bleibt([&] { return laenge(datei("system.caf")) - vorher <= 4096; }, 1000))
        << "eine Pause lässt die Systemspur nicht wachsen";
    rec.setzePause(false);
    test::zeitVergehenLassen(800);

    test::warte(rec.stop());
    EXPECT_FALSE(rec.isRecording());
    EXPECT_FALSE(rec.pausiert());
    const qint64 system = laenge(datei("system.caf"));
    const qint64 mic = laenge(datei("mic.caf"));
    // About 1.2 s before and 0.8 s after the pause should give some 96000 frames; half of that is
    // required.
    EXPECT_GT(system, 48000);
    EXPECT_LE(std::abs(system - mic), 4096) << "system " << system << ", mic " << mic;
    // The note would exist if the microphone had failed, and then equal lengths would prove
    // little.
    EXPECT_FALSE(QFileInfo::exists(datei("mic-error.txt")));
    spieler->waitForFinished(10000);
}

// Where each utterance of a track begins: the first sample above 0.05 after
// at least 0.3 s below it, in seconds from the track's start.
std::vector<double> einsaetze(const QString& pfad)
{
    int rate = 0;
    const std::vector<float> s = test::liesSamples(pfad, &rate);
    std::vector<double> gefunden;
    // Index of the last loud sample seen, so i - leiseSeit is the length of the quiet stretch
    // before sample i.
    std::size_t leiseSeit = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(s[i]) <= 0.05f)
            continue;
        // At 48000 samples per second the gap must exceed 14400. Loud samples at 24000, 24010 and
        // 72000 give onsets at 0.5 s and 1.5 s: the second follows after 10 samples, the third
        // after 47990. The first loud sample always counts, even within the first 0.3 s.
        if (gefunden.empty() || i - leiseSeit > std::size_t(0.3 * rate))
            gefunden.push_back(double(i) / rate);
        // Moves along with each loud sample; if it stayed at the onset, a word longer than 0.3 s
        // would be split into several.
        leiseSeit = i;
    }
    return gefunden;
}

// One word played into the computer's output and the microphone at once (a
// combined sink) lies at the same time in both tracks: before a pause, after
// it and after muting, also when the microphone takes a while to deliver
// again (its device suspended until 0.4 s after the restart).
TEST_F(RecorderTest, EineAeusserungLiegtNachPauseUndStummInBeidenSpurenGleich)
{
    const QString wort = sprache(QStringLiteral("wort.wav"), QStringLiteral("hello"));
    ASSERT_TRUE(beideLaden());
    const auto sprechen = [&] { EXPECT_TRUE(daemon().spielen(QStringLiteral("beide"), wort)); };
    const auto mikrofonSchlaeft = [&](bool an) {
        // Suspending the sink also silences its monitor, which is what the recording takes as its
        // microphone.
        EXPECT_TRUE(daemon().pactl({QStringLiteral("suspend-sink"), QStringLiteral("mikro"), an ? QStringLiteral("1") : QStringLiteral("0")}));
    };

    Recorder rec;
    test::warte(rec.start(ordner()));
    test::zeitVergehenLassen(300);
    sprechen();
    test::zeitVergehenLassen(300);
    rec.setzePause(true);
    // Put to sleep only once the pause is on and woken 0.4 s after it ends. If the track were not
    // filled for that time, the next word would lie 0.4 s earlier in it than in the system track,
    // eight times the tolerance.
    mikrofonSchlaeft(true);
    test::zeitVergehenLassen(300);
    rec.setzePause(false);
    test::zeitVergehenLassen(400);
    mikrofonSchlaeft(false);
    test::zeitVergehenLassen(300);
    sprechen();
    test::zeitVergehenLassen(300);
    rec.setzeStumm(true);
    // The same delay after muting, where the system track has been running on all the while.
    mikrofonSchlaeft(true);
    test::zeitVergehenLassen(300);
    rec.setzeStumm(false);
    test::zeitVergehenLassen(400);
    mikrofonSchlaeft(false);
    test::zeitVergehenLassen(300);
    sprechen();
    test::zeitVergehenLassen(300);
    test::warte(rec.stop());

    const std::vector<double> system = einsaetze(datei("system.caf"));
    const std::vector<double> mikrofon = einsaetze(datei("mic.caf"));
    // Words are compared by index, so a lost or split one would pair the wrong onsets; the test
    // stops before that.
    ASSERT_EQ(system.size(), 3u);
    ASSERT_EQ(mikrofon.size(), 3u);
    const char* wann[] = {"vor der Pause", "nach der Pause", "nach Stumm"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(mikrofon[i], system[i], 0.05) << wann[i];
}

// A sound server that gets no processor time while the recording resumes
// holds up the microphone's restart; the pause both tracks leave out is
// still one and the same span, so what is said afterwards lies alike.
TEST_F(RecorderTest, EineAeusserungLiegtGleichAuchWennDerTondienstDasFortsetzenAufhaelt)
{
    const QString wort = sprache(QStringLiteral("wort.wav"), QStringLiteral("hello"));
    ASSERT_TRUE(beideLaden());
    Recorder rec;
    test::warte(rec.start(ordner()));
    test::zeitVergehenLassen(300);
    rec.setzePause(true);
    test::zeitVergehenLassen(300);
    // steht reports that the server is held, erledigt that the call has returned. The loop below
    // waits for either, so it also ends when the server could not be held at all.
    std::atomic<bool> steht = false;
    std::atomic<bool> erledigt = false;
    // A thread of its own, because the server has to stand still while this one calls
    // setzePause(false).
    std::thread halten([&] {
        daemon().antwortenAufhalten(500, steht);
        erledigt = true;
    });
    while (!steht && !erledigt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QElapsedTimer fortsetzen;
    fortsetzen.start();
    rec.setzePause(false);
    const qint64 aufgehalten = fortsetzen.elapsed();
    // The thread writes to the two local flags, so it must have ended before the test can return,
    // also by the skip below.
    halten.join();
    if (!steht) {
        // GTEST_SKIP returns from the test at once, so the recording is brought to its end first.
        test::warte(rec.stop());
        GTEST_SKIP() << "Tracing the sound server is not allowed here";
    }
    test::zeitVergehenLassen(400);
    EXPECT_TRUE(daemon().spielen(QStringLiteral("beide"), wort));
    test::zeitVergehenLassen(300);
    test::warte(rec.stop());

    // Half of the 500 ms asked for, since part of the hold may be over before the resume begins.
    // Without a real delay the comparison below would not test the case.
    EXPECT_GE(aufgehalten, 250) << "the restart waits for the held server";
    const std::vector<double> system = einsaetze(datei("system.caf"));
    const std::vector<double> mikrofon = einsaetze(datei("mic.caf"));
    ASSERT_EQ(system.size(), 1u);
    ASSERT_EQ(mikrofon.size(), 1u);
    EXPECT_NEAR(mikrofon[0], system[0], 0.05);
}

// A microphone that stays asleep after unmuting delivers nothing until the
// end: its track is still filled to the time the recording ran.
TEST_F(RecorderTest, NeustartOhneLieferungFuelltDieSpurBisZumEnde)
{
    QDir().mkpath(ordner());
    const auto mikrofonSchlaeft = [&](bool an) {
        EXPECT_TRUE(daemon().pactl({QStringLiteral("suspend-sink"), QStringLiteral("mikro"), an ? QStringLiteral("1") : QStringLiteral("0")}));
    };
    // Wakes the device on each way out of the test, because the daemon goes on to serve the rest
    // of the suite.
    const auto aufwachen = qScopeGuard([&] { mikrofonSchlaeft(false); });
    MicCapture mic;
    QElapsedTimer uhr;
    uhr.start();
    mic.start(datei("mic.caf"), QString::fromLatin1(test::PulseTestDaemon::mikrofon));
    test::zeitVergehenLassen(400);
    mic.setzeStumm(true);
    mikrofonSchlaeft(true);
    test::zeitVergehenLassen(300);
    mic.setzeStumm(false);
    // Read after unmuting, so what came in before the mute plays no part in the comparison.
    const qint64 geliefert = mic.buffersDelivered();
    test::zeitVergehenLassen(800);
    EXPECT_EQ(mic.buffersDelivered(), geliefert) << "the sleeping device delivers nothing after the restart";
    mic.stop();
    // About 0.4 + 0.3 + 0.8 = 1.5 s have passed, and the track must be that long although the
    // device delivered only during the first 0.4 s.
    EXPECT_NEAR(double(laenge(datei("mic.caf"))) / MicCapture::rate, double(uhr.elapsed()) / 1000.0, 0.15);
}

TEST_F(RecorderTest, MikrofonDasNichtStartetHinterlaesstMicErrorUndDieSystemspurLaeuft)
{
    QDir().mkpath(datei("mic.caf")); // a folder where the track should go: the microphone cannot start
    Recorder rec;
    test::warte(rec.start(ordner()));
    EXPECT_TRUE(rec.isRecording());
    test::zeitVergehenLassen(500); // half a second of the system track
    test::warte(rec.stop());

    QFile fehler(datei("mic-error.txt"));
    ASSERT_TRUE(fehler.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(fehler.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Mikrofon-Start fehlgeschlagen: Mikrofonspur kann nicht angelegt werden: ")))
        << text.toStdString();
    EXPECT_FALSE(text.endsWith(u'\n'));
    EXPECT_GT(laenge(datei("system.caf")), 0);
    // The note in the folder tells of the failed start, while lastError() keeps the text of the
    // attempt with voice processing.
    EXPECT_TRUE(rec.micCapture().lastError().value_or(QString()).startsWith(QStringLiteral("VP-Start: ")));
    // The mark is stored per device id, and an empty id maps to the key ending in "default". The
    // wait allows for it being stored after the stop.
    EXPECT_TRUE(test::warteBis(
        [] { return UserDefaults::shared().boolValue(MicCapture::vpBrokenKey(QStringLiteral("mikro.monitor")), false); },
        2000));
    EXPECT_EQ(MicCapture::vpBrokenKey(QString()), QStringLiteral("vpBroken:default"));
}

// Voice processing: an echo canceller of the server (its "null" method) over the stand-in microphone.
class Echounterdrueckung : public RecorderTest {
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        const std::optional<QString> modul = daemon().pactl(
            {QStringLiteral("load-module"), QStringLiteral("module-echo-cancel"),
             QStringLiteral("source_master=mikro.monitor"), QStringLiteral("sink_master=ausgabe"),
             QStringLiteral("aec_method=null"), QStringLiteral("source_name=echo_mikro"),
             QStringLiteral("sink_name=echo_ausgabe")});
        ASSERT_TRUE(modul);
        m_modul = modul->trimmed();
        // These tests use MicCapture directly and create the folder for its track themselves.
        QDir().mkpath(ordner());
    }
    void TearDown() override
    {
        // Unloaded by its own index; the base class then removes the combined sink, if there is
        // one, and ends the test's environment.
        if (!m_modul.isEmpty())
            daemon().pactl({QStringLiteral("unload-module"), m_modul});
        RecorderTest::TearDown();
    }

    QString m_modul;
};

TEST_F(Echounterdrueckung, OhneSignalFaelltDerWaechterZurueckUndDieSpurHatKeinLoch)
{
    const auto geraete = AudioInputs::available();
    const auto mikro = std::find_if(geraete.begin(), geraete.end(), [](const auto& d) { return d.id == QLatin1String("mikro.monitor"); });
    ASSERT_NE(mikro, geraete.end());
    // True because a canceller over this very source is loaded; the first test of RecorderTest,
    // without one, records without voice processing.
    EXPECT_TRUE(mikro->voiceProcessing);

    MicCapture mic;
    QElapsedTimer uhr;
    uhr.start();
    mic.start(datei("mic.caf"), QStringLiteral("mikro.monitor"));
    EXPECT_TRUE(mic.usingVP());
    // The stand-in microphone delivers exact zeros: the watchdog falls back.
    EXPECT_TRUE(test::warteBis([&] { return !mic.usingVP(); }, 10000));
    EXPECT_TRUE(test::warteBis([&] { return mic.buffersDelivered() > 0; }, 5000));
    const QString fehler = mic.lastError().value_or(QString());
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("VP lieferte kein Signal (buffers="))) << fehler.toStdString();
    EXPECT_TRUE(fehler.endsWith(QStringLiteral(", peak=0.0) — Fallback ohne AEC"))) << fehler.toStdString();
    EXPECT_GT(mic.buffersDelivered(), 0) << "die Aufnahme läuft ohne Echounterdrückung weiter";
    mic.stop();
    // Covers the time before, during and after the fallback: a gap at the change of device would
    // make the track shorter than the clock.
    EXPECT_NEAR(double(laenge(datei("mic.caf"))) / MicCapture::rate, double(uhr.elapsed()) / 1000.0, 0.15);
    EXPECT_TRUE(test::warteBis([] { return UserDefaults::shared().boolValue(QStringLiteral("vpBroken:mikro.monitor"), false); },
                               2000));

    // The device is marked: the next start does without voice processing and without a watchdog.
    mic.start(datei("mic.caf"), QStringLiteral("mikro.monitor"));
    EXPECT_FALSE(mic.usingVP());
    mic.stop();
    EXPECT_EQ(mic.lastError(), fehler) << "der letzte Text bleibt über Aufnahmen hinweg";
}

TEST_F(Echounterdrueckung, StummesMikrofonBleibtNachDemRueckfallAus)
{
    MicCapture mic;
    mic.start(datei("mic.caf"), QStringLiteral("mikro.monitor"));
    ASSERT_TRUE(mic.usingVP());
    mic.setzeStumm(true);
    // Counted after muting. The value must hold through the fallback, whose restart would
    // otherwise open a microphone the user has switched off.
    const qint64 vorher = mic.buffersDelivered();
    EXPECT_TRUE(test::warteBis([&] { return !mic.usingVP(); }, 10000)) << "the watchdog fires while muted";
    EXPECT_EQ(mic.buffersDelivered(), vorher) << "stumm nimmt das Mikrofon nichts auf, auch nach dem Rückfall";
    mic.setzeStumm(false);
    EXPECT_TRUE(test::warteBis([&] { return mic.buffersDelivered() > vorher; }, 5000));
    mic.stop();
}

TEST_F(RecorderTest, OhneAudiodienstScheitertDerStart)
{
    const QByteArray vorher = qgetenv("PULSE_SERVER");
    // Points to a socket below the test's root that nobody listens on, so the connection is
    // refused at once.
    qputenv("PULSE_SERVER", ("unix:" + QDir(env().root()).filePath(QStringLiteral("kein-server"))).toUtf8());
    Recorder rec;
    const auto fehler = test::fehlerVon<MeetingFehler>(rec.start(ordner()));
    // Put back before the first assertion can leave the test, as the following tests of the suite
    // need their server again.
    qputenv("PULSE_SERVER", vorher);
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(), QStringLiteral("Keine Verbindung zum Audiodienst (PulseAudio): Verbindung abgelehnt"));
    EXPECT_FALSE(rec.isRecording());
}

} // namespace
} // namespace kx
