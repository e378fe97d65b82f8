/*
 * Checks the Whisper transcription from four sides: the functions for text, arguments and progress
 * on fixed input, the choice of engine from the stored settings, whole runs in the WhisperLauf
 * fixture, and a run under a process limit. A whole run looks for the model file, fetches it over
 * HTTP from the fixture's host if it is absent or no model, then starts the program named in the
 * settings and turns its JSON answer into segments. The tests steer these steps through
 * UserDefaults and environment variables, so those have to be set before transcribe() is called.
 * Errors are expected as a MeetingFehler whose text is compared, and a failed download must leave
 * the model folder empty.
 */
#include "TestOrte.h"
#include "base/AtomicFile.h"
#include "base/SystemFehler.h"
#include "base/UserDefaults.h"
#include "meetings/AppSettings.h"
#include "meetings/MeetingFehler.h"
#include "meetings/Transcriber.h"
#include "meetings/TranscriberFactory.h"
#include "meetings/WhisperModelDownload.h"
#include "meetings/WhisperTranscriber.h"
#include "support/AbgelehnterPort.h"
#include "support/DateiHost.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/DateiGrenze.h"
#include "support/WhisperModell.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

namespace kx {
namespace {

TEST(WhisperTranscriber, SpezialTokenUndLeerraumFallenWeg)
{
    // Markers between <| and |> go first and the outer spaces after them, so the space behind
    // <|0.00|> does not survive in front of "Guten".
    EXPECT_EQ(WhisperTranscriber::bereinigt(
                  QStringLiteral("<|startoftranscript|><|de|><|transcribe|><|0.00|> Guten Morgen.<|2.40|>")),
              QStringLiteral("Guten Morgen."));
    // Text made only of markers or spaces becomes empty, which is how such a segment can be told
    // apart and dropped below.
    EXPECT_EQ(WhisperTranscriber::bereinigt(QStringLiteral("<|endoftext|>")), QString());
    EXPECT_EQ(WhisperTranscriber::bereinigt(QStringLiteral("   ")), QString());
}

TEST(WhisperTranscriber, JsonAusgabeWirdZuSortiertenSegmenten)
{
    // The entries are out of order on purpose, and two of them begin at 0, so that both the
    // sorting and its treatment of equal starts show.
    const QByteArray json = R"({"transcription":[
        {"offsets":{"from":30000,"to":32500},"text":" Zweiter Teil."},
        {"offsets":{"from":0,"to":2400},"text":"<|0.00|> Guten Morgen.<|2.40|>"},
        {"offsets":{"from":5000,"to":6000},"text":"<|endoftext|>"},
        {"offsets":{"from":0,"to":1000},"text":" Gleicher Start."}]})";
    const std::vector<Segment> s = WhisperTranscriber::segmenteAusJson(json);
    // Four entries give three segments, because the one holding only <|endoftext|> is empty once
    // its marker is gone.
    ASSERT_EQ(s.size(), 3u);
    // Offsets are in milliseconds and segments in seconds: 2400 becomes 2.4, and 32500 below
    // becomes 32.5.
    EXPECT_EQ(s[0], (Segment{0.0, 2.4, QStringLiteral("Guten Morgen.")}));
    EXPECT_EQ(s[1].text, QStringLiteral("Gleicher Start.")) << "gleicher Beginn behält die Reihenfolge";
    EXPECT_EQ(s[2], (Segment{30.0, 32.5, QStringLiteral("Zweiter Teil.")}));
    // Unreadable JSON has to be an error. An empty list would look like a recording in which
    // nobody spoke.
    EXPECT_THROW(WhisperTranscriber::segmenteAusJson("{kaputt"), MeetingFehler);
}

TEST(WhisperTranscriber, WorkerNachSpeicher)
{
    struct Fall {
        double gib;
        const char* model;
        int workers;
    };
    // The same 4 GiB carry one worker for large-v3, two for small and three for base. More memory
    // does not raise the number without end: small stays at 4 from 8 to 16 GiB. Even 1 GiB still
    // gives one worker.
    for (const Fall& f : {Fall{4, "large-v3", 1}, Fall{4, "small", 2}, Fall{4, "base", 3}, Fall{8, "small", 4},
                          Fall{16, "large-v3", 2}, Fall{16, "small", 4}, Fall{24, "large-v3", 4}, Fall{1, "base", 1}})
        EXPECT_EQ(WhisperTranscriber::autoWorkers(QString::fromLatin1(f.model), f.gib), f.workers)
            << f.model << " bei " << f.gib << " GiB";
}

