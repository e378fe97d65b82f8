#include "app/Anzeigeverlust.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace kx {
namespace {

// Both threads meet the broken connection, as in the program: the xcb event
// reader and the UI thread each say it, then Qt calls exit(1). Whichever
// says it first, the UI thread saves and the process ends with the status
// the save answers: a reader that went on to exit(1) at once would end the
// process before the save.
TEST(AnzeigeverlustTest, TheHeldChangeIsWrittenWhicheverThreadHearsOfTheLossFirst)
{
    const struct Fall {
        const char* name;
        bool leserZuerst;
    } faelle[] = {{"UI thread first", false}, {"reader thread first", true}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        const QString datei = ordner.filePath(QStringLiteral("gesichert"));
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            Anzeigeverlust verlust([&] {
                QFile f(datei);
                return f.open(QIODevice::WriteOnly) && f.write("gesichert") == 9 ? 7 : 3;
            });
            const auto melden = [] {
                qWarning("The X11 connection broke (error 1). Did the X11 server die?");
                std::exit(1);
            };
            if (fall.leserZuerst) {
                std::thread leser(melden);
                leser.detach();
                QThread::msleep(300); // the UI thread's next turn
            }
            melden();
        }
        QElapsedTimer uhr;
        uhr.start();
        int status = 0;
        while (::waitpid(kind, &status, WNOHANG) == 0 && uhr.elapsed() < 5000)
            QThread::msleep(10);
        if (uhr.elapsed() >= 5000) {
            ::kill(kind, SIGKILL);
            ::waitpid(kind, &status, 0);
            FAIL() << "the process did not end";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 7);
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("gesichert"));
    }
}

} // namespace
} // namespace kx
