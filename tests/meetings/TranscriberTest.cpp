/*
 * Runs the transcriber end to end on synthesised speech and checks both the recognised words and
 * their times. The two recognition tests synthesise clips, pass them through the mixer and wait
 * for the transcription's result; one follows a single recording word by word, the other compares
 * utterance starts with known positions. The remaining tests provoke failures, an unreadable file
 * and a language without a model, and check the text the user gets to see. Audio and text files
 * are created below the test environment's root, so each test builds its own input before
 * transcribing.
 */
#include "meetings/MeetingFehler.h"
#include "meetings/Mixer.h"
#include "meetings/Transcriber.h"
#include "AudioFixtures.h"
#include "support/PulseTestDaemon.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <mutex>

namespace kx {
namespace {

class TranscriberTest : public test::IsolatedTest {};

TEST_F(TranscriberTest, ErkenntEnglischeSpracheMitSteigendenZeitmarken)
{
    QDir().mkpath(env().tempDir());
    const QString rede = QDir(env().root()).filePath(QStringLiteral("rede.wav"));
    ASSERT_TRUE(test::PulseTestDaemon::sprache(QStringLiteral("welcome to the project meeting. the budget is ready."), rede));
    // The engine reads what the mixer writes: 16 kHz mono.
    const QString wav = QDir(env().root()).filePath(QStringLiteral("audio.wav"));
    Mixer::mix({rede}, wav);

    // The lock lets the callback append from whichever thread reports progress. The reads further
    // down take no lock because they come after the wait for the result.
    std::mutex lock;
    QStringList meldungen;
    const std::vector<Segment> segments = test::warte(Transcriber(QStringLiteral("en-US")).transcribe(
        wav, [&](const TranscribeStatus& s) {
            std::lock_guard g(lock);
            meldungen.append(s.message);
        }));

    // Has to stop the test here, since first() and last() need a non-empty list.
    ASSERT_FALSE(meldungen.isEmpty());
    EXPECT_EQ(meldungen.first(), QStringLiteral("Spracherkennung vorbereiten …"));
    EXPECT_TRUE(meldungen.last().startsWith(QStringLiteral("Höre zu … ")));
    QStringList woerter;
    for (const Segment& s : segments) {
        woerter.append(s.text);
        EXPECT_LT(s.start, s.end);
    }
    // Segments may touch but not overlap; the 1e-9 only absorbs rounding when one ends exactly
    // where the next starts. With no or one segment the loop does not run.
    for (std::size_t i = 1; i < segments.size(); ++i)
        EXPECT_LE(segments[i - 1].end, segments[i].start + 1e-9) << "Segmente in Zeitordnung";
    const QStringList erwartet{QStringLiteral("welcome"), QStringLiteral("project")};
    // Starts below zero so that a first word at 0.0 s still passes the strict comparison.
    double vorher = -1.0;
    for (const QString& wort : erwartet) {
        const auto it = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.text == wort; });
        ASSERT_NE(it, segments.end()) << wort.toStdString() << " fehlt in: " << woerter.join(u' ').toStdString();
        EXPECT_GT(it->start, vorher) << wort.toStdString();
        vorher = it->start;
    }
}

