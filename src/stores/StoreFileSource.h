#pragma once

#include <QByteArray>

struct stat;

namespace kx {

// Which file a path named and in which state: a file this store wrote or
// read whole, and nobody changed since, needs no second look.
struct StoreFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    bool operator==(const StoreFileIdentity&) const = default;

    static StoreFileIdentity of(const struct stat& st);
};

// A store file as its store read or wrote it, held open: later saves copy
// the text of unchanged records from it. Held by descriptor, so what is
// read is the very file the store had, never what a path names later.
class StoreFileSource {
public:
    // Takes the descriptor over.
    StoreFileSource(int fd, const StoreFileIdentity& identity);
    ~StoreFileSource();
    StoreFileSource(const StoreFileSource&) = delete;
    StoreFileSource& operator=(const StoreFileSource&) = delete;

    const StoreFileIdentity& identity() const { return m_identity; }
    // The open file still has the size and time it had: nobody wrote to it since.
    bool unchanged() const;
    // Exactly length bytes at offset; false when the file ends early or the read fails.
    [[nodiscard]] bool read(qint64 offset, qint64 length, QByteArray& into) const;

private:
    int m_fd = -1;
    StoreFileIdentity m_identity;
};

} // namespace kx