TEST(WhisperTranscriber, ArgumentListe)
{
    const WhisperTranscriber cpu(QStringLiteral("base"), QStringLiteral("de"), QStringLiteral("cpu"), 2);
    // The last argument is shared out among the workers: 8 divided by 2 workers gives "-t 4"
    // beside "-p 2". The path with a space stays one list element and needs no quotes.
    const QStringList a = cpu.argumente(QStringLiteral("/m/ggml-base.bin"), QStringLiteral("/a b/audio.wav"),
                                        QStringLiteral("/t/ergebnis"), 8);
    EXPECT_EQ(a, (QStringList{"-m", "/m/ggml-base.bin", "-f", "/a b/audio.wav", "-l", "de", "-oj", "-of",
                              "/t/ergebnis", "-p", "2", "-t", "4", "-pp", "-ng"}));
    // Only "cpu" adds -ng. Any other value, even the unknown "irgendwas", leaves it out.
    for (const char* compute : {"ane", "gpu", "all", "irgendwas"}) {
        const WhisperTranscriber w(QStringLiteral("small"), QStringLiteral("de"), QString::fromLatin1(compute), 3);
        const QStringList b = w.argumente(QStringLiteral("m"), QStringLiteral("a"), QStringLiteral("o"), 2);
        EXPECT_FALSE(b.contains(QStringLiteral("-ng"))) << compute;
        // 2 divided by 3 workers is 0 in whole numbers, so the thread count has to be raised to 1.
        EXPECT_EQ(b.mid(b.indexOf(QStringLiteral("-t")), 2), (QStringList{"-t", "1"})) << "mindestens ein Thread";
    }
}

// Collects the progress messages of one run. The callback from progress() keeps a pointer to this
// object, so the object must outlive the run. Only the callback takes the lock; texte() reads
// without it and is therefore called after the run has ended.
struct Melder {
    std::mutex lock;
    std::vector<TranscribeStatus> meldungen;
    Transcribing::Progress progress()
    {
        return [this](const TranscribeStatus& s) {
            std::lock_guard g(lock);
            meldungen.push_back(s);
        };
    }
    QStringList texte()
    {
        QStringList t;
        for (const auto& m : meldungen)
            t.append(m.message);
        return t;
    }
};

TEST(WhisperTranscriber, FortschrittEinmalProProzent)
{
    Melder m;
    // Five calls give three messages. Progress 0 without text reports nothing, and a whole percent
    // is reported once, so 0.372, 0.379 and 0.381 yield only 37 % and 38 %.
    WhisperTranscriber::ProgressGate gate(m.progress());
    gate.melden(0.0, QString());
    // 80 characters, the last of them a y: the message keeps the final 50, which are 49 x and the
    // y, behind an ellipsis that marks the cut.
    gate.melden(0.0, QString(80, QLatin1Char('x')).replace(79, 1, QLatin1Char('y')));
    gate.melden(0.372, QString());
    gate.melden(0.379, QString());
    gate.melden(0.381, QString());
    EXPECT_EQ(m.texte(), (QStringList{QStringLiteral("Transkribiere … …") + QString(49, QLatin1Char('x')) + u'y',
                                      QStringLiteral("Transkribiere parallel … 37 %"),
                                      QStringLiteral("Transkribiere parallel … 38 %")}));
    // The message text shows whole percents, but the fraction beside it keeps its exact value. It
    // is optional, hence the check before it is read.
    ASSERT_TRUE(m.meldungen[1].fraction);
    EXPECT_DOUBLE_EQ(*m.meldungen[1].fraction, 0.372);
}

