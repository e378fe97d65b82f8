#include "helper/Generation.h"

#include "stores/StoreFile.h"
#include "TestOrte.h"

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

} // namespace
} // namespace kx
