/*
 * Follows a meeting from the recording to the stored transcript, including the ways it can fail.
 * Verarbeitung places ready-made tracks in the meeting's folder and lets the controller mix,
 * transcribe and store them, mostly without a recorder; Aufnahme and Stoerung record from a
 * private sound server first. The controller works on the SessionStore it is given and reports
 * through status(), fehlschlag() and busy(). Since a run goes on in the event loop, the tests wait
 * until busy() is false before they read its final result from the store or the folder.
 */
#include "AudioFixtures.h"
#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "PulseFixture.h"
#include "meetings/AudioDatei.h"
#include "meetings/RecordingController.h"
#include "stores/SessionStore.h"
#include "support/Warten.h"
#include "support/WhisperModell.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace kx {
namespace {

// Runs the event loop until the condition holds or the time is up.
using test::bleibt;
using test::warteBis;

// The pipeline after the recorder: transcribed by tests/support's stand-in
// for whisper.cpp's program, so each case runs in well under a second.
class Verarbeitung : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        QDir().mkpath(env().tempDir());
        UserDefaults& d = UserDefaults::shared();
        d.setString(QStringLiteral("transcriptionEngine"), QStringLiteral("whisper"));
        d.setString(QStringLiteral("whisperProgramm"), QStringLiteral(KX_WHISPER_STANDIN));
        const QString modelle = QDir(dataDir()).filePath(QStringLiteral("whisper-models"));
        QDir().mkpath(modelle);
        ASSERT_TRUE(test::whisperModell(QDir(modelle).filePath(QStringLiteral("ggml-small.bin"))));
        // The offsets are milliseconds: 500 to 1500 become a segment from 0.5 to 1.5 s, and the
        // blank before the text is trimmed. Tests that look for "Neuer Text." rely on this answer.
        antwort(R"({"transcription":[{"offsets":{"from":500,"to":1500},"text":" Neuer Text."}]})");
        // Clears an exit code that a test which broke off early may have left in the process.
        qunsetenv("WHISPER_STANDIN_EXIT");
        // Created last, so that it loads from the data folder of this test.
        store = std::make_unique<SessionStore>();
    }
    void TearDown() override
    {
        // Closed while the test's folders and settings still stand.
        store.reset();
        qunsetenv("WHISPER_STANDIN_ANTWORT");
        IsolatedTest::TearDown();
    }
    // Writes the answer to a file and names that file in the environment. Another call overwrites
    // it, and f is closed on return, so a run started afterwards reads the whole answer.
    void antwort(const QByteArray& json)
    {
        const QString pfad = QDir(env().root()).filePath(QStringLiteral("antwort.json"));
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        qputenv("WHISPER_STANDIN_ANTWORT", pfad.toUtf8());
    }
    // A stored meeting with earlier segments and its folder.
    Session meeting(SessionStatus status = SessionStatus::transcribed)
    {
        // The id is repeated in ordner() and gespeichert(), so the three must stay the same.
        Session s;
        s.id = QStringLiteral("20260301-101500");
        s.title = QStringLiteral("Aufnahme 20260301-101500");
        s.status = status;
        s.segments = {{0.0, 1.0, QStringLiteral("Alter Text.")}};
        store->add(s);
        QDir().mkpath(ordner());
        // The caller gets a copy; changes to it reach the store only through update().
        return *store->session(s.id);
    }
    QString ordner() const { return RecordingController::meetingFolder(QStringLiteral("20260301-101500")); }
    QString datei(const char* name) const { return QDir(ordner()).filePath(QString::fromLatin1(name)); }
    // Asks the store anew on each call and so sees what a run has written. The meeting must exist,
    // as the result is dereferenced unchecked.
    const Session& gespeichert() const { return *store->session(QStringLiteral("20260301-101500")); }
    void retranscribe(const Session& s)
    {
        // Starts a run and turns the event loop until it is over, at most 30 s. Tests that act
        // while a run is under way call the controller themselves.
        controller.retranscribe(s, *store);
        ASSERT_TRUE(warteBis([&] { return !controller.busy(); }, 30000));
    }

    std::unique_ptr<SessionStore> store;
    RecordingController controller;
};

TEST_F(Verarbeitung, SauberesErgebnisErsetztSegmenteUndBehaeltDieAuswertung)
{
    Session s = meeting(SessionStatus::analyzed);
    // An empty analysis is enough, as only its survival is checked: the new transcript sets the
    // status back to transcribed but does not throw the old analysis away.
    s.analysis = Analysis{};
    store->update(s);
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    ASSERT_TRUE(test::schreibeTon(datei("mic.caf"), 48000, 1, 1.0, 0.3f));

    // Returns before the work is done, which leaves room to rename the meeting below. A run that
    // stored the copy it was given would bring the old title back.
    controller.retranscribe(gespeichert(), *store);
    EXPECT_EQ(controller.status(), QStringLiteral("Aufnahme wird vorbereitet …"));
    // Set by another screen while the run waits: the run writes back only what it produced.
    Session umbenannt = gespeichert();
    umbenannt.title = QStringLiteral("Jour fixe");
    store->update(umbenannt);
    ASSERT_TRUE(warteBis([&] { return !controller.busy(); }, 30000));

    EXPECT_EQ(controller.status(), QStringLiteral("Transkript fertig – bereit zur Auswertung"));
    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_EQ(gespeichert().segments, (std::vector<Segment>{{0.5, 1.5, QStringLiteral("Neuer Text.")}}));
    EXPECT_TRUE(gespeichert().analysis);
    EXPECT_EQ(gespeichert().title, QStringLiteral("Jour fixe"));
    // The address names the mix, not one of the two tracks.
    EXPECT_EQ(gespeichert().audioURL, QUrl::fromLocalFile(datei("audio.wav")));
}