TEST(Transcriber, HoerTextZeigtDieLetztenFuenfzigZeichen)
{
    const QString fuenfzig(50, QLatin1Char('a'));
    // Outer whitespace does not count: 53 characters come in, 50 remain after trimming, and so no
    // ellipsis appears.
    EXPECT_EQ(Transcriber::hoerText(QStringLiteral("  ") + fuenfzig + QStringLiteral("\n")),
              QStringLiteral("Höre zu … ") + fuenfzig);
    // With 51 characters the first one, the b, is dropped and the ellipsis takes its place.
    EXPECT_EQ(Transcriber::hoerText(QStringLiteral("b") + fuenfzig), QStringLiteral("Höre zu … …") + fuenfzig);
    // Characters, not UTF-16 units: 51 umlauts written decomposed are 51 characters.
    const QString ae = QStringLiteral("a\u0308");
    // Each umlaut here takes two UTF-16 units, so a cut after 50 units would keep only 25 of them.
    EXPECT_EQ(Transcriber::hoerText(ae.repeated(51)), QStringLiteral("Höre zu … …") + ae.repeated(50));
}

// Its tests expect the settings to start out empty, so a value stored by one test must not reach
// the next.
class Einstellungen : public test::IsolatedTest {};

TEST_F(Einstellungen, EngineUndModellNurBeiExaktemWert)
{
    UserDefaults& d = UserDefaults::shared();
    // Nothing is stored yet, so these three lines fix the defaults. They have to stay ahead of the
    // first setString().
    EXPECT_EQ(AppSettings::engine(), TranscriptionEngine::apple);
    EXPECT_EQ(AppSettings::whisperQuality(), WhisperQuality::small);
    EXPECT_EQ(AppSettings::language(), QStringLiteral("de-DE"));
    // Near misses such as a capital letter or a trailing space count as unknown and fall back to
    // the default engine; only the exact "whisper" selects Whisper.
    for (const char* anders : {"Whisper", "whisper ", "apple", ""}) {
        d.setString(QStringLiteral("transcriptionEngine"), QString::fromLatin1(anders));
        EXPECT_EQ(AppSettings::engine(), TranscriptionEngine::apple) << anders;
    }
    // The stored value is "largeV3", while "large-v3" is the model's name in file names and in
    // WhisperTranscriber. Mixing them up ends in the default, small.
    d.setString(QStringLiteral("whisperQuality"), QStringLiteral("large-v3"));
    EXPECT_EQ(AppSettings::whisperQuality(), WhisperQuality::small);
    d.setString(QStringLiteral("whisperQuality"), QStringLiteral("largeV3"));
    EXPECT_EQ(AppSettings::whisperQuality(), WhisperQuality::largeV3);
    d.setString(QStringLiteral("whisperQuality"), QStringLiteral("base"));
    EXPECT_EQ(AppSettings::whisperQuality(), WhisperQuality::base);
    EXPECT_EQ(uiLabel(TranscriptionEngine::apple), QStringLiteral("System (PocketSphinx)"));
}

TEST_F(Einstellungen, FabrikLiestDieEinstellungBeiJedemAufruf)
{
    UserDefaults& d = UserDefaults::shared();
    auto system = TranscriberFactory::make();
    // make() returns a common interface, so the cast is what shows which engine was chosen. It
    // gives null for the other one, and the ASSERT stops the test before t is used.
    auto* t = dynamic_cast<Transcriber*>(system.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->locale(), QStringLiteral("de-DE"));

    d.setString(QStringLiteral("transcriptionEngine"), QStringLiteral("whisper"));
    d.setString(QStringLiteral("whisperQuality"), QStringLiteral("largeV3"));
    auto whisper = TranscriberFactory::make();
    auto* w = dynamic_cast<WhisperTranscriber*>(whisper.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->model(), QStringLiteral("large-v3"));
    // Whisper gets only the language part, "de" out of the default "de-DE", whereas Transcriber
    // above keeps the full locale.
    EXPECT_EQ(w->language(), QStringLiteral("de"));
    EXPECT_EQ(w->compute(), QStringLiteral("ane"));
    // Without a memory figure autoWorkers() gives a result that may differ between machines, so
    // the expected value is computed rather than written down.
    EXPECT_EQ(w->workers(), WhisperTranscriber::autoWorkers(QStringLiteral("large-v3")));

    d.setString(QStringLiteral("transcriptionEngine"), QStringLiteral("apple"));
    d.setString(QStringLiteral("transcriptionLanguage"), QStringLiteral("en-US"));
    auto wieder = TranscriberFactory::make();
    ASSERT_TRUE(dynamic_cast<Transcriber*>(wieder.get()));
    EXPECT_EQ(dynamic_cast<Transcriber*>(wieder.get())->locale(), QStringLiteral("en-US"));
}

