#include "app/Signalende.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace kx {
namespace {

// The orderly end of a signal is bounded: a second signal ends the process
// at once, and an end that does not come (a save that hangs, here a loop
// that never turns) ends it after the bound, as the signal would have.
TEST(SignalendeTest, ASecondSignalOrAHungEndStillEndsTheProcess)
{
    const struct Fall {
        const char* name;
        bool zweiterSignal;
    } faelle[] = {{"second signal", true}, {"end never comes", false}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            Signalende ende(std::chrono::seconds(1));
            ::raise(SIGTERM);
            if (fall.zweiterSignal)
                ::raise(SIGHUP);
            for (;;)
                ::pause();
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
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        if (fall.zweiterSignal)
            EXPECT_LT(uhr.elapsed(), 900);
        else
            EXPECT_GE(uhr.elapsed(), 900);
    }
}

} // namespace
} // namespace kx
