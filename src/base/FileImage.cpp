#include "base/FileImage.h"

#include "base/SystemFehler.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace kx {

namespace {

qsizetype pageSize()
{
    static const qsizetype size = qsizetype(::sysconf(_SC_PAGESIZE));
    return size;
}

void setError(QString* error, int err)
{
    if (error)
        *error = QCoreApplication::translate("FileImage", "Die Datei kann nicht gelesen werden: %1").arg(systemFehlerText(err));
}

} // namespace

std::optional<FileImage> FileImage::read(int fd, qint64 size, QString* error)
{
    FileImage image;
    if (size <= 0)
        return image;
    // Pages of its own rather than the heap's: given back, they leave no hole in an arena.
    void* data = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) {
        setError(error, errno);
        return std::nullopt;
    }
    image.m_data = static_cast<char*>(data);
    image.m_mapped = qsizetype(size);
    while (image.m_size < size) {
        const ssize_t n = ::pread(fd, image.m_data + image.m_size, size_t(size - image.m_size), off_t(image.m_size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setError(error, n < 0 ? errno : EIO); // shorter than it was a moment ago
            return std::nullopt;
        }
        image.m_size += n;
    }
    return image;
}

FileImage::FileImage(FileImage&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
    , m_released(std::exchange(other.m_released, 0))
{
}

FileImage& FileImage::operator=(FileImage&& other) noexcept
{
    if (this != &other) {
        this->~FileImage();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
        m_released = std::exchange(other.m_released, 0);
    }
    return *this;
}

FileImage::~FileImage()
{
    if (m_data)
        ::munmap(m_data, size_t(m_mapped));
}

void FileImage::releaseBefore(qsizetype offset)
{
    const qsizetype end = std::min(offset, m_size) / pageSize() * pageSize();
    if (end <= m_released)
        return;
    ::madvise(m_data + m_released, size_t(end - m_released), MADV_DONTNEED);
    m_released = end;
}

} // namespace kx
