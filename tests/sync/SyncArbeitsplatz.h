#pragma once

#include "base/Clock.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "sync/ServerClient.h"
#include "sync/SyncEngine.h"

#include <QDir>

#include <gtest/gtest.h>

#include "QStringDruck.h"

#include <memory>

namespace kx::test {

// One workstation: its own data folder with the four stores and a sync
// engine. The stores and the engine take their folder when they are made,
// so two workstations live side by side in one process.
class Arbeitsplatz {
public:
    explicit Arbeitsplatz(const QString& datenHome)
        : m_umgebung(datenHome)
        , projekte(std::make_unique<ProjectStore>())
        , personen(std::make_unique<PersonStore>())
        , sessions(std::make_unique<SessionStore>())
        , entwuerfe(std::make_unique<BenutzerStore>())
        , engine(std::make_unique<SyncEngine>())
    {
        m_umgebung.zurueck();
    }

    // Signs in through the real login, as the settings window does.
    void anmelden(SyncTestServer& server, const QString& username)
    {
        engine->setKonto(warte(ServerClient::login(server.url(), server.tenant(), username, QStringLiteral("geheim"))));
    }

    void sync() { warte(engine->syncNow(*projekte, *personen, *sessions, *entwuerfe)); }
    void changed() { engine->changed(*projekte, *personen, *sessions, *entwuerfe); }

    // A new project; the clock moves on a second so the next one gets another id.
    Project neuesProjekt(const QString& name)
    {
        const Project p = projekte->create(name);
        Clock::advance(1000);
        return p;
    }
    const Project& projekt(const QString& id) const { return *projekte->project(id); }
    // A meeting with a line of transcript, so that the next run uploads it.
    Session neueBesprechung(const QString& id)
    {
        Session s;
        s.id = id;
        s.title = QStringLiteral("Jour fixe");
        s.segments.push_back({0, 1, QStringLiteral("Hallo")});
        sessions->add(s);
        return s;
    }
    void umbenennen(const QString& id, const QString& name)
    {
        Project p = projekt(id);
        p.name = name;
        projekte->update(p);
    }

    QString datenOrdner() const { return engine->datenOrdner(); }
    QStringList konfliktDateien() const
    {
        return QDir(datenOrdner() + QStringLiteral("/konflikte")).entryList(QDir::Files, QDir::Name);
    }

private:
    // Points XDG_DATA_HOME at the workstation's folder while its members are made.
    class Umgebung {
    public:
        explicit Umgebung(const QString& datenHome) : m_alt(qgetenv("XDG_DATA_HOME"))
        {
            qputenv("XDG_DATA_HOME", datenHome.toUtf8());
        }
        void zurueck() { qputenv("XDG_DATA_HOME", m_alt); }

    private:
        QByteArray m_alt;
    };

    Umgebung m_umgebung;

public:
    std::unique_ptr<ProjectStore> projekte;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<BenutzerStore> entwuerfe;
    std::unique_ptr<SyncEngine> engine;
};

// A test server with the users "anna" and "bert" and two workstations A and
// B, signed in as anna (A) and bert (B). The clock is pinned.
class SyncLaufTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::LocalTime));
        server = std::make_unique<SyncTestServer>();
        server->benutzerAnlegen(QStringLiteral("anna"));
        server->benutzerAnlegen(QStringLiteral("bert"));
        a = std::make_unique<Arbeitsplatz>(env().root() + QStringLiteral("/a"));
        b = std::make_unique<Arbeitsplatz>(env().root() + QStringLiteral("/b"));
        a->anmelden(*server, QStringLiteral("anna"));
        b->anmelden(*server, QStringLiteral("bert"));
        server->anfragenLoeschen();
    }
    void TearDown() override
    {
        a.reset();
        b.reset();
        server.reset();
        IsolatedTest::TearDown();
    }

    // Bert becomes a member of the project.
    void teilen(const QString& projektId, const QString& rolle = QStringLiteral("projekt_user"))
    {
        server->setRolle(projektId, QStringLiteral("bert"), rolle);
    }

    // A's new project, uploaded and taken in by Bert as a member.
    Project geteiltesProjekt(const QString& name)
    {
        const Project p = a->neuesProjekt(name);
        a->sync();
        teilen(p.id);
        b->sync();
        return p;
    }

    // A shared project that A renames to "A" and Bert to "B" (or the names
    // given); A's run comes first, so Bert's ends in a conflict.
    Project projektKonflikt(const QString& nameA = QStringLiteral("A"), const QString& nameB = QStringLiteral("B"))
    {
        const Project p = geteiltesProjekt(QStringLiteral("Neubau"));
        a->umbenennen(p.id, nameA);
        b->umbenennen(p.id, nameB);
        a->sync();
        b->sync();
        return p;
    }

    // The methods and paths of the requests so far, as "GET projekte".
    QStringList anfragen() const
    {
        QStringList out;
        for (const auto& r : server->anfragen())
            out.append(r.methode + u' ' + r.pfad);
        return out;
    }

    std::unique_ptr<SyncTestServer> server;
    std::unique_ptr<Arbeitsplatz> a;
    std::unique_ptr<Arbeitsplatz> b;
};

} // namespace kx::test
