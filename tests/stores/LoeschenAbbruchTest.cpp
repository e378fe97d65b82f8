/*
 * Kills a helper process at one file step after another while it deletes a project or old audio,
 * then opens the stores in this process and checks what is left on disk. Each round wipes the data
 * folder and builds the starting state in an inner scope, so that those stores are destroyed
 * before the helper starts. The round number is the step to stop at, and the first run that ends
 * by itself is the last round. Both tests also demand that some stop fell between the two halves
 * of the deletion, since the other checks could pass without reaching that gap.
 */
#include "AbbruchUmgebung.h"
#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "stores/AltAudio.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "StoreTestFiles.h"
#include "TestOrte.h"

#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace kx {
namespace {

// A deletion that spans sessions.json and other files, stopped by a kill at
// each step that puts a file in place or removes one in the data folder, one
// run per step, until a run ends by itself. What the next start reads must
// be whole: the state before the deletion or after it.
class LoeschenAbbruchTest : public test::IsolatedTest {
protected:
    // Runs the helper killed at that step, the steps of files whose path
    // holds `langsam` slowed down; true once it ended by itself.
    static bool laufBis(int schritt, const QStringList& argumente, const QString& langsam = {})
    {
        QProcessEnvironment umgebung = test::abbruchUmgebung(Paths::dataFolder(), schritt);
        if (!langsam.isEmpty())
            umgebung.insert(QStringLiteral("KX_ABBRUCH_ZOEGERN"), langsam);
        umgebung.insert(QStringLiteral("KX_ABBRUCH_AUCH_LOESCHEN"), QStringLiteral("1"));
        const test::ProgramResult lauf = test::runExecutable(QStringLiteral(KX_LOESCHEN_HELPER), argumente, umgebung);
        EXPECT_FALSE(lauf.timedOut);
        // A killed run has no exit code worth checking; only one that ended by itself must report
        // 0.
        EXPECT_TRUE(!lauf.finished || lauf.exitCode == 0) << lauf.err.toStdString();
        (void)AtomicFile::removeLeftovers(Paths::dataFolder()); // as the start does
        return lauf.finished;
    }

