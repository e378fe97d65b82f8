/*
 * Checks names as text and opens, moves or writes entries on disk. The text checks need nothing to
 * exist and report a refusal by false, an empty path or the fallback. privateTempDir() and
 * readRegularFile() open the entry first and judge the open descriptor, so a swap of the path in
 * between changes nothing. The two renaming functions also report through errno, so they save it
 * and set it again after calls that may overwrite it.
 */
#include "base/SafePath.h"

#include "base/AtomicFile.h"
#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx::SafePath {

namespace {

bool hasForbiddenCharacter(QStringView name)
{
    return name.contains(QLatin1Char('\\')) || name.contains(QChar(0));
}

void setError(QString* error, const char* text, const QString& path, int err)
{
    if (error)
        *error = QCoreApplication::translate("SafePath", text).arg(path, systemFehlerText(err));
}

bool isOwnPrivateFolder(const struct stat& st)
{
    // Any right for group or others refuses the folder: 0755 & 077 leaves 055, while 0700 leaves
    // 0.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is set and private to this user, else the temp folder.
QString tempBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    // An unset variable reads as an empty string, which is not absolute, so stat() is never asked
    // about it.
    if (QDir::isAbsolutePath(runtime) && ::stat(QFile::encodeName(runtime).constData(), &st) == 0 && isOwnPrivateFolder(st))
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

} // namespace

QString eigenerName(QStringView praefix)
{
    return praefix.toString() + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool istEigenerName(QStringView name, QStringView praefix)
{
    // Must come first: sliced() requires the name to be at least as long as the prefix.
    if (!name.startsWith(praefix))
        return false;
    const QStringView rest = name.sliced(praefix.size());
    const QUuid id = QUuid::fromString(rest);
    // The round trip demands the exact spelling: fromString() also accepts braces and small
    // letters, but the text written back then differs from rest.
    return !id.isNull() && id.toString(QUuid::WithoutBraces).toUpper() == rest;
}

bool isSafeComponent(QStringView name)
{
    if (name.contains(QLatin1Char('/')) || hasForbiddenCharacter(name))
        return false;
    // Blanks are removed for the check only, so " .. " is refused, while an accepted name keeps
    // its blanks.
    const QStringView core = name.trimmed();
    return !core.isEmpty() && core != u"." && core != u"..";
}

QString lastComponent(QStringView name, const QString& fallback)
{
    qsizetype end = name.size();
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    // Separators at the end are skipped first: for "a/b//" end stops at 3 and start at 2, which
    // gives "b". A name of nothing but separators leaves an empty piece and so the fallback.
    while (end > 0 && isSeparator(name[end - 1]))
        --end;
    qsizetype start = end;
    while (start > 0 && !isSeparator(name[start - 1]))
        --start;
    const QStringView last = name.sliced(start, end - start);
    return isSafeComponent(last) ? last.toString() : fallback;
}

QString childPath(const QString& dir, QStringView relative)
{
    if (dir.isEmpty() || relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || hasForbiddenCharacter(relative))
        return {};
    const QString base = QDir::cleanPath(dir);
    const QString result = QDir::cleanPath(base + QLatin1Char('/') + relative.toString());
    // The prefix ends in a slash so that a sibling does not pass as a child: from "/data",
    // "../data2/x" becomes "/data2/x", which starts with "/data" but not with "/data/". The root
    // already ends in one.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    // "a/.." cleans to the folder itself and fails the prefix test; below the root, where result
    // and prefix are both "/", only the size tells.
    if (!result.startsWith(prefix) || result.size() == prefix.size())
        return {};
    return result;
}

void relativenLaufzeitordnerVerwerfen()
{
    // A variable that is set but empty counts as relative too and is removed.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && !QDir::isAbsolutePath(qEnvironmentVariable("XDG_RUNTIME_DIR")))
        qunsetenv("XDG_RUNTIME_DIR");
}

QString privateTempDir(QString* error)
{
    const QString path = tempBase() + QStringLiteral("/kontorix-") + QString::number(geteuid());
    const QByteArray native = QFile::encodeName(path);
    // A folder that already exists is no failure here, as an earlier run may have made it; the
    // checks on the descriptor decide whether it is used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, QT_TRANSLATE_NOOP("SafePath", "Der private Ordner %1 kann nicht angelegt werden: %2"), path, errno);
        return {};
    }
    // Opened without following links, so a planted link or a folder of
    // another user is refused rather than used.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QT_TRANSLATE_NOOP("SafePath", "Der private Ordner %1 ist kein eigener Ordner: %2"), path, errno);
        return {};
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    // An own folder with wider rights is narrowed rather than refused: 0755 becomes 0700. Going
    // through the descriptor changes the folder that was checked, whatever the path names by now.
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    // Taken before close(), which may overwrite errno.
    const int err = ok ? 0 : (errno ? errno : EPERM);
    ::close(fd);
    if (!ok) {
        setError(error, QT_TRANSLATE_NOOP("SafePath", "Der private Ordner %1 gehört nicht allein diesem Benutzer: %2"), path, err);
        return {};
    }
    return path;
}

bool writePrivateFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QString reason;
    if (AtomicFile::write(path, bytes, AtomicFile::Access::owner, &reason))
        return true;
    if (error)
        *error = QCoreApplication::translate("SafePath", "Die Datei %1 kann nicht geschrieben werden: %2").arg(path, reason);
    return false;
}

