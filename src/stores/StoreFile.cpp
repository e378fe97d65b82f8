#include "stores/StoreFile.h"

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/SafePath.h"
#include "base/Schreibfreigabe.h"
#include "base/SystemFehler.h"
#include "stores/BeiseiteKopie.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

QString stem(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".json")) ? fileName.chopped(5) : fileName;
}

QString inDirectory(const StoreFileSpec& layout, const QString& name)
{
    return QDir(layout.directory).filePath(name);
}

QString backupName(const StoreFileSpec& layout)
{
    return stem(layout.fileName) + QLatin1String(".bak.json");
}

AtomicFile::Access access(const StoreFileSpec& layout)
{
    return layout.privateFile ? AtomicFile::Access::owner : AtomicFile::Access::standard;
}

using Identity = StoreFileIdentity;

std::optional<Identity> identityOf(const QString& path)
{
    struct stat st {};
    // The name itself: a link put in its place is another file.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return Identity::of(st);
}

std::optional<Identity> identityOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return Identity::of(st);
}

// The backup is a second name for the current file. The writer never
// changes a file in place but puts a new one in its place, so the backup
// keeps the previous content; a copy is made only where the file system
// has no hard links. It is made beside the backup before the new file goes
// in place and takes the old backup's place, in one step, only once the new
// file is there: a failed or broken-off save leaves file and backup as they
// were. A backup that cannot be made, or could not take its place, keeps
// the new file from going in: the file it would have kept stays as it is.
class NextBackup {
public:
    NextBackup(const QString& file, const QString& backup, AtomicFile::Access access)
        : m_backup(QFile::encodeName(backup))
        // Under the writer's mark: one a kill leaves behind goes at the next start.
        , m_next(QFile::encodeName(AtomicFile::temporaryPath(backup)))
    {
        const auto current = identityOf(file);
        if (current && current == identityOf(backup)) {
            m_schonDa = true; // a rename onto the same file would do nothing and leave the link
            return;
        }
        if (struct stat st {}; ::lstat(m_backup.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            m_grund = systemFehlerText(EISDIR);
            return;
        }
        // An earlier version's second name, which only its next save cleared.
        ::unlink(QByteArray(m_backup + ".neu").constData());
        if (::link(QFile::encodeName(file).constData(), m_next.constData()) == 0)
            m_ready = true;
        else if (const auto bytes = SafePath::readRegularFile(file))
            m_ready = AtomicFile::write(QFile::decodeName(m_next), *bytes, access, &m_grund);
        else
            m_grund = QCoreApplication::translate("StoreFile", "die Datei ließ sich nicht lesen");
    }
    ~NextBackup() { ::unlink(m_next.constData()); } // gone after the rename; this clears an unused one
    NextBackup(const NextBackup&) = delete;
    NextBackup& operator=(const NextBackup&) = delete;

    // Why the backup cannot take its place; none when it can.
    std::optional<QString> hindernis() const
    {
        if (m_schonDa || m_ready)
            return std::nullopt;
        return QCoreApplication::translate("StoreFile", "die Sicherungskopie %1 lässt sich nicht anlegen: %2")
            .arg(QFileInfo(QFile::decodeName(m_backup)).fileName(), m_grund);
    }

    void place()
    {
        if (m_ready)
            ::rename(m_next.constData(), m_backup.constData());
    }

private:
    QByteArray m_backup;
    QByteArray m_next;
    bool m_ready = false;
    bool m_schonDa = false;
    QString m_grund;
};

} // namespace

// The file as its store last wrote it. The store's writer runs one job at
// a time, but on changing pool threads.
struct StoreFileStamp {
    std::mutex mutex;
    std::optional<Identity> written;
};

namespace {

// A file that does not decode (left empty by a failed write, damaged from
// outside) must not take the place of a good backup.
bool holdsReadableState(const QString& file, const StoreBackupCheck& check)
{
    const auto now = identityOf(file);
    if (!now || now->size == 0 || now->size > StoreFile::maxFileSize())
        return false;
    if (check.written) {
        std::lock_guard lock(check.written->mutex);
        if (check.written->written == now)
            return true;
    }
    if (!check.decodes)
        return true;
    const auto bytes = SafePath::readRegularFile(file);
    return bytes && check.decodes(*bytes);
}

void remember(StoreFileStamp* stamp, const QString& file)
{
    if (!stamp)
        return;
    std::lock_guard lock(stamp->mutex);
    stamp->written = identityOf(file);
}

} // namespace

StoreFile::StoreFile(StoreFileSpec layout)
    : m_spec(std::move(layout))
    , m_stamp(std::make_shared<StoreFileStamp>())
{
}

StoreFile::~StoreFile() = default;

void StoreFile::loaded(std::optional<QString> ladeFehler, std::shared_ptr<StoreFileSource> decoded,
                       std::optional<QString> sicherung)
{
    m_ladeFehler = std::move(ladeFehler);
    m_sicherung = m_ladeFehler ? std::move(sicherung) : std::nullopt;
    m_loading = false;
    if (decoded) {
        std::lock_guard lock(m_stamp->mutex);
        m_stamp->written = decoded->identity();
    }
    m_records->loaded();
}

