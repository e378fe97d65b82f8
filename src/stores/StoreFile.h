#pragma once

#include "base/JsonCoding.h"
#include "stores/StoreWriter.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

namespace kx {

// What sets one store file apart from the others.
struct StoreFileSpec {
    QString directory;           // the data folder
    QString fileName;            // "projects.json"
    bool backup = true;          // the previous file goes to <stem>.bak.json before each write
    bool lockOnFailure = true;   // an unreadable or damaged file sets the load error and locks saving;
                                 // a damaged one is first copied to <stem>.beschaedigt-<seconds>.json
    bool privateFile = false;    // mode 0600 from the first byte (the user's own data)
    QString unreadableText;      // load error for a file that cannot be read
    QString damagedText;         // load error for a damaged file; %1 is the name of its copy
};

// The one scheme by which a store reads and writes its file.
//
// Loading happens once, on the calling thread. Saving takes a snapshot of
// the store's content and hands it to a StoreWriter, which encodes and
// writes it on a worker thread: backup copy, then an atomic replace, so a
// reader (or a crash) only ever sees the old or the new complete file.
class StoreFile {
public:
    explicit StoreFile(StoreFileSpec spec);
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    QString path() const;
    QString backupPath() const;
    const StoreFileSpec& spec() const { return m_spec; }

    // The file's content; none when the file is missing, empty, unreadable
    // or damaged (the last two set the load error when the spec says so).
    template<class Image> std::optional<Image> load()
    {
        auto bytes = readBytes();
        if (!bytes)
            return std::nullopt;
        auto image = decodeJson<Image>(*bytes);
        if (!image)
            setDamaged();
        return image;
    }

    // Writes the snapshot in the background; does nothing while the load
    // error is set.
    template<class Image> void save(Image snapshot)
    {
        if (m_ladeFehler)
            return;
        m_writer.submit([spec = m_spec, snapshot = std::move(snapshot)] {
            QString reason;
            const auto bytes = encodeJson(snapshot, &reason);
            if (!bytes)
                return saveFailureText(spec, reason);
            return writeStoreFile(spec, *bytes);
        });
    }

    // Blocks until the last saved state is written (or has failed).
    void flush() { m_writer.flush(); }

    // The load error: while set, nothing of this file is written.
    const std::optional<QString>& ladeFehler() const { return m_ladeFehler; }
    StoreWriter& writer() { return m_writer; }
    const StoreWriter& writer() const { return m_writer; }

    // Writes bytes by the scheme (folder, backup, atomic replace); thread-safe.
    // Answers an empty text, or the failure text of saveFailureText().
    static QString writeStoreFile(const StoreFileSpec& spec, const QByteArray& bytes);
    static QString saveFailureText(const StoreFileSpec& spec, const QString& reason);

private:
    std::optional<QByteArray> readBytes();
    void setDamaged();

    StoreFileSpec m_spec;
    std::optional<QString> m_ladeFehler;
    StoreWriter m_writer;
};

} // namespace kx
