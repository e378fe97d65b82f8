/*
 * Writes test tones as recorded tracks, mixes them into audio.wav and reads that file back to
 * check rate, length and level. The peaks the mix reports, one per usable track and one for the
 * sum, are compared with the known amplitudes. The failing cases expect a MixerError whose kind
 * and German message fit the cause, with no working folder left behind.
 */
#include "AudioFixtures.h"
#include "meetings/MeetingFehler.h"
#include "meetings/Mixer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace kx {
namespace {

// The meeting folder m_dir is kept apart from the temporary folder, so a leftover can be looked
// for in both places.
class MixerTest : public test::IsolatedTest {
protected:
    QString pfad(const QString& name) const { return QDir(m_dir).filePath(name); }
    // Working folders left behind, beside the output or in the system's temporary folder.
    QStringList mixOrdner()
    {
        return QDir(m_dir).entryList({QStringLiteral("kontx-mix-*")}, QDir::Dirs)
            + QDir(env().tempDir()).entryList({QStringLiteral("kontx-mix-*")}, QDir::Dirs);
    }
    void SetUp() override
    {
        IsolatedTest::SetUp();
        m_dir = QDir(env().root()).filePath(QStringLiteral("meeting"));
        QDir().mkpath(m_dir);
        QDir().mkpath(env().tempDir());
    }

    QString m_dir;
};

TEST_F(MixerTest, SystemUndMikrofonWerdenSechzehnKilohertzMonoInVollerLaenge)
{
    // The system track as the output delivers it (48 kHz stereo), the microphone shorter and mono.
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 48000, 2, 6.0, 0.3f, 440));
    ASSERT_TRUE(test::schreibeTon(pfad("mic.caf"), 44100, 1, 4.0, 0.2f, 1000));

    const Mixer::MixResult r = Mixer::mix({pfad("system.caf"), pfad("mic.caf")}, pfad("audio.wav"));

    int rate = 0;
    const std::vector<float> mix = test::liesSamples(pfad("audio.wav"), &rate);
    EXPECT_EQ(rate, 16000);
    // The longer track sets the length: 6 s at 16 kHz are 96000 frames, with a tolerance of 16
    // frames, or 1 ms.
    EXPECT_NEAR(double(mix.size()), 6.0 * 16000, 16);
    auto wav = AudioDatei::lesen(pfad("audio.wav"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->kanaele(), 1);
    QFile roh(pfad("audio.wav"));
    ASSERT_TRUE(roh.open(QIODevice::ReadOnly));
    const QByteArray kopf = roh.read(44);
    EXPECT_TRUE(kopf.startsWith("RIFF"));
    // In a plain 44-byte WAV header, byte 34 is the low byte of the bits per sample.
    EXPECT_EQ(int(uchar(kopf[34])), 16) << "16-bit samples";

    ASSERT_EQ(r.trackPeaks.size(), 2u);
    EXPECT_NEAR(r.trackPeaks.at(QStringLiteral("system.caf")), 0.3f, 0.02f);
    EXPECT_NEAR(r.trackPeaks.at(QStringLiteral("mic.caf")), 0.2f, 0.02f);
    // Both tracks add up while both run; afterwards the system track is alone.
    EXPECT_GT(test::spitze(mix, 16000, 3 * 16000), 0.4f);
    // The window from 4.2 to 5.8 s keeps clear of the microphone's end at 4 s and of the end of
    // the mix.
    EXPECT_NEAR(test::spitze(mix, std::size_t(4.2 * 16000), std::size_t(5.8 * 16000)), 0.3f, 0.02f);
    EXPECT_NEAR(r.peak, test::spitze(mix), 0.001f);
    EXPECT_TRUE(mixOrdner().isEmpty());
}