// A failed run leaves the meeting the status its data still shows: a peer
// that receives it hides nothing it holds. The failure stays with the
// controller until the meeting's next run.
TEST_F(Verarbeitung, EinFehlschlagLaesstDenStatusDenDieDatenTragen)
{
    struct Fall {
        const char* name;
        SessionStatus vorher;
        bool segmente;
        bool auswertung;
        SessionStatus nachher;
    };
    // The status follows from the data. With segments it is transcribed, and it stays analyzed
    // only if it was so before and the analysis is there; a transcribed meeting with an old
    // analysis is not raised. Without segments and analysis only error is left.
    const Fall faelle[] = {
        {"ausgewertet", SessionStatus::analyzed, true, true, SessionStatus::analyzed},
        {"ausgewertet ohne Auswertung", SessionStatus::analyzed, true, false, SessionStatus::transcribed},
        {"transkribiert mit alter Auswertung", SessionStatus::transcribed, true, true, SessionStatus::transcribed},
        {"aufgenommen", SessionStatus::recorded, false, false, SessionStatus::error},
        {"Fehler mit Transkript", SessionStatus::error, true, false, SessionStatus::transcribed},
    };
    const Session basis = meeting();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each row starts from the same untouched record, so what the row before has stored cannot
        // leak into it.
        Session s = basis;
        s.status = f.vorher;
        if (!f.segmente)
            s.segments.clear();
        if (f.auswertung)
            s.analysis = Analysis{.summary = QStringLiteral("Besprochen.")};
        store->update(s);
        retranscribe(gespeichert()); // no audio at all
        // All rows fail for the same reason, so differences in the status can come only from the
        // data set above.
        EXPECT_EQ(gespeichert().status, f.nachher);
        EXPECT_EQ(gespeichert().analysis.has_value(), f.auswertung);
        EXPECT_EQ(controller.fehlschlag(s.id),
                  QStringLiteral("Transkription fehlgeschlagen: Keine lesbaren Audiospuren gefunden."));
    }
    // With a readable track the same meeting now succeeds.
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    retranscribe(gespeichert());
    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_EQ(controller.fehlschlag(gespeichert().id), std::nullopt) << "a new run clears the failure";
}

TEST_F(Verarbeitung, StilleMischungIstEinFehlerOhneTranskription)
{
    meeting();
    // Both tracks exist and are readable but hold only zeros, so the run fails because of the
    // silence and not because audio is missing.
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.0f));
    ASSERT_TRUE(test::schreibeTon(datei("mic.caf"), 48000, 1, 1.0, 0.0f));
    retranscribe(gespeichert());

    // The earlier transcript stays and keeps its status; the failure is the run's.
    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_TRUE(controller.status().startsWith(QStringLiteral("Kein Ton aufgenommen — Mikrofon/Quelle prüfen.")));
    EXPECT_EQ(controller.fehlschlag(gespeichert().id), controller.status());
    EXPECT_EQ(gespeichert().segments.front().text, QStringLiteral("Alter Text."));
    // The mix is there too, although the run failed, and nothing has been removed.
    for (const char* name : {"audio.wav", "system.caf", "mic.caf"})
        EXPECT_TRUE(QFileInfo::exists(datei(name))) << name;
}

TEST_F(Verarbeitung, StummesMikrofonWarntUndBehaeltDasAudio)
{
    // Deleting is switched on, yet the audio must stay: with the user's own voice missing, the
    // transcript is no full replacement for it.
    UserDefaults::shared().setBool(QStringLiteral("deleteAudioAfterTranscribe"), true);
    meeting();
    // The audible system track keeps the mix from being silent, so the run succeeds and only
    // warns; with both tracks silent it would fail.
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    ASSERT_TRUE(test::schreibeTon(datei("mic.caf"), 48000, 1, 1.0, 0.0f));
    retranscribe(gespeichert());

    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_EQ(controller.status(),
              QStringLiteral("⚠️ Mikrofon-Spur war stumm — deine eigene Stimme fehlt! In der Aufnahmeleiste dein echtes "
                             "Mikrofon wählen (kein virtuelles Gerät wie ‚Teams Audio')."));
    EXPECT_TRUE(QFileInfo::exists(datei("mic.caf")));
}

TEST_F(Verarbeitung, NurSystemspurGibtKeineWarnung)
{
    meeting();
    // There is no mic.caf here at all. The warning is for a microphone track that exists and is
    // silent.
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    retranscribe(gespeichert());
    EXPECT_EQ(controller.status(), QStringLiteral("Transkript fertig – bereit zur Auswertung"));
}

