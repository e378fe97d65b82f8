// The projects area of a sync run: every project is one versioned document;
// the server lists the projects the user may see, each with the user's role.

#include "base/SafePath.h"
#include "stores/ProjectStore.h"
#include "sync/ServerFehler.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncEngine.h"
#include "sync/SyncLauf.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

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

// The server's document under the id it was listed with, clean, with the read version and role.
Project vomServer(const ServerClient::ProjektStand& stand, const QString& id)
{
    Project p = SyncDokumente::projektAus(stand.json);
    p.id = id;
    p.serverVersion = int(stand.version);
    p.syncDirty = false;
    p.serverRolle = stand.rolle;
    return p;
}

} // namespace

QCoro::Task<> SyncLauf::projekteBereich()
{
    const std::vector<ServerClient::ProjektInfo> infos = co_await m_client.projekteListe();
    QSet<QString> gelistet;
    for (const ServerClient::ProjektInfo& info : infos) {
        if (gelistet.contains(info.id))
            continue; // the first entry of an id wins
        gelistet.insert(info.id);
        // The id becomes a store key and a backup file name.
        if (!SafePath::isSafeComponent(info.id)) {
            fehler(tr("Projekte: ungültige Kennung %1 vom Server").arg(zitiert(info.id)));
            continue;
        }
        co_await projektAbgleichen(info);
    }

    QStringList ids;
    for (const Project& p : m_projectStore.projects())
        ids.append(p.id);
    for (const QString& id : ids) {
        const Project* p = m_projectStore.project(id);
        if (!p || gelistet.contains(id))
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
        const Project p = vomServer(stand, info.id);
        if (m_projectStore.project(info.id))
            co_return; // made here meanwhile: the next run decides
        m_projectStore.applyFromSync(p);
        meldung(tr("%1 vom Server übernommen").arg(zitiert(info.name)));
    } else if (lokal->syncDirty) {
        const Project gesendet = *lokal;
        std::optional<qint64> neu;
        std::optional<ServerFehler> abgelehnt;
        try {
            neu = co_await m_client.projektSchreiben(info.id, SyncDokumente::projektJSON(gesendet),
                                                     gesendet.serverVersion.value_or(0));
        } catch (const ServerFehler& f) {
            if (f.art() != ServerFehler::Art::konflikt && !f.istHttp(403))
                throw;
            abgelehnt = f;
        }
        if (neu)
            projektHochgeladen(gesendet, *neu, info.rolle);
        else if (abgelehnt->art() == ServerFehler::Art::konflikt)
            co_await projektKonflikt(info, gesendet);
        else // a project the user may only read: the others go on
            fehler(zitiert(info.name) + QStringLiteral(": ") + abgelehnt->meldung());
    } else if (lokal->serverVersion.value_or(0) < info.version) {
        const ServerClient::ProjektStand stand = co_await m_client.projektLesen(info.id);
        const Project p = vomServer(stand, info.id);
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

// The sent copy, with the new version and clean, unless the project changed
// while the write was under way: then the current project keeps its edits
// and its dirty flag and takes only the new version, so the next run sends it.
void SyncLauf::projektHochgeladen(const Project& gesendet, qint64 version, const QString& rolle)
{
    const Project* jetzt = m_projectStore.project(gesendet.id);
    if (!jetzt)
        return; // deleted meanwhile
    const bool unveraendert = *jetzt == gesendet;
    Project ergebnis = unveraendert ? gesendet : *jetzt;
    ergebnis.serverVersion = int(version);
    ergebnis.syncDirty = unveraendert ? false : jetzt->syncDirty;
    ergebnis.serverRolle = rolle;
    m_projectStore.applyFromSync(ergebnis);
}

// The server's current state wins; the local project as it is now (the
// sent copy with any edit made during the write) is backed up and kept in
// an open conflict.
QCoro::Task<> SyncLauf::projektKonflikt(ServerClient::ProjektInfo info, Project gesendet)
{
    const ServerClient::ProjektStand stand = co_await m_client.projektLesen(info.id);
    const Project* jetzt = m_projectStore.project(info.id);
    const Project lokal = jetzt ? *jetzt : gesendet;
    const QString datei = m_sicherung.sichereProjekt(lokal);
    m_projectStore.applyFromSync(vomServer(stand, info.id));
    const bool offen = std::any_of(m_engine.konflikte().begin(), m_engine.konflikte().end(),
                                   [&](const SyncKonflikt& k) { return k.projektId == info.id; });
    if (!offen)
        m_engine.konfliktHinzu(SyncKonflikt{QUuid::createUuid(), info.id, info.name, lokal, stand.version, datei, Date::now()});
    meldung(tr("%1: Konflikt — Server-Stand übernommen, dein Stand gesichert").arg(zitiert(info.name)));
}

QCoro::Task<> SyncLauf::projektAnlegen(QString id)
{
    const Project gesendet = *m_projectStore.project(id);
    std::optional<qint64> neu;
    try {
        neu = co_await m_client.projektAnlegen(id, SyncDokumente::projektJSON(gesendet));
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
