#include "base/FileImage.h"

#include "base/SystemFehler.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace kx {

namespace {

// Given back in whole huge pages: a page fault costs far more than the
// copy of its bytes, and a huge page that is given back in part is split.
constexpr qsizetype hugePage = qsizetype(2) << 20;

void setError(QString* error, int err)
{
    if (error)
        *error = systemFehlerText(err);
}

} // namespace

std::optional<FileImage> FileImage::read(int fd, qint64 size, QString* error)
{
    FileImage image;
    if (size <= 0)
        return image;
    // Pages of its own rather than the heap's: given back, they leave no hole
    // in an arena. Aligned to a huge page, so that few faults fill them.
    const qsizetype length = (qsizetype(size) + hugePage - 1) / hugePage * hugePage;
    void* data = ::mmap(nullptr, size_t(length + hugePage), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) {
        // No room for the bytes is the memory's failure, not the file's.
        if (errno == ENOMEM)
            throw std::bad_alloc();
        setError(error, errno);
        return std::nullopt;
    }
    char* const raw = static_cast<char*>(data);
    char* const aligned = reinterpret_cast<char*>((reinterpret_cast<quintptr>(raw) + quintptr(hugePage) - 1)
                                                  & ~quintptr(hugePage - 1));
    if (aligned > raw)
        ::munmap(raw, size_t(aligned - raw));
    if (raw + hugePage > aligned)
        ::munmap(aligned + length, size_t(raw + hugePage - aligned));
    if (size >= hugePage) // a small file takes its few small pages
        ::madvise(aligned, size_t(length), MADV_HUGEPAGE);
    image.m_data = aligned;
    image.m_mapped = length;
    image.m_pages = std::make_unique<Pages>();
    const qsizetype pages = length / hugePage;
    image.m_pages->unread = std::make_unique<std::atomic<qsizetype>[]>(size_t(pages));
    for (qsizetype page = 0; page < pages; ++page)
        image.m_pages->unread[page] = std::min(hugePage, qsizetype(size) - page * hugePage);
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
    , m_pages(std::move(other.m_pages))
{
}

FileImage& FileImage::operator=(FileImage&& other) noexcept
{
    if (this != &other) {
        if (m_data)
            ::munmap(m_data, size_t(m_mapped));
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
        m_pages = std::move(other.m_pages);
    }
    return *this;
}

FileImage::~FileImage()
{
    if (m_data)
        ::munmap(m_data, size_t(m_mapped));
}

void FileImage::releaseRead(qsizetype from, qsizetype to)
{
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, m_size);
    if (from >= to || !m_pages)
        return;
    for (qsizetype page = from / hugePage; page * hugePage < to; ++page) {
        const qsizetype start = page * hugePage;
        const qsizetype noted = std::min(to, start + hugePage) - std::max(from, start);
        // The last thread to note a byte of the page gives it back.
        if (m_pages->unread[page].fetch_sub(noted) == noted)
            ::madvise(m_data + start, size_t(hugePage), MADV_DONTNEED);
    }
}

} // namespace kx
