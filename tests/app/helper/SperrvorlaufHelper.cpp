// Takes the data folder's lock as the program's start does, and says which
// thread synced the lock file to the disk: one line "sync ui" or
// "sync faden" per sync, then "ergebnis erster|weitergereicht|gesperrt" and
// "sperre eigen" where the lock file names this process.
//
//   sperrvorlauf_helper DATENORDNER ohne|vorlauf|stapel|prozesse|speicher
//
// "ohne" takes the lock on the UI thread, as a start without the thread;
// "vorlauf" starts the thread after the application object, as the program
// does, and collects it. The last three start it where no thread is to be
// had: the system refuses one (no room for its stack), the user's thread
// limit leaves room for this one thread but not for those the start makes
// next, or the process's memory is limited. As root it runs as a user of
// its own, as root's thread limit binds nothing.
#include "app/Einzelstart.h"
#include "app/Sperrvorlauf.h"
#include "support/Adressraum.h"
#include "support/EigenerNutzer.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <optional>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

void syncMelden(int fd)
{
    char verweis[64];
    std::snprintf(verweis, sizeof verweis, "/proc/self/fd/%d", fd);
    char ziel[4096] {};
    if (::readlink(verweis, ziel, sizeof ziel - 1) > 0 && QFileInfo(QFile::decodeName(ziel)).fileName() == u".kontorix.lock")
        std::printf("sync %s\n", ::gettid() == ::getpid() ? "ui" : "faden");
}

} // namespace

// Qt syncs the lock file through these.
extern "C" int fdatasync(int fd)
{
    syncMelden(fd);
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd)
{
    syncMelden(fd);
    return int(::syscall(SYS_fsync, fd));
}

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const QString ordner = QFile::decodeName(argv[1]);
    const char* art = argv[2];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::optional<kx::Sperrvorlauf> vorlauf;
    if (std::strcmp(art, "vorlauf") == 0) {
        vorlauf.emplace(ordner);
    } else if (std::strcmp(art, "stapel") == 0) {
        if (!kx::test::faedenVerweigern())
            return 3;
        vorlauf.emplace(ordner);
        if (!kx::test::faedenGeben())
            return 3;
    } else if (std::strcmp(art, "prozesse") == 0) {
        // Room for one thread more than the user runs now.
        if (!kx::test::alsEigenerNutzer({ordner}) || !kx::test::prozesseBegrenzen(rlim_t(kx::test::prozesseVon(::getuid()) + 1)))
            return 3;
        vorlauf.emplace(ordner);
        if (!kx::test::grenzeFrei(RLIMIT_NPROC))
            return 3;
    } else if (std::strcmp(art, "speicher") == 0) {
        // A limit with room to spare, as a user's ulimit -v.
        if (!kx::test::adressraumBegrenzen(64 * 1024))
            return 3;
        vorlauf.emplace(ordner);
        if (!kx::test::grenzeFrei(RLIMIT_AS))
            return 3;
    } else if (std::strcmp(art, "ohne") != 0) {
        return 2;
    }
    kx::Einzelstart einzelstart(ordner);
    const auto ergebnis = vorlauf ? einzelstart.starten(*vorlauf) : einzelstart.starten();
    std::printf("ergebnis %s\n", ergebnis == kx::Einzelstart::Ergebnis::erster ? "erster"
                                 : ergebnis == kx::Einzelstart::Ergebnis::weitergereicht ? "weitergereicht"
                                                                                          : "gesperrt");
    qint64 pid = 0;
    if (QLockFile(kx::Einzelstart::sperrDatei(ordner)).getLockInfo(&pid, nullptr, nullptr) && pid == ::getpid())
        std::printf("sperre eigen\n");
    return 0;
}
