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

} // namespace

std::vector<Session> kandidaten(const SessionStore& store)
{
    std::vector<Session> out;
    for (const Session& s : store.sessions())
        if ((s.status == SessionStatus::transcribed || s.status == SessionStatus::analyzed) && !s.segments.empty())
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

void aufraeumen(SessionStore& store, QObject* kontext, std::function<void()> danach)
{
    QStringList pfade;
    for (const Session& kandidat : kandidaten(store)) {
        const auto dir = ordner(kandidat);
        if (!dir)
            continue;
        const qsizetype vorher = pfade.size();
        for (const QString& name : dateien)
            if (const QString pfad = dir->filePath(name); QFileInfo::exists(pfad))
                pfade << pfad;
        if (pfade.size() == vorher)
            continue;
        const Session* aktuell = store.session(kandidat.id);
        if (!aktuell || !aktuell->audioURL)
            continue; // files a stop left behind: no address to drop
        Session neu = *aktuell;
        neu.audioURL.reset();
        store.update(std::move(neu));
    }
    // The files go only once sessions.json names them no more: a stop before
    // that leaves files no meeting plays, which the next clean-up finds and
    // takes as any other, never a meeting whose audio is gone.
    store.nachErfolg(&store, [pfade, kontext = QPointer<QObject>(kontext), danach = std::move(danach)] {
        for (const QString& pfad : pfade)
            QFile::remove(pfad); // a failed removal still counts: the meeting plays no audio from here on
        if (kontext && danach)
            danach();
    });
}

} // namespace kx::AltAudio
