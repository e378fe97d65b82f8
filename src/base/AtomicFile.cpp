#include "base/AtomicFile.h"

#include "base/SystemFehler.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

struct Fault {
    std::mutex mutex;
    int errnum = 0;
    QString fileName;
};

Fault& fault()
{
    static Fault f;
    return f;
}

int injectedFault(const QString& path)
{
    Fault& f = fault();
    std::lock_guard lock(f.mutex);
    if (f.errnum == 0 || (!f.fileName.isEmpty() && QFileInfo(path).fileName() != f.fileName))
        return 0;
    return f.errnum;
}

QByteArray randomSuffix()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out(6, Qt::Uninitialized);
    for (char& c : out)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return out;
}

// The temporary file's path without its six random letters:
// ".<name>." beside the target. A name too long for that keeps only its
// first bytes (cut at a character's start), so that the temporary name
// stays within NAME_MAX.
QByteArray tempStem(const QString& path)
{
    const QFileInfo info(path);
    QByteArray name = QFile::encodeName(info.fileName());
    constexpr qsizetype zusatz = 8; // "." before, "." and six letters after
    if (name.size() + zusatz > NAME_MAX) {
        qsizetype laenge = NAME_MAX - zusatz;
        while (laenge > 0 && (static_cast<unsigned char>(name[laenge]) & 0xC0) == 0x80)
            --laenge;
        name.truncate(laenge);
    }
    return QFile::encodeName(info.absolutePath()) + "/." + name + '.';
}

// The folder's entry of the rename is synced too, so the new name survives
// a power cut; a folder that cannot be synced still holds the file.
void syncFolder(const QByteArray& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Moves temp to path only when nothing is there, in one step, so that no
// file that turned up meanwhile is replaced.
bool placeNew(const QByteArray& temp, const QByteArray& path)
{
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a second name, then the first goes.
    if (::link(temp.constData(), path.constData()) != 0)
        return false;
    ::unlink(temp.constData());
    return true;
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

bool AtomicFile::write(const QByteArray& bytes)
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
    if (const int injected = injectedFault(m_path))
        return fail(injected);
    if (::fsync(m_fd) != 0)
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
    if (target == Target::replace ? ::rename(m_temp.constData(), path.constData()) != 0 : !placeNew(m_temp, path))
        return fail(errno);
    m_committed = true;
    syncFolder(m_temp);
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

AtomicFileFault::AtomicFileFault(int errnum, QString fileName)
{
    Fault& f = fault();
    std::lock_guard lock(f.mutex);
    f.errnum = errnum;
    f.fileName = std::move(fileName);
}

AtomicFileFault::~AtomicFileFault()
{
    Fault& f = fault();
    std::lock_guard lock(f.mutex);
    f.errnum = 0;
    f.fileName.clear();
}

} // namespace kx
