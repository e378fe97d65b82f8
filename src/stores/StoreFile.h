#pragma once

#include "base/JsonCoding.h"
#include "base/AtomicFile.h"
#include "base/FileImage.h"
#include "base/Speichermangel.h"
#include "stores/RecordFileMap.h"
#include "stores/StoreFileSource.h"
#include "stores/StoreWriter.h"

#include <QByteArray>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <utility>

namespace kx {

struct StoreFileStamp;

// What a write needs to judge the file it is about to keep as the backup.
struct StoreBackupCheck {
    bool (*decodes)(const QByteArray&) = nullptr; // none: any non-empty file will do
    StoreFileStamp* written = nullptr;             // the file as its store last wrote it
};

// What sets one store file apart from the others.
struct StoreFileSpec {
    QString directory;           // the data folder
    QString fileName;            // "projects.json"
    bool backup = true;          // the previous file goes to <stem>.bak.json before each write
    bool lockOnFailure = true;   // an unreadable, damaged or too large file sets the load error and locks
                                 // saving (a damaged one is always kept as <stem>.beschaedigt-<seconds>.json:
                                 // copied where the lock keeps it in place, once per content, else moved
                                 // there; see BeiseiteKopie). Without it
                                 // such a file moves there and the store starts empty; only a file that can
                                 // be neither moved nor copied there stays and locks saving (asideFailedText).
    bool privateFile = false;    // mode 0600 from the first byte (the user's own data)
    QString unreadableText;      // load error for a file that cannot be read
    QString damagedText;         // load error for a damaged file; %1 is the name of its copy
    QString asideFailedText;     // without lockOnFailure: load error for a file that stays; %1 is the reason
};

template<class Image> struct StoreImageWriter;

// What one read of a store file gave.
template<class Image> struct StoreFileRead {
    std::optional<Image> image;         // none when the file is missing, unreadable or damaged (an empty one is)
    std::optional<QString> ladeFehler;  // set for an unreadable or damaged file when the layout locks
    std::optional<QString> sicherung;   // with a load error: the backup's name, when there is one
    std::shared_ptr<StoreFileSource> decoded; // the file that gave the image, unchanged while it was read
    std::optional<QString> beiseite;    // where nothing locks: the path a damaged file was moved to by this read
};

// The one scheme by which a store reads and writes its file.
//
// Reading touches nothing but the file, so it may run on a worker thread;
// the store takes its result over on its own thread. Saving takes a snapshot of
// the store's content and hands it to a StoreWriter, which encodes and
// writes it on a worker thread: backup copy, then an atomic replace, so a
// reader (or a crash) only ever sees the old or the new complete file.
class StoreFile {
public:
    explicit StoreFile(StoreFileSpec layout);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    QString path() const;
    QString backupPath() const;
    const StoreFileSpec& layout() const { return m_spec; }

    // Reads and decodes the file of the layout; thread-safe. A damaged file
    // is set aside before the answer names it. A read stopped through
    // `halt` ends soon with nothing, and leaves the file as it is: whether
    // it is damaged is not known.
    template<class Image> static StoreFileRead<Image> read(const StoreFileSpec& layout, std::stop_token halt = {})
    {
        try {
            const Speichermangel::Erwartet erwartet;
            return readWhole<Image>(layout, halt);
        } catch (const std::bad_alloc&) {
            // The memory failed, not the file: it stays as it is, neither set
            // aside nor named damaged, and nothing is written over it.
            StoreFileRead<Image> out;
            out.ladeFehler = memoryFailureText(layout);
            return out;
        }
    }

    // The load error of a file that could not be read for want of memory.
    static QString memoryFailureText(const StoreFileSpec& layout);

    // The file's content, read on the calling thread; none when the file is
    // missing, unreadable or damaged (the last two set the load error when
    // the layout says so). An empty file is damaged: no store writes one.
    template<class Image> std::optional<Image> load()
    {
        auto result = read<Image>(m_spec);
        m_beiseite = std::move(result.beiseite);
        loaded(std::move(result.ladeFehler), result.decoded, std::move(result.sicherung));
        return std::move(result.image);
    }

    // Takes over the load error of a read made elsewhere (with the backup it
    // found) and ends the loading lock. The file that decoded counts as
    // written by this store: the first save keeps it as the backup without
    // decoding it once more. Nothing is encoded for a save until a change
    // asks for one: the first save encodes every record, later ones copy the
    // unchanged records from the file it wrote.
    void loaded(std::optional<QString> ladeFehler, std::shared_ptr<StoreFileSource> decoded = nullptr,
                std::optional<QString> sicherung = std::nullopt);
    // Until loaded(): nothing is written, so a store that is still empty
    // cannot replace the file it has not read yet.
    void lockUntilLoaded() { m_loading = true; }
    bool loading() const { return m_loading; }

