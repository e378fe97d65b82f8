/*
 * Decides when a sync run starts, holds the account and reports status, last sync and open
 * conflicts through signals. changed() remembers the stores and starts a wait, after which
 * syncNow() lets a SyncLauf do the work; m_laeuft admits one run at a time. Conflicts are settled
 * by keeping the local state or by dropping the entry. Wherever a state from the server or from a
 * conflict replaces a local record here, unsent edits are backed up first, and a failed backup
 * leaves the record alone.
 */
#include "sync/SyncEngine.h"

#include "base/HeapWachstum.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"
#include "sync/KonfliktSicherung.h"
#include "sync/ServerKontoStore.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncLauf.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace kx {

SyncEngine::SyncEngine(QObject* parent) : SyncEngine(Paths::dataFolder(), parent) {}

SyncEngine::SyncEngine(const QString& datenOrdner, QObject* parent)
    : QObject(parent)
    , m_datenOrdner(datenOrdner)
    , m_konto(ServerKontoStore::laden(datenOrdner))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceZeit);
    // A coarse timer may fire a quarter second early; the wait is five seconds.
    m_debounce.setTimerType(Qt::PreciseTimer);
    connect(&m_debounce, &QTimer::timeout, this, &SyncEngine::debounceAbgelaufen);
}

void SyncEngine::setKonto(const std::optional<ServerKonto>& konto)
{
    // The file is tried first, but its failure does not stop the change of account; it only
    // decides which status line appears below.
    const std::optional<QString> fehler = konto ? ServerKontoStore::save(*konto, m_datenOrdner) : ServerKontoStore::clear(m_datenOrdner);
    UserDefaults::shared().setBool(QStringLiteral("hatteServerKonto"), konto.has_value());
    m_konto = konto;
    Q_EMIT kontoChanged();
    // The account holds in memory either way; what the next start finds differs.
    if (!fehler)
        setStatus(QString());
    else if (konto)
        setStatus(tr("Anmeldung nicht gespeichert (%1): nach einem Neustart bist du abgemeldet").arg(*fehler));
    else
        setStatus(tr("Abmeldung nicht gespeichert (%1): nach einem Neustart bist du wieder angemeldet").arg(*fehler));
    // The time of the last sync belonged to the previous account.
    m_lastSync.reset();
    Q_EMIT lastSyncChanged();
}

void SyncEngine::changed(ProjectStore& projectStore, PersonStore& personStore, SessionStore& sessionStore,
                         BenutzerStore& benutzerStore)
{
    if (!m_konto)
        return;
    // Only the addresses are kept, so the stores must outlive the wait and any run that follows
    // it.
    m_projectStore = &projectStore;
    m_personStore = &personStore;
    m_sessionStore = &sessionStore;
    m_benutzerStore = &benutzerStore;
    // Starting a running timer begins the wait anew: with changes at seconds 0 and 3, the run
    // starts at second 8, once for both.
    m_debounce.start();
}

void SyncEngine::debounceAbgelaufen()
{
    if (!m_projectStore || !m_personStore || !m_sessionStore || !m_benutzerStore)
        return;
    // A run is in progress: it is kept, and the wait starts again after it,
    // so what changed meanwhile goes with the next run.
    if (m_laeuft) {
        // syncNow() would simply return during a run, and the change would wait for the next edit.
        m_nachLauf = true;
        return;
    }
    // The run holds itself; its outcome is the status line.
    syncNow(*m_projectStore, *m_personStore, *m_sessionStore, *m_benutzerStore);
}

QCoro::Task<> SyncEngine::syncNow(ProjectStore& projectStore, PersonStore& personStore, SessionStore& sessionStore,
                                  BenutzerStore& benutzerStore)
{
    if (!m_konto)
        co_return;
    // Stores still reading their files hold nothing to compare yet; the
    // window's start-up run follows the load.
    if (projectStore.laedt() || personStore.laedt() || sessionStore.laedt())
        co_return;
    // A store whose file could not be read (memory that ran out) writes
    // nothing: what the run took into it would be lost at the end unnamed.
    for (const Store* store : {static_cast<const Store*>(&projectStore), static_cast<const Store*>(&personStore),
                               static_cast<const Store*>(&sessionStore)})
        if (const auto& fehler = store->ladeFehler()) {
            setStatus(tr("Sync nicht gestartet: %1").arg(*fehler));
            co_return;
        }
    const std::optional<ServerClient> client = ServerClient::erstellen(m_konto->url, m_konto->token);
    // Nothing waits between this check and setLaeuft(true), so a second call on the same thread
    // cannot slip in between.
    if (!client || m_laeuft)
        co_return;
    setLaeuft(true);
    // The run refers to the client and the stores across its waits. The client lives in this
    // coroutine's frame; the stores are the caller's to keep alive.
    SyncLauf lauf(*this, *client, projectStore, personStore, sessionStore, benutzerStore);
    {
        // A sync down decodes as much as a load; what it freed goes back after it.
        const HeapWachstum::Laden laden;
        co_await lauf.ausfuehren();
    }
    // "Letzter Sync" tells when everything was last in step; a run with a
    // failed area was not that.
    if (!lauf.hatFehler()) {
        m_lastSync = Date::now();
        Q_EMIT lastSyncChanged();
    }
    setStatus(lauf.statusZeile());
    // Each run replaces the whole list, including lines that konfliktLokalBehalten() added since
    // the last one.
    setNichtGesichert(lauf.nichtGesichert());
    setLaeuft(false);
    if (m_nachLauf) {
        m_nachLauf = false;
        // The user may have signed out while the run was waiting.
        if (m_konto)
            m_debounce.start();
    }
    Q_EMIT laufBeendet();
}

