#include "TestOrte.h"

#include "app/Einzelstart.h"
#include "app/Sperrvorlauf.h"
#include "base/AtomicFile.h"
#include "meetings/WhisperTranscriber.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class SperrvorlaufStart : public test::IsolatedTest {
protected:
    // The helper's lines: which thread synced the lock file, the start's result.
    std::string lauf(const char* art)
    {
        QProcess helper;
        helper.start(QStringLiteral(KX_SPERRVORLAUF_HELPER), {dataDir(), QString::fromLatin1(art)});
        EXPECT_TRUE(helper.waitForFinished(30000));
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        return QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).join(u'|').toStdString();
    }
};

// The lock file is synced to the disk as it is made: with the read ahead a
// thread of its own waits for that, not the UI thread, and the lock is the
// process's as without it. Where no thread is to be had, the UI thread takes
// the lock itself as it collects it.
TEST_F(SperrvorlaufStart, TheLockFilesSyncIsWaitedForOffTheUiThreadWhereAThreadIsToBeHad)
{
    const struct Fall {
        const char* art;
        const char* sync;
    } faelle[] = {
        {"ohne", "sync ui"},
        {"vorlauf", "sync faden"},
        // The system refuses the thread.
        {"stapel", "sync ui"},
        // The threads Qt needs first are not to share a low limit with this one.
        {"prozesse", "sync ui"},
        {"speicher", "sync ui"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.art);
        EXPECT_EQ(lauf(fall.art), std::string(fall.sync) + "|ergebnis erster|sperre eigen");
        EXPECT_FALSE(QFileInfo::exists(Einzelstart::sperrDatei(dataDir()))) << "the lock outlived its process";
    }
}


// Taking the lock clears what writes cut off by a kill left: in the data
// folder, and in the model folder, where a cut-off download leaves hundreds
// of megabytes. The user's own files stay, and so does anything in the
// folders of working copies and meetings.
TEST_F(SperrvorlaufStart, TakingTheLockClearsCutOffWritesOfTheDataAndModelFolders)
{
    const QDir daten(dataDir());
    const QString modelle = daten.filePath(QString::fromLatin1(WhisperTranscriber::modelsFolderName));
    const auto anlegen = [](const QString& pfad) {
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        return f.open(QIODevice::WriteOnly) && f.write("halb") == 4;
    };
    const QStringList weg{AtomicFile::temporaryPath(daten.filePath(u"projects.json"_s)),
                          AtomicFile::temporaryPath(QDir(modelle).filePath(u"ggml-large-v3.bin"_s))};
    const QStringList bleibt{QDir(modelle).filePath(u"ggml-eigenes.bin"_s), QDir(modelle).filePath(u".ggml-base.bin.Ab3xYz"_s),
                             AtomicFile::temporaryPath(daten.filePath(u"auscheck/A1/Plan.docx"_s))};
    for (const QString& pfad : weg + bleibt)
        ASSERT_TRUE(anlegen(pfad)) << pfad.toStdString();

    const Sperrvorlauf::Sperrung sperrung = Sperrvorlauf::sperren(dataDir());
    ASSERT_TRUE(sperrung.genommen);
    for (const QString& pfad : weg)
        EXPECT_FALSE(QFileInfo::exists(pfad)) << pfad.toStdString();
    for (const QString& pfad : bleibt)
        EXPECT_TRUE(QFileInfo::exists(pfad)) << pfad.toStdString();
}

} // namespace
} // namespace kx
