#pragma once

#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>
#include <thread>

namespace kx {

// The data folder's lock, taken on a thread of its own while the UI thread
// makes the stores and builds the (hidden) window: the lock file is synced
// to the disk as it is made, a wait of milliseconds on a quiet disk and far
// more on a slow or busy one. The stores read meanwhile; whatever would
// write waits on the Schreibfreigabe this sets, and the start settles the
// lock before anything read is taken over and before the window shows.
//
// The UI thread takes the lock itself, at once, where no thread is to be
// had: one the system refuses, or where a limit on the process's memory or
// on the user's threads is set and the start's other threads (the font
// read ahead, the stores' readers) must not share it with this one. Memory
// that runs out on the thread ends the program with its own message, as it
// would on the UI thread: a lock half taken is not to be trusted.
class Sperrvorlauf {
public:
    struct Sperrung {
        // Locked, or not, as its error() says.
        std::unique_ptr<QLockFile> sperre;
        bool genommen = false;
    };

    // Makes the folder and tries its lock once (a lock whose process is gone
    // is taken over); where it is taken, clears what killed store writes
    // left in the folder and in its model folder.
    static Sperrung sperren(const QString& datenOrdner);

    // Starts the thread, or takes the lock now where none is to be had.
    explicit Sperrvorlauf(QString datenOrdner);
    // Waits for the thread; a lock never collected is given up.
    ~Sperrvorlauf();
    Sperrvorlauf(const Sperrvorlauf&) = delete;
    Sperrvorlauf& operator=(const Sperrvorlauf&) = delete;

    const QString& datenOrdner() const { return m_ordner; }
    // The lock as taken or tried, once the thread is done. Once.
    Sperrung abholen();

private:
    void sperrenUndFreigeben();

    QString m_ordner;
    std::optional<Sperrung> m_ergebnis;
    std::thread m_faden;
};

} // namespace kx
