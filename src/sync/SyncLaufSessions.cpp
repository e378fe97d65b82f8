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
QFuture<Hintergrundergebnis<QByteArray>> sessionText(Session session)
{
    return imHintergrund([session = std::move(session)] { return SyncDokumente::sessionJSON(session); });
}

QFuture<Hintergrundergebnis<Session>> sessionGelesen(ServerClient::DokumentStand stand, QString id)
{
    return imHintergrund([stand = std::move(stand), id = std::move(id)] {
        return SyncDokumente::sessionVomServer(stand.json, stand.version, id);
    });
}

} // namespace

QCoro::Task<> SyncLauf::sessionsBereich()
{
    const std::vector<ServerClient::SessionInfo> infos = co_await m_client.sessionsListe();
    QSet<QString> gelistet;
    for (const ServerClient::SessionInfo& info : infos)
        if (neuGelistet(info.id, gelistet, tr("Transkripte: ungültige Kennung %1 vom Server")))
            co_await sessionAbgleichen(info);

    const QStringList ungelistet = nichtGelistet(m_sessionStore.sessions(), gelistet);
    for (const QString& id : ungelistet) {
        const Session* s = m_sessionStore.session(id);
        if (s && !s->serverVersion && SyncDokumente::sessionHatInhalt(*s))
            co_await sessionAnlegen(id);
    }
}

QCoro::Task<> SyncLauf::sessionAbgleichen(ServerClient::SessionInfo info)
{
    const Session* lokal = m_sessionStore.session(info.id);
    if (lokal && lokal->syncDirty) {
        const Session gesendet = *lokal;
        auto kodiert = sessionText(gesendet);
        QByteArray text = (co_await kodiert).nehmen();
        const Schreibergebnis ergebnis = co_await geschrieben(
            m_client.sessionSchreiben(info.id, std::move(text), gesendet.serverVersion.value_or(0)));
        if (ergebnis.version)
            sessionHochgeladen(gesendet, *ergebnis.version);
        else if (ergebnis.konflikt())
            co_await sessionKonflikt(info, gesendet);
        else // a meeting the user may only read: the others go on
            fehler(tr("Transkript %1: ").arg(zitiert(gesendet.title)) + ergebnis.abgelehnt->meldung());
    } else if (!lokal || lokal->serverVersion.value_or(0) < info.version) {
        const bool neuHier = !lokal;
        const ServerClient::DokumentStand stand = co_await m_client.sessionLesen(info.id);
        auto gelesen = sessionGelesen(stand, info.id);
        Session vomServer = (co_await gelesen).nehmen();
        const Session* jetzt = m_sessionStore.session(info.id);
        if (neuHier ? jetzt != nullptr : (!jetzt || jetzt->syncDirty))
            co_return; // made, deleted or edited meanwhile: the next run decides
        SyncDokumente::uebernehmeSession(std::move(vomServer), m_sessionStore);
    }
}

void SyncLauf::sessionHochgeladen(const Session& gesendet, qint64 version)
{
    if (const Session* jetzt = m_sessionStore.session(gesendet.id)) // else deleted meanwhile
        m_sessionStore.applyFromSync(SyncDokumente::hochgeladen(gesendet, *jetzt, version));
}

QCoro::Task<> SyncLauf::sessionKonflikt(ServerClient::SessionInfo info, Session gesendet)
{
    const ServerClient::DokumentStand stand = co_await m_client.sessionLesen(info.id);
    auto gelesen = sessionGelesen(stand, info.id);
    Session vomServer = (co_await gelesen).nehmen();
    const Session* jetzt = m_sessionStore.session(info.id);
    const Session lokal = jetzt ? *jetzt : gesendet;
    QByteArray text;
    try {
        text = SyncDokumente::sessionJSON(lokal);
    } catch (const SyncFehler&) {
        // An empty backup still marks the conflict.
    }
    const QString datei = m_sicherung.sichereJSON(text, QStringLiteral("session-") + info.id);
    SyncDokumente::uebernehmeSession(std::move(vomServer), m_sessionStore);
    meldung(tr("Transkript %1: Konflikt — Server-Stand übernommen, dein Stand gesichert (%2)")
                .arg(zitiert(gesendet.title), QFileInfo(datei).fileName()));
}

QCoro::Task<> SyncLauf::sessionAnlegen(QString id)
{
    const Session gesendet = *m_sessionStore.session(id);
    auto kodiert = sessionText(gesendet);
    QByteArray text = (co_await kodiert).nehmen();
    const qint64 neu = co_await m_client.sessionAnlegen(id, std::move(text));
    sessionHochgeladen(gesendet, neu);
}

} // namespace kx
