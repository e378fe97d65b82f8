#include "base/FileImage.h"

#include "base/SystemFehler.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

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

qsizetype seitenGroesse()
{
    static const qsizetype groesse = qsizetype(::sysconf(_SC_PAGESIZE));
    return groesse;
}

// A mapped file that another program shrinks leaves its pages beyond the new
// end unreadable: a read there raises SIGBUS, which would end the program in
// the middle of a load. The guard maps zeros in their place instead and notes
// that the file shrank; the load then fails as for a file that ended early.
// A fault elsewhere goes on as it would have without the guard.
class SchrumpfWache {
public:
    int belegen()
    {
        std::call_once(m_eingerichtet, [this] { einrichten(); });
        if (!m_aktiv)
            return -1;
        for (std::size_t i = 0; i < m_plaetze.size(); ++i) {
            bool frei = false;
            if (m_plaetze[i].belegt.compare_exchange_strong(frei, true))
                return int(i);
        }
        return -1; // many files at once: the next one is copied
    }
    void bewachen(int platz, char* von, qsizetype laenge)
    {
        Platz& p = m_plaetze[std::size_t(platz)];
        p.geschrumpft = false;
        p.bis.store(reinterpret_cast<std::uintptr_t>(von) + std::uintptr_t(laenge), std::memory_order_release);
        p.von.store(reinterpret_cast<std::uintptr_t>(von), std::memory_order_release);
    }
    // Before the mapping goes, so that no other mapping later at its place counts as guarded.
    void raeumen(int platz)
    {
        Platz& p = m_plaetze[std::size_t(platz)];
        p.von.store(0, std::memory_order_release);
        p.bis.store(0, std::memory_order_release);
        p.belegt.store(false, std::memory_order_release);
    }
    bool geschrumpft(int platz) const { return m_plaetze[std::size_t(platz)].geschrumpft.load(); }

    static SchrumpfWache& instanz()
    {
        static SchrumpfWache wache;
        return wache;
    }

private:
    struct Platz {
        std::atomic<bool> belegt = false;
        std::atomic<std::uintptr_t> von = 0;
        std::atomic<std::uintptr_t> bis = 0;
        std::atomic<bool> geschrumpft = false;
    };

    void einrichten()
    {
        struct sigaction aktion {};
        aktion.sa_sigaction = &SchrumpfWache::beiBusfehler;
        aktion.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&aktion.sa_mask);
        m_aktiv = ::sigaction(SIGBUS, &aktion, &m_vorher) == 0;
    }

    static void beiBusfehler(int signal, siginfo_t* info, void* kontext)
    {
        SchrumpfWache& w = instanz();
        const auto adresse = reinterpret_cast<std::uintptr_t>(info->si_addr);
        for (Platz& p : w.m_plaetze) {
            const std::uintptr_t von = p.von.load(std::memory_order_acquire);
            const std::uintptr_t bis = p.bis.load(std::memory_order_acquire);
            if (von == 0 || adresse < von || adresse >= bis)
                continue;
            const std::uintptr_t seite = adresse & ~std::uintptr_t(seitenGroesse() - 1);
            if (::mmap(reinterpret_cast<void*>(seite), bis - seite, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
                != MAP_FAILED) {
                p.geschrumpft = true;
                return; // the read repeats and finds zeros
            }
        }
        if ((w.m_vorher.sa_flags & SA_SIGINFO) && w.m_vorher.sa_sigaction) {
            w.m_vorher.sa_sigaction(signal, info, kontext);
        } else if (w.m_vorher.sa_handler != SIG_DFL && w.m_vorher.sa_handler != SIG_IGN) {
            w.m_vorher.sa_handler(signal);
        } else {
            // The faulting access repeats and ends the program as without the guard.
            ::sigaction(SIGBUS, &w.m_vorher, nullptr);
        }
    }

    std::array<Platz, 64> m_plaetze;
    std::once_flag m_eingerichtet;
    bool m_aktiv = false;
    struct sigaction m_vorher {};
};

SchrumpfWache& schrumpfWache()
{
    return SchrumpfWache::instanz();
}

} // namespace

