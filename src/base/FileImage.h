#pragma once

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>

namespace kx {

// A file's bytes in memory, which can be handed back to the system page by
// page as they are decoded: a large store file then never sits in memory
// whole beside the records made from it.
//
// The file is mapped where the system lets it be: its pages are those of
// the page cache, which a file just written or read holds already. A copy
// into fresh memory had the kernel clear and fill as many pages as the
// file has (on a virtual machine each fresh page also faulted in its host),
// the bulk of a large store's first load. Where a file cannot be mapped it
// is copied.
class FileImage {
public:
    // Reads `size` bytes of the open file from its start; none, with the
    // German reason, when the file ends early or a read fails. Throws
    // std::bad_alloc when there is no memory for them. A stop asked for
    // through `halt` ends the read after the piece under way (a few MB),
    // with none and no reason.
    [[nodiscard]] static std::optional<FileImage> read(int fd, qint64 size, QString* error = nullptr,
                                                       std::stop_token halt = {});
    // The most one read of the system takes.
    static constexpr qint64 piece = qint64(4) << 20;

    FileImage() = default;
    FileImage(FileImage&& other) noexcept;
    FileImage& operator=(FileImage&& other) noexcept;
    ~FileImage();

    QByteArrayView bytes() const { return {m_data, m_size}; }
    // Notes that the bytes in [from, to) have been read for good, and gives
    // back each whole page once all its bytes are noted. Each byte is noted
    // once at most, in any order and from any thread. A page given back
    // must not be read again.
    void releaseRead(qsizetype from, qsizetype to);

    // The mapped file shrank while its bytes were in use: what lay beyond
    // its new end read as zeros, so nothing decoded from them holds.
    bool geschrumpft() const;

private:
    struct Pages {
        std::unique_ptr<std::atomic<qsizetype>[]> unread; // bytes of each page not read yet
    };

    static std::unique_ptr<Pages> ungelesenJeSeite(qsizetype size);
    static std::optional<FileImage> kopieren(int fd, qint64 size, QString* error, std::stop_token halt);
    enum class Abbildung { gelungen, abgelehnt, gescheitert };
    Abbildung abbilden(int fd, qint64 size, QString* error, std::stop_token halt);
    void freigeben();

    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_mapped = 0;
    int m_platz = -1; // the mapped file's place in the guard against its shrinking
    std::unique_ptr<Pages> m_pages;
};

} // namespace kx
