// Child process of the crash tests: stops and books the run in zeitlauf.json
// and, depending on its argument, kills itself at one point of the booking.
//   vor       once the run has ended in memory, before the store takes the booking
//   waehrend  right after the store has handed the booking to its writer
//   nach      once the store has written, before zeitlauf.json is deleted
//   neustart  no kill: prints "lauf" or "kein lauf" after the restore, books what is left
#include "base/Date.h"
#include "stores/ProjectStore.h"
#include "time/ZeitTracker.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString modus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto toeten = [] { std::raise(SIGKILL); };

    kx::ProjectStore store;
    if (modus == QLatin1String("nach")) // connected before the tracker, so it runs before the file is deleted
        QObject::connect(&store.writer(), &kx::StoreWriter::written, toeten);
    kx::ZeitTracker tracker(store);

    if (modus == QLatin1String("neustart")) {
        std::puts(tracker.lauf() ? "lauf" : "kein lauf");
        std::fflush(stdout);
        if (!tracker.lauf())
            return 0;
    }
    if (modus == QLatin1String("vor"))
        QObject::connect(&tracker, &kx::ZeitTracker::laufChanged, [&] {
            if (!tracker.lauf())
                toeten();
        });
    if (modus == QLatin1String("waehrend"))
        QObject::connect(&store, &kx::ProjectStore::projectsChanged, toeten);

    const auto abschluss = tracker.stoppeUndBuche(kx::Date::now(), std::nullopt);
    if (!abschluss.beendet) {
        std::puts(abschluss.meldung.toUtf8().constData());
        return 3;
    }
    store.flush();
    return 0;
}
