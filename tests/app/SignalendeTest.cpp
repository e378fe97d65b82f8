#include "app/Signalende.h"
#include "base/Prozessende.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace kx {
namespace {

// The orderly end of a signal is bounded: a second signal ends the process
// at once, and an end that does not come (a save that hangs, here a loop
// that never turns) ends it after the bound, as the signal would have.
TEST(SignalendeTest, ASecondSignalOrAHungEndStillEndsTheProcess)
{
    // The second signal's case waits far longer than it may take, so that a
    // process that is slow to fork or to be scheduled on a busy machine is
    // not taken for one that waited out its bound.
    const struct Fall {
        const char* name;
        bool zweiterSignal;
        std::chrono::seconds frist;
    } faelle[] = {{"second signal", true, std::chrono::seconds(30)}, {"end never comes", false, std::chrono::seconds(1)}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            Signalende ende(fall.frist);
            ::raise(SIGTERM);
            if (fall.zweiterSignal)
                ::raise(SIGHUP);
            for (;;)
                ::pause();
        }
        QElapsedTimer uhr;
        uhr.start();
        int status = 0;
        while (::waitpid(kind, &status, WNOHANG) == 0 && uhr.elapsed() < 10000)
            QThread::msleep(10);
        if (uhr.elapsed() >= 10000) {
            ::kill(kind, SIGKILL);
            ::waitpid(kind, &status, 0);
            FAIL() << "the process did not end";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        if (!fall.zweiterSignal)
            EXPECT_GE(uhr.elapsed(), 900);
    }
}

// A signal stops a long read at once, while the event loop is held busy
// (the window at work) and has not heard of the signal yet: the read must
// not run to its end and set a damaged file aside.
TEST(SignalendeTest, ASignalStopsALongReadWhileTheEventLoopIsBusy)
{
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        Signalende ende(std::chrono::seconds(4));
        std::thread leser([] {
            // A read of 3 s that asks its stop between blocks.
            QElapsedTimer lesen;
            lesen.start();
            while (lesen.elapsed() < 3000) {
                if (Prozessende::token().stop_requested())
                    ::_exit(0);
                QThread::msleep(5);
            }
            ::_exit(2); // read to its end
        });
        QThread::msleep(50);
        ::raise(SIGTERM);
        for (;;) // the event loop never turns
            QThread::msleep(100);
    }
    QElapsedTimer uhr;
    uhr.start();
    int status = 0;
    while (::waitpid(kind, &status, WNOHANG) == 0 && uhr.elapsed() < 8000)
        QThread::msleep(10);
    if (uhr.elapsed() >= 8000) {
        ::kill(kind, SIGKILL);
        ::waitpid(kind, &status, 0);
        FAIL() << "the process did not end";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the read ran to its end";
    EXPECT_LT(uhr.elapsed(), 1500);
}

} // namespace
} // namespace kx
