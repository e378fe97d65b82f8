#include "AbbruchUmgebung.h"
#include "helper/Generation.h"

#include "base/AtomicFile.h"
#include "stores/StoreFile.h"
#include "TestOrte.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace kx {
namespace {

// The file must hold one whole generation: every record of it, in order.
void expectWholeGeneration(const QString& folder, const QString& fileName)
{
    SCOPED_TRACE(fileName.toStdString());
    StoreFile file({.directory = folder, .fileName = fileName});
    const auto records = file.load<RecordList<test::GenerationRecord>>();
    ASSERT_FALSE(file.ladeFehler()) << file.ladeFehler()->toStdString();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), std::size_t(test::recordsPerGeneration));
    const qint64 n = records->front().generation;
    EXPECT_TRUE(*records == test::generation(n)) << "generation " << n << " is mixed or torn";
}

TEST(StoreCrashTest, KillDuringSaveLoopLeavesTheOldOrTheNewCompleteFile)
{
    QTemporaryDir folder;
    QRandomGenerator rng(4711);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.start(QStringLiteral(KX_STORE_CRASH_HELPER), {folder.path()});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(10000));
        ASSERT_EQ(child.readLine().trimmed(), "bereit");
        QThread::msleep(rng.bounded(5, 150));
        child.kill(); // SIGKILL: no flush, no clean-up
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

        expectWholeGeneration(folder.path(), QStringLiteral("generationen.json"));
        // The backup appears with the second save and is never gone again.
        if (round > 0 || QFile::exists(folder.filePath(QStringLiteral("generationen.bak.json"))))
            expectWholeGeneration(folder.path(), QStringLiteral("generationen.bak.json"));
    }
}


// A kill before any step that puts a name in place: the new file, the
// backup's second name, the swap, the backup. The file and its backup stay
// whole, and whatever else the save left is cleared by the sweep the start
// makes, so no old state lingers beside them.
TEST(StoreCrashTest, AKillAtEveryStepOfASaveLeavesWholeFilesAndNothingTheStartsSweepLeaves)
{
    QTemporaryDir folder;
    const QStringList erlaubt{QStringLiteral("generationen.bak.json"), QStringLiteral("generationen.json")};
    {
        StoreFile file({.directory = folder.path(), .fileName = erlaubt.back()});
        file.save(test::generation(1));
        file.flush();
    }
    // Each run saves again and again: the steps of its first three saves, one after the other.
    for (int schritt = 1; schritt <= 9; ++schritt) {
        SCOPED_TRACE(schritt);
        QProcess child;
        child.setProcessEnvironment(test::abbruchUmgebung(folder.path(), schritt));
        child.start(QStringLiteral(KX_STORE_CRASH_HELPER), {folder.path()});
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

        (void)AtomicFile::removeLeftovers(folder.path());
        const QStringList namen = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : namen)
            EXPECT_TRUE(erlaubt.contains(name)) << name.toStdString() << " is left beside the file";
        expectWholeGeneration(folder.path(), QStringLiteral("generationen.json"));
        if (namen.contains(erlaubt.front()))
            expectWholeGeneration(folder.path(), erlaubt.front());
    }
}

} // namespace
} // namespace kx
