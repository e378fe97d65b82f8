#include "TestOrte.h"

#include "app/Einzelstart.h"
#include "app/Sperrvorlauf.h"

#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace kx {
namespace {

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

} // namespace
} // namespace kx
