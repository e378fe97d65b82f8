#pragma once

#include "model/Project.h"
#include "model/Session.h"
#include "stores/PersonStore.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"

#include <QString>

#include <memory>

namespace kx {

class SessionStore;

// The document texts that travel to the sync server: each record's own JSON
// form (UTF-8), as in the local files, with the few fields forced that
// belong to this machine alone. Encoding and decoding failures throw SyncFehler.
namespace SyncDokumente {

// The people pool as personen.json holds it, with the sync fields zeroed.
QByteArray personenJSON(const PersonStore::Datei& pool);
// A pool document from the server, decoded.
PersonStore::Datei personenAus(const QByteArray& json);
// Takes a pool document from the server into the store under the given
// version, clean and written, without counting a change. An empty text
// changes nothing.
void uebernehmePersonen(const QByteArray& json, qint64 version, PersonStore& personStore);

// The whole project with syncDirty false (version and role kept), without
// the marks of moves of notes that wait for the server.
QByteArray projektJSON(const Project& project);
// The whole session without the local audio location and with syncDirty false.
QByteArray sessionJSON(const Session& session);

// A project or session text from the server, decoded.
Project projektAus(const QByteArray& json);
Session sessionAus(const QByteArray& json);

// The server's project under the id it was read with, clean, with the read
// version and role, and no marks of moves of notes.
Project projektVomServer(const ServerClient::ProjektStand& stand, const QString& id);

// A project or session after its upload under the new version: the sent
// copy, clean, unless the record changed while the write was under way;
// then the current record keeps its edits and its dirty flag and takes only
// the new version, so the next run sends it.
template<class Dokument> Dokument hochgeladen(const Dokument& gesendet, const Dokument& jetzt, qint64 version)
{
    const bool unveraendert = jetzt == gesendet;
    Dokument ergebnis = unveraendert ? gesendet : jetzt;
    ergebnis.serverVersion = version;
    if (unveraendert)
        ergebnis.syncDirty = false;
    return ergebnis;
}

// The same for shared records, as the stores hold them: the very record
// that was sent is unchanged without comparing every field.
template<class Dokument>
Dokument hochgeladen(const std::shared_ptr<const Dokument>& gesendet, const std::shared_ptr<const Dokument>& jetzt, qint64 version)
{
    const bool unveraendert = jetzt == gesendet || *jetzt == *gesendet;
    Dokument ergebnis = *jetzt;
    ergebnis.serverVersion = version;
    if (unveraendert)
        ergebnis.syncDirty = false;
    return ergebnis;
}

// A session document from the server under the id it was listed with
// (whatever the document says), clean, with the read version.
Session sessionVomServer(const QByteArray& json, qint64 version, const QString& id);
// Takes such a session into the store, keeping the local audio location.
void uebernehmeSession(Session session, SessionStore& sessionStore);

// Whether a meeting is worth uploading: it has transcript segments, an
// analysis or minutes.
bool sessionHatInhalt(const Session& session);

// Encodes a value or throws the encoder's failure.
template<class T> QByteArray kodiert(const T& value)
{
    QString grund;
    auto bytes = encodeJson(value, &grund);
    if (!bytes)
        throw SyncFehler(grund);
    return std::move(*bytes);
}

} // namespace SyncDokumente

} // namespace kx
