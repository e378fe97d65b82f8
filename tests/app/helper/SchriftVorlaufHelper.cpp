// Reads fontconfig's configuration as the program's start does: the read
// ahead made, waited for, then Qt's font database filled on this thread.
// Prints how many bytes this thread read while the database was filled
// ("gelesen") and the number of font families Qt found.
//
//   schrift_vorlauf_helper mit|ohne|ohne-faden
//
// "ohne" makes no read ahead (Qt reads the configuration itself);
// "ohne-faden" leaves the process too little address space for a thread.
//
//   schrift_vorlauf_helper gross|gross-knapp
//
// A read ahead of one step that takes 256 MB, with the program's memory
// handling: printing "schritt faden" or "schritt ui" as the step starts on
// a thread and "fertig ..." as it ends. "gross-knapp" leaves room for the
// thread, not for the step.
#include "app/SchriftVorlauf.h"
#include "base/Speichermangel.h"
#include "support/Adressraum.h"
#include "support/Gelesen.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Leaves `frei` bytes of address space, with threads of `stapel` bytes of
// stack, whatever stack size the shell's limit would give them.
bool adressraumKnapp(rlim_t frei, std::size_t stapel)
{
    const qint64 jetzt = kx::test::adressraum();
    if (!kx::test::stapelSetzen(stapel))
        return false;
    const rlim_t bytes = rlim_t(jetzt) + frei;
    const struct rlimit grenze {bytes, bytes};
    return jetzt > 0 && ::setrlimit(RLIMIT_AS, &grenze) == 0;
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
    // Room for the thread and its stack, not for the step.
    if (knapp && !adressraumKnapp(rlim_t(40) << 20, std::size_t(1) << 20))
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
    if (std::strcmp(art, "ohne-faden") == 0 && !adressraumKnapp(rlim_t(6) << 20, std::size_t(64) << 20))
        return 3;
    const qint64 vorher = kx::test::gelesenBytesDiesesFadens();
    std::optional<kx::SchriftVorlauf> vorlauf;
    if (std::strcmp(art, "ohne") != 0) {
        vorlauf.emplace();
        vorlauf->abwarten();
    }
    const qsizetype familien = QFontDatabase::families().size();
    const qint64 gelesen = kx::test::gelesenBytesDiesesFadens() - vorher;
    std::printf("gelesen %lld\nfamilien %lld\n", static_cast<long long>(gelesen), static_cast<long long>(familien));
    return 0;
}
