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
// the UI thread: both run on the pool, in the jobs that make the request
// body and read the answer. Encoding reads the store's shared record, which
// is never changed in place; decoding hands a new project that is moved
// into the store. Whatever the run then decides, it decides on the stores
// as they are after the wait.
ServerClient::Text projektText(RecordList<Project>::Ptr projekt)
{
    return [projekt = std::move(projekt)] { return SyncDokumente::projektJSON(*projekt); };
}

// The project as stored, with another role, copied on the pool.
QFuture<Hintergrundergebnis<Project>> mitRolle(RecordList<Project>::Ptr projekt, QString rolle)
{
    return imHintergrund([projekt = std::move(projekt), rolle = std::move(rolle)] {
        Project p = *projekt;
        p.serverRolle = rolle;
        return p;
    });
}

} // namespace

QCoro::Task<> SyncLauf::projekteBereich()
{
    const std::vector<ServerClient::ProjektInfo> infos = co_await m_client.projekteListe();
    for (const ServerClient::ProjektInfo& info : infos)
        m_gelistet.insert(info.id, info.version);
    QSet<QString> ids;
    co_await nebeneinander(gelistet(infos, ids, tr("Projekte: ungültige Kennung %1 vom Server"), &SyncLauf::projektAbgleichen));

    std::vector<Holen> nurHier;
    for (const QString& id : nichtGelistet(m_projectStore.projects(), ids))
        nurHier.push_back([this, id] { return projektNurHier(id); });
    co_await nebeneinander(std::move(nurHier));
}

QCoro::Task<SyncLauf::Anwendung> SyncLauf::projektAbgleichen(ServerClient::ProjektInfo info)
{
    const Project* lokal = m_projectStore.project(info.id);
    if (!lokal) {
        Project p = co_await projektVomServer(info.id);
        co_return [this, info, p = std::move(p)]() mutable {
            if (m_projectStore.project(info.id))
                return; // made here meanwhile: the next run decides
            m_projectStore.applyFromSync(std::move(p));
            meldung(tr("%1 vom Server übernommen").arg(zitiert(info.name)));
        };
    }
    if (lokal->syncDirty) {
        const RecordList<Project>::Ptr gesendet = m_projectStore.geteilt(info.id);
        auto kopie = sauberKopiert(gesendet);
        const Schreibergebnis ergebnis = co_await geschrieben(
            m_client.projektSchreiben(info.id, projektText(gesendet), gesendet->serverVersion.value_or(0)));
        if (ergebnis.version) {
            auto hochgeladen = hochgeladenKopie(std::move(kopie), *ergebnis.version);
            Project p = co_await hochgeladen;
            co_return [this, info, gesendet, p = std::move(p)]() mutable {
                projektHochgeladen(gesendet, std::move(p), info.rolle);
            };
        }
        if (ergebnis.konflikt()) {
            auto sicherung = projektSichern(gesendet);
            Project vomServer = co_await projektVomServer(info.id);
            auto gesichert = genommen(std::move(sicherung));
            ProjektGesichert lokal = co_await gesichert;
            co_return [this, info, gesendet, vomServer = std::move(vomServer), lokal = std::move(lokal)]() mutable {
                projektKonflikt(info, gesendet, std::move(vomServer), std::move(lokal));
            };
        }
        // a project the user may only read: the others go on
        co_return [this, zeile = zitiert(info.name) + QStringLiteral(": ") + ergebnis.abgelehnt->meldung()] { fehler(zeile); };
    }
    if (lokal->serverVersion.value_or(0) < info.version) {
        Project p = co_await projektVomServer(info.id);
        co_return [this, p = std::move(p)]() mutable {
            const Project* jetzt = m_projectStore.project(p.id);
            if (!jetzt || jetzt->syncDirty)
                return; // deleted or edited meanwhile: the next run decides
            m_projectStore.applyFromSync(std::move(p));
        };
    }
    if (lokal->serverRolle != info.rolle) {
        const RecordList<Project>::Ptr gesehen = m_projectStore.geteilt(info.id);
        auto kopiert = genommen(mitRolle(gesehen, info.rolle));
        Project p = co_await kopiert;
        co_return [this, gesehen, p = std::move(p)]() mutable {
            const RecordList<Project>::Ptr jetzt = m_projectStore.geteilt(p.id);
            if (!jetzt)
                return; // deleted meanwhile
            if (jetzt != gesehen) { // edited meanwhile: the edit keeps, the role follows the list
                const QString rolle = *p.serverRolle;
                p = *jetzt;
                p.serverRolle = rolle;
            }
            m_projectStore.applyFromSync(std::move(p));
        };
    }
    co_return Anwendung();
}

// The server's current project, read and decoded on the pool in one job.
QCoro::Task<Project> SyncLauf::projektVomServer(QString id)
{
    // Named, not a temporary inside the awaited call.
    auto dekodieren = [id](const ServerClient::ProjektStand& stand) { return SyncDokumente::projektVomServer(stand, id); };
    co_return co_await m_client.projektLesen(id, std::move(dekodieren));
}

