#include "app/Sperrvorlauf.h"

#include "app/Einzelstart.h"

#include "base/AtomicFile.h"
#include "base/HeapWachstum.h"
#include "base/Schreibfreigabe.h"
#include "base/Speichermangel.h"
#include "meetings/WhisperTranscriber.h"

#include <QDir>

#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kx {

namespace {

// Threads the start makes while the lock is being taken (the font read
// ahead, the stores' readers, the first pool threads), with room to spare.
constexpr unsigned long long faedenDesStarts = 32;

// Whether the user's thread limit leaves room for the start's threads and
// this one. The count of all threads on the system, from /proc/loadavg, is at
// least the user's own; counting only the user's would take a walk through /proc.
bool faedenUebrig()
{
    struct rlimit grenze {};
    if (::getrlimit(RLIMIT_NPROC, &grenze) != 0)
        return false;
    if (grenze.rlim_cur == RLIM_INFINITY)
        return true;
    const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[128] {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // "0.52 0.58 0.59 2/190 12914": running/all threads.
    const char* strich = n > 0 ? std::strchr(text, '/') : nullptr;
    if (!strich)
        return false;
    const unsigned long long alle = std::strtoull(strich + 1, nullptr, 10);
    return alle > 0 && alle + faedenDesStarts <= grenze.rlim_cur;
}

} // namespace

Sperrvorlauf::Sperrung Sperrvorlauf::sperren(const QString& datenOrdner)
{
    QDir().mkpath(datenOrdner);
    Sperrung sperrung;
    sperrung.sperre = std::make_unique<QLockFile>(Einzelstart::sperrDatei(datenOrdner));
    // The program runs for days: only a lock whose process is gone is stale, never an old one.
    sperrung.sperre->setStaleLockTime(0);
    sperrung.genommen = sperrung.sperre->tryLock(0);
    // The folder is this program's alone now: what store writes cut off
    // by a kill or a power cut left in it goes, and so does a model download
    // cut off (hundreds of megabytes); only files under the writer's mark.
    // The other folders below hold working copies and exports, the user's
    // files: never swept.
    if (sperrung.genommen) {
        AtomicFile::removeLeftovers(datenOrdner);
        AtomicFile::removeLeftovers(QDir(datenOrdner).filePath(QString::fromLatin1(WhisperTranscriber::modelsFolderName)));
    }
    return sperrung;
}

Sperrvorlauf::Sperrvorlauf(QString datenOrdner) : m_ordner(std::move(datenOrdner))
{
    if (!HeapWachstum::speicherBegrenzt() && faedenUebrig()) {
        Schreibfreigabe::offen();
        try {
            const Speichermangel::Erwartet erwartet;
            m_faden = std::thread([this] { sperrenUndFreigeben(); });
            return;
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
    }
    // No thread: the UI thread takes the lock before anything reads.
    sperrenUndFreigeben();
}

Sperrvorlauf::~Sperrvorlauf()
{
    if (m_faden.joinable())
        m_faden.join();
}

void Sperrvorlauf::sperrenUndFreigeben()
{
    m_ergebnis = sperren(m_ordner);
    // A lock that cannot be made at all keeps no second program out either:
    // the stores report their own failures to write.
    Schreibfreigabe::entschieden(m_ergebnis->genommen || m_ergebnis->sperre->error() != QLockFile::LockFailedError);
}

Sperrvorlauf::Sperrung Sperrvorlauf::abholen()
{
    if (m_faden.joinable())
        m_faden.join();
    Q_ASSERT(m_ergebnis);
    Sperrung sperrung = std::move(*m_ergebnis);
    m_ergebnis.reset();
    return sperrung;
}

} // namespace kx
