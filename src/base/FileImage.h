#pragma once

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace kx {

// A file's bytes in memory of their own, which can be handed back to the
// system page by page as they are decoded: a large store file then never
// sits in memory whole beside the records made from it.
class FileImage {
public:
    // Reads `size` bytes of the open file from its start; none, with the
    // German reason, when the file ends early or a read fails. Throws
    // std::bad_alloc when there is no memory for them.
    static std::optional<FileImage> read(int fd, qint64 size, QString* error = nullptr);

    FileImage() = default;
    FileImage(FileImage&& other) noexcept;
    FileImage& operator=(FileImage&& other) noexcept;
    ~FileImage();

    QByteArrayView bytes() const { return {m_data, m_size}; }
    // Notes that the bytes in [from, to) have been read for good, and gives
    // back each whole page once all its bytes are noted. Each byte is noted
    // once at most, in any order and from any thread. A page given back
    // reads as zeros.
    void releaseRead(qsizetype from, qsizetype to);

private:
    struct Pages {
        std::unique_ptr<std::atomic<qsizetype>[]> unread; // bytes of each page not read yet
    };

    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_mapped = 0;
    std::unique_ptr<Pages> m_pages;
};

} // namespace kx
