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
//
//   schrift_vorlauf_helper gross|gross-knapp
//
// A read ahead of one step that takes 256 MB, with the program's memory
// handling: printing "schritt faden" or "schritt ui" as it starts on a
// thread and "fertig ..." as it ends. "gross-knapp" leaves room for the
// thread, not for the step.
#include "app/SchriftVorlauf.h"
#include "base/Speichermangel.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool adressraumKnapp(rlim_t frei)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    qint64 kb = -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmSize:"))
            kb = zeile.mid(7).trimmed().split(' ').value(0).toLongLong();
    const rlim_t bytes = rlim_t(kb) * 1024 + frei;
    const struct rlimit grenze {bytes, bytes};
    return kb > 0 && ::setrlimit(RLIMIT_AS, &grenze) == 0;
}

char* volatile gehalten = nullptr;

void grosserSchritt()
{
    const char* faden = ::gettid() == ::getpid() ? "ui" : "faden";
    std::printf("schritt %s\n", faden);
    std::fflush(stdout);
    gehalten = new char[std::size_t(256) << 20];
    gehalten[0] = 1;
    delete[] gehalten;
    std::printf("fertig %s\n", faden);
    std::fflush(stdout);
}

int grosserVorlauf(bool knapp)
{
    kx::Speichermangel::einrichten();
    // Room for the thread's stack, not for the step.
    if (knapp && !adressraumKnapp(rlim_t(40) << 20))
        return 3;
    kx::SchriftVorlauf vorlauf({grosserSchritt});
    vorlauf.abwarten();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* art = argc > 1 ? argv[1] : "";
    if (std::strncmp(art, "gross", 5) == 0)
        return grosserVorlauf(std::strcmp(art, "gross-knapp") == 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Room for fontconfig, not for a thread's stack.
    if (std::strcmp(art, "ohne-faden") == 0 && !adressraumKnapp(rlim_t(6) << 20))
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
