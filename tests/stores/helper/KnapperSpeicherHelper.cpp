// Reads the projects of the data folder in the background, as the program's
// start does, after limiting the process's memory: "adressraum N" leaves N
// MB of address space beyond what the process holds now, "daten N" N MB of
// data. Prints whether the load ended, its load error and how many projects
// it took over; then makes a project, which a locked store must not write.
#include "stores/ProjectStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

// The process's own figure from /proc/self/status, in bytes.
qint64 stand(const char* zeile)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith(zeile))
            return z.mid(qsizetype(std::strlen(zeile))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

bool begrenzen(const char* art, qint64 mb)
{
    const bool adressraum = std::strcmp(art, "adressraum") == 0;
    const qint64 jetzt = stand(adressraum ? "VmSize:" : "VmData:");
    if (jetzt < 0)
        return false;
    const rlim_t grenze = rlim_t(jetzt + mb * 1024 * 1024);
    const struct rlimit wert {grenze, grenze};
    return ::setrlimit(adressraum ? RLIMIT_AS : RLIMIT_DATA, &wert) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    kx::ProjectStore store(kx::Store::Laden::spaeter);
    bool geladen = false;
    QObject::connect(&store, &kx::Store::geladen, &app, [&] {
        geladen = true;
        app.quit();
    });
    if (!begrenzen(argv[1], QByteArray(argv[2]).toLongLong()))
        return 3;
    store.ladenImHintergrund();
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("geladen=%s\n", geladen ? "ja" : "nein");
    std::printf("ladeFehler=%s\n", store.ladeFehlerText().toUtf8().constData());
    std::printf("projekte=%zu\n", store.projects().size());
    std::fflush(stdout);
    if (geladen) {
        store.create(QStringLiteral("Neu"));
        store.flush();
    }
    return 0;
}
