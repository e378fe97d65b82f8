/*
 * Checks the order of the input devices on plain data, then device listing and playback against
 * the fixture's sound server. The playback test takes a single player through a missing file,
 * play, pause, the end of the file, a recording that blocks it, and unloading. Each step starts
 * from the state the previous one left, so the steps cannot be reordered freely.
 */
#include "PulseFixture.h"
#include "meetings/AudioInputs.h"
#include "meetings/AudioPlayer.h"
#include "support/Warten.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kx {
namespace {

using AudioInputs::Device;

TEST(AudioInputs, EchteGeraeteZuerstDannVirtuelleJeweilsNachName)
{
    std::vector<Device> d{{"loop", "Loopback", true, false},   {"usb", "USB-Headset", false, false},
                          {"b", "b-Mikro", false, false},      {"a", "A-Mikro", false, false},
                          {"agg", "Aggregat", true, false},    {"a2", "A-Mikro", false, true}};
    // Case does not count: "b-Mikro" comes before "USB-Headset", although a capital U sorts before
    // a small b by code. The virtual devices follow as a second group, again by name.
    AudioInputs::sortieren(d);
    QStringList ids;
    for (const Device& x : d)
        ids.append(x.id);
    EXPECT_EQ(ids, (QStringList{"a", "a2", "b", "usb", "agg", "loop"}));
}

class GeraeteMitPulse : public test::MitPulse {};

TEST_F(GeraeteMitPulse, ListetDieQuellenDesServers)
{
    const std::vector<Device> d = AudioInputs::available();
    const auto mikro = std::find_if(d.begin(), d.end(), [](const Device& x) { return x.id == QLatin1String("mikro.monitor"); });
    // Must end the test on failure, because the iterator is dereferenced next.
    ASSERT_NE(mikro, d.end());
    EXPECT_TRUE(mikro->isVirtual) << "der Monitor einer Ausgabe ist kein Hardware-Eingang";
    EXPECT_FALSE(mikro->voiceProcessing);
}

TEST_F(GeraeteMitPulse, WiedergabeSpieltPausiertUndEndet)
{
    const QString rede = sprache(QStringLiteral("rede.wav"), QStringLiteral("one two three"));
    AudioPlayer player;
    // A missing file must leave the player idle with no duration, and the same player has to work
    // normally afterwards.
    player.toggle(QDir(env().root()).filePath(QStringLiteral("fehlt.wav")));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.duration(), 0.0);

    player.toggle(rede);
    ASSERT_TRUE(player.isPlaying());
    EXPECT_GT(player.duration(), 0.5);
    // Waiting for some progress gives the pause a position other than zero; without it, the check
    // that the position holds would prove little.
    ASSERT_TRUE(test::warteBis([&] { return player.currentTime() > 0.2; }, 5000));
    player.toggle(rede);
    EXPECT_FALSE(player.isPlaying());
    const double angehalten = player.currentTime();
    EXPECT_GT(angehalten, 0.1);
    EXPECT_TRUE(test::bleibt([&] { return player.currentTime() == angehalten; }, 300)) << "die Pause hält die Position";
    player.load(rede);
    EXPECT_EQ(player.currentTime(), angehalten) << "dieselbe Datei wird nicht neu geladen";

    player.toggle(rede);
    ASSERT_TRUE(player.isPlaying());
    // The limit grows with the clip: its full length in milliseconds plus three seconds of slack.
    EXPECT_TRUE(test::warteBis([&] { return !player.isPlaying(); }, int(player.duration() * 1000) + 3000))
        << "am Ende der Datei";
    EXPECT_EQ(player.currentTime(), 0.0);
    EXPECT_EQ(player.loadedURL(), rede) << "die Datei bleibt geladen";

    player.toggle(rede);
    EXPECT_TRUE(player.isPlaying());
    // This is set on the class, not on the player, and it also refuses the next toggle. It has to
    // be taken back below, or the block would outlast this test.
    AudioPlayer::aufnahmeLaeuft(true);
    EXPECT_FALSE(player.isPlaying()) << "eine Aufnahme hält die Wiedergabe an";
    player.toggle(rede);
    EXPECT_FALSE(player.isPlaying());
    AudioPlayer::aufnahmeLaeuft(false);

    player.stop();
    EXPECT_EQ(player.duration(), 0.0);
    EXPECT_EQ(player.currentTime(), 0.0);
    EXPECT_FALSE(player.loadedURL());
}

} // namespace
} // namespace kx
