/*
 * Sets up a self-contained world for tests of the notes screen: SetUp pins the clock, points the
 * AI settings at a local test server and builds the stores, then the run object that works on
 * them. The screen itself is built only when a test calls oeffnen(), so stores can be filled or
 * replaced first. Two ways in exist for a note: notiz() builds one in memory, and freigeben() puts
 * one into a project. The lookup helpers find cards and their child widgets by object name and
 * need an opened view.
 */
#pragma once

#include "ai/Config.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/Kind.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "sync/SyncEngine.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/workspace/NotizKarte.h"
#include "ui/workspace/NotizLauf.h"
#include "ui/workspace/NotizenView.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

// Real stores in a private data folder, the notes' run object, a notes
// screen over them, and an LLM service on loopback.
class NotizenFixture : public IsolatedTest {
protected:
    // The settings are saved before the run and any view exist, so both start with a provider
    // configured. The stores come before lauf, which is constructed on them.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
        server = std::make_unique<LLMTestServer>();
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + QStringLiteral("/v1"), QStringLiteral("m"),
                                            QStringLiteral("k")}));
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
        benutzer = std::make_unique<BenutzerStore>();
        sync = std::make_unique<SyncEngine>();
        lauf = std::make_unique<NotizLauf>(*projects, *personen, *benutzer,
                                           [this](const QUrl& datei, const FehlerZeile::Melder&) { gezeigt.append(datei.toLocalFile()); });
    }

    // Objects go before what they refer to: the view first, then the run, then the stores.
    // Resetting a store earlier would leave references to it dangling.
    void TearDown() override
    {
        view.reset();
        lauf.reset();
        sync.reset();
        benutzer.reset();
        personen.reset();
        projects.reset();
        server.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // A project with its own id (ids come from the clock).
    Project projekt(const QString& name)
    {
        Clock::advance(1000);
        return projects->create(name);
    }

    // Calling this again replaces the screen, so widget pointers taken from the previous one must
    // not be used afterwards.
    NotizenView& oeffnen()
    {
        view = std::make_unique<NotizenView>(NotizenView::Umgebung{*projects, *personen, *sync, *benutzer, *lauf,
                                                                   [this](const QString& id) { geoeffnet.append(id); }});
        view->resize(1000, 900);
        view->show();
        return *view;
    }

    static Notiz notiz(const QString& projektId, const QString& text, Notiz::Zustand zustand = Notiz::Zustand::entwurf)
    {
        Notiz n;
        n.id = QUuid::createUuid();
        n.projektId = projektId;
        n.zustand = zustand;
        n.erstelltAm = Date::now();
        n.fassungen.push_back(NotizFassung::neu(1, text, std::nullopt));
        return n;
    }

    // A note released into the project, as stored.
    Notiz freigeben(const QString& projektId, const QString& text)
    {
        // The note goes to the front: after releasing A and then B, notizen[0] is B and notizen[1]
        // is A.
        Notiz n = notiz(projektId, text, Notiz::Zustand::offen);
        EXPECT_TRUE(projects->aendern(projektId, [&](Project& p) { p.notizen.insert(p.notizen.begin(), n); }));
        return n;
    }

    // The id must exist, since the pointer is dereferenced unchecked.
    const Project& gespeichert(const QString& id) const { return *projects->project(id); }

    // The cards built so far, in list order.
    std::vector<NotizKarte*> karten() const
    {
        std::vector<NotizKarte*> out;
        for (QWidget* k : view->findChild<ZeilenListe*>(QStringLiteral("notizen"))->zeilen())
            out.push_back(qobject_cast<NotizKarte*>(k));
        return out;
    }
    NotizKarte* karte(const QUuid& id) const
    {
        for (NotizKarte* k : karten())
            if (k->objectName() == QStringLiteral("notiz-") + id.toString(QUuid::WithoutBraces))
                return k;
        return nullptr;
    }
    // Null means either that no card is listed for the note or that its card has no such child, so
    // a test can assert that a button is absent.
    template<class W = QPushButton> W* knopf(const QUuid& id, const char* name) const
    {
        NotizKarte* k = karte(id);
        return k ? k->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    // A hidden label counts as no message, whatever text it still holds.
    QString meldung() const { return kind<QLabel>(view, "meldung")->isVisible() ? kind<QLabel>(view, "meldung")->text() : QString(); }

    std::unique_ptr<LLMTestServer> server;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<BenutzerStore> benutzer;
    std::unique_ptr<SyncEngine> sync;
    std::unique_ptr<NotizLauf> lauf;
    std::unique_ptr<NotizenView> view;
    QStringList gezeigt;
    QStringList geoeffnet;
};

} // namespace kx::test
