// Reads the projects of the data folder in the background, as the program's
// start does, after limiting the process's memory: "adressraum N" leaves N
// MB of address space beyond what the process holds now, "daten N" N MB of
// data. Prints whether the load ended, its load error and how many projects
// it took over; then makes a project, which a locked store must not write.
// With "ui" as a third argument, the event loop meanwhile reads the file
// again and again (as the window reads its icons) and makes no project.
// "riesig WAY" asks for more memory than the helper may have: on the main thread
// through new or one of Qt's containers, in a pool task, inside code that
// catches everything ("irgendwo"), where a failure is expected ("erwartet"),
// on a helper of a parallel run where the caller expects it ("helfer"), or in
// one of Qt's containers inside a background job whose result is then taken:
// a Qt Concurrent job ("concurrent") or one of the program's pools ("zukunft"),
// or through PulseAudio's own allocator ("pulse"), which ends the process itself;
// or the heap filled and malloc's null written to ("nullzeiger"), as Qt crashes,
// and the same with room left ("absturz").
#include "base/Fadenpool.h"
#include "base/ParallelFor.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "base/Speichermangel.h"
#include "stores/ProjectStore.h"
#include "support/Adressraum.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/resource.h>

namespace {

bool begrenzen(const char* art, qint64 mb)
{
    const bool adressraum = std::strcmp(art, "adressraum") == 0;
    const qint64 jetzt = kx::test::statusBytes(adressraum ? "VmSize:" : "VmData:");
    if (jetzt < 0)
        return false;
    const rlim_t grenze = rlim_t(jetzt + mb * 1024 * 1024);
    const struct rlimit wert {grenze, grenze};
    return ::setrlimit(adressraum ? RLIMIT_AS : RLIMIT_DATA, &wert) == 0;
}

// More than the address space the helper leaves itself.
constexpr qsizetype riesig = qsizetype(1) << 30;
// Where a block is kept, so that no compiler drops the request.
char* volatile gehalten = nullptr;

// A step on the way out of a scope that writes what it holds.
struct Schreiber {
    ~Schreiber() { std::printf("geschrieben\n"); }
};

// A parallel run of a thread that expects a failure, as a store's load
// decodes, whose helper asks for more than the address space holds: the
// failure must reach the caller as its own would. The caller leaves the
// items to the helper.
void imHelferAnfordern()
{
    const Qt::HANDLE aufrufer = QThread::currentThreadId();
    const volatile std::size_t jenseits = std::size_t(1) << 50;
    std::atomic<bool> helferDa = false;
    try {
        const kx::Speichermangel::Erwartet erwartet;
        kx::onPoolThreads(2, 2, [&](const kx::NextIndex& next) {
            if (QThread::currentThreadId() == aufrufer) {
                for (int i = 0; i < 2000 && !helferDa; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return;
            }
            helferDa = true;
            while (next())
                gehalten = new char[jenseits];
        });
        std::printf(helferDa ? "nicht abgelehnt\n" : "kein Helfer\n");
    } catch (const std::bad_alloc&) {
        std::printf("abgefangen\n");
    }
}

int riesigAnfordern(const char* weg)
{
    if (std::strcmp(weg, "helfer") == 0) {
        imHelferAnfordern();
        return 0;
    }
    // Loaded before the limit, as the program loads it long before memory runs out.
    using PulseAllokator = void* (*)(std::size_t);
    PulseAllokator pulseAllokator = nullptr;
    if (std::strcmp(weg, "pulse") == 0) {
        void* pulse = ::dlopen("libpulse.so.0", RTLD_NOW);
        pulseAllokator = pulse ? reinterpret_cast<PulseAllokator>(::dlsym(pulse, "pa_xmalloc")) : nullptr;
        if (!pulseAllokator)
            return 4;
    }
    if (!begrenzen("adressraum", 64))
        return 3;
    if (pulseAllokator)
        // Within the library's own bound of a block (96 MB), beyond the limit.
        gehalten = static_cast<char*>(pulseAllokator(std::size_t(80) << 20));
    else if (std::strcmp(weg, "neu") == 0)
        gehalten = new char[riesig];
    else if (std::strcmp(weg, "qt") == 0)
        std::printf("%lld\n", qlonglong(QByteArray(riesig, 'x').size()));
    else if (std::strcmp(weg, "pool") == 0)
        QThreadPool::globalInstance()->start([] { gehalten = new char[riesig]; });
    else if (std::strcmp(weg, "concurrent") == 0)
        std::printf("%lld\n", qlonglong(QtConcurrent::run([] { return QByteArray(riesig, 'x').size(); }).result()));
    else if (std::strcmp(weg, "zukunft") == 0)
        std::printf("%lld\n", qlonglong(kx::Fadenpool::allgemein().zukunft([] { return QByteArray(riesig, 'x').size(); }).result()));
    else if (std::strcmp(weg, "irgendwo") == 0) {
        // Code that catches everything, with a step on its way out that
        // would write what it holds.
        try {
            const Schreiber schreiber;
            gehalten = new char[riesig];
        } catch (...) {
            std::printf("weiter\n");
        }
    } else if (std::strcmp(weg, "nullzeiger") == 0 || std::strcmp(weg, "absturz") == 0) {
        // As Qt takes malloc's null in places: the heap filled up to its
        // last block, then the null a failed request gives is written to
        // ("absturz": with room left, a plain crash).
        if (std::strcmp(weg, "nullzeiger") == 0)
            while (void* block = std::malloc(64 * 1024))
                gehalten = static_cast<char*>(block);
        auto* volatile nichts = static_cast<char*>(std::malloc(riesig));
        *nichts = 'x';
        std::printf("weiter\n");
    } else if (std::strcmp(weg, "erwartet") == 0) {
        try {
            const kx::Speichermangel::Erwartet erwartet;
            gehalten = new char[riesig];
        } catch (const std::bad_alloc&) {
            std::printf("abgefangen\n");
        }
    }
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}

// Reads the file on every turn of the event loop while the load runs.
void lesenWaehrendDesLadens(QCoreApplication& app, const bool& geladen)
{
    auto* timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [timer, &geladen] {
        if (geladen) {
            timer->stop();
            return;
        }
        if (const auto bytes = kx::SafePath::readRegularFile(kx::Paths::projectsFile()))
            std::vector<char> kopie(bytes->begin(), bytes->end());
    });
    timer->start(0);
}

} // namespace

int main(int argc, char* argv[])
{
    kx::Speichermangel::einrichten();
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    if (std::strcmp(argv[1], "riesig") == 0)
        return riesigAnfordern(argv[2]);
    const bool ui = argc > 3 && std::strcmp(argv[3], "ui") == 0;
    kx::ProjectStore store(kx::Store::Laden::spaeter);
    bool geladen = false;
    QObject::connect(&store, &kx::Store::geladen, &app, [&] {
        geladen = true;
        app.quit();
    });
    if (!begrenzen(argv[1], QByteArray(argv[2]).toLongLong()))
        return 3;
    store.ladenImHintergrund();
    if (ui)
        lesenWaehrendDesLadens(app, geladen);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("geladen=%s\n", geladen ? "ja" : "nein");
    std::printf("ladeFehler=%s\n", store.ladeFehlerText().toUtf8().constData());
    std::printf("projekte=%zu\n", store.projects().size());
    std::fflush(stdout);
    if (geladen && !ui) {
        store.create(QStringLiteral("Neu"));
        store.flush();
    }
    return 0;
}
