// Reads fontconfig's configuration as the program's start does: the read
// ahead made, waited for, then Qt's font database filled on this thread.
// Prints how many bytes this thread read while the database was filled
// ("gelesen") and the number of font families Qt found.
//
//   schrift_vorlauf_helper mit|ohne|ohne-faden
//
// "ohne" makes no read ahead (Qt reads the configuration itself);
// "ohne-faden" leaves the process too little address space for a thread.
#include "app/SchriftVorlauf.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <optional>

#include <pthread.h>
#include <sys/resource.h>

namespace {

qint64 gelesenVonDiesemFaden()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : io.readAll().split('\n'))
        if (zeile.startsWith("rchar:"))
            return zeile.mid(6).trimmed().toLongLong();
    return -1;
}

bool adressraumKnapp()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    qint64 kb = -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmSize:"))
            kb = zeile.mid(7).trimmed().split(' ').value(0).toLongLong();
    // Room for fontconfig, not for a thread's stack, whatever stack size
    // the shell's limit would give threads.
    pthread_attr_t eigenschaften;
    if (::pthread_attr_init(&eigenschaften) != 0 || ::pthread_attr_setstacksize(&eigenschaften, size_t(64) << 20) != 0
        || ::pthread_setattr_default_np(&eigenschaften) != 0)
        return false;
    ::pthread_attr_destroy(&eigenschaften);
    const rlim_t bytes = rlim_t(kb) * 1024 + (rlim_t(6) << 20);
    const struct rlimit grenze {bytes, bytes};
    return kb > 0 && ::setrlimit(RLIMIT_AS, &grenze) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* art = argc > 1 ? argv[1] : "";
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (std::strcmp(art, "ohne-faden") == 0 && !adressraumKnapp())
        return 3;
    const qint64 vorher = gelesenVonDiesemFaden();
    std::optional<kx::SchriftVorlauf> vorlauf;
    if (std::strcmp(art, "ohne") != 0) {
        vorlauf.emplace();
        vorlauf->abwarten();
    }
    const qsizetype familien = QFontDatabase::families().size();
    const qint64 gelesen = gelesenVonDiesemFaden() - vorher;
    std::printf("gelesen %lld\nfamilien %lld\n", static_cast<long long>(gelesen), static_cast<long long>(familien));
    return 0;
}
