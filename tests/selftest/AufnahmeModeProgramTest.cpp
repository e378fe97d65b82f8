/*
 * Starts the real program with its recording and transcription test switches and checks the
 * printed lines, exit codes and files left behind. Every run gets its own environment, which
 * decides what the program can find: the audio server, the whisper program or neither. The first
 * fixture supplies an empty meeting folder for mixing and transcribing; the second shares one
 * private audio server between its tests and uses it as the microphone. Input files and
 * environment variables have to be in place before the program is started, because it runs as a
 * separate process.
 */
#include "base/UserDefaults.h"
#include "meetings/AudioFixtures.h"
#include "selftest/StummDiagnostic.h"
#include "support/ProgramRun.h"
#include "support/PulseTestDaemon.h"
#include "support/TestEnvironment.h"
#include "support/WhisperModell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sstream>

namespace kx {
namespace {

// Blank lines are dropped, so the indexes used in the tests count only lines with text.
QStringList zeilen(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

class AufnahmeModes : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the folders below are created inside the environment
        // it sets up.
        IsolatedTest::SetUp();
        QDir().mkpath(env().tempDir());
        ordner = QDir(env().root()).filePath(QStringLiteral("meeting"));
        QDir().mkpath(ordner);
    }
    QString datei(const char* name) const { return QDir(ordner).filePath(QString::fromLatin1(name)); }

    QString ordner;
};

// A relative runtime folder names none: the audio library makes no
// runtime folder of its own below the working directory.
TEST_F(AufnahmeModes, EinRelativerLaufzeitordnerEntstehtNichtImArbeitsordner)
{
    const QString arbeit = QDir(env().root()).filePath(QStringLiteral("arbeit"));
    ASSERT_TRUE(QDir().mkpath(arbeit));
    QProcessEnvironment umgebung = processEnvironment();
    // The program is started with "arbeit" as its working directory, so a relative "rt" would be
    // created right there. Both Pulse variables are removed because they would tell the library
    // where to connect or keep its files and so bypass the runtime folder under test. The exit
    // code is left open, since only the folder matters.
    umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("rt"));
    umgebung.remove(QStringLiteral("PULSE_SERVER"));
    umgebung.remove(QStringLiteral("PULSE_RUNTIME_PATH"));
    const auto lauf = test::runProgram({QStringLiteral("--mictest")}, umgebung, 30000, arbeit);
    ASSERT_TRUE(lauf.finished) << lauf.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(arbeit).filePath(QStringLiteral("rt")))) << lauf.out.toStdString();
}

TEST_F(AufnahmeModes, StummtestBestehtUndLegtSeineDateiImTemporaerordnerAn)
{
    std::ostringstream out;
    EXPECT_EQ(StummDiagnostic::run(out), 0) << out.str();
    const auto dateien = [&] { return QDir(env().tempDir()).entryList({QStringLiteral("stummtest-*.caf")}).size(); };
    // Counted after the direct run, which may leave a file of its own, so the difference at the
    // end belongs to the started program alone.
    const qsizetype vorher = dateien();

    const auto r = test::runProgram({QStringLiteral("--stummtest")}, processEnvironment());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList z = zeilen(r.out);
    EXPECT_EQ(z.first(), QStringLiteral("Stummschaltung:"));
    // 65 seconds of sound plus 15 of silence make 80, the same length as the system track: muting
    // fills the track with silence and doesn't shorten it.
    EXPECT_TRUE(z.contains(QStringLiteral("   mic 65.0 s + Stille 15.0 s = 80.0 s · system 80.0 s")));
    EXPECT_TRUE(z.contains(QStringLiteral("   · und ist tatsaechlich still (Pegel 0)")));
    EXPECT_FALSE(r.out.contains(u'✗'));
    EXPECT_EQ(z.last(), QStringLiteral("✓ Stumm und Pause: Spuren bleiben ausgerichtet."));
    EXPECT_EQ(dateien(), vorher + 1);
}