std::optional<QByteArray> readRegularFile(const QString& path, QString* error, qint64 maxBytes, Links links)
{
    // Opened without waiting (a FIFO would wait for a writer), then checked
    // on the open descriptor, so what is read is what was checked.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::verweigern ? O_NOFOLLOW : 0));
    // Only with O_NOFOLLOW does ELOOP get the message about a link; when links are followed it
    // means too many of them and falls to the general message below.
    if (fd < 0 && errno == ELOOP && links == Links::verweigern) {
        if (error)
            *error = QCoreApplication::translate("SafePath", "%1 ist eine Verknüpfung und wird nicht gelesen.").arg(path);
        return std::nullopt;
    }
    if (fd < 0) {
        setError(error, QT_TRANSLATE_NOOP("SafePath", "Die Datei %1 kann nicht gelesen werden: %2"), path, errno);
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = QCoreApplication::translate("SafePath", "%1 ist keine gewöhnliche Datei und wird nicht gelesen.").arg(path);
        return std::nullopt;
    }
    QFile file;
    // Once this succeeds the QFile owns the descriptor and closes it on every later return; when
    // it fails, closing stays with this function.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = QCoreApplication::translate("SafePath", "Die Datei %1 kann nicht gelesen werden: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes;
    if (maxBytes < 0) {
        bytes = file.readAll();
    } else {
        // In pieces, so that a large bound costs no memory a small file does not need.
        bytes.reserve(qsizetype(std::min<qint64>(maxBytes, st.st_size)));
        // A longer file is cut at maxBytes without an error: with a bound of 1.5 MiB the pieces
        // are 1 MiB and 0.5 MiB. The size from fstat() only guides the reservation, so a file that
        // grows or reports 0 is still read up to the bound.
        while (bytes.size() < maxBytes) {
            const QByteArray piece = file.read(std::min<qint64>(qint64(1) << 20, maxBytes - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
    }
    // An empty piece means the end or a failed read; only the error state tells them apart, and
    // what was read before a failure is dropped.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QCoreApplication::translate("SafePath", "Die Datei %1 kann nicht gelesen werden: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS say that the flag or the call is not supported here, so another way is
    // tried. Any other error, such as EEXIST, is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link() fails with EEXIST when the target exists, which keeps the promise never to replace
    // it.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    if (::unlink(from.constData()) == 0)
        return true;
    // The new name is taken away again so that the entry keeps only its old one; that unlink() may
    // change errno, hence the copy.
    const int fehler = errno;
    ::unlink(to.constData());
    errno = fehler;
    return false;
}

// reason must not be null: it is written without a check when no name could be taken.
std::optional<QString> zumFreienNamen(const QString& from, const std::function<QString(int n)>& name, QString* reason)
{
    const QByteArray von = QFile::encodeName(from);
    int fehler = EEXIST;
    // Only a taken name leads to the next try. With name(1) and name(2) taken, the third try
    // succeeds; ENOENT ends the loop at once.
    for (int n = 1; n <= 9 && fehler == EEXIST; ++n) {
        const QString ziel = name(n);
        if (renameNoReplace(von, QFile::encodeName(ziel)))
            return ziel;
        fehler = errno;
    }
    *reason = fehler == EEXIST ? QCoreApplication::translate("SafePath", "alle Namen daneben sind vergeben") : systemFehlerText(fehler);
    // Building the text above may have changed errno.
    errno = fehler;
    return std::nullopt;
}

} // namespace kx::SafePath
