// The sessions area of a sync run: every recorded meeting is one versioned
// document. Unlike projects, a session conflict leaves only a backup file,
// and a session no longer listed is not reported.

#include "stores/SessionStore.h"
#include "sync/ImHintergrund.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncLauf.h"

#include <QFileInfo>

namespace kx {

namespace {

// Encoded and decoded on the pool, like projects (see there).
ServerClient::Text sessionText(RecordList<Session>::Ptr session)
{
    return [session = std::move(session)] { return SyncDokumente::sessionJSON(*session); };
}

} // namespace

QCoro::Task<> SyncLauf::sessionsBereich()
{
    const std::vector<ServerClient::SessionInfo> infos = co_await m_client.sessionsListe();
    QSet<QString> ids;
    co_await nebeneinander(gelistet(infos, ids, tr("Transkripte: ungültige Kennung %1 vom Server"), &SyncLauf::sessionAbgleichen));

    std::vector<Holen> neue;
    for (const QString& id : nichtGelistet(m_sessionStore.sessions(), ids))
        neue.push_back([this, id] { return sessionAnlegen(id); });
    co_await nebeneinander(std::move(neue));
}

QCoro::Task<SyncLauf::Anwendung> SyncLauf::sessionAbgleichen(ServerClient::SessionInfo info)
{
    const Session* lokal = m_sessionStore.session(info.id);
    if (lokal && lokal->syncDirty) {
        const RecordList<Session>::Ptr gesendet = m_sessionStore.geteilt(info.id);
        auto kopie = sauberKopiert(gesendet);
        const Schreibergebnis ergebnis = co_await geschrieben(
            m_client.sessionSchreiben(info.id, sessionText(gesendet), gesendet->serverVersion.value_or(0)));
        if (ergebnis.version) {
            auto hochgeladen = hochgeladenKopie(std::move(kopie), *ergebnis.version);
            Session s = co_await hochgeladen;
            co_return [this, gesendet, s = std::move(s)]() mutable { sessionHochgeladen(gesendet, std::move(s)); };
        }
        if (ergebnis.konflikt()) {
            auto sicherung = sessionSichern(gesendet);
            Session vomServer = co_await sessionVomServer(info.id);
            auto gesichert = genommen(std::move(sicherung));
            KonfliktSicherung::Ergebnis lokal = co_await gesichert;
            co_return [this, gesendet, vomServer = std::move(vomServer), lokal = std::move(lokal)]() mutable {
                sessionKonflikt(gesendet, std::move(vomServer), std::move(lokal));
            };
        }
        // a meeting the user may only read: the others go on
        co_return [this, zeile = tr("Transkript %1: ").arg(zitiert(gesendet->titelAnzeige())) + ergebnis.abgelehnt->meldung()] {
            fehler(zeile);
        };
    }
    if (!lokal || lokal->serverVersion.value_or(0) < info.version) {
        const bool neuHier = !lokal;
        Session vomServer = co_await sessionVomServer(info.id);
        co_return [this, neuHier, vomServer = std::move(vomServer)]() mutable {
            const Session* jetzt = m_sessionStore.session(vomServer.id);
            if (neuHier ? jetzt != nullptr : (!jetzt || jetzt->syncDirty))
                return; // made, deleted or edited meanwhile: the next run decides
            SyncDokumente::uebernehmeSession(std::move(vomServer), m_sessionStore);
        };
    }
    co_return Anwendung();
}

// The server's current session, read and decoded on the pool in one job.
QCoro::Task<Session> SyncLauf::sessionVomServer(QString id)
{
    // Named, not a temporary inside the awaited call.
    auto dekodieren = [id](const ServerClient::DokumentStand& stand) {
        return SyncDokumente::sessionVomServer(stand.json, stand.version, id);
    };
    co_return co_await m_client.sessionLesen(id, std::move(dekodieren));
}

void SyncLauf::sessionHochgeladen(const RecordList<Session>::Ptr& gesendet, Session kopie)
{
    const RecordList<Session>::Ptr jetzt = m_sessionStore.geteilt(gesendet->id);
    if (!jetzt)
        return; // deleted meanwhile
    const qint64 version = kopie.serverVersion.value_or(0);
    m_sessionStore.applyFromSync(jetzt == gesendet ? std::move(kopie) : SyncDokumente::hochgeladen(gesendet, jetzt, version));
}

namespace {

// The meeting's backup file; one that cannot be encoded is not backed up.
KonfliktSicherung::Ergebnis sessionSicherungSchreiben(const KonfliktSicherung& sicherung, const Session& session)
{
    QByteArray text;
    try {
        text = SyncDokumente::sessionJSON(session);
    } catch (const SyncFehler& f) {
        return {QString(), f.meldung()};
    }
    return sicherung.sichereJSON(text, QStringLiteral("session-") + session.id);
}

} // namespace

// Written on the pool while the server's state is read, like a project's backup.
QFuture<Hintergrundergebnis<KonfliktSicherung::Ergebnis>> SyncLauf::sessionSichern(RecordList<Session>::Ptr gesendet) const
{
    return imHintergrund([sicherung = m_sicherung, gesendet = std::move(gesendet)] { return sessionSicherungSchreiben(sicherung, *gesendet); });
}

// Without a backup the local meeting stays as it is.
void SyncLauf::sessionKonflikt(const RecordList<Session>::Ptr& gesendet, Session vomServer, KonfliktSicherung::Ergebnis gesichert)
{
    // Edited since it was sent, which is rare: the backup must hold the edit.
    const RecordList<Session>::Ptr jetzt = m_sessionStore.geteilt(gesendet->id);
    if (jetzt && jetzt != gesendet)
        gesichert = sessionSicherungSchreiben(m_sicherung, *jetzt);
    if (!gesichert.gelungen()) {
        nichtGesichert(tr("Transkript %1: ").arg(zitiert((jetzt ? jetzt : gesendet)->titelAnzeige())), gesichert.fehler);
        return;
    }
    SyncDokumente::uebernehmeSession(std::move(vomServer), m_sessionStore);
    meldung(tr("Transkript %1: Konflikt — Server-Stand übernommen, dein Stand gesichert (%2)")
                .arg(zitiert(gesendet->titelAnzeige()), QFileInfo(gesichert.datei).fileName()));
}

// A meeting the server did not list goes up once it has content and was never uploaded.
QCoro::Task<SyncLauf::Anwendung> SyncLauf::sessionAnlegen(QString id)
{
    const Session* s = m_sessionStore.session(id);
    if (!s || s->serverVersion || !SyncDokumente::sessionHatInhalt(*s))
        co_return Anwendung();
    const RecordList<Session>::Ptr gesendet = m_sessionStore.geteilt(id);
    auto kopie = sauberKopiert(gesendet);
    const qint64 neu = co_await m_client.sessionAnlegen(id, sessionText(gesendet));
    auto hochgeladen = hochgeladenKopie(std::move(kopie), neu);
    Session h = co_await hochgeladen;
    co_return [this, gesendet, h = std::move(h)]() mutable { sessionHochgeladen(gesendet, std::move(h)); };
}

} // namespace kx