QString StoreFile::path() const
{
    return inDirectory(m_spec, m_spec.fileName);
}

QString StoreFile::backupPath() const
{
    return inDirectory(m_spec, backupName(m_spec));
}

std::optional<StoreFile::Opened> StoreFile::open(const StoreFileSpec& layout, std::optional<QString>& ladeFehler,
                                                 std::optional<QString>& beiseite, std::stop_token halt)
{
    const QString file = inDirectory(layout, layout.fileName);
    const QByteArray name = QFile::encodeName(file);
    // Opened without waiting (a FIFO would wait for a writer), then checked
    // on the open descriptor, so what is read is what was checked.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return std::nullopt;
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && qint64(st.st_size) > maxFileSize()) {
        ::close(fd);
        ladeFehler = tooLarge(layout, qint64(st.st_size), halt, beiseite);
        return std::nullopt;
    }
    std::optional<FileImage> image;
    if (regular)
        image = FileImage::read(fd, qint64(st.st_size), nullptr, halt);
    if (!image) {
        if (fd >= 0)
            ::close(fd);
        if (halt.stop_requested()) // a stopped read knows nothing of the file
            return std::nullopt;
        // Where nothing locks, the next write would replace the file the store could not read.
        if (layout.lockOnFailure)
            ladeFehler = layout.unreadableText;
        else if (regular)
            ladeFehler = keepDamaged(layout, -1, halt, beiseite);
        return std::nullopt;
    }
    std::optional<Opened> out(std::in_place);
    out->image = std::move(*image);
    out->fd = fd;
    out->before = Identity::of(st);
    return out;
}

StoreFile::Opened::Opened(Opened&& other) noexcept
    : image(std::move(other.image))
    , fd(std::exchange(other.fd, -1))
    , before(other.before)
{
}

StoreFile::Opened::~Opened()
{
    if (fd >= 0)
        ::close(fd);
}

std::shared_ptr<StoreFileSource> StoreFile::stayedAsRead(const StoreFileSpec& layout, Opened& opened)
{
    // Only a file that stayed as it was while it was read is the one these
    // bytes came from; and only the name itself, not a link's target, is
    // the file the store writes.
    const auto named = identityOf(inDirectory(layout, layout.fileName));
    if (identityOf(opened.fd) != opened.before || !named || named->device != opened.before.device
        || named->inode != opened.before.inode)
        return nullptr;
    return std::make_shared<StoreFileSource>(std::exchange(opened.fd, -1), opened.before);
}