    // Writes the snapshot in the background; does nothing while the load
    // error is set or the file is still being read. It carries what
    // saveLater() marked as due.
    template<class Image> void save(Image snapshot)
    {
        m_saveRefused = m_saveRefused || m_ladeFehler;
        if (m_ladeFehler || m_loading)
            return;
        m_held = nullptr;
        m_writer.submit(job(std::move(snapshot)));
    }

    // Marks the content as due instead of writing it: saveHeld() or the next
    // flush writes `live` as it is by then, unless a save() comes first. No
    // snapshot is taken meanwhile, so the records it replaced are not kept
    // alive. `live` must outlive the mark: its owner calls saveHeld() before
    // it goes.
    template<class Image> void saveLater(const Image& live)
    {
        m_saveRefused = m_saveRefused || m_ladeFehler;
        if (m_ladeFehler || m_loading)
            return;
        m_held = [this, &live] { return job(live); };
    }
    // Writes what saveLater() marked, if anything, in the background.
    void saveHeld()
    {
        if (m_held)
            m_writer.submit(std::exchange(m_held, nullptr)());
    }

    // Blocks until the last saved state, one marked as due included, is
    // written (or has failed).
    void flush()
    {
        saveHeld();
        m_writer.flush();
    }

    // The load error: while set, nothing of this file is written.
    const std::optional<QString>& ladeFehler() const { return m_ladeFehler; }
    // Whether a save was refused for the load error: the content holds
    // something the file does not (a change, or what a sync took in).
    bool saveRefused() const { return m_saveRefused; }
    // With the load error: the name of the backup in the data folder, the
    // state before the last write, when the load found one.
    const std::optional<QString>& sicherung() const { return m_sicherung; }
    // Where nothing locks: the path the damaged file moved to when load() set it aside.
    const std::optional<QString>& beiseite() const { return m_beiseite; }
    StoreWriter& writer() { return m_writer; }
    // Records whose text the next save copies from the file instead of encoding them.
    std::size_t copiedRecords() const { return m_records->known(); }
    const StoreWriter& writer() const { return m_writer; }

    // Writes what fill puts into a new file by the scheme (folder, new file
    // on the disk, backup, replace); thread-safe. False, with the German
    // reason in error, when fill or the write fails; the file and its backup
    // then stay as they were, and a file that does not decode never becomes
    // the backup. On success `written` is the new file, held open.
    [[nodiscard]] static bool writeFile(const StoreFileSpec& layout, const RecordFileMap::Filler& fill, QString* error,
                          StoreBackupCheck check = {}, std::shared_ptr<StoreFileSource>* written = nullptr);
    // The same for a text in pieces, answering an empty text or the failure text of saveFailureText().
    [[nodiscard]] static QString writeStoreFile(const StoreFileSpec& layout, const JsonPieces& pieces, StoreBackupCheck check = {});
    static QString saveFailureText(const StoreFileSpec& layout, const QString& reason);
    // saveFailureText() for a save that ran out of memory.
    static QString memorySaveFailureText(const StoreFileSpec& layout);

    // The largest store file that is read: reading takes about as much
    // memory again as the file's size, so a larger one is no real data
    // folder and could exhaust the memory. 1 GiB, less on a small computer.
    static qint64 maxFileSize();

private:
    template<class Image> StoreWriter::Job job(Image snapshot) const
    {
        return [layout = m_spec, records = m_records, stamp = m_stamp, snapshot = std::move(snapshot)] {
            // The text is made aside and the file replaced only once it is
            // whole: memory that runs out meanwhile fails this save, and the
            // writer tries it again.
            try {
                const Speichermangel::Erwartet erwartet;
                return StoreImageWriter<Image>::write(snapshot, *records, layout, {&decodesAs<Image>, stamp.get()});
            } catch (const std::bad_alloc&) {
                return memorySaveFailureText(layout);
            }
        };
    }
    template<class Image> static bool decodesAs(const QByteArray& bytes) { return decodeJson<Image>(bytes).has_value(); }