// Speech – 7 s of silence – speech – 7 s of silence – speech: every utterance
// keeps its place in time, also those after the recogniser cut at a pause.
TEST_F(TranscriberTest, JedeAeusserungBehaeltIhrenPlatzInDerZeit)
{
    QDir().mkpath(env().tempDir());
    std::vector<QString> clips;
    const char* saetze[] = {"hello everybody and welcome to the meeting", "the budget for the project is ready",
                            "thank you and good bye"};
    for (int i = 0; i < 3; ++i) {
        clips.push_back(QDir(env().root()).filePath(QStringLiteral("satz%1.wav").arg(i)));
        ASSERT_TRUE(test::PulseTestDaemon::sprache(QString::fromLatin1(saetze[i]), clips.back()));
    }
    const QString folge = QDir(env().root()).filePath(QStringLiteral("folge.caf"));
    // Yields the start of each clip in seconds within the joined file; these are the reference
    // times for both inputs below.
    const std::vector<double> einsaetze = test::sprachFolge(folge, clips, 7.0);
    ASSERT_EQ(einsaetze.size(), 3u);
    const QString wav = QDir(env().root()).filePath(QStringLiteral("audio.wav"));
    Mixer::mix({folge}, wav);

    // The mixer's 16 kHz file and the speech clips' own 22.05 kHz, which the engine converts itself.
    for (const QString& eingabe : {wav, folge}) {
        // Both inputs share the same reference times, so a wrong sample rate would show up: 22.05
        // kHz samples counted as 16 kHz would move a start at 10 s to about 13.8 s.
        const std::vector<Segment> segments = test::warte(
            Transcriber(QStringLiteral("en-US")).transcribe(eingabe, [](const TranscribeStatus&) {}));
        QStringList woerter;
        for (const Segment& s : segments)
            woerter.append(QStringLiteral("%1@%2").arg(s.text).arg(s.start, 0, 'f', 2));
        // The search reaches back 1.0 s but the tolerance is 0.5 s. For a clip placed at 10.0 s, a
        // word at 9.2 s is found and fails instead of being skipped. If an utterance is missing,
        // the next one is found and misses the tolerance; after the last there is none and the
        // assertion stops the test.
        for (std::size_t i = 0; i < einsaetze.size(); ++i) {
            // The first word heard from shortly before the placed speech on.
            const auto erstes = std::find_if(segments.begin(), segments.end(),
                                             [&](const Segment& s) { return s.start >= einsaetze[i] - 1.0; });
            ASSERT_NE(erstes, segments.end()) << "Äußerung " << i << ": " << woerter.join(u' ').toStdString();
            EXPECT_NEAR(erstes->start, einsaetze[i], 0.5)
                << QFileInfo(eingabe).fileName().toStdString() << ", Äußerung " << i << ": "
                << woerter.join(u' ').toStdString();
        }
    }
}

TEST_F(TranscriberTest, UnlesbareDateiNenntDenGrundAufDeutsch)
{
    const QString datei = QDir(env().root()).filePath(QStringLiteral("notiz.wav"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Ton, nur Text");
    // Closing flushes the buffered text to disk before the transcriber opens the file.
    f.close();
    const auto fehler = test::fehlerVon<TranscribeError>(
        Transcriber(QStringLiteral("en-US")).transcribe(datei, [](const TranscribeStatus&) {}));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(), QStringLiteral("Audiodatei kann nicht gelesen werden: Audioformat nicht erkannt"));
}

TEST_F(TranscriberTest, FehlendesModellNenntWasFehlt)
{
    // Neither the model nor the audio file exists. Expecting noRecognizer pins down that the
    // missing model is reported rather than the missing file.
    const auto fehler = test::fehlerVon<TranscribeError>(
        Transcriber(QStringLiteral("xx-XX")).transcribe(QStringLiteral("/fehlt.wav"), [](const TranscribeStatus&) {}));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->art(), TranscribeError::Fall::noRecognizer);
    EXPECT_TRUE(fehler->meldung().startsWith(QStringLiteral("Keine Spracherkennung für die Sprache verfügbar. ")));
    EXPECT_TRUE(fehler->meldung().contains(QStringLiteral("„xx-XX“")));
    // The directory carries the language tag in lower case, while the quoted tag keeps the
    // caller's spelling.
    EXPECT_TRUE(fehler->meldung().contains(QStringLiteral("/usr/share/pocketsphinx/model/xx-xx")));
}

// A recording in English while recognition stays German: the failure names
// the setting that fixes it and the languages that would work, in the
// interface language.
TEST_F(TranscriberTest, FehlendesModellNenntDieEinstellungDieHilft)
{
    // Precondition for the expected texts, which list English as the one installed language.
    ASSERT_TRUE(Transcriber::modellFuer(QStringLiteral("en-US"))) << "Debian's English model";
    // A lambda, so that each call transcribes again and builds its message in the interface
    // language then in force. Without an error it returns an empty string, which fails the checks
    // below.
    const auto meldung = [] {
        const auto fehler = test::fehlerVon<TranscribeError>(
            Transcriber(QStringLiteral("xx-XX")).transcribe(QStringLiteral("/fehlt.wav"), [](const TranscribeStatus&) {}));
        return fehler ? fehler->meldung() : QString();
    };
    EXPECT_TRUE(meldung().endsWith(QStringLiteral("Abhilfe: unter Einstellungen → Transkription → Spracherkennung die "
                                                  "Sprache der Aufnahmen wählen (installiert: Englisch) oder das Modell "
                                                  "installieren.")))
        << meldung().toStdString();
    // Has to follow the German check: from here on the same failure must read in English.
    test::Englisch englisch;
    EXPECT_TRUE(meldung().contains(QStringLiteral("Settings → Transcription → Speech recognition"))) << meldung().toStdString();
    EXPECT_TRUE(meldung().contains(QStringLiteral("(installed: English)"))) << meldung().toStdString();
}

} // namespace
} // namespace kx
