// The sessions area of a sync run: every recorded meeting is one versioned
// document. Unlike projects, a session conflict leaves only a backup file,
// and a session no longer listed is not reported.

#include "base/SafePath.h"
#include "stores/SessionStore.h"
#include "sync/ServerFehler.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncLauf.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

namespace kx {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("SyncLauf", text);
}

QString zitiert(const QString& name)
{
    return u'„' + name + u'“';
}

} // namespace

QCoro::Task<> SyncLauf::sessionsBereich()
{
    const std::vector<ServerClient::SessionInfo> infos = co_await m_client.sessionsListe();
    QSet<QString> gelistet;
    for (const ServerClient::SessionInfo& info : infos) {
        if (gelistet.contains(info.id))
            continue; // the first entry of an id wins
        gelistet.insert(info.id);
        // The id becomes a store key and a backup file name.
        if (!SafePath::isSafeComponent(info.id)) {
            fehler(tr("Transkripte: ungültige Kennung %1 vom Server").arg(zitiert(info.id)));
            continue;
        }
        co_await sessionAbgleichen(info);
    }

    QStringList ids;
    for (const Session& s : m_sessionStore.sessions())
        ids.append(s.id);
    for (const QString& id : ids) {
        const Session* s = m_sessionStore.session(id);
        if (s && !gelistet.contains(id) && !s->serverVersion && SyncDokumente::sessionHatInhalt(*s))
            co_await sessionAnlegen(id);
    }
}

QCoro::Task<> SyncLauf::sessionAbgleichen(ServerClient::SessionInfo info)
{
    const Session* lokal = m_sessionStore.session(info.id);
    if (lokal && lokal->syncDirty) {
        const Session gesendet = *lokal;
        std::optional<qint64> neu;
        std::optional<ServerFehler> abgelehnt;
        try {
            neu = co_await m_client.sessionSchreiben(info.id, SyncDokumente::sessionJSON(gesendet),
                                                     gesendet.serverVersion.value_or(0));
        } catch (const ServerFehler& f) {
            if (f.art() != ServerFehler::Art::konflikt && !f.istHttp(403))
                throw;
            abgelehnt = f;
        }
        if (neu)
            sessionHochgeladen(gesendet, *neu);
        else if (abgelehnt->art() == ServerFehler::Art::konflikt)
            co_await sessionKonflikt(info, gesendet);
        else // a meeting the user may only read: the others go on
            fehler(tr("Transkript %1: ").arg(zitiert(gesendet.title)) + abgelehnt->meldung());
    } else if (!lokal || lokal->serverVersion.value_or(0) < info.version) {
        const bool neuHier = !lokal;
        const ServerClient::DokumentStand stand = co_await m_client.sessionLesen(info.id);
        const Session* jetzt = m_sessionStore.session(info.id);
        if (neuHier ? jetzt != nullptr : (!jetzt || jetzt->syncDirty))
            co_return; // made, deleted or edited meanwhile: the next run decides
        SyncDokumente::uebernehmeSession(stand.json, stand.version, info.id, m_sessionStore);
    }
}

// As for projects: edits made while the write was under way stay and are sent next time.
void SyncLauf::sessionHochgeladen(const Session& gesendet, qint64 version)
{
    const Session* jetzt = m_sessionStore.session(gesendet.id);
    if (!jetzt)
        return; // deleted meanwhile
    const bool unveraendert = *jetzt == gesendet;
    Session ergebnis = unveraendert ? gesendet : *jetzt;
    ergebnis.serverVersion = int(version);
    ergebnis.syncDirty = unveraendert ? false : jetzt->syncDirty;
    m_sessionStore.applyFromSync(std::move(ergebnis));
}

QCoro::Task<> SyncLauf::sessionKonflikt(ServerClient::SessionInfo info, Session gesendet)
{
    const ServerClient::DokumentStand stand = co_await m_client.sessionLesen(info.id);
    const Session* jetzt = m_sessionStore.session(info.id);
    const Session lokal = jetzt ? *jetzt : gesendet;
    QByteArray text;
    try {
        text = SyncDokumente::sessionJSON(lokal);
    } catch (const SyncFehler&) {
        // An empty backup still marks the conflict.
    }
    const QString datei = m_sicherung.sichereJSON(text, QStringLiteral("session-") + info.id);
    SyncDokumente::uebernehmeSession(stand.json, stand.version, info.id, m_sessionStore);
    meldung(tr("Transkript %1: Konflikt — Server-Stand übernommen, dein Stand gesichert (%2)")
                .arg(zitiert(gesendet.title), QFileInfo(datei).fileName()));
}

QCoro::Task<> SyncLauf::sessionAnlegen(QString id)
{
    const Session gesendet = *m_sessionStore.session(id);
    const qint64 neu = co_await m_client.sessionAnlegen(id, SyncDokumente::sessionJSON(gesendet));
    sessionHochgeladen(gesendet, neu);
}

} // namespace kx