    template<class Image> static StoreFileRead<Image> readWhole(const StoreFileSpec& layout, std::stop_token halt)
    {
        StoreFileRead<Image> out;
        auto opened = open(layout, out.ladeFehler, out.beiseite, halt);
        if (halt.stop_requested())
            return StoreFileRead<Image>();
        if (!opened) {
            out.sicherung = backupAfter(layout, out.ladeFehler);
            return out;
        }
        JsonElementWatch watch;
        watch.halt = halt;
        if constexpr (IsJsonArrayDocument<Image>) {
            // Records are made while their text goes: the file is never whole in memory beside them.
            watch.readThrough = [&](qsizetype from, qsizetype to) { opened->image.releaseRead(from, to); };
        }
        out.image = decodeJson<Image>(opened->image.bytes(), nullptr, &watch);
        const bool geschrumpft = opened->image.geschrumpft();
        opened->image = FileImage();
        if (halt.stop_requested())
            return StoreFileRead<Image>();
        if (geschrumpft) {
            // Cut short under the read, as a file that ends early: neither damaged nor taken.
            out.image.reset();
            if (layout.lockOnFailure)
                out.ladeFehler = layout.unreadableText;
            out.sicherung = backupAfter(layout, out.ladeFehler);
        } else if (!out.image) {
            out.ladeFehler = keepDamaged(layout, opened->fd, halt, out.beiseite);
            if (halt.stop_requested()) // its copy stopped: nothing of it is left
                return StoreFileRead<Image>();
            out.sicherung = backupAfter(layout, out.ladeFehler);
        } else {
            out.decoded = stayedAsRead(layout, *opened);
        }
        return out;
    }
    struct Opened {
        FileImage image;
        int fd = -1; // owned until stayedAsRead() takes it
        StoreFileIdentity before;
        Opened() = default;
        Opened(Opened&& other) noexcept;
        Opened& operator=(Opened&&) = delete;
        ~Opened();
    };
    // The file decoded as the source of later saves: none unless the name
    // itself still holds it and it stayed as it was until the end of the
    // decoding (a mapped file's bytes are read then, not at the open).
    static std::shared_ptr<StoreFileSource> stayedAsRead(const StoreFileSpec& layout, Opened& opened);
    static std::optional<Opened> open(const StoreFileSpec& layout, std::optional<QString>& ladeFehler,
                                      std::optional<QString>& beiseite, std::stop_token halt);
    static std::optional<QString> backupAfter(const StoreFileSpec& layout, const std::optional<QString>& ladeFehler);
    static std::optional<QString> tooLarge(const StoreFileSpec& layout, qint64 size, std::stop_token halt,
                                           std::optional<QString>& beiseite);
    // `quelle`: the file as it was read, open, where the layout locks.
    // beiseite: the path the file went to, where nothing locks and it could be set aside.
    static std::optional<QString> keepDamaged(const StoreFileSpec& layout, int quelle, std::stop_token halt,
                                              std::optional<QString>& beiseite);
    // Where nothing locks. The path it went to, or none with the German reason
    // when the file could be neither moved nor copied aside.
    [[nodiscard]] static std::optional<QString> moveAside(const StoreFileSpec& layout, std::stop_token halt, QString* reason);

    StoreFileSpec m_spec;
    std::optional<QString> m_ladeFehler;
    bool m_saveRefused = false;
    std::optional<QString> m_sicherung;
    std::optional<QString> m_beiseite;
    bool m_loading = false;
    std::shared_ptr<RecordFileMap> m_records = std::make_shared<RecordFileMap>();
    std::shared_ptr<StoreFileStamp> m_stamp;
    StoreWriter m_writer;
    std::function<StoreWriter::Job()> m_held;
};

// Writes a store's file image: in one piece, or, for a list of shared
// records, record by record, copying unchanged ones from the last file.
template<class Image> struct StoreImageWriter {
    static QString write(const Image& image, RecordFileMap&, const StoreFileSpec& layout, StoreBackupCheck check)
    {
        // In the writer's pieces, never joined: the file takes them one by one.
        JsonWriter w;
        JsonCodec<Image>::write(w, image);
        if (w.failed())
            return StoreFile::saveFailureText(layout, w.failure());
        return StoreFile::writeStoreFile(layout, w.takePieces(), check);
    }
};

template<class T> struct StoreImageWriter<RecordList<T>> {
    static QString write(const RecordList<T>& list, RecordFileMap& records, const StoreFileSpec& layout,
                         StoreBackupCheck check)
    {
        const auto failure = records.save(list, [&](const RecordFileMap::Filler& fill, QString* reason,
                                                    std::shared_ptr<StoreFileSource>* written) {
            return StoreFile::writeFile(layout, fill, reason, check, written);
        });
        return failure ? StoreFile::saveFailureText(layout, *failure) : QString();
    }
};

} // namespace kx
