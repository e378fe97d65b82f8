#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kx {

// A file's bytes in memory of their own, which can be handed back to the
// system front to back while they are decoded: a large store file then never
// sits in memory whole beside the records made from it.
class FileImage {
public:
    // Reads `size` bytes of the open file from its start; none, with the
    // German reason, when the file ends early or a read fails.
    static std::optional<FileImage> read(int fd, qint64 size, QString* error = nullptr);

    FileImage() = default;
    FileImage(FileImage&& other) noexcept;
    FileImage& operator=(FileImage&& other) noexcept;
    ~FileImage();

    QByteArrayView bytes() const { return {m_data, m_size}; }
    // Gives back the whole pages before offset. Their bytes are gone: read
    // nothing before offset afterwards.
    void releaseBefore(qsizetype offset);
    // True once anything was given back.
    bool released() const { return m_released > 0; }

private:
    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_mapped = 0;
    qsizetype m_released = 0;
};

} // namespace kx