// Runs against tests/support's stand-in for whisper.cpp's program (not the real one).
class WhisperLauf : public test::IsolatedTest {
protected:
    // Prepares a run that would succeed except for the model: audio, answer file, program and
    // download address are set, but no model is in place. Each test offers one on the host or
    // writes one itself.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        QDir().mkpath(env().tempDir());
        audio = QDir(env().root()).filePath(QStringLiteral("audio.wav"));
        QFile a(audio);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // Four bytes are enough, since the expected segments come from the answer file and not
        // from this audio.
        a.write("RIFF");
        antwort = QDir(env().root()).filePath(QStringLiteral("antwort.json"));
        protokoll = QDir(env().root()).filePath(QStringLiteral("argumente.txt"));
        QFile j(antwort);
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        // The second entry consists of a marker only, so a successful run returns a single
        // segment.
        j.write(R"({"transcription":[{"offsets":{"from":0,"to":2000},"text":" Guten Morgen zusammen."},
                                     {"offsets":{"from":2000,"to":2500},"text":"<|endoftext|>"}]})");
        j.close();
        qputenv("WHISPER_STANDIN_ANTWORT", antwort.toUtf8());
        qputenv("WHISPER_STANDIN_PROTOKOLL", protokoll.toUtf8());
        // Clears a value that may have been inherited from the shell, so that only a test that
        // sets the exit code itself gets a failing program.
        qunsetenv("WHISPER_STANDIN_EXIT");
        UserDefaults::shared().setString(QStringLiteral("whisperProgramm"), QStringLiteral(KX_WHISPER_STANDIN));
        // The address ends in a slash because the file name follows it: for "base" the host is
        // asked for /modelle/ggml-base.bin.
        UserDefaults::shared().setString(QStringLiteral("whisperModellAdresse"), host.adresse(QStringLiteral("/modelle/")).toString());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so what stays set here would reach the
        // tests that run later.
        qunsetenv("WHISPER_STANDIN_ANTWORT");
        qunsetenv("WHISPER_STANDIN_PROTOKOLL");
        qunsetenv("WHISPER_STANDIN_EXIT");
        IsolatedTest::TearDown();
    }
    // The place where WhisperTranscriber looks for a model and puts a downloaded one. The tests
    // check this path and its folder, so it has to match the transcriber's own.
    QString modell(const char* name) const
    {
        return QDir(dataDir()).filePath(QStringLiteral("whisper-models/ggml-") + QString::fromLatin1(name)
                                        + QStringLiteral(".bin"));
    }

    // GoogleTest builds a new fixture for each test, so the host starts with no files and no
    // counted requests, and it exists before SetUp() asks for its address.
    test::DateiHost host;
    QString audio;
    QString antwort;
    QString protokoll;
};

TEST_F(WhisperLauf, LaedtDasModellEinmalUndLiestDieSegmente)
{
    const QByteArray inhalt = test::whisperModellInhalt('g');
    host.anbieten(QStringLiteral("/modelle/ggml-base.bin"),
                  {inhalt, 200, QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256).toHex(), {}});
    const WhisperTranscriber w(QStringLiteral("base"), QStringLiteral("de"), QStringLiteral("cpu"), 2);

    Melder erster;
    const std::vector<Segment> s = test::warte(w.transcribe(audio, erster.progress()));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], (Segment{0.0, 2.0, QStringLiteral("Guten Morgen zusammen.")}));
    const QStringList texte = erster.texte();
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_EQ(texte.first(), QStringLiteral("Whisper-Modell „base“ wird geladen (einmaliger Download) …"));
    // Exactly one message for 37 %: the gate that drops repeated percents is at work in a whole
    // run too.
    EXPECT_EQ(texte.count(QStringLiteral("Transkribiere parallel … 37 %")), 1);
    EXPECT_TRUE(texte.contains(QStringLiteral("Transkribiere parallel … 100 %")));
    QFile geladen(modell("base"));
    ASSERT_TRUE(geladen.open(QIODevice::ReadOnly));
    EXPECT_EQ(geladen.readAll(), inhalt);

    QFile p(protokoll);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args.mid(0, 6), (QStringList{"-m", modell("base"), "-f", audio, "-l", "de"}));
    EXPECT_TRUE(args.contains(QStringLiteral("-ng")));

    Melder zweiter;
    test::warte(w.transcribe(audio, zweiter.progress()));
    // With the model in place the first message speaks of starting, not of a download, and the
    // host's request count stays at 1.
    EXPECT_EQ(zweiter.texte().first(), QStringLiteral("Whisper-Modell „base“ wird gestartet …"));
    EXPECT_EQ(host.anfragen().size(), 1) << "das Modell wird nur einmal geladen";
}

