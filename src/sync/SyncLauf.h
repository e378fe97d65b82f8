#pragma once

#include "model/Project.h"
#include "model/Session.h"
#include "sync/KonfliktSicherung.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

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

    // A name as the status lines quote it.
    static QString zitiert(const QString& name);

private:
    using Bereich = QCoro::Task<> (SyncLauf::*)();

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
    // Whether a listed id is taken up: the first entry of an id wins, and an
    // id that is unsafe as a store key and a backup file name is an error
    // line (ungueltig with the quoted id for %1).
    bool neuGelistet(const QString& id, QSet<QString>& gelistet, const QString& ungueltig);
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
    QCoro::Task<> entwuerfeBereich();
    QCoro::Task<> projekteBereich();
    QCoro::Task<> projektAbgleichen(ServerClient::ProjektInfo info);
    QCoro::Task<> projektKonflikt(ServerClient::ProjektInfo info, Project gesendet);
    QCoro::Task<> projektAnlegen(QString id);
    void projektHochgeladen(const Project& gesendet, qint64 version, const QString& rolle);
    QCoro::Task<> sessionsBereich();
    QCoro::Task<> sessionAbgleichen(ServerClient::SessionInfo info);
    QCoro::Task<> sessionKonflikt(ServerClient::SessionInfo info, Session gesendet);
    QCoro::Task<> sessionAnlegen(QString id);
    void sessionHochgeladen(const Session& gesendet, qint64 version);
    QCoro::Task<> externBereich();

    void fehler(const QString& praefix, std::exception_ptr e);
    void fehler(const QString& zeile) { m_fehler.append(gekuerzt(zeile)); }
    void meldung(const QString& zeile) { m_meldungen.append(gekuerzt(zeile)); }

    SyncEngine& m_engine;
    ServerClient m_client;
    ProjectStore& m_projectStore;
    PersonStore& m_personStore;
    SessionStore& m_sessionStore;
    BenutzerStore& m_benutzerStore;
    KonfliktSicherung m_sicherung;
    QStringList m_fehler;
    QStringList m_meldungen;
};

} // namespace kx
