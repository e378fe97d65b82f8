#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kx {

// The one way the program writes a whole file. The bytes go to a temporary
// file in the target's folder; the write counts only once every byte is
// written and synced to the disk, and only then does the temporary file
// replace the target, so a reader (or a crash) sees either the old or the
// new complete file. QSaveFile is not used: its commit() answers true after
// a failed final flush, which left empty files on a full disk.
//
// A failed write leaves the target as it was and no temporary file behind;
// reason() then names the cause in German. That holds for a failed sync too,
// of the file or of its folder after the rename: the old file is swapped
// back in.
//
// The temporary file is ".kontorix-schreibt-<name>.XXXXXX", the suffix six
// letters and digits of which at least one is a digit or a capital; a kill
// leaves it behind, and removeLeftovers() clears such files from the data
// folder once nothing else can write them.
class AtomicFile {
public:
    enum class Access {
        standard, // the mode of the file it replaces, else 0666 less the umask
        owner,    // 0600 from the first byte (the user's own data)
    };

    enum class Target {
        replace, // a file of that name is replaced
        mustBeNew, // a file (or link) of that name stays, and the write fails with EEXIST
    };

    explicit AtomicFile(QString path, Access access = Access::standard);
    // Removes the temporary file unless it was put in place.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Each step answers false once any step has failed.
    [[nodiscard]] bool write(QByteArrayView bytes);
    // A second descriptor of the new file, open for reading too, that stays
    // open once the file is in place; -1 after a failure or finish().
    int duplicateHandle() const;
    // Syncs what was written to the disk; the target is still untouched.
    [[nodiscard]] bool finish();
    // Finishes, then puts the new file in the target's place.
    [[nodiscard]] bool commit(Target target = Target::replace);

    bool failed() const { return m_errno != 0; }
    // The German reason of the first failure ("Kein Speicherplatz mehr auf dem Datenträger").
    QString reason() const;

    // Writes bytes as a whole file; false with the German reason.
    [[nodiscard]] static bool write(const QString& path, const QByteArray& bytes, Access access, QString* reason = nullptr,
                      Target target = Target::replace);

    // True for a name this writer gives its temporary files, by the mark
    // only it puts there.
    static bool isTemporaryName(const QString& fileName);
    // A fresh name with that mark beside path, for a file a caller puts
    // there by other means (a second name made with link()): a kill that
    // leaves it behind leaves it to removeLeftovers().
    static QString temporaryPath(const QString& path);
    // Removes the temporary files left in `folder` itself: regular files of
    // this user under a temporary name, never a link, nothing in a folder
    // below. Only for a folder no other writer uses at the time (the data
    // folder's lock held), and only where the program alone writes: a
    // folder of working copies or exports holds the user's own files.
    // Answers how many went.
    static int removeLeftovers(const QString& folder);

private:
    bool fail(int errnum);
    void open(Access access);
    bool replaceTarget(const QByteArray& path);
    bool placeNewTarget(const QByteArray& path);

    QString m_path;
    QByteArray m_temp;
    int m_fd = -1;
    int m_errno = 0;
    bool m_finished = false;
    bool m_committed = false;
};

// For tests: while one lives, the sync of each file written through
// AtomicFile whose file name is fileName (any file when empty) answers
// errnum in place of fsync's own answer, the way a full disk or a failing
// device fails a write that fitted in a buffer: the final sync of the file,
// or that of its folder after the rename.
class AtomicFileFault {
public:
    enum class Sync { file, folder };
    explicit AtomicFileFault(int errnum, QString fileName = {}, Sync sync = Sync::file);
    ~AtomicFileFault();
    AtomicFileFault(const AtomicFileFault&) = delete;
    AtomicFileFault& operator=(const AtomicFileFault&) = delete;
};

} // namespace kx
