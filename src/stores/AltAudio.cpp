#include "stores/AltAudio.h"

#include "base/Paths.h"
#include "stores/SessionStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace kx::AltAudio {

namespace {

// The meeting's folder; none for an id that is not the recorder's form,
// since a synced id must not name a path of its own choosing.
std::optional<QDir> ordner(const Session& session)
{
    if (!SessionStore::isRecordingId(session.id))
        return std::nullopt;
    return QDir(QDir(Paths::dataDir()).filePath(session.id));
}

bool istKandidat(const Session& s)
{
    return (s.status == SessionStatus::transcribed || s.status == SessionStatus::analyzed) && !s.segments.empty();
}

} // namespace

std::vector<Session> kandidaten(const SessionStore& store)
{
    std::vector<Session> out;
    for (const Session& s : store.sessions())
        if (istKandidat(s))
            out.push_back(s);
    return out;
}

Umfang berechnen(const SessionStore& store)
{
    Umfang umfang;
    for (const Session& s : kandidaten(store)) {
        const auto dir = ordner(s);
        if (!dir)
            continue;
        bool hatAudio = false;
        for (const QString& name : dateien) {
            const QFileInfo info(dir->filePath(name));
            if (info.isFile()) {
                umfang.bytes += info.size();
                hatAudio = true;
            }
        }
        if (hatAudio)
            ++umfang.anzahl;
    }
    return umfang;
}

namespace {

// Hands the meeting's audio files over for removal and drops its address,
// saved with the next write; the files it found.
QStringList adresseAbgeben(SessionStore& store, const Session& kandidat)
{
    const auto dir = ordner(kandidat);
    if (!dir)
        return {};
    QStringList pfade;
    for (const QString& name : dateien)
        if (const QString pfad = dir->filePath(name); QFileInfo::exists(pfad))
            pfade << pfad;
    if (pfade.isEmpty())
        return {};
    const Session* aktuell = store.session(kandidat.id);
    if (aktuell && aktuell->audioURL) { // none: files a stop left behind, no address to drop
        Session neu = *aktuell;
        neu.audioURL.reset();
        store.update(std::move(neu));
    }
    return pfade;
}

// The files go only once sessions.json names them no more: a stop before
// that leaves files no meeting plays, which the next clean-up finds and
// takes as any other, never a meeting whose audio is gone.
void dateienLoeschen(SessionStore& store, QStringList pfade, QObject* kontext, std::function<void()> danach)
{
    store.nachErfolg(&store, [pfade, kontext = QPointer<QObject>(kontext), danach = std::move(danach)] {
        for (const QString& pfad : pfade)
            QFile::remove(pfad); // a failed removal still counts: the meeting plays no audio from here on
        if (kontext && danach)
            danach();
    });
}

} // namespace

void aufraeumen(SessionStore& store, QObject* kontext, std::function<void()> danach)
{
    QStringList pfade;
    for (const Session& kandidat : kandidaten(store))
        pfade << adresseAbgeben(store, kandidat);
    dateienLoeschen(store, std::move(pfade), kontext, std::move(danach));
}

bool entfernen(SessionStore& store, const QString& id)
{
    const Session* s = store.session(id);
    if (!s || !istKandidat(*s))
        return false;
    const QStringList pfade = adresseAbgeben(store, Session(*s)); // the store's record changes meanwhile
    if (pfade.isEmpty())
        return false;
    dateienLoeschen(store, pfade, nullptr, {});
    return true;
}

} // namespace kx::AltAudio
