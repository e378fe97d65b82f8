#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kx::test {

// How many bytes of a file the page cache holds: whatever way a read takes
// (copied or mapped), what it read is there. None where it cannot be told.
class ImSeitenCache {
public:
    explicit ImSeitenCache(const QString& pfad)
    {
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        m_laenge = std::size_t(::lseek(fd, 0, SEEK_END));
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); // nothing of it counts from before
        void* const bild = m_laenge > 0 ? ::mmap(nullptr, m_laenge, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
        ::close(fd);
        if (bild != MAP_FAILED)
            m_bild = bild;
    }
    ~ImSeitenCache()
    {
        if (m_bild)
            ::munmap(m_bild, m_laenge);
    }
    ImSeitenCache(const ImSeitenCache&) = delete;
    ImSeitenCache& operator=(const ImSeitenCache&) = delete;

    std::optional<qint64> bytes() const
    {
        if (!m_bild)
            return std::nullopt;
        const auto seite = std::size_t(::sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> da((m_laenge + seite - 1) / seite);
        if (::mincore(m_bild, m_laenge, da.data()) != 0)
            return std::nullopt;
        qint64 seiten = 0;
        for (const unsigned char d : da)
            seiten += d & 1;
        return seiten * qint64(seite);
    }

private:
    void* m_bild = nullptr;
    std::size_t m_laenge = 0;
};

// Runs `lesen` on a thread of its own and asks for a stop once the first
// bytes of the file at `pfad` have been read: how many of its bytes were
// read until `lesen` returned. None where that cannot be told.
inline std::optional<qint64> stopNachDenErstenBytes(const QString& pfad, const std::function<void(std::stop_token)>& lesen)
{
    const ImSeitenCache cache(pfad);
    if (cache.bytes().value_or(-1) != 0)
        return std::nullopt;
    std::stop_source stop;
    std::atomic<bool> fertig = false;
    std::thread leser([&] {
        lesen(stop.get_token());
        fertig = true;
    });
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fertig && std::chrono::steady_clock::now() < bis && cache.bytes().value_or(0) == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    stop.request_stop();
    leser.join();
    return cache.bytes();
}

} // namespace kx::test
