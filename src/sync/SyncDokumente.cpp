/*
 * Turns people pools, projects and sessions into the texts sent to the server and back into
 * records for the stores. Uploads work on a copy from which the machine's own state is stripped.
 * On the way down, id, version and clean flag are set from the request rather than from the
 * document.
 */
#include "sync/SyncDokumente.h"

#include "stores/SessionStore.h"

namespace kx::SyncDokumente {

namespace {

template<class T> T dekodiert(const QByteArray& json)
{
    QString grund;
    auto value = decodeJson<T>(json, &grund);
    // The decoder's reason becomes the exception's message, so callers get either a whole value or
    // a SyncFehler.
    if (!value)
        throw SyncFehler(grund);
    return std::move(*value);
}

} // namespace

QByteArray personenJSON(const PersonStore::Datei& pool)
{
    PersonStore::Datei copy = pool;
    copy.serverVersion = 0;
    copy.syncDirty = false;
    return kodiert(copy);
}

PersonStore::Datei personenAus(const QByteArray& json)
{
    return dekodiert<PersonStore::Datei>(json);
}

void uebernehmePersonen(const QByteArray& json, qint64 version, PersonStore& personStore)
{
    if (json.isEmpty())
        return;
    personStore.uebernimm(personenAus(json), version);
}

QByteArray projektJSON(const Project& project)
{
    Project copy = project;
    copy.syncDirty = false;
    // What this machine's moves wait for is its own, not the project's.
    copy.notizenWeg.clear();
    copy.notizenHer.clear();
    return kodiert(copy);
}

QByteArray sessionJSON(const Session& session)
{
    Session copy = session;
    // The audio location holds on this machine only; uebernehmeSession() puts it back when the
    // session returns.
    copy.audioURL.reset();
    copy.syncDirty = false;
    return kodiert(copy);
}

Project projektAus(const QByteArray& json)
{
    return dekodiert<Project>(json);
}

Session sessionAus(const QByteArray& json)
{
    return dekodiert<Session>(json);
}

Project projektVomServer(const ServerClient::ProjektStand& stand, const QString& id)
{
    Project p = projektAus(stand.json);
    p.id = id;
    p.serverVersion = stand.version;
    p.syncDirty = false;
    p.serverRolle = stand.rolle;
    // Marks of moves belong to the machine that made them, whatever a document says.
    p.notizenWeg.clear();
    p.notizenHer.clear();
    return p;
}

Session sessionVomServer(const QByteArray& json, qint64 version, const QString& id)
{
    Session session = sessionAus(json);
    session.id = id;
    session.serverVersion = version;
    session.syncDirty = false;
    return session;
}

void uebernehmeSession(Session session, SessionStore& sessionStore)
{
    // An incoming session usually has no location, and storing it so would cut the local recording
    // loose. One that is already set wins.
    if (const Session* lokal = sessionStore.session(session.id); lokal && !session.audioURL)
        session.audioURL = lokal->audioURL;
    sessionStore.applyFromSync(std::move(session));
}

bool sessionHatInhalt(const Session& session)
{
    return !session.segments.empty() || session.analysis.has_value() || session.protokoll.has_value();
}

} // namespace kx::SyncDokumente
