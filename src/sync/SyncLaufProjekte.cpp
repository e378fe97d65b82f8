// The projects area of a sync run: every project is one versioned document;
// the server lists the projects the user may see, each with the user's role.

#include "stores/ProjectStore.h"
#include "sync/ImHintergrund.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncEngine.h"
#include "sync/SyncLauf.h"

#include <algorithm>

namespace kx {

namespace {

// Encoding and decoding a project document take long enough to be felt on
// the UI thread: both run on the pool. Each works on a copy, and whatever
// the run then decides, it decides on the stores as they are after the wait.
QFuture<Hintergrundergebnis<QByteArray>> projektText(Project projekt)
{
    return imHintergrund([projekt = std::move(projekt)] { return SyncDokumente::projektJSON(projekt); });
}

QFuture<Hintergrundergebnis<Project>> projektGelesen(ServerClient::ProjektStand stand, QString id)
{
    return imHintergrund([stand = std::move(stand), id = std::move(id)] { return SyncDokumente::projektVomServer(stand, id); });
}

} // namespace

QCoro::Task<> SyncLauf::projekteBereich()
{
    const std::vector<ServerClient::ProjektInfo> infos = co_await m_client.projekteListe();
    QSet<QString> gelistet;
    for (const ServerClient::ProjektInfo& info : infos)
        if (neuGelistet(info.id, gelistet, tr("Projekte: ungültige Kennung %1 vom Server")))
            co_await projektAbgleichen(info);

    const QStringList ungelistet = nichtGelistet(m_projectStore.projects(), gelistet);
    for (const QString& id : ungelistet) {
        const Project* p = m_projectStore.project(id);
        if (!p)
            continue;
        if (!p->serverVersion)
            co_await projektAnlegen(id);
        else
            meldung(tr("%1 ist auf dem Server nicht mehr sichtbar").arg(zitiert(p->name)));
    }
}

QCoro::Task<> SyncLauf::projektAbgleichen(ServerClient::ProjektInfo info)
{
    const Project* lokal = m_projectStore.project(info.id);
    if (!lokal) {
        const ServerClient::ProjektStand stand = co_await m_client.projektLesen(info.id);
        auto gelesen = projektGelesen(stand, info.id);
        const Project p = (co_await gelesen).nehmen();
        if (m_projectStore.project(info.id))
            co_return; // made here meanwhile: the next run decides
        m_projectStore.applyFromSync(p);
        meldung(tr("%1 vom Server übernommen").arg(zitiert(info.name)));
    } else if (lokal->syncDirty) {
        const Project gesendet = *lokal;
        auto kodiert = projektText(gesendet);
        QByteArray text = (co_await kodiert).nehmen();
        const Schreibergebnis ergebnis = co_await geschrieben(
            m_client.projektSchreiben(info.id, std::move(text), gesendet.serverVersion.value_or(0)));
        if (ergebnis.version)
            projektHochgeladen(gesendet, *ergebnis.version, info.rolle);
        else if (ergebnis.konflikt())
            co_await projektKonflikt(info, gesendet);
        else // a project the user may only read: the others go on
            fehler(zitiert(info.name) + QStringLiteral(": ") + ergebnis.abgelehnt->meldung());
    } else if (lokal->serverVersion.value_or(0) < info.version) {
        const ServerClient::ProjektStand stand = co_await m_client.projektLesen(info.id);
        auto gelesen = projektGelesen(stand, info.id);
        const Project p = (co_await gelesen).nehmen();
        const Project* jetzt = m_projectStore.project(info.id);
        if (!jetzt || jetzt->syncDirty)
            co_return; // deleted or edited meanwhile: the next run decides
        m_projectStore.applyFromSync(p);
    } else if (lokal->serverRolle != info.rolle) {
        Project p = *lokal;
        p.serverRolle = info.rolle;
        m_projectStore.applyFromSync(p);
    }
}

// The role comes from the list the write followed (a new project's creator is its admin).
void SyncLauf::projektHochgeladen(const Project& gesendet, qint64 version, const QString& rolle)
{
    const Project* jetzt = m_projectStore.project(gesendet.id);
    if (!jetzt)
        return; // deleted meanwhile
    Project ergebnis = SyncDokumente::hochgeladen(gesendet, *jetzt, version);
    ergebnis.serverRolle = rolle;
    m_projectStore.applyFromSync(ergebnis);
}

// The server's current state wins; the local project as it is now (the
// sent copy with any edit made during the write) is backed up and kept in
// an open conflict.
QCoro::Task<> SyncLauf::projektKonflikt(ServerClient::ProjektInfo info, Project gesendet)
{
    const ServerClient::ProjektStand stand = co_await m_client.projektLesen(info.id);
    auto gelesen = projektGelesen(stand, info.id);
    Project vomServer = (co_await gelesen).nehmen();
    const Project* jetzt = m_projectStore.project(info.id);
    const Project lokal = jetzt ? *jetzt : gesendet;
    const QString datei = m_sicherung.sichereProjekt(lokal);
    m_projectStore.applyFromSync(std::move(vomServer));
    const bool offen = std::any_of(m_engine.konflikte().begin(), m_engine.konflikte().end(),
                                   [&](const SyncKonflikt& k) { return k.projektId == info.id; });
    if (!offen)
        m_engine.konfliktHinzu(SyncKonflikt{QUuid::createUuid(), info.id, info.name, lokal, stand.version, datei, Date::now()});
    meldung(tr("%1: Konflikt — Server-Stand übernommen, dein Stand gesichert").arg(zitiert(info.name)));
}

QCoro::Task<> SyncLauf::projektAnlegen(QString id)
{
    const Project gesendet = *m_projectStore.project(id);
    auto kodiert = projektText(gesendet);
    QByteArray text = (co_await kodiert).nehmen();
    std::optional<qint64> neu;
    try {
        neu = co_await m_client.projektAnlegen(id, std::move(text));
    } catch (const ServerFehler& f) {
        if (!f.istHttp(403))
            throw;
    }
    if (neu)
        projektHochgeladen(gesendet, *neu, QStringLiteral("projekt_admin"));
    else
        fehler(tr("%1: kein Recht zur Projekt-Anlage").arg(zitiert(gesendet.name)));
}

} // namespace kx