TEST_F(AufnahmeModes, MixtestMischtWasDaIstUndErsetztDieMischung)
{
    // One second at 48000 frames per second goes in and 16000 samples are expected in the mix, one
    // for every three frames.
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.5f));
    QFile alt(datei("audio.wav"));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    // This isn't audio, so reading samples from the file at the end works only if the mix replaced
    // it. It also must not appear among the inputs.
    alt.write("alte Mischung");
    alt.close();

    const auto r = test::runProgram({QStringLiteral("--mixtest"), ordner}, processEnvironment());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList z = zeilen(r.out);
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0], QStringLiteral("mixtest: dir=") + ordner + QStringLiteral(" inputs=[\"system.caf\"]"));
    static const QRegularExpression ok(
        QStringLiteral("^mixtest: OK in 0s mixPeak=([0-9.e-]+) trackPeaks=\\[\"system.caf\": ([0-9.e-]+)\\]$"));
    const QRegularExpressionMatch m = ok.match(z[1]);
    ASSERT_TRUE(m.hasMatch()) << z[1].toStdString();
    // The mix may deviate slightly from the source level of 0.5; anything from 0.47 to 0.53
    // passes.
    EXPECT_NEAR(m.captured(1).toDouble(), 0.5, 0.03);
    EXPECT_NEAR(m.captured(2).toDouble(), 0.5, 0.03);
    EXPECT_EQ(test::liesSamples(datei("audio.wav")).size(), 16000u);
}

// The folder exists but is empty, so the failure comes from the missing tracks and not from a
// wrong path.
TEST_F(AufnahmeModes, MixtestOhneSpurenScheitert)
{
    const auto r = test::runProgram({QStringLiteral("--mixtest"), ordner}, processEnvironment());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(zeilen(r.out), (QStringList{QStringLiteral("mixtest: dir=") + ordner + QStringLiteral(" inputs=[]"),
                                          QStringLiteral("mixtest: FEHLER nach 0s: noInput")}));
}

TEST_F(AufnahmeModes, TranscribetestOhneWhisperEndetMitDeutschemFehler)
{
    QProcessEnvironment umgebung = processEnvironment();
    // Limits the search to the system folders so that a whisper program installed elsewhere isn't
    // found. On a machine with one in these two folders the test would fail.
    umgebung.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    const auto r = test::runProgram({QStringLiteral("--transcribetest"), QStringLiteral("a.wav")}, umgebung);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    const QStringList z = zeilen(r.out);
    // Further lines may come between the memory line and the error, so only a minimum is required
    // and the error is taken from the end.
    ASSERT_GE(z.size(), 3);
    EXPECT_EQ(z[0], QStringLiteral("transcribetest: file=a.wav model=small compute=default workers=default"));
    EXPECT_TRUE(z[1].startsWith(QStringLiteral("transcribetest: footprint vor Lauf: ")));
    EXPECT_TRUE(z[1].endsWith(QStringLiteral(" MB")));
    EXPECT_TRUE(z.last().startsWith(QStringLiteral("transcribetest: FEHLER: Whisper ist nicht installiert"))) << r.out.toStdString();
}

// With tests/support's stand-in for whisper.cpp's program on PATH (not the real one).
TEST_F(AufnahmeModes, TranscribetestMitStandInZaehltDieSegmente)
{
    const QString bin = QDir(env().root()).filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    ASSERT_TRUE(QFile::link(QStringLiteral(KX_WHISPER_STANDIN), QDir(bin).filePath(QStringLiteral("whisper-cli"))));
    const QString modelle = QDir(dataDir()).filePath(QStringLiteral("whisper-models"));
    QDir().mkpath(modelle);
    // Both models are needed, as the first run asks for base and the second for small.
    for (const char* name : {"ggml-base.bin", "ggml-small.bin"})
        ASSERT_TRUE(test::whisperModell(QDir(modelle).filePath(QString::fromLatin1(name))));
    ASSERT_TRUE(test::schreibeTon(datei("audio.wav"), 16000, 1, 0.5, 0.1f));
    const QString antwort = QDir(env().root()).filePath(QStringLiteral("antwort.json"));
    QFile j(antwort);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    // Two segments are returned, but the second contains just a space; the expected count of 1
    // shows that blank ones are dropped.
    j.write(R"({"transcription":[{"offsets":{"from":0,"to":900},"text":" Hallo."},{"offsets":{"from":900,"to":1000},"text":" "}]})");
    j.close();
    const QString protokoll = QDir(env().root()).filePath(QStringLiteral("argumente.txt"));
    QProcessEnvironment umgebung = processEnvironment();
    umgebung.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
    umgebung.insert(QStringLiteral("WHISPER_STANDIN_ANTWORT"), antwort);
    umgebung.insert(QStringLiteral("WHISPER_STANDIN_PROTOKOLL"), protokoll);

    auto r = test::runProgram({QStringLiteral("--transcribetest"), datei("audio.wav"), QStringLiteral("base"),
                               QStringLiteral("gpu"), QStringLiteral("2")},
                              umgebung);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    QStringList z = zeilen(r.out);
    EXPECT_TRUE(z[0].endsWith(QStringLiteral(" model=base compute=gpu workers=2")));
    EXPECT_TRUE(z.contains(QStringLiteral("  [0s] Whisper-Modell „base“ wird gestartet …")));
    EXPECT_TRUE(z.contains(QStringLiteral("transcribetest: OK in 0s, 1 Segmente"))) << r.out.toStdString();
    EXPECT_TRUE(z.last().startsWith(QStringLiteral("transcribetest: footprint nach Lauf: ")));
    QFile p(protokoll);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Takes the option and the value after it together, so the 2 has to follow -p directly. In
    // whisper.cpp, -ng turns the graphics processor off, so it must be absent when gpu was
    // requested.
    EXPECT_EQ(args.mid(args.indexOf(QStringLiteral("-p")), 2), (QStringList{"-p", "2"}));
    EXPECT_FALSE(args.contains(QStringLiteral("-ng")));

    // "zwei" isn't a number: the worker count falls back to the default and the run still
    // succeeds.
    r = test::runProgram({QStringLiteral("--transcribetest"), datei("audio.wav"), QStringLiteral("small"),
                          QStringLiteral("cpu"), QStringLiteral("zwei")},
                         umgebung);
    EXPECT_TRUE(zeilen(r.out).first().endsWith(QStringLiteral(" model=small compute=cpu workers=default")));
    EXPECT_EQ(r.exitCode, 0);
}