TEST_F(MixerTest, FehlendeUndLeereSpurenBleibenDraussen)
{
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 48000, 2, 1.0, 0.25f));
    // This track exists but lasts zero seconds, while mic.caf is not there at all. Neither gets an
    // entry in trackPeaks, and neither stops the mix.
    ASSERT_TRUE(test::schreibeTon(pfad("leer.caf"), 48000, 1, 0.0, 0.5f));

    const Mixer::MixResult r =
        Mixer::mix({pfad("system.caf"), pfad("mic.caf"), pfad("leer.caf")}, pfad("audio.wav"));

    ASSERT_EQ(r.trackPeaks.size(), 1u);
    EXPECT_TRUE(r.trackPeaks.count(QStringLiteral("system.caf")));
    EXPECT_NEAR(r.peak, 0.25f, 0.02f);
}

TEST_F(MixerTest, UeberSteuerungWirdBegrenztDieSpurenBehaltenIhrenPegel)
{
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 16000, 1, 1.0, 0.7f, 0));
    ASSERT_TRUE(test::schreibeTon(pfad("mic.caf"), 16000, 1, 1.0, 0.7f, 0));

    const Mixer::MixResult r = Mixer::mix({pfad("system.caf"), pfad("mic.caf")}, pfad("audio.wav"));

    // The sum of 0.7 + 0.7 = 1.4 is held to exactly 1.0, while each track's peak is its own level
    // before adding and so stays below 1.0.
    EXPECT_EQ(r.peak, 1.0f);
    EXPECT_LT(r.trackPeaks.at(QStringLiteral("system.caf")), 1.0f);
    EXPECT_LT(r.trackPeaks.at(QStringLiteral("mic.caf")), 1.0f);
}

TEST_F(MixerTest, ZweiStilleSpurenGebenEineVollstaendigeStilleDatei)
{
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 48000, 2, 2.0, 0.0f));
    ASSERT_TRUE(test::schreibeTon(pfad("mic.caf"), 48000, 1, 2.0, 0.0f));

    const Mixer::MixResult r = Mixer::mix({pfad("system.caf"), pfad("mic.caf")}, pfad("audio.wav"));

    // Silence is valid input, not a missing track: the peak is 0, yet the file has its full 2 s,
    // 32000 frames.
    EXPECT_EQ(r.peak, 0.0f);
    EXPECT_NEAR(double(test::liesSamples(pfad("audio.wav")).size()), 2.0 * 16000, 16);
}

TEST_F(MixerTest, OhneLesbareSpurKeinInputUndKeineAusgabe)
{
    QFile kaputt(pfad("mic.caf"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Audio");
    kaputt.close();

    // Two ways to have nothing to mix: no paths at all, and a missing file beside one that is not
    // audio.
    for (const QStringList& inputs : {QStringList{}, QStringList{pfad("system.caf"), pfad("mic.caf")}}) {
        try {
            Mixer::mix(inputs, pfad("audio.wav"));
            // Unlike FAIL, this does not leave the test, so the second list is still tried.
            ADD_FAILURE() << "keine Ausnahme";
        } catch (const MixerError& e) {
            EXPECT_EQ(e.art(), MixerError::Fall::noInput);
            EXPECT_EQ(e.meldung(), QStringLiteral("Keine lesbaren Audiospuren gefunden."));
        }
        EXPECT_FALSE(QFileInfo::exists(pfad("audio.wav")));
    }
    EXPECT_TRUE(mixOrdner().isEmpty()) << "der Arbeitsordner verschwindet auch beim Fehler";
}

TEST_F(MixerTest, AusgabeInFehlendemOrdnerIstEinSchreibfehler)
{
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 48000, 2, 0.5, 0.3f));
    try {
        // The folder fehlt is not created beforehand, and the mix does not create it either but
        // reports a write error.
        Mixer::mix({pfad("system.caf")}, pfad("fehlt/audio.wav"));
        ADD_FAILURE() << "keine Ausnahme";
    } catch (const MixerError& e) {
        EXPECT_EQ(e.art(), MixerError::Fall::write);
        EXPECT_TRUE(e.meldung().startsWith(QStringLiteral("Schreiben fehlgeschlagen: "))) << e.meldung().toStdString();
    }
    EXPECT_TRUE(mixOrdner().isEmpty());
}