std::unique_ptr<FileImage::Pages> FileImage::ungelesenJeSeite(qsizetype size)
{
    // Each huge page's count of bytes not read yet.
    auto pages = std::make_unique<Pages>();
    const qsizetype count = (size + hugePage - 1) / hugePage;
    pages->unread = std::make_unique<std::atomic<qsizetype>[]>(size_t(count));
    for (qsizetype page = 0; page < count; ++page)
        pages->unread[page] = std::min(hugePage, size - page * hugePage);
    return pages;
}

std::optional<FileImage> FileImage::read(int fd, qint64 size, QString* error, std::stop_token halt)
{
    if (size <= 0)
        return FileImage();
    FileImage image;
    switch (image.abbilden(fd, size, error, halt)) {
    case Abbildung::gelungen:
        return image;
    case Abbildung::gescheitert:
        return std::nullopt;
    case Abbildung::abgelehnt:
        break;
    }
    return kopieren(fd, size, error, halt);
}

FileImage::Abbildung FileImage::abbilden(int fd, qint64 size, QString* error, std::stop_token halt)
{
    const int platz = schrumpfWache().belegen();
    if (platz < 0)
        return Abbildung::abgelehnt;
    void* const data = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
        schrumpfWache().raeumen(platz);
        return Abbildung::abgelehnt; // a file system without mappings: the bytes are copied
    }
    m_data = static_cast<char*>(data);
    m_size = qsizetype(size);
    m_mapped = (qsizetype(size) + seitenGroesse() - 1) / seitenGroesse() * seitenGroesse();
    m_platz = platz;
    schrumpfWache().bewachen(platz, m_data, m_mapped);
    // The pages are read in here, in pieces, so that a stop ends the read of
    // a huge file soon and a failing disk fails the read, not the decoding.
    for (qint64 at = 0; at < size;) {
        if (halt.stop_requested()) {
            freigeben();
            return Abbildung::gescheitert;
        }
        const qint64 rest = std::min(size - at, piece);
        if (::madvise(m_data + at, size_t(rest), MADV_POPULATE_READ) == 0) {
            at += rest;
            continue;
        }
        if (errno == EINTR || errno == EAGAIN)
            continue;
        if (errno == EINVAL && at == 0)
            break; // a kernel that cannot read in ahead: the decoding faults the pages in
        const int err = errno == EFAULT ? EIO : errno; // EFAULT: the file ends early
        freigeben();
        if (err == ENOMEM)
            throw std::bad_alloc();
        setError(error, err);
        return Abbildung::gescheitert;
    }
    m_pages = ungelesenJeSeite(m_size);
    return Abbildung::gelungen;
}

std::optional<FileImage> FileImage::kopieren(int fd, qint64 size, QString* error, std::stop_token halt)
{
    FileImage image;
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
    image.m_pages = ungelesenJeSeite(qsizetype(size));
    // In pieces, so that a stop ends a read of a huge file soon: one read of
    // the system is not interrupted by it.
    while (image.m_size < size) {
        if (halt.stop_requested())
            return std::nullopt;
        const qint64 rest = std::min(size - image.m_size, piece);
        const ssize_t n = ::pread(fd, image.m_data + image.m_size, size_t(rest), off_t(image.m_size));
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
    , m_platz(std::exchange(other.m_platz, -1))
    , m_pages(std::move(other.m_pages))
{
}

FileImage& FileImage::operator=(FileImage&& other) noexcept
{
    if (this != &other) {
        freigeben();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
        m_platz = std::exchange(other.m_platz, -1);
        m_pages = std::move(other.m_pages);
    }
    return *this;
}

FileImage::~FileImage()
{
    freigeben();
}

void FileImage::freigeben()
{
    if (m_platz >= 0)
        schrumpfWache().raeumen(std::exchange(m_platz, -1));
    if (m_data)
        ::munmap(std::exchange(m_data, nullptr), size_t(m_mapped));
    m_size = 0;
    m_mapped = 0;
}

bool FileImage::geschrumpft() const
{
    return m_platz >= 0 && schrumpfWache().geschrumpft(m_platz);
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
            ::madvise(m_data + start, size_t(std::min(hugePage, m_mapped - start)), MADV_DONTNEED);
    }
}

} // namespace kx