class MictestMitPulse : public test::IsolatedTest {
protected:
    // One server is started for the whole suite and ended after its last test, so individual tests
    // must not leave a sound playing.
    static void SetUpTestSuite() { s_daemon = std::make_unique<test::PulseTestDaemon>(); }
    static void TearDownTestSuite() { s_daemon.reset(); }
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // A failed assertion during set-up keeps the test body from running, so a server that
        // didn't start is reported here with its own message.
        ASSERT_TRUE(s_daemon->laeuft()) << s_daemon->fehler().toStdString();
        QDir().mkpath(env().tempDir());
        // In PulseAudio, the monitor of an output delivers whatever is played into it, so sound
        // played to "mikro" reaches the program as microphone input.
        UserDefaults::shared().setString(QStringLiteral("micDeviceID"), QStringLiteral("mikro.monitor"));
    }
    static inline std::unique_ptr<test::PulseTestDaemon> s_daemon;
};

// The same command runs twice and differs only in what can be heard: speech gives exit code 0,
// silence gives 1.
TEST_F(MictestMitPulse, SignalAmMikrofonGibtNullStilleGibtEins)
{
    const QString rede = QDir(env().root()).filePath(QStringLiteral("rede.wav"));
    ASSERT_TRUE(test::PulseTestDaemon::sprache(
        QStringLiteral("testing the microphone one two three four five six seven eight nine ten"), rede));
    // Playback runs in the background and has to start before the recording. The returned object
    // is kept so the test can wait for the end; sound still playing would spoil the silent run.
    auto spieler = s_daemon->abspielen(QStringLiteral("mikro"), rede);
    const auto laut = test::runProgram({QStringLiteral("--mictest")}, processEnvironment());
    spieler->waitForFinished(15000);
    ASSERT_TRUE(laut.finished);
    const QStringList z = zeilen(laut.out);
    ASSERT_EQ(z.size(), 4) << laut.out.toStdString();
    EXPECT_EQ(z[0], QStringLiteral("mictest: url=") + QDir(env().tempDir()).filePath(QStringLiteral("mictest.caf")));
    EXPECT_EQ(z[1], QStringLiteral("mictest: micGranted=true, deviceUID='mikro.monitor'"));
    EXPECT_EQ(z[2], QStringLiteral("mictest: engine gestartet, vp=false"));
    EXPECT_TRUE(z[3].startsWith(QStringLiteral("mictest: buffers="))) << z[3].toStdString();
    EXPECT_TRUE(z[3].endsWith(QStringLiteral(" vpAktiv=false lastError=-"))) << z[3].toStdString();
    EXPECT_EQ(laut.exitCode, 0);
    // Checked before the second run, so the size belongs to the recording with speech.
    EXPECT_TRUE(QFileInfo(QDir(env().tempDir()).filePath(QStringLiteral("mictest.caf"))).size() > 1000);

    const auto still = test::runProgram({QStringLiteral("--mictest")}, processEnvironment());
    ASSERT_TRUE(still.finished);
    // The space after 0.0 is part of the match, so a faint level such as 0.01 wouldn't pass as
    // silence.
    EXPECT_TRUE(still.out.contains(QStringLiteral(" maxPeak=0.0 "))) << still.out.toStdString();
    EXPECT_EQ(still.exitCode, 1);
}

} // namespace
} // namespace kx