    // ASSERT_TRUE returns only from this function: after a failed removal the failure is recorded,
    // but the calling test goes on.
    static void frisch() { ASSERT_TRUE(QDir(Paths::dataFolder()).removeRecursively()); }
};

// Bound against a loop without end: round 60 fails before its helper starts, so a run has to
// finish by itself at step 59 or earlier.
constexpr int hoechstensSchritte = 60;

TEST_F(LoeschenAbbruchTest, ADeletedProjectIsWholeOrGoneAndNeverBackWithItsMeetingsDetached)
{
    // Two meetings of the project to be deleted and one of another project, whose link must hold
    // in each round.
    const QStringList eigene{QStringLiteral("20260301-100000"), QStringLiteral("20260302-100000")};
    const QString fremde = QStringLiteral("20260303-100000");
    bool verwaistGesehen = false;
    for (int schritt = 1;; ++schritt) {
        SCOPED_TRACE(schritt);
        ASSERT_LT(schritt, hoechstensSchritte) << "the deletion never ends";
        frisch();
        QString id;
        QString andereId;
        {
            ProjectStore projects;
            SessionStore sessions;
            id = projects.create(QStringLiteral("Neubau")).id;
            andereId = projects.create(QStringLiteral("Altbau")).id;
            for (const QString& m : eigene + QStringList{fremde}) {
                Session s;
                s.id = m;
                s.projectId = m == fremde ? andereId : id;
                sessions.add(s);
            }
        }
        // With the steps of the project file slowed, a detached meeting would reach the disk first
        // if nothing held it back, and the check under `bleibt` would fail.
        const bool fertig = laufBis(schritt, {QStringLiteral("projekt"), id}, QStringLiteral("/projects."));

        ProjectStore projects;
        SessionStore sessions;
        ASSERT_FALSE(projects.ladeFehler());
        ASSERT_FALSE(sessions.ladeFehler());
        const bool bleibt = projects.project(id) != nullptr;
        EXPECT_TRUE(projects.project(andereId));
        EXPECT_EQ(sessions.session(fremde)->projectId, andereId);
        for (const QString& m : eigene) {
            const Session* s = sessions.session(m);
            ASSERT_TRUE(s) << m.toStdString();
            // While the project is still there, each of its meetings must name it. Once it is
            // gone, a meeting may still name it after a stop, but not after a complete run.
            if (bleibt)
                EXPECT_EQ(s->projectId, id) << m.toStdString() << ": the project came back without its meeting";
            else if (s->projectId)
                verwaistGesehen = true; // names a project no more: shown as without one
            if (fertig)
                EXPECT_FALSE(s->projectId) << m.toStdString();
        }
        if (fertig) {
            EXPECT_FALSE(bleibt);
            break;
        }
    }
    EXPECT_TRUE(verwaistGesehen) << "no stop fell between the two files";
}

TEST_F(LoeschenAbbruchTest, OldAudioGoesOnlyAfterItsAddressAndWhatAStopLeavesTheNextCleanUpTakes)
{
    const QString id = QStringLiteral("20260301-100000");
    const QStringList audio{QStringLiteral("audio.wav"), QStringLiteral("mic.caf")};
    // No audio, but in the same folder: it must outlive both the stopped run and the clean-up
    // after it.
    const QString protokoll = QStringLiteral("protokoll.docx");
    bool verwaistGesehen = false;
    for (int schritt = 1;; ++schritt) {
        SCOPED_TRACE(schritt);
        ASSERT_LT(schritt, hoechstensSchritte) << "the clean-up never ends";
        frisch();
        const QDir ordner(QDir(Paths::dataDir()).filePath(id));
        for (const QString& name : audio + QStringList{protokoll})
            ASSERT_TRUE(test::writeFileBytes(ordner.filePath(name), QByteArray(1000, 'a')));
        {
            SessionStore sessions;
            Session s;
            s.id = id;
            s.status = SessionStatus::transcribed;
            s.segments.push_back({.text = QStringLiteral("Hallo")});
            // The address is the folder, with a trailing slash, and not one file, so it stands for
            // both audio files at once.
            s.audioURL = QUrl::fromLocalFile(ordner.path() + QLatin1Char('/'));
            sessions.add(s);
        }
        const bool fertig = laufBis(schritt, {QStringLiteral("audio")});

        SessionStore sessions;
        ASSERT_FALSE(sessions.ladeFehler());
        const Session* s = sessions.session(id);
        ASSERT_TRUE(s);
        EXPECT_TRUE(ordner.exists(protokoll));
        // The address is still stored, so no file may be gone yet. A run that ended by itself
        // cannot leave this state.
        if (s->audioURL) {
            for (const QString& name : audio)
                EXPECT_TRUE(ordner.exists(name)) << name.toStdString() << " gone while the meeting still plays it";
            ASSERT_FALSE(fertig);
            continue;
        }
        if (fertig) {
            for (const QString& name : audio)
                EXPECT_FALSE(ordner.exists(name)) << name.toStdString();
            break;
        }
        // Files no meeting plays: the next clean-up counts and takes them, and nothing else.
        const AltAudio::Umfang rest = AltAudio::berechnen(sessions);
        // The stop came after the last audio file had gone, so this round has nothing left to
        // clean up.
        if (rest.anzahl == 0)
            continue;
        verwaistGesehen = true;
        AltAudio::aufraeumen(sessions);
        sessions.flush();
        for (const QString& name : audio)
            EXPECT_FALSE(ordner.exists(name)) << name.toStdString();
        EXPECT_TRUE(ordner.exists(protokoll));
        EXPECT_EQ(AltAudio::berechnen(sessions), AltAudio::Umfang{});
    }
    EXPECT_TRUE(verwaistGesehen) << "no stop fell between the address and the files";
}

} // namespace
} // namespace kx
