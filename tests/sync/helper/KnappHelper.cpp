// Child process of the tests of work off the UI thread where threads or
// memory run short.
//
// "faden": with no address space left for a thread's stack, hands work to a
// pool, saves through a store writer and decodes on the sync's decoding
// thread, then lets the address space free again and hands the pool more
// work. Prints where each ran; ends as the program ends (every pool goes).
// "dekodieren": a document whose decoding asks for more memory than there
// is, handed to the decoding thread the way a sync down does; prints the
// failure the sync's status would name, then goes on.
// "uebergabe": decoding that leaves no memory at all and succeeds; its
// result is handed over all the same.
#include "base/Fadenpool.h"
#include "base/Speichermangel.h"
#include "stores/StoreWriter.h"
#include "support/Adressraum.h"
#include "sync/ImHintergrund.h"
#include "sync/ServerFehler.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace {

// Where a block is kept, so that no compiler drops the request.
char* volatile gehalten = nullptr;

const char* wo(QThread* faden)
{
    return faden == QThread::currentThread() ? "hier" : "faden";
}

int ohneFaden()
{
    kx::Fadenpool pool(2);
    // Threads made before the limit would take the work: none yet.
    if (!kx::test::adressraumBegrenzen(4))
        return 3;
    std::printf("pool=%s\n", wo(pool.zukunft([] { return QThread::currentThread(); }).result()));
    {
        kx::StoreWriter writer;
        QThread* gespeichert = nullptr;
        writer.submit([&] {
            gespeichert = QThread::currentThread();
            return QString();
        });
        writer.flush();
        std::printf("gespeichert=%s\n", gespeichert ? wo(gespeichert) : "nein");
    }
    auto dekodiert = kx::imHintergrund(kx::dekodierFaden(), [] { return QThread::currentThread(); });
    std::printf("dekodiert=%s\n", wo(dekodiert.takeResult().nehmen()));
    std::fflush(stdout);
    if (!kx::test::grenzeFrei(RLIMIT_AS))
        return 3;
    std::printf("danach=%s\n", wo(pool.zukunft([] { return QThread::currentThread(); }).result()));
    std::fflush(stdout);
    return 0;
}

int dekodierenOhneSpeicher()
{
    if (!kx::test::adressraumBegrenzen(96))
        return 3;
    // Unwrapped on the general pool, decoded on a decoding thread.
    auto arbeit = kx::nacheinanderImHintergrund(
        &kx::Fadenpool::allgemein(), [] { return qsizetype(1) << 30; }, kx::dekodierFaden(),
        [](qsizetype groesse) {
            std::vector<char> dokument(static_cast<std::size_t>(groesse));
            gehalten = dokument.data();
            return dokument.size();
        });
    try {
        std::printf("dekodiert=%zu\n", arbeit.takeResult().nehmen());
    } catch (...) {
        std::printf("fehler=%s\n", qUtf8Printable(kx::fehlerMeldung(std::current_exception())));
    }
    std::printf("weiter\n");
    std::fflush(stdout);
    return 0;
}

// Decoding that takes the memory to the last byte and still succeeds: its
// result is handed over (which itself allocates a little) and the program
// goes on.
int uebergabeOhneSpeicher()
{
    struct Block {
        Block* vorher;
        char rest[1016];
    };
    if (!kx::test::adressraumBegrenzen(16))
        return 3;
    auto arbeit = kx::imHintergrund(kx::dekodierFaden(), [] {
        Block* letzter = nullptr;
        std::size_t anzahl = 0;
        while (void* neu = std::malloc(sizeof(Block))) {
            letzter = new (neu) Block{letzter, {}};
            ++anzahl;
        }
        return std::pair(letzter, anzahl);
    });
    const auto [letzter, anzahl] = arbeit.takeResult().nehmen();
    for (Block* b = letzter; b;) {
        Block* const vorher = b->vorher;
        std::free(b);
        b = vorher;
    }
    std::printf("uebergeben=%s\n", anzahl > 0 ? "ja" : "nein");
    std::printf("weiter\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    kx::Speichermangel::einrichten();
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "faden") == 0)
        return ohneFaden();
    if (std::strcmp(argv[1], "dekodieren") == 0)
        return dekodierenOhneSpeicher();
    if (std::strcmp(argv[1], "uebergabe") == 0)
        return uebergabeOhneSpeicher();
    return 2;
}