TEST_F(WhisperLauf, KaputterDownloadHinterlaesstKeinModell)
{
    const QByteArray inhalt(5000, 'm');
    // Three ways to fail: "small" comes with a checksum that does not match, "base" sends 5000
    // bytes but announces 9000, and "large-v3" is answered with 404.
    host.anbieten(QStringLiteral("/modelle/ggml-small.bin"), {inhalt, 200, QByteArray(64, 'a'), {}});
    host.anbieten(QStringLiteral("/modelle/ggml-base.bin"), {inhalt, 200, {}, 9000});
    host.anbieten(QStringLiteral("/modelle/ggml-large-v3.bin"), {"nicht da", 404, {}, {}});
    for (const char* name : {"small", "base", "large-v3"}) {
        const WhisperTranscriber w(QString::fromLatin1(name), QStringLiteral("de"), std::nullopt, 1);
        Melder m;
        const auto fehler = test::fehlerVon<MeetingFehler>(w.transcribe(audio, m.progress()));
        ASSERT_TRUE(fehler) << name;
        EXPECT_TRUE(fehler->meldung().startsWith(QStringLiteral("Whisper-Modell"))) << fehler->meldung().toStdString();
        EXPECT_FALSE(QFileInfo::exists(modell(name))) << name;
        // Looks at the whole folder and not just the model's path, so a partial file under another
        // name would be noticed as well.
        EXPECT_TRUE(QDir(QFileInfo(modell(name)).absolutePath()).entryList(QDir::Files).isEmpty())
            << "keine halbe Datei bleibt liegen";
    }
}