// Puts the local state of a conflict on the server, over whatever is there now, and then into the
// store. The conflict is taken by value, so it survives the waits even if the list it came from
// changes. On a failed request it stays in the list and can be tried again.
QCoro::Task<> SyncEngine::konfliktLokalBehalten(SyncKonflikt konflikt, ProjectStore& projectStore, PersonStore* personStore)
{
    if (!m_konto)
        co_return;
    const std::optional<ServerClient> client = ServerClient::erstellen(m_konto->url, m_konto->token);
    if (!client)
        co_return;

    // The pointer leads into the conflict held by this coroutine, so it stays valid across the
    // waits below.
    if (const auto* pool = std::get_if<SyncKonflikt::Mitarbeiter>(&konflikt.gegenstand)) {
        if (!personStore) {
            setStatus(tr("Mitarbeiter-Pool: Wiederherstellen nicht möglich"));
            co_return;
        }
        std::exception_ptr fehler;
        KonfliktSicherung::Ergebnis gesichert;
        try {
            // Only the version of the server's pool is used: if it stands at 7, the kept pool is
            // written against 7, and neu is the version the server gives it.
            const ServerClient::DokumentStand stand = co_await client->personenLesen();
            const qint64 neu = co_await client->personenSchreiben(pool->json, stand.version);
            // Taken after the last wait, so edits made during the upload are in the backup too. If
            // it fails, the store keeps those edits although the server already has the kept
            // state.
            gesichert = unversandtSichern(*personStore);
            if (gesichert.gelungen())
                SyncDokumente::uebernehmePersonen(pool->json, neu, *personStore);
        } catch (...) {
            fehler = std::current_exception();
        }
        if (fehler) {
            setStatus(tr("Mitarbeiter-Pool: Wiederherstellen fehlgeschlagen — ") + fehlerMeldung(fehler));
            co_return;
        }
        // The conflict is settled once the server has the kept state, whether or not the backup
        // succeeded.
        konfliktEntfernen(konflikt.id);
        setStatus(tr("Mitarbeiter-Pool") + behalten(gesichert));
        // m_status is the line set just above, so the failure also stays listed after another
        // status replaces it.
        if (!gesichert.gelungen())
            setNichtGesichert(m_nichtGesichert + QStringList{m_status});
        co_return;
    }

    // A copy, because version, flag and role change below while the conflict must keep the state
    // as it was sent.
    Project projekt = std::get<Project>(konflikt.gegenstand);
    std::exception_ptr fehler;
    try {
        const std::vector<ServerClient::ProjektInfo> infos = co_await client->projekteListe();
        const auto info = std::find_if(infos.begin(), infos.end(),
                                       [&](const ServerClient::ProjektInfo& i) { return i.id == konflikt.projektId; });
        // The server may have moved on since the conflict arose: noted at version 5 and now listed
        // at 8, the write must expect 8. A project that is no longer listed falls back to the
        // conflict's version.
        const qint64 erwartet = info != infos.end() ? info->version : konflikt.serverVersion;
        const qint64 neu = co_await client->projektSchreiben(konflikt.projektId, SyncDokumente::projektJSON(projekt), erwartet);
        projekt.serverVersion = neu;
        projekt.syncDirty = false;
        notizUmzuegeAngekommen(projekt, std::get<Project>(konflikt.gegenstand));
        // The copy carries the role from the time of the conflict; the list has the current one.
        if (info != infos.end())
            projekt.serverRolle = info->rolle;
    } catch (...) {
        fehler = std::current_exception();
    }
    if (fehler) {
        setStatus(SyncLauf::zitiert(konflikt.name) + tr(": Wiederherstellen fehlgeschlagen — ") + fehlerMeldung(fehler));
        co_return;
    }
    // Edits made after the conflict were never sent: they go to a backup
    // before the kept state replaces them, here after the last wait.
    const KonfliktSicherung::Ergebnis gesichert = unversandtSichern(projectStore, konflikt.projektId);
    // Without a backup the unsent edits stay in the store, still marked dirty, and the status line
    // says so.
    if (gesichert.gelungen())
        projectStore.applyFromSync(projekt);
    konfliktEntfernen(konflikt.id);
    setStatus(SyncLauf::zitiert(konflikt.name) + behalten(gesichert));
    if (!gesichert.gelungen())
        setNichtGesichert(m_nichtGesichert + QStringList{m_status});
}