TEST_F(Verarbeitung, AudioWirdAufWunschGeloeschtDerOrdnerBleibt)
{
    UserDefaults::shared().setBool(QStringLiteral("deleteAudioAfterTranscribe"), true);
    meeting();
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    ASSERT_TRUE(test::schreibeTon(datei("mic.caf"), 48000, 1, 1.0, 0.3f));
    // Stands for a note left by the recorder. Deleting the audio must leave it and the folder
    // alone.
    QFile fehler(datei("mic-error.txt"));
    ASSERT_TRUE(fehler.open(QIODevice::WriteOnly));
    fehler.close();
    retranscribe(gespeichert());

    EXPECT_EQ(controller.status(), QStringLiteral("Transkript fertig – Audio gelöscht (Einstellung)"));
    for (const char* name : {"audio.wav", "system.caf", "mic.caf"})
        EXPECT_FALSE(QFileInfo::exists(datei(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(datei("mic-error.txt")));
    // The address goes together with the files, so the meeting does not point to a mix that no
    // longer exists.
    EXPECT_FALSE(gespeichert().audioURL);

    // The audio is gone: a second run fails with the mixer's message and keeps the segments.
    retranscribe(gespeichert());
    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_EQ(controller.status(),
              QStringLiteral("Transkription fehlgeschlagen: Keine lesbaren Audiospuren gefunden."));
    EXPECT_EQ(controller.fehlschlag(gespeichert().id), controller.status());
    // The one segment is that of the first run; a failed run does not empty the transcript.
    EXPECT_EQ(gespeichert().segments.size(), 1u);
}

// The files go only once sessions.json no longer names them: a disk that
// fills up right after the transcript is written keeps them until a later
// save of the dropped address succeeds.
TEST_F(Verarbeitung, AudioGehtErstWennSeineAdresseNichtMehrGespeichertIst)
{
    UserDefaults::shared().setBool(QStringLiteral("deleteAudioAfterTranscribe"), true);
    meeting();
    // Brings the meeting to the disk first, so that the writes watched below come from the run.
    store->flush();
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    ASSERT_TRUE(test::schreibeTon(datei("mic.caf"), 48000, 1, 1.0, 0.3f));
    // While it holds a value, writing sessions.json fails as on a full disk.
    std::optional<AtomicFileFault> voll;
    // The store is the context object of the connection, so the slot is gone once the store is
    // reset further down.
    QObject::connect(&store->writer(), &StoreWriter::written, store.get(), [&] {
        const Session& s = gespeichert();
        // Picks the moment when the new text has been written and no further write is waiting.
        // From then on the disk counts as full, so the save that drops the address of the audio is
        // the one that fails. The test for voll keeps this from happening twice.
        if (!voll && store->writer().idle() && !s.segments.empty() && s.segments.front().text == QStringLiteral("Neuer Text."))
            voll.emplace(ENOSPC, QStringLiteral("sessions.json"));
    });
    retranscribe(gespeichert());
    ASSERT_TRUE(voll) << "the transcript was never written";
    // Saving goes on in the background, so the failure can be read only when the writer has come
    // to rest.
    ASSERT_TRUE(warteBis([&] { return store->writer().idle(); }, 10000));
    ASSERT_TRUE(store->speicherFehler());
    // In memory the address is already dropped while the file on the disk still has it. It is the
    // disk that decides about the files.
    EXPECT_FALSE(gespeichert().audioURL);
    for (const char* name : {"audio.wav", "system.caf", "mic.caf"})
        EXPECT_TRUE(QFileInfo::exists(datei(name))) << name << " gone while sessions.json still names it";

    // Space is back: the flush saves the dropped address, and only then do the files go, after a
    // short while, hence the wait.
    voll.reset();
    store->flush();
    EXPECT_TRUE(warteBis([&] { return !QFileInfo::exists(datei("audio.wav")); }, 10000));
    for (const char* name : {"system.caf", "mic.caf"})
        EXPECT_FALSE(QFileInfo::exists(datei(name))) << name;
    // A second store reads only what is on the disk, after the first has been closed. This proves
    // that the address is gone there and not just in memory.
    store.reset();
    const SessionStore neu;
    ASSERT_TRUE(neu.session(QStringLiteral("20260301-101500")));
    EXPECT_FALSE(neu.session(QStringLiteral("20260301-101500"))->audioURL);
}

// The audio is the only source of a transcript that is not on the disk: a
// sessions file that cannot be written, or whose saving is locked, keeps it.
TEST_F(Verarbeitung, AudioBleibtWennDasTranskriptNichtAufDiePlatteKommt)
{
    UserDefaults::shared().setBool(QStringLiteral("deleteAudioAfterTranscribe"), true);
    // grund is the part of the status that must tell the two cases apart: the full disk is named
    // in words, the locked store by its file.
    const struct {
        const char* fall;
        bool gesperrt;
        const char* grund;
    } faelle[] = {
        {"volle Platte", false, "Kein Speicherplatz mehr auf dem Datenträger"},
        {"Speichern gesperrt", true, "sessions.json"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // The store goes before its files are removed, as it might otherwise write them again. The
        // pattern also catches other files whose names begin with sessions.
        store.reset();
        for (const QString& alt : QDir(dataDir()).entryList({QStringLiteral("sessions*")}, QDir::Files))
            QFile::remove(QDir(dataDir()).filePath(alt));
        // Broken JSON makes the load fail, which locks saving. The check of ladeFehler() below
        // makes sure that each row really starts in the state it is meant to test.
        if (f.gesperrt) {
            QFile kaputt(QDir(dataDir()).filePath(QStringLiteral("sessions.json")));
            ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
            kaputt.write("[{kaputt");
        }
        store = std::make_unique<SessionStore>();
        ASSERT_EQ(bool(store->ladeFehler()), f.gesperrt);
        meeting();
        store->flush();
        ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
        ASSERT_TRUE(test::schreibeTon(datei("mic.caf"), 48000, 1, 1.0, 0.3f));
        {
            // Set up only after the meeting has been saved, and kept for the whole run, so no
            // write of the transcript can succeed.
            AtomicFileFault voll(ENOSPC, QStringLiteral("sessions.json"));
            retranscribe(gespeichert());
        }
        for (const char* name : {"audio.wav", "system.caf", "mic.caf"})
            EXPECT_TRUE(QFileInfo::exists(datei(name))) << name;
        EXPECT_TRUE(controller.status().startsWith(
            QStringLiteral("Transkript fertig – Audio behalten, weil das Transkript nicht gespeichert ist: ")))
            << controller.status().toStdString();
        EXPECT_TRUE(controller.status().contains(QString::fromUtf8(f.grund))) << controller.status().toStdString();
        // The new text is in the store's memory although it did not reach the disk. The address
        // stays with it, because the files do.
        EXPECT_EQ(gespeichert().segments.front().text, QStringLiteral("Neuer Text."));
        EXPECT_TRUE(gespeichert().audioURL);
    }
}

// A new recording never takes the id of a meeting or folder there already
// (the hour the clock goes back repeats every time of day): the tracks it
// clears at its start and the record it adds would be another meeting's.
TEST_F(Verarbeitung, EineNeueAufnahmeNimmtKeineVergebeneSekunde)
{
    // The id is the time to the second: 10:15:00 gives 20260301-101500, and each taken second
    // moves the new id on by one.
    const QDateTime um = QDateTime::fromString(QStringLiteral("20260301-101500"), QStringLiteral("yyyyMMdd-HHmmss"));
    EXPECT_EQ(RecordingController::neueAufnahmeId(*store, um), QStringLiteral("20260301-101500"));
    meeting();
    EXPECT_EQ(RecordingController::neueAufnahmeId(*store, um), QStringLiteral("20260301-101501"));
    // A folder alone, and a link, take their second too.
    ASSERT_TRUE(QDir().mkpath(RecordingController::meetingFolder(QStringLiteral("20260301-101501"))));
    // The link leads nowhere. A test for existence that follows links would call the name free, so
    // this row makes sure that the link itself counts.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nirgends"), RecordingController::meetingFolder(QStringLiteral("20260301-101502"))));
    // 101500 belongs to the meeting, 101501 to the folder and 101502 to the link, which leaves
    // 101503.
    EXPECT_EQ(RecordingController::neueAufnahmeId(*store, um), QStringLiteral("20260301-101503"));

    // A start at that second leaves the earlier meeting whole, even when the recorder then fails.
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    // Stops the clock at the taken second, so that start() has to find the same free id by itself.
    Clock::setFixed(um);
    controller.start(*store);
    EXPECT_EQ(controller.sessionId(), QStringLiteral("20260301-101503"));
    // Waits for the end of the start, whether it succeeds or not; what counts is that the earlier
    // meeting is untouched.
    ASSERT_TRUE(warteBis([&] { return !controller.startPending(); }, 10000));
    ASSERT_EQ(gespeichert().segments.size(), 1u);
    EXPECT_EQ(gespeichert().segments.front().text, QStringLiteral("Alter Text."));
    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_TRUE(QFileInfo::exists(datei("system.caf")));
    // Ends a recording in case one did start, and waits until nothing works on the store any more
    // before the fixture closes it.
    controller.stop(*store);
    ASSERT_TRUE(warteBis([&] { return !controller.busy() && !controller.isRecording(); }, 30000));
}

TEST_F(Verarbeitung, OhneSegmenteWirdNichtsGeloescht)
{
    UserDefaults::shared().setBool(QStringLiteral("deleteAudioAfterTranscribe"), true);
    // The engine succeeds but finds no speech. The old segments are replaced by none, yet the
    // audio stays despite the setting, as there is no text to take its place.
    antwort(R"({"transcription":[]})");
    meeting();
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    retranscribe(gespeichert());
    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_TRUE(gespeichert().segments.empty());
    EXPECT_EQ(controller.status(), QStringLiteral("Transkript fertig – bereit zur Auswertung"));
    EXPECT_TRUE(QFileInfo::exists(datei("system.caf")));
}

TEST_F(Verarbeitung, VorhandeneMischungWirdDirektTranskribiert)
{
    meeting();
    // With audio.wav present and no tracks beside it, the run takes the mix as it is. The same
    // silence in the tracks makes StilleMischungIstEinFehlerOhneTranskription fail, because there
    // the mix is made first.
    ASSERT_TRUE(test::schreibeTon(datei("audio.wav"), 16000, 1, 1.0, 0.0f)); // silent: no silence test here
    retranscribe(gespeichert());
    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    EXPECT_EQ(controller.status(), QStringLiteral("Transkript fertig – bereit zur Auswertung"));
}

TEST_F(Verarbeitung, EngineFehlerUndZweiterLaufFuerDieselbeAufnahme)
{
    meeting();
    ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
    qputenv("WHISPER_STANDIN_EXIT", "4");
    controller.retranscribe(gespeichert(), *store);
    // The event loop has not turned since the first call, so that run is still pending. The second
    // is refused with a message and must not disturb it.
    controller.retranscribe(gespeichert(), *store);
    EXPECT_EQ(controller.status(), QStringLiteral("Für diese Aufnahme läuft bereits eine Verarbeitung."));
    ASSERT_TRUE(warteBis([&] { return !controller.busy(); }, 30000));
    qunsetenv("WHISPER_STANDIN_EXIT");

    EXPECT_EQ(gespeichert().status, SessionStatus::transcribed);
    // This is the failure of the first run, which went on after the refusal.
    EXPECT_TRUE(controller.fehlschlag(gespeichert().id));
    EXPECT_TRUE(controller.status().startsWith(QStringLiteral("Transkription fehlgeschlagen: Whisper ist fehlgeschlagen")))
        << controller.status().toStdString();
    EXPECT_EQ(gespeichert().segments.front().text, QStringLiteral("Alter Text."));
}

TEST_F(Verarbeitung, ZustandNachDemStartUndUmschalterOhneAufnahme)
{
    EXPECT_EQ(controller.status(), QStringLiteral("Bereit"));
    EXPECT_FALSE(controller.isRecording());
    // Watches the signal as well as the flags: without a recording, a toggle must not even
    // announce a change.
    QSignalSpy stumm(&controller, &RecordingController::stummChanged);
    controller.stummUmschalten();
    controller.pauseUmschalten();
    // Turns the event loop for 50 ms, so that a signal sent late would be seen too.
    EXPECT_TRUE(test::bleibt([&] { return stumm.count() == 0; }, 50));
    EXPECT_FALSE(controller.stumm());
    EXPECT_FALSE(controller.pausiert());
}

// A stop without a recording once processed "the last recording" again: with
// none yet, it stored a meeting without an id.
TEST_F(Verarbeitung, StopOhneAufnahmeVerarbeitetNichts)
{
    controller.stop(*store);
    EXPECT_FALSE(controller.busy());
    // The condition has to hold for the whole 200 ms, since processing started by mistake would
    // show only once the event loop runs.
    EXPECT_TRUE(bleibt([&] { return store->sessions().empty() && controller.status() == QStringLiteral("Bereit"); }, 200))
        << controller.status().toStdString();
}

// Both engines report a first line and then fail at once; that line must not
// replace the failure once it has been delivered.
TEST_F(Verarbeitung, FehlerBleibtStehenWennDieErsteMeldungSpaeterAnkommt)
{
    struct Fall {
        const char* engine;
        const char* schluessel;
        const char* wert;
    };
    // Each row makes its engine fail right at the start, one through an unknown language, the
    // other through a program that does not exist. engine selects it, and the other two fields are
    // the setting that breaks it.
    for (const Fall& f : {Fall{"apple", "transcriptionLanguage", "xx-XX"},
                          Fall{"whisper", "whisperProgramm", "/fehlt/whisper-cli"}}) {
        UserDefaults::shared().setString(QStringLiteral("transcriptionEngine"), QString::fromLatin1(f.engine));
        UserDefaults::shared().setString(QString::fromLatin1(f.schluessel), QString::fromLatin1(f.wert));
        meeting();
        ASSERT_TRUE(test::schreibeTon(datei("system.caf"), 48000, 2, 1.0, 0.3f));
        retranscribe(gespeichert());
        // Used twice: first to wait until the failure shows, then to check that it keeps showing.
        const auto gescheitert = [&] { return controller.status().startsWith(QStringLiteral("Transkription fehlgeschlagen: ")); };
        EXPECT_TRUE(warteBis([&] { return controller.fehlschlag(gespeichert().id) && gescheitert(); }, 10000))
            << f.engine << ": " << controller.status().toStdString();
        // Whatever was still queued is delivered meanwhile and leaves the failure standing.
        EXPECT_TRUE(bleibt(gescheitert, 100)) << f.engine << ": " << controller.status().toStdString();
    }
}

class Aufnahme : public test::MitPulse {
protected:
    void SetUp() override
    {
        MitPulse::SetUp();
        // The language has to match the speech, which is made from English sentences.
        UserDefaults::shared().setString(QStringLiteral("transcriptionLanguage"), QStringLiteral("en-US"));
        store = std::make_unique<SessionStore>();
    }
    void TearDown() override
    {
        // The store is closed before the base class ends the test's environment.
        store.reset();
        MitPulse::TearDown();
    }
    std::unique_ptr<SessionStore> store;
};

TEST_F(Aufnahme, FuenfSekundenAufnehmenMischenUndTranskribieren)
{
    const QString system = sprache(QStringLiteral("system.wav"),
                                   QStringLiteral("hello everybody welcome to the project meeting"));
    const QString mikro = sprache(QStringLiteral("mikro.wav"), QStringLiteral("thank you good morning"));
    RecordingController controller;
    // start() sets the status and adds the meeting at once, while the recorder comes up in the
    // event loop. Until then startPending() is true and isRecording() false.
    controller.start(*store);
    EXPECT_EQ(controller.status(), QStringLiteral("Aufnahme läuft …"));
    EXPECT_FALSE(controller.isRecording()) << "erst wenn der Recorder gestartet ist";
    EXPECT_TRUE(controller.startPending());
    // Called before the first start is through, the moment when isRecording() alone would not yet
    // stop a second one.
    controller.start(*store);
    EXPECT_EQ(controller.status(), QStringLiteral("Es läuft bereits eine Aufnahme – ein zweiter Start ist nicht möglich."));
    ASSERT_EQ(store->sessions().size(), 1u) << "kein zweites Spurenpaar";
    const QString id = *controller.activeSessionId();
    ASSERT_TRUE(warteBis([&] { return controller.isRecording(); }, 10000)) << controller.status().toStdString();

    double systemPegel = 0.0;
    double micPegel = 0.0;
    // Keeps the highest value of each meter, because a single reading could fall into a gap
    // between two words.
    QObject::connect(&controller.meter(), &LevelMeter::levelSystemChanged, [&](double p) { systemPegel = std::max(systemPegel, p); });
    QObject::connect(&controller.meter(), &LevelMeter::levelMicChanged, [&](double p) { micPegel = std::max(micPegel, p); });
    auto a = daemon().abspielen(QStringLiteral("ausgabe"), system);
    auto b = daemon().abspielen(QStringLiteral("mikro"), mikro);
    const QString spur = QDir(RecordingController::meetingFolder(id)).filePath(QStringLiteral("system.caf"));
    // Waits for 5 * 48000 = 240000 frames in the file instead of for five seconds on the clock, so
    // a slow start of the recorder does not shorten the recording. The track can be read while it
    // is still being written.
    ASSERT_TRUE(warteBis(
        [&] {
            const auto aufgenommen = AudioDatei::lesen(spur);
            return aufgenommen && aufgenommen->laenge() >= qint64(5 * 48000);
        },
        15000))
        << "fünf Sekunden Aufnahme";
    EXPECT_GT(systemPegel, 0.01);
    EXPECT_GT(micPegel, 0.01);
    controller.stop(*store);
    // Comes while the first stop is still being worked off; the status must remain that of the
    // first.
    controller.stop(*store); // a second stop changes nothing
    EXPECT_EQ(controller.status(), QStringLiteral("Verarbeite …"));
    // Allows two minutes, as mixing and transcribing happen within this wait.
    ASSERT_TRUE(warteBis([&] { return !controller.busy(); }, 120000));
    EXPECT_FALSE(controller.isRecording());

    const Session& s = *store->session(id);
    const QString ordner = RecordingController::meetingFolder(id);
    EXPECT_EQ(s.status, SessionStatus::transcribed) << controller.status().toStdString();
    // Half a second less than the five seconds waited for, the same margin as for the length of
    // the track below.
    EXPECT_GE(s.duration, 4.5);
    EXPECT_EQ(s.audioURL, QUrl::fromLocalFile(QDir(ordner).filePath(QStringLiteral("audio.wav"))));
    auto sys = AudioDatei::lesen(QDir(ordner).filePath(QStringLiteral("system.caf")));
    auto mic = AudioDatei::lesen(QDir(ordner).filePath(QStringLiteral("mic.caf")));
    ASSERT_TRUE(sys && mic);
    EXPECT_GT(sys->laenge(), qint64(4.5 * 48000)) << "fünf Sekunden Aufnahme";
    EXPECT_LE(std::abs(sys->laenge() - mic->laenge()), 4096) << "beide Spuren gleich lang (ein Block Spiel)";
    EXPECT_TRUE(QFileInfo::exists(QDir(ordner).filePath(QStringLiteral("audio.wav"))));
    EXPECT_FALSE(s.segments.empty());
    EXPECT_EQ(controller.activeSessionId(), id);
}

TEST_F(Aufnahme, FehlgeschlagenerStartMarkiertDieSitzung)
{
    const QByteArray vorher = qgetenv("PULSE_SERVER");
    // No server listens there, so the start has to fail. The call itself returns earlier, which
    // leaves time for the note below.
    qputenv("PULSE_SERVER", ("unix:" + QDir(env().root()).filePath(QStringLiteral("kein-server"))).toUtf8());
    RecordingController controller;
    controller.start(*store);
    const QString id = *controller.activeSessionId();
    // Changes the stored meeting while the start is pending. The failure may set only the status;
    // storing the copy from the beginning would lose the note.
    Session umbenannt = *store->session(id);
    umbenannt.notes = QStringLiteral("Notiz während des Starts");
    store->update(umbenannt);
    ASSERT_TRUE(warteBis([&] { return !controller.startPending(); }, 10000));
    // Restored only now, since the connection is attempted while the start is pending.
    qputenv("PULSE_SERVER", vorher);

    EXPECT_TRUE(controller.status().startsWith(QStringLiteral("Start fehlgeschlagen: "))) << controller.status().toStdString();
    EXPECT_EQ(store->session(id)->status, SessionStatus::error);
    EXPECT_EQ(store->session(id)->notes, QStringLiteral("Notiz während des Starts"));
    EXPECT_EQ(controller.activeSessionId(), id);
    EXPECT_FALSE(controller.isRecording());
}

// Recordings whose sound server, disk or microphone fails underneath them;
// each test has a daemon of its own, as it kills or changes it.
class Stoerung : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Belongs to the single test, unlike the one in MitPulse that a whole suite shares, so a
        // test may kill it or remove its devices.
        daemon = std::make_unique<test::PulseTestDaemon>();
        ASSERT_TRUE(daemon->laeuft()) << daemon->fehler().toStdString();
        QDir().mkpath(env().tempDir());
        UserDefaults& d = UserDefaults::shared();
        d.setString(QStringLiteral("micDeviceID"), QString::fromLatin1(test::PulseTestDaemon::mikrofon));
        d.setString(QStringLiteral("transcriptionLanguage"), QStringLiteral("en-US"));
        store = std::make_unique<SessionStore>();
        rede = QDir(env().root()).filePath(QStringLiteral("rede.wav"));
        ASSERT_TRUE(test::PulseTestDaemon::sprache(QStringLiteral("good morning everybody the meeting starts now"), rede));
    }
    void TearDown() override
    {
        // The controller goes first, as it uses the store and the sound server, and the
        // environment goes last.
        controller.reset();
        store.reset();
        daemon.reset();
        IsolatedTest::TearDown();
    }
    QString starten()
    {
        // Starts a recording with a new controller and returns the id of its meeting once it is
        // running.
        controller = std::make_unique<RecordingController>();
        controller->start(*store);
        // EXPECT and not ASSERT, because a function that returns a value cannot use the latter. A
        // failed start therefore shows here, and the test goes on.
        EXPECT_TRUE(warteBis([&] { return controller->isRecording(); }, 10000)) << controller->status().toStdString();
        return *controller->activeSessionId();
    }
    QString datei(const QString& id, const char* name) const
    {
        return QDir(RecordingController::meetingFolder(id)).filePath(QString::fromLatin1(name));
    }
    static QString text(const QString& pfad)
    {
        QFile f(pfad);
        // A file that cannot be opened reads as an empty text, so a check for its beginning fails
        // without further handling.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<test::PulseTestDaemon> daemon;
    std::unique_ptr<SessionStore> store;
    std::unique_ptr<RecordingController> controller;
    QString rede;
};

TEST_F(Stoerung, TodDesAudiodienstesBeendetDieAufnahmeSauberUndSagtEs)
{
    const QString id = starten();
    auto spieler = daemon->abspielen(QStringLiteral("ausgabe"), rede);
    test::zeitVergehenLassen(2000); // seconds of track to keep past the abort
    daemon->toeten();
    // Nobody has called stop(): the controller must notice the loss by itself, within three
    // seconds.
    ASSERT_TRUE(warteBis([&] { return controller->status().startsWith(QStringLiteral("Aufnahme abgebrochen: ")); }, 3000))
        << "sofort gemeldet, nicht erst beim Stopp: " << controller->status().toStdString();
    EXPECT_TRUE(controller->status().contains(QStringLiteral("Die Verbindung zum Audiodienst ist abgebrochen")))
        << controller->status().toStdString();
    // The run that follows the abort also starts by itself and works on what was recorded until
    // then.
    ASSERT_TRUE(warteBis([&] { return !controller->busy(); }, 60000));
    EXPECT_FALSE(controller->isRecording());

    const Session& s = *store->session(id);
    EXPECT_NE(s.status, SessionStatus::recording);
    // The reason for the abort must still stand at the front of the status after the
    // transcription, ahead of its result.
    EXPECT_TRUE(controller->status().startsWith(RecordingController::unterbrochenText(
        QStringLiteral("Die Verbindung zum Audiodienst ist abgebrochen"), true)))
        << controller->status().toStdString();
    EXPECT_TRUE(text(datei(id, "aufnahme-fehler.txt")).startsWith(QStringLiteral("Aufnahme unvollständig: ")));
    for (const char* spur : {"system.caf", "mic.caf"}) {
        auto d = AudioDatei::lesen(datei(id, spur));
        ASSERT_TRUE(d) << spur;
        // One second out of the two recorded before the server was killed leaves room for the
        // start and for blocks that were lost.
        EXPECT_GT(d->laenge(), 48000) << spur << " behält die Sekunden vor dem Abbruch";
    }
}

TEST_F(Stoerung, VolleFestplatteBeendetDieAufnahmeUndLaesstKeineLeereMischung)
{
    const QString id = starten();
    auto spieler = daemon->abspielen(QStringLiteral("ausgabe"), rede);
    QStringList meldungen;
    // Collects each status in order, since those shown only briefly during the processing matter
    // too.
    QObject::connect(controller.get(), &RecordingController::statusChanged, [&](const QString& s) { meldungen << s; });
    {
        // The system track (384 KB per second) outgrows this within about 1.5 s.
        test::DateiGrenze grenze(600 * 1024);
        ASSERT_TRUE(warteBis([&] { return controller->status().startsWith(QStringLiteral("Aufnahme abgebrochen: ")); },
                             20000))
            << controller->status().toStdString();
    }
    // The test limits the size of a file instead of filling a disk, so the reason is the system's
    // text for a file that is too large.
    EXPECT_TRUE(controller->status().contains(
        QStringLiteral("Die Systemspur kann nicht geschrieben werden: Die Datei ist zu groß")))
        << controller->status().toStdString();
    ASSERT_TRUE(warteBis([&] { return !controller->busy(); }, 60000));
    EXPECT_FALSE(controller->isRecording());
    // The reason stays in front while the rest is mixed and transcribed.
    const qsizetype abbruch = meldungen.indexOf(QRegularExpression(QStringLiteral("^Aufnahme abgebrochen: .*")));
    // indexOf matches a regular expression against the whole entry, hence the open end of the
    // pattern. From the entry found to the last one, each message must keep the reason in front.
    ASSERT_GE(abbruch, 0);
    for (const QString& meldung : meldungen.mid(abbruch))
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Aufnahme abgebrochen: "))) << meldung.toStdString();
    const QFileInfo mischung(datei(id, "audio.wav"));
    // 44 bytes are the length of a plain WAV header. The mix may be missing or hold sound, but a
    // bare header must not be left.
    EXPECT_TRUE(!mischung.exists() || mischung.size() > 44) << "keine leere audio.wav";
    auto sys = AudioDatei::lesen(datei(id, "system.caf"));
    ASSERT_TRUE(sys);
    // At 384 KB per second a frame takes 8 bytes, so the limit of 614400 bytes allows about 76800
    // frames. More than 48000 of them must have survived the abort.
    EXPECT_GT(sys->laenge(), 48000) << "was geschrieben war, bleibt";
    EXPECT_TRUE(text(datei(id, "aufnahme-fehler.txt")).startsWith(QStringLiteral("Aufnahme unvollständig: ")));
}

// A disk full from the start: no track keeps a frame and no note fits.
// The message must not claim a saved recording, and a note is whole or absent.
TEST_F(Stoerung, AbbruchOhneTonSagtNichtDassEtwasGespeichertIst)
{
    {
        // Until the run is over, so that no track starts late once space is back.
        test::DateiGrenze grenze(64);
        auto spieler = daemon->abspielen(QStringLiteral("ausgabe"), rede);
        // The first block of sound already fails, perhaps before the start is reported.
        controller = std::make_unique<RecordingController>();
        // Does not use starten(), which expects to see the recording running; here it may be over
        // before that can be observed.
        controller->start(*store);
        ASSERT_TRUE(warteBis([&] { return controller->status().startsWith(QStringLiteral("Aufnahme abgebrochen: ")); },
                             10000))
            << controller->status().toStdString();
        // Waits inside the block, so the limit holds for the mixing and for the notes as well.
        ASSERT_TRUE(warteBis([&] { return !controller->busy(); }, 60000));
    }
    ASSERT_EQ(store->sessions().size(), 1u);
    // The meeting is in the store even though nothing could be recorded, and its folder is where
    // the notes would be.
    const QString id = store->sessions().front().id;
    const QString status = controller->status();
    // The status has to say that no sound was kept, and the next check rules out the wording for a
    // recording that was partly saved.
    EXPECT_TRUE(status.contains(QStringLiteral(". Es wurde kein Ton gespeichert."))) << status.toStdString();
    EXPECT_FALSE(status.contains(QStringLiteral("bis dahin ist gespeichert"))) << status.toStdString();
    for (const char* notiz : {"aufnahme-fehler.txt", "mic-error.txt"}) {
        // Each note is longer than the limit: one that exists was cut short.
        const QFileInfo info(datei(id, notiz));
        EXPECT_FALSE(info.exists()) << notiz << ": " << text(info.filePath()).toStdString();
    }
}

TEST_F(Stoerung, VerschwundenesMikrofonNimmtNichtDenSystemtonAuf)
{
    const QString id = starten();
    test::zeitVergehenLassen(1000);
    // The short list has one module per line with tabs between index, name and arguments. The line
    // with the microphone's sink is found by its argument, and its first field is the index for
    // unloading.
    const std::optional<QString> module = daemon->pactl({QStringLiteral("list"), QStringLiteral("short"),
                                                         QStringLiteral("modules")});
    ASSERT_TRUE(module);
    QString mikroModul;
    for (const QString& zeile : module->split(u'\n'))
        if (zeile.contains(QStringLiteral("sink_name=mikro")))
            mikroModul = zeile.section(u'\t', 0, 0);
    ASSERT_FALSE(mikroModul.isEmpty()) << module->toStdString();
    // Removes the sink and with it the monitor that is being recorded, as if the device had been
    // unplugged.
    ASSERT_TRUE(daemon->pactl({QStringLiteral("unload-module"), mikroModul}));
    ASSERT_TRUE(warteBis([&] { return controller->status().startsWith(QStringLiteral("Mikrofon getrennt: ")); }, 3000))
        << controller->status().toStdString();
    EXPECT_TRUE(controller->isRecording()) << "die Aufnahme läuft mit dem Systemton weiter";

    // What the computer plays now must not reach the microphone track.
    ASSERT_TRUE(daemon->spielen(QStringLiteral("ausgabe"), rede));
    controller->stop(*store);
    ASSERT_TRUE(warteBis([&] { return !controller->busy(); }, 60000));
    // Nothing was played into the microphone before, so its track must be quiet throughout, while
    // the system track must contain the speech.
    EXPECT_LT(test::spitze(test::liesSamples(datei(id, "mic.caf"))), 0.01f);
    EXPECT_GT(test::spitze(test::liesSamples(datei(id, "system.caf"))), 0.05f);
    EXPECT_TRUE(text(datei(id, "mic-error.txt")).startsWith(QStringLiteral("Mikrofon während der Aufnahme verloren: ")))
        << text(datei(id, "mic-error.txt")).toStdString();
    // The final status still says it, ahead of the result of the transcription.
    const QString verloren = QStringLiteral("Mikrofon während der Aufnahme verloren: ");
    EXPECT_TRUE(controller->status().startsWith(verloren)) << controller->status().toStdString();
    // The warning about the silent track comes after the message about the loss, so the cause is
    // read first.
    EXPECT_TRUE(controller->status().contains(QStringLiteral(". ⚠️ Mikrofon-Spur war stumm")))
        << controller->status().toStdString();
    EXPECT_TRUE(QFileInfo::exists(datei(id, "audio.wav")));

    // The next recording knows nothing of it.
    controller->start(*store);
    ASSERT_TRUE(warteBis([&] { return controller->isRecording(); }, 10000));
    test::zeitVergehenLassen(500);
    controller->stop(*store);
    ASSERT_TRUE(warteBis([&] { return !controller->busy(); }, 60000));
    EXPECT_FALSE(controller->status().startsWith(verloren)) << controller->status().toStdString();
}

} // namespace
} // namespace kx
