#pragma once

#include "support/WeicheGrenze.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>

#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The limit on a user's processes binds every user but root: helpers that
// test it run, when started as root, as a user of their own that nothing else
// runs as, so that the limit applies and counts their threads alone.
namespace kx::test {

// Threads of all processes whose real user is `uid`, as the limit counts them.
inline qint64 prozesseVon(uid_t uid)
{
    qint64 zahl = 0;
    const QStringList prozesse = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : prozesse) {
        QFile status(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        bool seine = false;
        for (const QByteArray& zeile : status.readAll().split('\n')) {
            if (zeile.startsWith("Uid:"))
                seine = zeile.mid(4).trimmed().split('\t').value(0).toUInt() == uid;
            else if (seine && zeile.startsWith("Threads:"))
                zahl += zeile.mid(8).trimmed().toLongLong();
        }
    }
    return zahl;
}

namespace detail {

// Opens the folders above `ordner` to others for passing (not listing), as
// far as they are closed; only inside /tmp, where the test made them.
inline bool durchgangOeffnen(const QString& ordner)
{
    for (QString pfad = QFileInfo(ordner).absolutePath(); pfad != QStringLiteral("/tmp"); pfad = QFileInfo(pfad).path()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        if (st.st_mode & S_IXOTH)
            return true;
        if (!pfad.startsWith(QStringLiteral("/tmp/")) || ::chmod(QFile::encodeName(pfad).constData(), (st.st_mode & 07777) | S_IXOTH) != 0)
            return false;
    }
    return true;
}

inline bool uebergeben(const QString& ordner, uid_t uid)
{
    if (::lchown(QFile::encodeName(ordner).constData(), uid, uid) != 0)
        return false;
    QFileInfo info(ordner);
    if (!info.isDir() || info.isSymLink())
        return true;
    const QFileInfoList inhalt = QDir(ordner).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& eintrag : inhalt)
        if (!uebergeben(eintrag.filePath(), uid))
            return false;
    return true;
}

} // namespace detail

// As root: hands `ordner` and the folders HOME, TMPDIR and the XDG variables
// name to a user no account and no process has, and becomes that user.
// Only folders below /tmp change hands: root's own, named by the variables
// outside a test's folder, are left alone. Otherwise changes nothing.
// False when the change failed.
[[nodiscard]] inline bool alsEigenerNutzer(QStringList ordner)
{
    if (::geteuid() != 0)
        return true;
    uid_t uid = 61000 + uid_t(::getpid() % 3000);
    while (::getpwuid(uid) || ::getgrgid(uid) || prozesseVon(uid) > 0)
        ++uid;
    const auto inTmp = [](const QString& o) {
        return QDir::isAbsolutePath(o) && QDir::cleanPath(o).startsWith(QStringLiteral("/tmp/"));
    };
    for (const QString& o : std::as_const(ordner))
        if (!inTmp(o))
            return false;
    for (const char* name : {"HOME", "TMPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        if (inTmp(qEnvironmentVariable(name)))
            ordner << qEnvironmentVariable(name);
    for (const QString& o : std::as_const(ordner))
        if (QFileInfo::exists(o) && (!detail::uebergeben(o, uid) || !detail::durchgangOeffnen(o)))
            return false;
    return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0 && ::getuid() == uid;
}

// Lowers the soft limit on the user's processes to `wert`, once a thread
// started under a limit of none is seen refused: where it is not (root, or
// a process allowed past the limit) the limit would only look set.
// grenzeFrei(RLIMIT_NPROC) lifts it again.
[[nodiscard]] inline bool prozesseBegrenzen(rlim_t wert)
{
    if (!weichBegrenzen(RLIMIT_NPROC, 0))
        return false;
    pthread_t faden {};
    const int fehler = ::pthread_create(&faden, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
    if (fehler == 0)
        ::pthread_join(faden, nullptr);
    return weichBegrenzen(RLIMIT_NPROC, wert) && fehler == EAGAIN;
}

} // namespace kx::test