void SyncEngine::setNichtGesichert(QStringList zeilen)
{
    if (zeilen == m_nichtGesichert)
        return;
    m_nichtGesichert = std::move(zeilen);
    Q_EMIT nichtGesichertChanged();
}

KonfliktSicherung::Ergebnis SyncEngine::unversandtSichern(const ProjectStore& projectStore, const QString& projektId) const
{
    if (const Project* lokal = projectStore.project(projektId); lokal && lokal->syncDirty)
        return KonfliktSicherung(m_datenOrdner).sichereProjekt(*lokal);
    // Nothing unsent means nothing to back up. The result names no file, and behalten() then
    // mentions no backup.
    return {};
}

KonfliktSicherung::Ergebnis SyncEngine::unversandtSichern(const PersonStore& personStore) const
{
    if (personStore.syncDirty())
        return KonfliktSicherung(m_datenOrdner).sichereJSON(SyncDokumente::personenJSON(personStore.datei()), QStringLiteral("mitarbeiter"));
    return {};
}

QString SyncEngine::behalten(const KonfliktSicherung::Ergebnis& gesichert)
{
    // Failure is asked first, since an empty file name alone is read below as "there was nothing
    // to back up".
    if (!gesichert.gelungen())
        return tr(": dein Stand auf dem Server wiederhergestellt — deine späteren, nicht gesendeten Änderungen ließen sich "
                  "nicht sichern (%1) und bleiben darum hier; der nächste Sync meldet dazu einen Konflikt")
            .arg(gesichert.fehler);
    if (gesichert.datei.isEmpty())
        return tr(": dein Stand wiederhergestellt");
    return tr(": dein Stand wiederhergestellt — deine späteren, nicht gesendeten Änderungen liegen in %1")
        .arg(QDir::toNativeSeparators(gesichert.datei));
}

void SyncEngine::konfliktVerwerfen(const QUuid& id)
{
    // Neither the server nor a store is touched; only the entry goes.
    konfliktEntfernen(id);
}

QCoro::Task<> SyncEngine::wiederherstellen(QString projektId, qint64 version, ProjectStore& projectStore)
{
    // No account and an address that yields no client end in the same error. Unlike
    // konfliktLokalBehalten(), this method throws to its caller and leaves the status line alone.
    const std::optional<ServerClient> client =
        m_konto ? ServerClient::erstellen(m_konto->url, m_konto->token) : std::nullopt;
    if (!client)
        throw ServerFehler::keineURL();
    co_await client->projektWiederherstellen(projektId, version);
    // The project is read anew because the restore call returns only a version number. If this
    // read or the backup fails, the server is already restored and only the local record stays as
    // it was.
    const ServerClient::ProjektStand stand = co_await client->projektLesen(projektId);
    // Local edits not sent yet would vanish under the restored version: keep them as a backup first.
    if (const KonfliktSicherung::Ergebnis gesichert = unversandtSichern(projectStore, projektId); !gesichert.gelungen())
        throw SyncFehler(tr("Deine nicht gesendeten Änderungen ließen sich nicht sichern (%1); der Stand hier bleibt.")
                             .arg(gesichert.fehler));
    projectStore.applyFromSync(SyncDokumente::projektVomServer(stand, projektId));
}

void SyncEngine::setLaeuft(bool laeuft)
{
    // The field is set before the signal, so a slot that asks the engine sees the new value.
    m_laeuft = laeuft;
    Q_EMIT laeuftChanged(laeuft);
}

void SyncEngine::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT statusChanged(status);
}

void SyncEngine::konfliktHinzu(SyncKonflikt konflikt)
{
    m_konflikte.push_back(std::move(konflikt));
    Q_EMIT konflikteChanged();
}

void SyncEngine::konfliktEntfernen(const QUuid& id)
{
    std::erase_if(m_konflikte, [&](const SyncKonflikt& k) { return k.id == id; });
    Q_EMIT konflikteChanged();
}

} // namespace kx
