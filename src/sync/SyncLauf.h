#pragma once

#include "base/SafePath.h"
#include "model/Project.h"
#include "model/Session.h"
#include "stores/RecordList.h"
#include "sync/ImHintergrund.h"
#include "sync/KonfliktSicherung.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"
#include "sync/SyncDokumente.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
class SessionStore;
class SyncEngine;

// One sync run: the client, the four stores and the lines the run collects.
// Every area is its own failure boundary; it reads the stores anew after
// each server call and looks records up by id, because the user goes on
// editing while the run waits for the server.
class SyncLauf {
    Q_DECLARE_TR_FUNCTIONS(SyncLauf)
public:
    SyncLauf(SyncEngine& engine, ServerClient client, ProjectStore& projectStore, PersonStore& personStore,
             SessionStore& sessionStore, BenutzerStore& benutzerStore);

    // The five areas in their order; never throws.
    QCoro::Task<> ausfuehren();

    // "Fehler: " and the error lines, else the message lines, else "Synchron".
    QString statusZeile() const;
    bool hatFehler() const { return !m_fehler.isEmpty(); }
    // The conflicts of this run whose local state could not be backed up, one line each.
    const QStringList& nichtGesichert() const { return m_nichtGesichert; }

    // A name as the status lines quote it, in the interface language's quotes.
    static QString zitiert(const QString& name);

private:
    using Bereich = QCoro::Task<> (SyncLauf::*)();
    // What the server work for one document leaves to do on this thread:
    // taking its outcome into the stores and the lines; none for nothing.
    using Anwendung = std::function<void()>;
    // The server work for one document (requests, and encoding and decoding
    // on the pool); it changes no store.
    using Holen = std::function<QCoro::Task<Anwendung>()>;

    // Documents of one area that travel at once.
    static constexpr std::size_t gleichzeitig = 4;
    // Documents done but waiting for an earlier one to be taken in, at most:
    // a late one must not idle the others, nor hold many decoded documents.
    static constexpr std::size_t wartendHoechstens = 4 * gleichzeitig;
    // The UI thread's time per turn for applying outcomes that are ready together.
    static constexpr qint64 anwendenMs = 4;

    // How a write of a changed document ended: the new version, or the
    // server's refusal that the area reports and goes on from.
    struct Schreibergebnis {
        std::optional<qint64> version;
        std::optional<ServerFehler> abgelehnt;
        bool konflikt() const { return abgelehnt && abgelehnt->art() == ServerFehler::Art::konflikt; }
    };

    // Runs one area as its own failure boundary: what it throws becomes one
    // error line with the prefix, and the next area goes on.
    QCoro::Task<> bereich(QString praefix, Bereich schritt);
    // Runs the work of up to `gleichzeitig` documents at once and applies
    // their outcomes one by one in list order, so stores and lines follow
    // the list as if the documents went one after another, a few
    // milliseconds of applying per turn of the event loop. A document that
    // takes long holds up the applying, not the work of the next ones (up to
    // `wartendHoechstens` outcomes wait for their turn). After the first
    // failure nothing new starts; the work under way still ends and what it
    // got is applied (a write the server took must reach the store); then
    // the failure ends the area.
    QCoro::Task<> nebeneinander(std::vector<Holen> arbeiten);
    // The work for the listed documents in list order: the first entry of an
    // id wins, and an id that is unsafe as a store key and a backup file name
    // becomes an error line in its place (ungueltig with the quoted id for %1).
    template<class Info>
    std::vector<Holen> gelistet(const std::vector<Info>& infos, QSet<QString>& ids, const QString& ungueltig,
                                QCoro::Task<Anwendung> (SyncLauf::*abgleichen)(Info))
    {
        std::vector<Holen> arbeiten;
        for (const Info& info : infos) {
            if (ids.contains(info.id))
                continue;
            ids.insert(info.id);
            if (SafePath::isSafeComponent(info.id))
                arbeiten.push_back([this, info, abgleichen] { return (this->*abgleichen)(info); });
            else
                arbeiten.push_back([this, zeile = ungueltig.arg(zitiert(info.id))] { return ohneServer([this, zeile] { fehler(zeile); }); });
        }
        return arbeiten;
    }
    // Lets the event loop turn once; a turn still pending when kontext goes is dropped.
    static QCoro::Task<> naechsteRunde(QObject& kontext);
    // The works under way of one nebeneinander() call, and where it waits for
    // the next of them to end. Shared with the works, which may outlive a
    // run that goes away.
    struct Unterwegs {
        QPointer<QObject> kontext; // the waiting call's; gone with it
        std::size_t laufend = 0;
        bool gescheitert = false; // by any work, also one not yet due to be applied
        std::coroutine_handle<> wartet;
        void fertig();
    };
    // Until the next work under way ends (by the event loop).
    static QCoro::Task<> naechsteFertig(Unterwegs& unterwegs);
    // Runs the work, notes its failure as soon as it happens and its end.
    static QCoro::Task<Anwendung> beobachtet(Holen holen, std::shared_ptr<Unterwegs> unterwegs);
    // The sent record, clean, copied on the pool while its write travels:
    // copying a large record is felt on the UI thread. Taken in only while
    // the store still holds the record sent.
    template<class Dokument> static QFuture<Hintergrundergebnis<Dokument>> sauberKopiert(std::shared_ptr<const Dokument> gesendet)
    {
        return imHintergrund([gesendet] { return SyncDokumente::hochgeladen(gesendet, gesendet, 0); });
    }
    // That copy under the version the write got.
    template<class Dokument> static QCoro::Task<Dokument> hochgeladenKopie(QFuture<Hintergrundergebnis<Dokument>> kopie, qint64 version)
    {
        auto genommene = genommen(std::move(kopie));
        Dokument d = co_await genommene;
        d.serverVersion = version;
        co_return d;
    }
    // An outcome that needs no server call.
    static QCoro::Task<Anwendung> ohneServer(Anwendung anwendung);
    // Awaits the write of a changed document; a version conflict or a refused
    // write (403) comes back as the refusal, every other failure propagates.
    static QCoro::Task<Schreibergebnis> geschrieben(QCoro::Task<qint64> schreiben);
    // The ids of the local documents the server did not list, in store order.
    template<class Dokumente> static QStringList nichtGelistet(const Dokumente& dokumente, const QSet<QString>& gelistet)
    {
        QStringList ids;
        for (const auto& d : dokumente)
            if (!gelistet.contains(d.id))
                ids.append(d.id);
        return ids;
    }