std::optional<QString> StoreFile::backupAfter(const StoreFileSpec& layout, const std::optional<QString>& ladeFehler)
{
    if (!ladeFehler || !layout.backup)
        return std::nullopt;
    // Only a file with content is a state to go back to.
    struct stat st {};
    const QString name = backupName(layout);
    if (::lstat(QFile::encodeName(inDirectory(layout, name)).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return std::nullopt;
    return name;
}

qint64 StoreFile::maxFileSize()
{
    constexpr qint64 bound = qint64(1) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return bound;
    // The read and the records made from it together stay within half the memory.
    return std::min(bound, qint64(pages) * qint64(pageSize) / 4);
}

std::optional<QString> StoreFile::tooLarge(const StoreFileSpec& layout, qint64 size, std::stop_token halt,
                                           std::optional<QString>& beiseite)
{
    if (!layout.lockOnFailure) // set aside, so the next write does not take its place; locked where it stays
        return keepDamaged(layout, -1, halt, beiseite);
    // Neither read nor copied: the file stays as it is, and saving is locked.
    constexpr qint64 mb = 1000 * 1000;
    return QCoreApplication::translate("StoreFile",
                                       "%1 ist mit %2 MB zu groß zum Laden (höchstens %3 MB). "
                                       "Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.")
        .arg(layout.fileName)
        .arg((size + mb - 1) / mb)
        .arg(maxFileSize() / mb);
}

std::optional<QString> StoreFile::keepDamaged(const StoreFileSpec& layout, int quelle, std::stop_token halt,
                                              std::optional<QString>& beiseite)
{
    // A start that finds the folder held by another program writes nothing
    // there: the file stays as it is, and saving is locked.
    if (!Schreibfreigabe::abwarten()) {
        const QString keineKopie = QCoreApplication::translate("StoreFile", "keine Kopie möglich");
        return layout.lockOnFailure ? layout.damagedText.arg(keineKopie) : layout.asideFailedText.arg(keineKopie);
    }
    // Kept aside even where no lock follows, so the next write cannot take
    // what the damaged file still holds.
    if (!layout.lockOnFailure) {
        QString grund;
        // A file that stays where nothing else locks would be the next write's: it locks saving.
        beiseite = moveAside(layout, halt, &grund);
        return beiseite ? std::nullopt : std::optional(layout.asideFailedText.arg(grund));
    }
    // A locked store's damaged file stays in its place, so every start finds
    // it and keeps the lock; the copy is a snapshot that nothing changes.
    const auto kopie = BeiseiteKopie(layout.directory, layout.fileName, access(layout)).behalten(quelle, halt);
    // Without its copy the file still stays in place, and saving is locked.
    return layout.damagedText.arg(kopie.name.value_or(QCoreApplication::translate("StoreFile", "keine Kopie möglich")));
}

std::optional<QString> StoreFile::moveAside(const StoreFileSpec& layout, std::stop_token halt, QString* reason)
{
    // Nothing locks, so the file's own name is the next write's anyway: the
    // file moves aside whole, without a byte copied, and never onto what is
    // there already (an earlier file's copy of the same second).
    const QString file = inDirectory(layout, layout.fileName);
    const QString target = inDirectory(layout, stem(layout.fileName) + QLatin1String(".beschaedigt-")
                                                   + QString::number(Clock::now().toSecsSinceEpoch()) + QLatin1String(".json"));
    const QByteArray name = QFile::encodeName(target);
    if (SafePath::renameNoReplace(QFile::encodeName(file), name)) {
        if (layout.privateFile)
            ::chmod(name.constData(), 0600);
        return target;
    }
    const int fehler = errno;
    if (fehler == EEXIST || QFileInfo::exists(target)) {
        *reason = QCoreApplication::translate("StoreFile", "%1 ist schon vorhanden").arg(QFileInfo(target).fileName());
        return std::nullopt;
    }
    // One that cannot move may still be copied; opened without waiting, as a FIFO would wait for a writer.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = systemFehlerText(fehler);
        return std::nullopt;
    }
    const auto kopie = BeiseiteKopie(layout.directory, layout.fileName, access(layout)).behalten(fd, halt);
    ::close(fd);
    if (!kopie.name) {
        *reason = kopie.grund.isEmpty() ? systemFehlerText(fehler) : kopie.grund;
        return std::nullopt;
    }
    return inDirectory(layout, *kopie.name);
}

QString StoreFile::memoryFailureText(const StoreFileSpec& layout)
{
    return QCoreApplication::translate("StoreFile",
                                       "%1 konnte nicht geladen werden: Der Arbeitsspeicher reicht nicht. Die Datei "
                                       "bleibt unverändert; Bearbeitung gesperrt, bis Kontorix mit mehr freiem "
                                       "Speicher neu gestartet ist.")
        .arg(layout.fileName);
}

QString StoreFile::memorySaveFailureText(const StoreFileSpec& layout)
{
    return saveFailureText(layout, systemFehlerText(ENOMEM));
}

QString StoreFile::saveFailureText(const StoreFileSpec& layout, const QString& reason)
{
    return QCoreApplication::translate("StoreFile",
                                       "%1 konnte nicht gespeichert werden (%2). Die Änderungen sind nur im Speicher; "
                                       "das nächste Speichern versucht es erneut.")
        .arg(layout.fileName, reason);
}

bool StoreFile::writeFile(const StoreFileSpec& layout, const RecordFileMap::Filler& fill, QString* error,
                          StoreBackupCheck check, std::shared_ptr<StoreFileSource>* written)
{
    QDir().mkpath(layout.directory); // a folder that cannot be made fails the write with its reason
    const QString file = inDirectory(layout, layout.fileName);
    AtomicFile out(file, access(layout));
    if (!fill(out)) {
        *error = out.reason();
        return false;
    }
    // The new file as it will be put in place, for the saves after this one to read.
    const int kept = written ? out.duplicateHandle() : -1;
    // The backup is prepared only once the new file is whole on the disk,
    // and moves only once it is in place.
    std::optional<NextBackup> backup;
    if (out.finish() && layout.backup && holdsReadableState(file, check))
        backup.emplace(file, inDirectory(layout, backupName(layout)), access(layout));
    if (const auto hindernis = backup ? backup->hindernis() : std::nullopt) {
        if (kept >= 0)
            ::close(kept);
        *error = *hindernis;
        return false;
    }
    if (!out.commit()) {
        if (kept >= 0)
            ::close(kept);
        *error = out.reason();
        return false;
    }
    if (backup)
        backup->place();
    remember(check.written, file);
    if (kept >= 0) {
        if (const auto identity = identityOf(kept))
            *written = std::make_shared<StoreFileSource>(kept, *identity);
        else
            ::close(kept);
    }
    return true;
}

QString StoreFile::writeStoreFile(const StoreFileSpec& layout, const JsonPieces& pieces, StoreBackupCheck check)
{
    QString error;
    const auto fill = [&](AtomicFile& out) {
        for (const auto& piece : pieces)
            if (!out.write(piece))
                return false;
        return true;
    };
    if (!writeFile(layout, fill, &error, check))
        return saveFailureText(layout, error);
    return {};
}

} // namespace kx
