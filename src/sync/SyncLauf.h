#pragma once

#include "model/Project.h"
#include "model/Session.h"
#include "sync/KonfliktSicherung.h"
#include "sync/ServerClient.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <exception>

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
public:
    SyncLauf(SyncEngine& engine, ServerClient client, ProjectStore& projectStore, PersonStore& personStore,
             SessionStore& sessionStore, BenutzerStore& benutzerStore);

    // The five areas in their order; never throws.
    QCoro::Task<> ausfuehren();

    // "Fehler: " and the error lines, else the message lines, else "Synchron".
    QString statusZeile() const;

private:
    QCoro::Task<> personen();
    QCoro::Task<> entwuerfe();
    QCoro::Task<> projekte();
    QCoro::Task<> sessions();
    QCoro::Task<> extern_();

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
    void fehler(const QString& zeile) { m_fehler.append(zeile); }
    void meldung(const QString& zeile) { m_meldungen.append(zeile); }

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
