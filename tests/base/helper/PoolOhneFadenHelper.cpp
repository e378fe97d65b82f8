// Child process of the tests of pools whose threads the system refuses.
//
// Without argument: runs 1000 items over four threads of the global pool
// whose threads never start: their stack (1 GB) is larger than the address
// space left (300 MB beyond what the process holds, room for threads of the
// usual stack). Then prints how many items were done. Ends without the
// pool's own shutdown, which would wait for the threads that never started.
//
// "starten": a pool of two threads with no address space left for a
// thread's stack gets 300 pieces of work, half started, half as futures;
// then the limit is lifted and it gets one more. Prints how often Qt warned
// of a thread it could not make, how many pieces ran once, and where the
// last one ran; ends as the program ends (the pool goes).
#include "base/Fadenpool.h"
#include "base/ParallelFor.h"
#include "support/Adressraum.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

int parallel()
{
    if (!kx::test::adressraumBegrenzen(300))
        return 3;
    QThreadPool::globalInstance()->setStackSize(1u << 30);
    std::atomic<int> erledigt = 0;
    kx::onPoolThreads(4, 1000, [&](const kx::NextIndex& next) {
        while (next())
            ++erledigt;
    });
    std::printf("erledigt=%d\n", erledigt.load());
    std::fflush(stdout);
    std::_Exit(0);
}

std::atomic<int> qtVerweigert = 0;

void meldung(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.contains(QLatin1String("Thread creation error")))
        ++qtVerweigert;
}

int starten()
{
    qInstallMessageHandler(meldung);
    kx::Fadenpool pool(2);
    static std::array<std::atomic<int>, 300> gelaufen{};
    QList<QFuture<int>> zukuenfte;
    zukuenfte.reserve(int(gelaufen.size()));
    if (!kx::test::adressraumBegrenzen(4))
        return 3;
    for (std::size_t i = 0; i < gelaufen.size(); ++i) {
        if (i % 2 == 0)
            pool.starten([i] { ++gelaufen[i]; });
        else
            zukuenfte.push_back(pool.zukunft([i] { return ++gelaufen[i]; }));
    }
    pool.warten();
    int einmal = 0;
    for (const auto& g : gelaufen)
        einmal += g == 1 ? 1 : 0;
    for (const QFuture<int>& z : zukuenfte)
        einmal -= z.result() == 1 ? 0 : 1000; // a future without its value spoils the count
    if (!kx::test::grenzeFrei(RLIMIT_AS))
        return 3;
    QThread* const hier = QThread::currentThread();
    const bool faden = pool.zukunft([] { return QThread::currentThread(); }).result() != hier;
    std::printf("qt=%d einmal=%d danach=%s\n", qtVerweigert.load(), einmal, faden ? "faden" : "hier");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "starten") == 0)
        return starten();
    return parallel();
}