    QCoro::Task<> personenBereich();
    void personenKonflikt(const ServerClient::DokumentStand& server);
    void entwuerfeKonflikt(const ServerClient::DokumentStand& server);
    QCoro::Task<> entwuerfeBereich();
    QCoro::Task<> projekteBereich();
    QCoro::Task<Anwendung> projektAbgleichen(ServerClient::ProjektInfo info);
    QCoro::Task<Project> projektVomServer(QString id);
    // A project's local state backed up at a conflict: the file, and the copy kept for "keep mine".
    struct ProjektGesichert {
        KonfliktSicherung::Ergebnis sicherung;
        Project lokal;
    };
    QFuture<Hintergrundergebnis<ProjektGesichert>> projektSichern(RecordList<Project>::Ptr gesendet) const;
    void projektKonflikt(const ServerClient::ProjektInfo& info, const RecordList<Project>::Ptr& gesendet, Project vomServer,
                         ProjektGesichert gesichert);
    UmzuegeNachgeholt umzuegeNachholen(Project& vomServer, const Project& lokal) const;
    bool haeltVerlaesslich(const Project& halter, const QUuid& notizId) const;
    QCoro::Task<Anwendung> projektNurHier(QString id);
    void projektHochgeladen(const RecordList<Project>::Ptr& gesendet, Project kopie, const QString& rolle);
    QCoro::Task<> sessionsBereich();
    QCoro::Task<Anwendung> sessionAbgleichen(ServerClient::SessionInfo info);
    QCoro::Task<Session> sessionVomServer(QString id);
    QFuture<Hintergrundergebnis<KonfliktSicherung::Ergebnis>> sessionSichern(RecordList<Session>::Ptr gesendet) const;
    void sessionKonflikt(const RecordList<Session>::Ptr& gesendet, Session vomServer, KonfliktSicherung::Ergebnis gesichert);
    QCoro::Task<Anwendung> sessionAnlegen(QString id);
    void sessionHochgeladen(const RecordList<Session>::Ptr& gesendet, Session kopie);
    QCoro::Task<> externBereich();

    void fehler(const QString& praefix, std::exception_ptr e);
    // A conflict whose local state could not be backed up: nothing is taken
    // from the server, so the state stays here and the next run meets the
    // conflict again.
    void nichtGesichert(const QString& praefix, const QString& grund);
    void fehler(const QString& zeile) { m_fehler.append(gekuerzt(zeile)); }
    void meldung(const QString& zeile) { m_meldungen.append(gekuerzt(zeile)); }

    SyncEngine& m_engine;
    ServerClient m_client;
    ProjectStore& m_projectStore;
    PersonStore& m_personStore;
    SessionStore& m_sessionStore;
    BenutzerStore& m_benutzerStore;
    KonfliktSicherung m_sicherung;
    // The projects' versions as the server listed them at the start of the area.
    QHash<QString, qint64> m_gelistet;
    QStringList m_fehler;
    QStringList m_nichtGesichert;
    QStringList m_meldungen;
};

} // namespace kx
