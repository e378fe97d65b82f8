/*
 * Plays generated tones through the fixture's sound server and checks both what the player reports
 * and what really comes out. A parec process records the output's monitor, and its samples pile up
 * in one buffer from which the peak level is taken. Because that buffer is not emptied within a
 * test, the moment at which listening starts decides what a peak can prove. Waits are polled with
 * a time limit, as playback and monitor run on their own clocks.
 */
#include "PulseFixture.h"
#include "meetings/AudioDatei.h"
#include "meetings/AudioPlayer.h"
#include "support/Warten.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

using test::warteBis;

// Playback of the mixed recording through the private sound server; what
// reaches the output is heard on the output's monitor.
class Wiedergabe : public test::MitPulse {
protected:
    // The mixer's format: 16 kHz mono 16-bit WAV, a 440 Hz tone at half scale.
    QString ton(double sekunden)
    {
        // The name is fixed, so a second tone in the same test would take the place of the first.
        const QString pfad = QDir(env().root()).filePath(u"audio.wav"_s);
        auto datei = AudioDatei::schreiben(pfad, AudioDatei::Art::wav16, 16000, 1);
        EXPECT_TRUE(datei);
        std::vector<float> samples(std::size_t(sekunden * 16000));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * float(std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / 16000.0));
        EXPECT_TRUE(datei->schreibe(samples.data(), qint64(samples.size())));
        return pfad;
    }

    // Listens to the output's monitor: 16 kHz mono 16-bit samples.
    void mithoeren()
    {
        // Keeps messages on the error stream out of the sample bytes.
        m_parec.setProcessChannelMode(QProcess::SeparateChannels);
        m_parec.start(u"parec"_s, {u"--device=ausgabe.monitor"_s, u"--raw"_s, u"--format=s16le"_s, u"--rate=16000"_s,
                                    u"--channels=1"_s, u"--latency-msec=20"_s});
        // A failure here returns only from this helper, and the calling test goes on.
        ASSERT_TRUE(m_parec.waitForStarted(5000));
    }
    // The loudest sample heard so far (0 to 1), and how many samples.
    std::pair<double, qsizetype> gehoert()
    {
        // Appends to all that came before, so the result covers the whole time since listening
        // began, not just the latest portion.
        m_gehoert += m_parec.readAllStandardOutput();
        const auto* s = reinterpret_cast<const qint16*>(m_gehoert.constData());
        // A sample cut in half at the end of a read is left out until its second byte arrives.
        const qsizetype n = m_gehoert.size() / 2;
        int spitze = 0;
        // Widened to int before abs, so the lowest sample, -32768, gives 32768 and a level of
        // exactly 1.0.
        for (qsizetype i = 0; i < n; ++i)
            spitze = std::max(spitze, std::abs(int(s[i])));
        return {spitze / 32768.0, n};
    }
    void TearDown() override
    {
        // parec records without end, so it is killed here, before the base class tears down the
        // rest.
        if (m_parec.state() != QProcess::NotRunning) {
            m_parec.kill();
            m_parec.waitForFinished(2000);
        }
        MitPulse::TearDown();
    }

    QProcess m_parec;
    QByteArray m_gehoert;
};

TEST_F(Wiedergabe, PlaysTheFileToItsEndAndStopsByItself)
{
    const QString datei = ton(1.5);
    AudioPlayer player;
    player.load(datei);
    EXPECT_NEAR(player.duration(), 1.5, 0.01);
    EXPECT_FALSE(player.isPlaying()) << "loading never starts playback";
    EXPECT_EQ(player.currentTime(), 0.0);

    mithoeren();
    // 1600 samples are a tenth of a second. Without them the silence check below would pass on an
    // empty buffer, whose peak is 0.
    ASSERT_TRUE(warteBis([&] { return gehoert().second > 1600; }, 5000)) << "the monitor is heard";
    // Must come before playback starts, because the peak never falls again once the tone is in the
    // buffer.
    EXPECT_LT(gehoert().first, 0.01) << "silence before playback";
    player.toggle(datei);
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(warteBis([&] { return player.currentTime() > 0.4; }, 10000)) << "the position follows playback";
    ASSERT_TRUE(warteBis([&] { return !player.isPlaying(); }, 6000)) << "ends by itself";
    EXPECT_EQ(player.currentTime(), 0.0);
    EXPECT_EQ(player.loadedURL(), datei) << "the file stays loaded";
    // The tone peaks at 0.5, so 0.3 leaves room for loss on the way. It is polled because the
    // monitor may deliver its samples after the player has finished.
    EXPECT_TRUE(warteBis([&] { return gehoert().first > 0.3; }, 3000)) << "the tone reached the output";

    // Played again from the start after the end.
    player.toggle(datei);
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.duration(), 0.0);
    EXPECT_FALSE(player.loadedURL());
}

TEST_F(Wiedergabe, PauseHoldsThePositionAndAJumpMovesIt)
{
    // Four seconds leave enough tone after the jump to 2.5 for the player to be still running when
    // it is checked.
    const QString datei = ton(4.0);
    AudioPlayer player;
    player.toggle(datei);
    ASSERT_TRUE(warteBis([&] { return player.currentTime() > 0.3; }, 10000));
    player.toggle(datei);
    EXPECT_FALSE(player.isPlaying());
    const double halt = player.currentTime();
    // Listening begins only after the pause; otherwise the tone already played would count as
    // sound during it.
    mithoeren();
    EXPECT_TRUE(test::bleibt([&] { return player.currentTime() == halt; }, 600)) << "pausing keeps the position";
    ASSERT_TRUE(warteBis([&] { return gehoert().second > 4000; }, 5000));
    const auto [still, n] = gehoert();
    EXPECT_GT(n, 4000) << "the monitor was listened to";
    EXPECT_LT(still, 0.01) << "nothing plays while paused";

    // The jump is made while paused, so the position can be compared exactly.
    player.setCurrentTime(2.5);
    EXPECT_EQ(player.currentTime(), 2.5);
    player.toggle(datei);
    ASSERT_TRUE(warteBis([&] { return player.currentTime() > 2.7; }, 10000));
    EXPECT_LT(player.currentTime(), 3.9) << "continues from the jump, not from the start";
    EXPECT_TRUE(player.isPlaying());
    player.stop();
}

TEST_F(Wiedergabe, AFileThatIsNoAudioLeavesThePlayerEmpty)
{
    const QString pfad = QDir(env().root()).filePath(u"audio.wav"_s);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The name promises a WAV file but the content is plain text, so the player has to judge by
    // the content.
    f.write("kein Audio");
    // Closing writes the buffered text out before the player opens the file.
    f.close();
    AudioPlayer player;
    player.toggle(pfad);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.duration(), 0.0);
    EXPECT_FALSE(player.loadedURL());
}

} // namespace
} // namespace kx
