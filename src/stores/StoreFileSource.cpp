/*
 * Checks an open store file against its recorded identity and copies byte ranges from it, through
 * one owned descriptor.
 */
#include "stores/StoreFileSource.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace kx {

StoreFileIdentity StoreFileIdentity::of(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec)};
}

StoreFileSource::StoreFileSource(int fd, const StoreFileIdentity& identity)
    : m_fd(fd)
    , m_identity(identity)
{
}

StoreFileSource::~StoreFileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool StoreFileSource::unchanged() const
{
    struct stat st {};
    // A failed fstat counts as changed.
    return ::fstat(m_fd, &st) == 0 && StoreFileIdentity::of(st) == m_identity;
}

bool StoreFileSource::read(qint64 offset, qint64 length, QByteArray& into) const
{
    into.resize(qsizetype(length));
    qint64 done = 0;
    while (done < length) {
        // pread may return less than asked: with 60 of 100 bytes read, the next call asks for 40
        // at offset + 60.
        const ssize_t n = ::pread(m_fd, into.data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file; into keeps its full length, its tail unfilled.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace kx