// A disk that fills up while the tracks are converted: the mix fails with the
// German reason, leaves neither audio.wav nor working files, and the tracks stay.
TEST_F(MixerTest, VolleFestplatteScheitertMitDeutschemGrundUndLaesstNichtsZurueck)
{
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 48000, 2, 6.0, 0.3f));
    const qint64 vorher = QFileInfo(pfad("system.caf")).size();
    try {
        // The limit starts after the source track is written and its object ends with the try
        // block. At 64 KB per second the converted 6 s would need 384 KB, so 100 KB run out after
        // about 1.6 s, in the middle of the conversion.
        test::DateiGrenze grenze(100 * 1024); // the converted track needs 64 KB per second
        Mixer::mix({pfad("system.caf")}, pfad("audio.wav"));
        ADD_FAILURE() << "keine Ausnahme";
    } catch (const MixerError& e) {
        EXPECT_EQ(e.art(), MixerError::Fall::write);
        EXPECT_EQ(e.meldung(), QStringLiteral("Schreiben fehlgeschlagen: Die Datei ist zu groß"));
    }
    EXPECT_FALSE(QFileInfo::exists(pfad("audio.wav")));
    EXPECT_TRUE(mixOrdner().isEmpty());
    EXPECT_EQ(QFileInfo(pfad("system.caf")).size(), vorher);
}

// The working files lie beside the output: a system temporary folder that
// cannot take them does not matter.
TEST_F(MixerTest, ArbeitetImOrdnerDerAufnahme)
{
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 48000, 2, 1.0, 0.3f));
    // Set only after the track is written. On Unix, QDir::tempPath() follows TMPDIR, so a mix that
    // put its working files there would fail.
    qputenv("TMPDIR", "/proc/sys"); // a folder nobody may create anything in
    const Mixer::MixResult r = Mixer::mix({pfad("system.caf")}, pfad("audio.wav"));
    EXPECT_NEAR(r.peak, 0.3f, 0.02f);
    EXPECT_NEAR(double(test::liesSamples(pfad("audio.wav")).size()), 16000.0, 16);
}


// A mix cut off by a kill leaves its working folder, often more than a
// gigabyte; the next mix of the meeting clears it, and nothing that merely
// looks alike.
TEST_F(MixerTest, DerArbeitsordnerEinesAbgebrochenenMischensGehtBeimNaechsten)
{
    ASSERT_TRUE(test::schreibeTon(pfad("system.caf"), 48000, 2, 1.0, 0.3f));
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString liegengeblieben = QStringLiteral("kontx-mix-") + uuid.toUpper();
    // Only a name with the UUID in capitals is cleared. The first of these has no UUID and the
    // second has the same one in lower case, so both must survive.
    const QStringList bleiben{QStringLiteral("kontx-mix-notizen"), QStringLiteral("kontx-mix-") + uuid.toLower()};
    for (const QString& name : bleiben + QStringList{liegengeblieben}) {
        ASSERT_TRUE(QDir().mkpath(pfad(name)));
        QFile f(pfad(name + QStringLiteral("/system.caf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("halb") == 4);
    }

    (void)Mixer::mix({pfad("system.caf")}, pfad("audio.wav"));
    QStringList danach = QDir(m_dir).entryList({QStringLiteral("kontx-mix-*")}, QDir::Dirs);
    // String lists compare in order, so both are sorted. The mix's own working folder would also
    // show up here if it stayed.
    danach.sort();
    QStringList erwartet = bleiben;
    erwartet.sort();
    EXPECT_EQ(danach, erwartet);
}

} // namespace
} // namespace kx
