#pragma once

#include "base/Date.h"
#include "sync/KonfliktSicherung.h"
#include "sync/ServerKonto.h"
#include "sync/SyncKonflikt.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>
#include <vector>

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
class SessionStore;

// The one sync controller of the process: what the screens show about the
// synchronisation, the signed-in account, the debounce that turns local
// edits into sync runs, the run itself, conflict resolution and restore.
// Main thread only. The stores are not owned: every operation takes them.
class SyncEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool laeuft READ laeuft NOTIFY laeuftChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
public:
    static constexpr std::chrono::milliseconds debounceZeit{5000};

    // Reads the account from server.json of the data folder.
    explicit SyncEngine(QObject* parent = nullptr);
    SyncEngine(const QString& datenOrdner, QObject* parent);

    bool laeuft() const { return m_laeuft; }
    const QString& status() const { return m_status; }
    const std::optional<Date>& lastSync() const { return m_lastSync; }
    const std::vector<SyncKonflikt>& konflikte() const { return m_konflikte; }
    // Conflicts whose local state could not be backed up, so it stays here
    // unsent: one line each, from the last run and from keep-mine since. The
    // next run that gets past them clears them.
    const QStringList& nichtGesichert() const { return m_nichtGesichert; }
    const std::optional<ServerKonto>& kontoAktuell() const { return m_konto; }
    const QString& datenOrdner() const { return m_datenOrdner; }

    // Signs an account in (saved to server.json, owner-only) or out (file
    // removed); writes the user default hatteServerKonto; clears status and
    // lastSync. Starts no run.
    void setKonto(const std::optional<ServerKonto>& konto);

    // A counted change of projects, people or sessions: (re)starts the
    // 5-second wait, after which one run follows. A wait that ends while a
    // run is in progress waits again after that run, so edits made during a
    // run are sent by the next one.
    void changed(ProjectStore& projectStore, PersonStore& personStore, SessionStore& sessionStore,
                 BenutzerStore& benutzerStore);

    // One sync run over the five areas. Never fails: everything to report
    // ends in status. Returns at once without an account or while a run is
    // in progress.
    QCoro::Task<> syncNow(ProjectStore& projectStore, PersonStore& personStore, SessionStore& sessionStore,
                          BenutzerStore& benutzerStore);

    // Keep-mine: writes the state saved at conflict time over the server's
    // current version. Local edits made after the conflict and not sent yet
    // are first backed up in konflikte/; the status line names the file.
    // Never fails: the outcome is the status line.
    QCoro::Task<> konfliktLokalBehalten(SyncKonflikt konflikt, ProjectStore& projectStore, PersonStore* personStore);
    // Keep the server's state: the entry goes, the backup file stays.
    void konfliktVerwerfen(const QUuid& id);

    // Makes an older server version of the project current again and takes
    // it into the store; a local copy with unsent changes is first kept as a
    // backup file in konflikte/. Throws ServerFehler (keineURL without an account)
    // and the errors of the server calls.
    QCoro::Task<> wiederherstellen(QString projektId, qint64 version, ProjectStore& projectStore);

    // Tests shorten the wait.
    void setDebounceZeit(std::chrono::milliseconds zeit) { m_debounce.setInterval(zeit); }

Q_SIGNALS:
    void laeuftChanged(bool laeuft);
    void statusChanged(const QString& status);
    void lastSyncChanged();
    void konflikteChanged();
    void nichtGesichertChanged();
    void kontoChanged();
    // A run that got past its guard has finished.
    void laufBeendet();

private:
    friend class SyncLauf;

    void debounceAbgelaufen();
    void setLaeuft(bool laeuft);
    void setStatus(const QString& status);
    void setNichtGesichert(QStringList zeilen);
    void konfliktHinzu(SyncKonflikt konflikt);
    void konfliktEntfernen(const QUuid& id);
    // Backs up local edits the server has not got yet (a project, the pool)
    // in konflikte/ before something replaces them; the file, or empty when
    // nothing was unsent. A backup that failed names why: then nothing is replaced.
    KonfliktSicherung::Ergebnis unversandtSichern(const ProjectStore& projectStore, const QString& projektId) const;
    KonfliktSicherung::Ergebnis unversandtSichern(const PersonStore& personStore) const;
    // The end of keep-mine's status line after what was kept.
    static QString behalten(const KonfliktSicherung::Ergebnis& gesichert);

    QString m_datenOrdner;
    bool m_laeuft = false;
    QString m_status;
    std::optional<Date> m_lastSync;
    std::vector<SyncKonflikt> m_konflikte;
    QStringList m_nichtGesichert;
    std::optional<ServerKonto> m_konto;

    QTimer m_debounce;
    bool m_nachLauf = false; // the wait ended during a run: wait again after it
    QPointer<ProjectStore> m_projectStore;
    QPointer<PersonStore> m_personStore;
    QPointer<SessionStore> m_sessionStore;
    QPointer<BenutzerStore> m_benutzerStore;
};

} // namespace kx