// The role comes from the list the write followed (a new project's creator is its admin).
void SyncLauf::projektHochgeladen(const RecordList<Project>::Ptr& gesendet, Project kopie, const QString& rolle)
{
    const RecordList<Project>::Ptr jetzt = m_projectStore.geteilt(gesendet->id);
    if (!jetzt)
        return; // deleted meanwhile
    const qint64 version = kopie.serverVersion.value_or(0);
    Project ergebnis = jetzt == gesendet ? std::move(kopie) : SyncDokumente::hochgeladen(gesendet, jetzt, version);
    ergebnis.serverRolle = rolle;
    notizUmzuegeAngekommen(ergebnis, *gesendet);
    m_projectStore.applyFromSync(std::move(ergebnis));
}

// The sent project backed up and copied on the pool while the server's
// state is read: encoding it and writing the file are felt on the UI thread.
QFuture<Hintergrundergebnis<SyncLauf::ProjektGesichert>> SyncLauf::projektSichern(RecordList<Project>::Ptr gesendet) const
{
    return imHintergrund([sicherung = m_sicherung, gesendet = std::move(gesendet)] {
        return ProjektGesichert{sicherung.sichereProjekt(*gesendet), *gesendet};
    });
}

// The server's current state wins; the local project as it is now (the
// sent copy with any edit made during the write) is backed up and kept in
// an open conflict. Without a backup the local project stays as it is.
void SyncLauf::projektKonflikt(const ServerClient::ProjektInfo& info, const RecordList<Project>::Ptr& gesendet, Project vomServer,
                               ProjektGesichert gesichert)
{
    const qint64 version = vomServer.serverVersion.value_or(0);
    // Edited since it was sent, which is rare: the backup must hold the edit.
    const RecordList<Project>::Ptr jetzt = m_projectStore.geteilt(info.id);
    if (jetzt && jetzt != gesendet)
        gesichert = {m_sicherung.sichereProjekt(*jetzt), *jetzt};
    if (!gesichert.sicherung.gelungen()) {
        // Named as the user sees it here, not as the server lists it.
        nichtGesichert(zitiert(gesichert.lokal.name) + QStringLiteral(": "), gesichert.sicherung.fehler);
        return;
    }
    const UmzuegeNachgeholt nachgeholt = umzuegeNachholen(vomServer, gesichert.lokal);
    if (nachgeholt.geaendert)
        m_projectStore.applyFromSyncZuSenden(std::move(vomServer));
    else
        m_projectStore.applyFromSync(std::move(vomServer));
    const bool offen = std::any_of(m_engine.konflikte().begin(), m_engine.konflikte().end(),
                                   [&](const SyncKonflikt& k) { return k.projektId == info.id; });
    if (!offen)
        m_engine.konfliktHinzu(
            SyncKonflikt{QUuid::createUuid(), info.id, info.name, std::move(gesichert.lokal), version, gesichert.sicherung.datei, Date::now()});
    meldung(tr("%1: Konflikt — Server-Stand übernommen, dein Stand gesichert").arg(zitiert(info.name)));
    for (const QString& titel : nachgeholt.konfliktkopien)
        meldung(tr("%1: die Fassung einer verschobenen Notiz vom Server bleibt hier als %2")
                    .arg(zitiert(info.name), zitiert(titel)));
}

// Notes moved here between projects that the server's state has not seen
// stay moved: a note the conflict would bring back, or take away, while
// another project here holds it would be in two projects, or in none.
UmzuegeNachgeholt SyncLauf::umzuegeNachholen(Project& vomServer, const Project& lokal) const
{
    return notizUmzuegeNachholen(vomServer, lokal, [&](const QUuid& notizId) -> NotizAnderswo {
        const Project* halter = m_projectStore.notizHalter(notizId, lokal.id);
        if (!halter)
            return {};
        return {&*std::ranges::find(halter->notizen, notizId, &Notiz::id), haeltVerlaesslich(*halter, notizId)};
    });
}

// A project that took the note in a move not yet sent keeps it whatever the
// server says. One the server has changed since this machine last had it
// may have lost the note there (another device moved it back), or not: its
// pull decides, and the server's copy must not be gone by then.
bool SyncLauf::haeltVerlaesslich(const Project& halter, const QUuid& notizId) const
{
    if (std::ranges::find(halter.notizenHer, notizId) != halter.notizenHer.end())
        return true;
    return halter.serverVersion.value_or(0) >= m_gelistet.value(halter.id, 0);
}

// A project the server did not list: one never uploaded is created there,
// one that was is reported.
QCoro::Task<SyncLauf::Anwendung> SyncLauf::projektNurHier(QString id)
{
    const Project* p = m_projectStore.project(id);
    if (!p)
        co_return Anwendung();
    if (p->serverVersion)
        co_return [this, zeile = tr("%1 ist auf dem Server nicht mehr sichtbar").arg(zitiert(p->name))] { meldung(zeile); };
    const RecordList<Project>::Ptr gesendet = m_projectStore.geteilt(id);
    auto kopie = sauberKopiert(gesendet);
    std::optional<qint64> neu;
    try {
        neu = co_await m_client.projektAnlegen(id, projektText(gesendet));
    } catch (const ServerFehler& f) {
        if (!f.istHttp(403))
            throw;
    }
    if (neu) {
        auto hochgeladen = hochgeladenKopie(std::move(kopie), *neu);
        Project p = co_await hochgeladen;
        co_return [this, gesendet, p = std::move(p)]() mutable {
            projektHochgeladen(gesendet, std::move(p), QStringLiteral("projekt_admin"));
        };
    }
    co_return [this, zeile = tr("%1: kein Recht zur Projekt-Anlage").arg(zitiert(gesendet->name))] { fehler(zeile); };
}

} // namespace kx