// A disk that fills while the model arrives, or one that fails the model's
// final sync: an error, and no model file.
TEST_F(WhisperLauf, VolleFestplatteHinterlaesstKeinModell)
{
    const QByteArray inhalt = test::whisperModellInhalt('v');
    host.anbieten(QStringLiteral("/modelle/ggml-base.bin"),
                  {inhalt, 200, QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256).toHex(), {}});
    // Each entry makes its disturbance only when called, and the disturbance lasts as long as the
    // returned object. shared_ptr<void> lets two unrelated types share one table and still
    // destroys each one properly.
    const std::pair<const char*, std::function<std::shared_ptr<void>()>> faelle[] = {
        {"voll beim Schreiben", [&] { return std::make_shared<test::DateiGrenze>(rlim_t(inhalt.size() - 10)); }},
        {"Ein-/Ausgabefehler beim Sichern",
         [] { return std::make_shared<AtomicFileFault>(EIO, QStringLiteral("ggml-base.bin")); }},
    };
    for (const auto& [name, stoerung] : faelle) {
        SCOPED_TRACE(name);
        const WhisperTranscriber w(QStringLiteral("base"), QStringLiteral("de"), std::nullopt, 1);
        Melder m;
        std::optional<MeetingFehler> fehler;
        {
            // The inner block ends the disturbance before the checks, so they run under normal
            // conditions.
            const auto aktiv = stoerung();
            fehler = test::fehlerVon<MeetingFehler>(w.transcribe(audio, m.progress()));
        }
        ASSERT_TRUE(fehler);
        EXPECT_TRUE(fehler->meldung().startsWith(QStringLiteral("Whisper-Modell kann nicht gespeichert werden: ")))
            << fehler->meldung().toStdString();
        EXPECT_FALSE(QFileInfo::exists(modell("base")));
        // Hidden files are included here, since a temporary file may have a name that starts with
        // a dot.
        EXPECT_TRUE(QDir(QFileInfo(modell("base")).absolutePath()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << "keine halbe Datei bleibt liegen";
    }
}

// Only a whole model is used: an error page kept under the model's name is
// fetched anew, and a download that is no model or cannot be checked is refused.
TEST_F(WhisperLauf, NurEinGanzesModellWirdBenutzt)
{
    const QByteArray gut = test::whisperModellInhalt('w');
    const QByteArray summe = QCryptographicHash::hash(gut, QCryptographicHash::Sha256).toHex();
    QDir().mkpath(QFileInfo(modell("small")).absolutePath());
    QFile seite(modell("small"));
    ASSERT_TRUE(seite.open(QIODevice::WriteOnly));
    seite.write("<!DOCTYPE html><html><body>Rate limit</body></html>");
    seite.close();
    // No checksum is offered, but the length is, and that is enough to accept the download.
    host.anbieten(QStringLiteral("/modelle/ggml-small.bin"), {gut, 200, {}, {}});
    Melder melder;
    const WhisperTranscriber small(QStringLiteral("small"), QStringLiteral("de"), std::nullopt, 1);
    test::warte(small.transcribe(audio, melder.progress()));
    // The first message proves that the stored page was not taken for a model, though a file of
    // the right name was there.
    EXPECT_EQ(melder.texte().first(), QStringLiteral("Whisper-Modell „small“ wird geladen (einmaliger Download) …"));
    QFile geladen(modell("small"));
    ASSERT_TRUE(geladen.open(QIODevice::ReadOnly));
    EXPECT_EQ(geladen.readAll(), gut);

    struct Fall {
        const char* name;
        test::DateiHost::Datei datei;
        const char* grund;
    };
    // The first download is complete but has the wrong content. The second has the right content,
    // but the last field, true, holds back the length and there is no checksum, so nothing could
    // reveal a cut transfer.
    const Fall faelle[] = {
        {"base", {"<html>Anmeldung erforderlich</html>", 200, {}, {}}, "die Datei ist kein Whisper-Modell"},
        {"large-v3", {gut, 200, {}, {}, true}, "weder Größe noch Prüfsumme"},
    };
    for (const Fall& f : faelle) {
        host.anbieten(QStringLiteral("/modelle/ggml-") + QString::fromLatin1(f.name) + QStringLiteral(".bin"), f.datei);
        const WhisperTranscriber w(QString::fromLatin1(f.name), QStringLiteral("de"), std::nullopt, 1);
        const auto fehler = test::fehlerVon<MeetingFehler>(w.transcribe(audio, melder.progress()));
        ASSERT_TRUE(fehler) << f.name;
        EXPECT_TRUE(fehler->meldung().contains(QString::fromUtf8(f.grund))) << fehler->meldung().toStdString();
        EXPECT_FALSE(QFileInfo::exists(modell(f.name))) << f.name;
    }

    // A host that refuses the connection: the reason in German.
    {
        const test::AbgelehnterPort abgelehnt;
        ASSERT_NE(abgelehnt.port(), 0);
        UserDefaults::shared().setString(QStringLiteral("whisperModellAdresse"),
                                         QStringLiteral("http://127.0.0.1:%1/modelle/").arg(abgelehnt.port()));
        const WhisperTranscriber w(QStringLiteral("base"), QStringLiteral("de"), std::nullopt, 1);
        const auto fehler = test::fehlerVon<MeetingFehler>(w.transcribe(audio, melder.progress()));
        ASSERT_TRUE(fehler);
        EXPECT_TRUE(fehler->meldung().endsWith(QStringLiteral("): Verbindung abgelehnt"))) << fehler->meldung().toStdString();
        // Back to the fixture's host, which the last part of this test needs again.
        UserDefaults::shared().setString(QStringLiteral("whisperModellAdresse"), host.adresse(QStringLiteral("/modelle/")).toString());
    }

    // A host that takes the connection and never answers: the download ends
    // after its silence, with the reason, and leaves nothing behind.
    {
        QTcpServer stumm;
        // Port 0 lets the system pick a free one. The system completes connections to a listening
        // socket by itself, so the client gets through although nothing here ever accepts or
        // answers.
        ASSERT_TRUE(stumm.listen(QHostAddress::LocalHost, 0));
        // Shortens the permitted silence to 300 ms so that the test need not wait for the usual
        // one.
        WhisperModelDownload::setStille(std::chrono::milliseconds(300));
        // A failed ASSERT returns from the test at once. The guard still resets the silence, which
        // is set for the whole class and would otherwise apply to later tests.
        const auto zuruecksetzen = qScopeGuard([&] {
            WhisperModelDownload::setStille(std::nullopt);
            UserDefaults::shared().setString(QStringLiteral("whisperModellAdresse"), host.adresse(QStringLiteral("/modelle/")).toString());
        });
        UserDefaults::shared().setString(QStringLiteral("whisperModellAdresse"),
                                         QStringLiteral("http://127.0.0.1:%1/modelle/").arg(stumm.serverPort()));
        const WhisperTranscriber w(QStringLiteral("base"), QStringLiteral("de"), std::nullopt, 1);
        const auto fehler = test::fehlerVon<MeetingFehler>(w.transcribe(audio, melder.progress()));
        ASSERT_TRUE(fehler);
        EXPECT_TRUE(fehler->meldung().endsWith(QStringLiteral("): ") + systemFehlerText(ETIMEDOUT))) << fehler->meldung().toStdString();
        EXPECT_FALSE(QFileInfo::exists(modell("base")));
    }

    // No length, but the checksum: the model can be checked, so it is taken.
    host.anbieten(QStringLiteral("/modelle/ggml-base.bin"), {gut, 200, summe, {}, true});
    // The attempts with "base" above all failed and left no file, so this run has to download it.
    const WhisperTranscriber base(QStringLiteral("base"), QStringLiteral("de"), std::nullopt, 1);
    test::warte(base.transcribe(audio, melder.progress()));
    EXPECT_TRUE(WhisperModelDownload::siehtAusWieModell(modell("base")));
}

TEST_F(WhisperLauf, FehlerDesProgrammsUndFehlendesProgramm)
{
    // The model is put in place directly, so no download comes first and the errors below are
    // those of the program.
    ASSERT_TRUE(test::whisperModell(modell("small")));
    const WhisperTranscriber w(QStringLiteral("small"), QStringLiteral("de"), QStringLiteral("ane"), 1);

    qputenv("WHISPER_STANDIN_EXIT", "3");
    Melder melder;
    auto fehler = test::fehlerVon<MeetingFehler>(w.transcribe(audio, melder.progress()));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(),
              QStringLiteral("Whisper ist fehlgeschlagen (Exit-Code 3): whisper_full_with_state: failed to encode"));

    // The same transcriber is used again after the setting changes, so the program's path has to
    // be read at each run and not when the object is built.
    UserDefaults::shared().setString(QStringLiteral("whisperProgramm"), QDir(env().root()).filePath("fehlt"));
    fehler = test::fehlerVon<MeetingFehler>(w.transcribe(audio, melder.progress()));
    ASSERT_TRUE(fehler);
    EXPECT_TRUE(fehler->meldung().startsWith(QStringLiteral("Whisper ist nicht installiert"))) << fehler->meldung().toStdString();

    const WhisperTranscriber boese(QStringLiteral("../../x"), QStringLiteral("de"), std::nullopt, 1);
    EXPECT_TRUE(test::fehlerVon<MeetingFehler>(boese.transcribe(audio, melder.progress())));
}

// A start the system refuses for want of a process (a limit on the user's
// processes) names that, not the program, which the user would reinstall.
TEST(WhisperTranscriber, OhneWeiterenProzessNenntDieMeldungDasSystem)
{
    struct Fall {
        const char* art;
        QString beginn;
    };
    // "frei" is the counter-check: the same helper without the limit has to succeed, which ties
    // the error under "grenze" to the limit.
    const Fall faelle[] = {
        {"frei", QStringLiteral("ok")},
        {"grenze", QStringLiteral("fehler=Whisper startet nicht: Das System gibt dem Programm keinen weiteren Prozess")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        QProcess p;
        // The limit, and as root the change of user, would hold for the whole test program, so
        // both happen in a helper process.
        p.start(QStringLiteral(KX_PROZESSGRENZE_HELPER), {QString::fromLatin1(f.art)});
        ASSERT_TRUE(p.waitForFinished(30000));
        // The helper exits with 0 even when the transcription ends in a MeetingFehler, which it
        // prints. 3 means its own preparation failed, and 4 an exception of another kind.
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString aus = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(aus.startsWith(f.beginn)) << aus.toStdString();
    }
}

} // namespace
} // namespace kx
