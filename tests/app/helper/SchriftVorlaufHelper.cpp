// Reads fontconfig's configuration as the program's start does: the read
// ahead made, waited for, then Qt's font database filled on this thread.
// Prints how many bytes this thread read while the database was filled
// ("gelesen") and the size of the configuration files fontconfig loaded
// ("konfiguration"), and the number of font families Qt found.
//
//   schrift_vorlauf_helper mit|ohne|ohne-faden
//
// "ohne" makes no read ahead (Qt reads the configuration itself);
// "ohne-faden" leaves the process too little address space for a thread.
#include "app/SchriftVorlauf.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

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

qint64 konfigurationsBytes()
{
    qint64 summe = 0;
    FcStrList* dateien = FcConfigGetConfigFiles(nullptr);
    while (const FcChar8* datei = FcStrListNext(dateien)) {
        struct stat info {};
        if (::stat(reinterpret_cast<const char*>(datei), &info) == 0 && S_ISREG(info.st_mode))
            summe += info.st_size;
    }
    FcStrListDone(dateien);
    return summe;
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
    // Room for fontconfig, not for a thread's stack.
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
    std::printf("gelesen %lld\nkonfiguration %lld\nfamilien %lld\n", static_cast<long long>(gelesen),
                static_cast<long long>(konfigurationsBytes()), static_cast<long long>(familien));
    return 0;
}
