#include "base/AtomicFile.h"

#include "base/SystemFehler.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

using Sync = AtomicFileFault::Sync;

struct Fault {
    std::mutex mutex;
    int errnum = 0;
    QString fileName;
    Sync sync = Sync::file;
};

Fault& fault()
{
    static Fault f;
    return f;
}

// fsync, or the answer a test asked for in its place.
int syncOf(int fd, const QByteArray& path, Sync sync)
{
    {
        Fault& f = fault();
        std::lock_guard lock(f.mutex);
        if (f.errnum != 0 && f.sync == sync
            && (f.fileName.isEmpty() || QFileInfo(QFile::decodeName(path)).fileName() == f.fileName)) {
            errno = f.errnum;
            return -1;
        }
    }
    return ::fsync(fd);
}

constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int suffixLength = 6;

bool isSuffixLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Six letters and digits, not all small letters: a word is never one.
bool isSuffix(QByteArrayView suffix)
{
    return suffix.size() == suffixLength && std::all_of(suffix.begin(), suffix.end(), isSuffixLetter)
        && !std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

QByteArray randomSuffix()
{
    QByteArray out(suffixLength, Qt::Uninitialized);
    do {
        for (char& c : out)
            c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    } while (!isSuffix(out));
    return out;
}

// The start of every temporary file's name. The program's own mark: the
// clean-up at start takes a file for a leftover by it, never by a shape a
// name of the user's could have (".Angebot.Final2", ".htaccess.BACKUP").
constexpr QByteArrayView tempPrefix = ".kontorix-schreibt-";

// The temporary file's path without its six random letters:
// "<prefix><name>." beside the target. A name too long for that keeps only
// its first bytes (cut at a character's start), so that the temporary name
// stays within NAME_MAX.
QByteArray tempStem(const QString& path)
{
    const QFileInfo info(path);
    QByteArray name = QFile::encodeName(info.fileName());
    const qsizetype zusatz = tempPrefix.size() + 1 + suffixLength; // prefix before, "." and six letters after
    if (name.size() + zusatz > NAME_MAX) {
        qsizetype laenge = NAME_MAX - zusatz;
        while (laenge > 0 && (static_cast<unsigned char>(name[laenge]) & 0xC0) == 0x80)
            --laenge;
        name.truncate(laenge);
    }
    return QFile::encodeName(info.absolutePath()) + '/' + tempPrefix.toByteArray() + name + '.';
}

// The folder's entry of the rename is synced too, so the new name survives
// a power cut. 0, or the errno of a failed sync; a folder that cannot be
// opened for it, or a file system that syncs no folders, counts as synced.
int syncFolder(const QByteArray& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int result = syncOf(fd, path, Sync::folder) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno;
    ::close(fd);
    return result;
}

bool isFolder(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

AtomicFile::AtomicFile(QString path, Access access)
    : m_path(std::move(path))
{
    open(access);
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temp.isEmpty())
        ::unlink(m_temp.constData());
}

void AtomicFile::open(Access access)
{
    const QByteArray stem = tempStem(m_path);
    const mode_t mode = access == Access::owner ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = stem + randomSuffix();
        m_fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_temp = temp;
            break;
        }
        if (errno != EEXIST) {
            fail(errno);
            return;
        }
    }
    if (m_fd < 0) {
        fail(EEXIST);
        return;
    }
    struct stat old {};
    if (access == Access::owner) {
        if (::fchmod(m_fd, 0600) != 0)
            fail(errno);
    } else if (::stat(QFile::encodeName(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(m_fd, old.st_mode & 07777); // as before; a mode it cannot take keeps the default
    }
}

bool AtomicFile::fail(int errnum)
{
    if (m_errno == 0)
        m_errno = errnum ? errnum : EIO;
    return false;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (failed() || m_finished)
        return fail(EINVAL);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    return true;
}

int AtomicFile::duplicateHandle() const
{
    if (failed() || m_fd < 0)
        return -1;
    return ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
}

bool AtomicFile::finish()
{
    if (failed())
        return false;
    if (m_finished)
        return true;
    if (syncOf(m_fd, QFile::encodeName(m_path), Sync::file) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    m_finished = true;
    return true;
}

bool AtomicFile::commit(Target target)
{
    if (!finish())
        return false;
    if (m_committed)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    if (!(target == Target::replace ? replaceTarget(path) : placeNewTarget(path)))
        return false;
    m_committed = true;
    return true;
}

// The new file and the old one swap names in one step; the old one goes
// only once the folder is synced, and comes back when that fails.
bool AtomicFile::replaceTarget(const QByteArray& path)
{
    const char* temp = m_temp.constData();
    if (::renameat2(AT_FDCWD, temp, AT_FDCWD, path.constData(), RENAME_EXCHANGE) == 0) {
        if (isFolder(m_temp)) { // a rename would not have replaced a folder either
            ::renameat2(AT_FDCWD, temp, AT_FDCWD, path.constData(), RENAME_EXCHANGE);
            return fail(EISDIR);
        }
        if (const int failed = syncFolder(path)) {
            ::renameat2(AT_FDCWD, temp, AT_FDCWD, path.constData(), RENAME_EXCHANGE);
            return fail(failed);
        }
        ::unlink(temp);
        return true;
    }
    const bool wasThere = errno != ENOENT;
    if (wasThere && errno != EINVAL && errno != ENOSYS)
        return fail(errno);
    // Nothing there yet, or a file system that cannot swap: a plain rename.
    if (::rename(temp, path.constData()) != 0)
        return fail(errno);
    if (const int failed = syncFolder(path)) {
        if (!wasThere)
            ::rename(path.constData(), temp);
        else
            m_committed = true; // the old file is gone; the new one stays rather than nothing
        return fail(failed);
    }
    return true;
}

// Moves the new file to path only when nothing is there, in one step, so
// that no file that turned up meanwhile is replaced.
bool AtomicFile::placeNewTarget(const QByteArray& path)
{
    const char* temp = m_temp.constData();
    bool linked = false;
    if (::renameat2(AT_FDCWD, temp, AT_FDCWD, path.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return fail(errno);
        // A file system without that kind of rename: a second name, which fails on any file there.
        if (::link(temp, path.constData()) != 0)
            return fail(errno);
        linked = true;
    }
    if (const int failed = syncFolder(path)) {
        if (linked)
            ::unlink(path.constData());
        else
            ::rename(path.constData(), temp);
        return fail(failed);
    }
    if (linked)
        ::unlink(temp);
    return true;
}

QString AtomicFile::reason() const
{
    return failed() ? systemFehlerText(m_errno) : QString();
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, Access access, QString* reason, Target target)
{
    AtomicFile file(path, access);
    if (file.write(bytes) && file.commit(target))
        return true;
    if (reason)
        *reason = file.reason();
    return false;
}

bool AtomicFile::isTemporaryName(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    // prefix + the target's name + "." + the suffix
    const qsizetype dot = name.size() - suffixLength - 1;
    return name.startsWith(tempPrefix) && dot > tempPrefix.size() && name.at(dot) == '.'
        && isSuffix(QByteArrayView(name).sliced(dot + 1));
}

QString AtomicFile::temporaryPath(const QString& path)
{
    return QFile::decodeName(tempStem(path) + randomSuffix());
}

int AtomicFile::removeLeftovers(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    const uid_t user = ::geteuid();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // The name itself, never what a link points at.
        struct stat st {};
        if (!isTemporaryName(QFile::decodeName(entry->d_name))
            || ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && st.st_uid == user && ::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

AtomicFileFault::AtomicFileFault(int errnum, QString fileName, Sync sync)
{
    Fault& f = fault();
    std::lock_guard lock(f.mutex);
    f.errnum = errnum;
    f.fileName = std::move(fileName);
    f.sync = sync;
}

AtomicFileFault::~AtomicFileFault()
{
    Fault& f = fault();
    std::lock_guard lock(f.mutex);
    f.errnum = 0;
    f.fileName.clear();
}

} // namespace kx
