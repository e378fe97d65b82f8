/*
 * Runs the person pool and a user's note drafts through sync between workstations that share one
 * test server. Cases change a store, run sync, and compare the stores, the server's document, the
 * status text and the backup files under konflikte/. The order of runs decides the outcome: the
 * workstation that sends first raises the server's version, and an unsent change on the other then
 * meets a conflict. The server's state wins and the local one goes to a backup. For the pool the
 * engine also keeps an entry from which the local state can be restored; drafts leave none.
 */
#include "SyncArbeitsplatz.h"

#include "sync/SyncDokumente.h"

#include <QFile>
#include <QFileInfo>

namespace kx::test {
namespace {

// A fresh id on each call makes update() add an entry, even for a name the pool already holds.
Person person(const QString& name)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    return p;
}

Notiz notiz(const QString& titel)
{
    Notiz n;
    n.id = QUuid::createUuid();
    n.titel = titel;
    n.erstelltAm = Date::now();
    return n;
}

// Keeps the store's order, so comparisons with the result check the order of the persons as well
// as their names.
QStringList namen(const PersonStore& store)
{
    QStringList out;
    for (const Person& p : store.personen())
        out.append(p.name);
    return out;
}

// A and B share a pool with "Eva"; A adds "Von A" and uploads it, B adds
// "Von B" without a run yet, so B's next run meets a conflict.
void beideAendernDenPool(Arbeitsplatz& a, Arbeitsplatz& b)
{
    // "Eva" has to reach both before either adds a person: both then stand at version 1, A's
    // second upload makes the server's 2, and B's unsent change still rests on 1.
    a.personen->update(person(QStringLiteral("Eva")));
    a.sync();
    b.sync();
    a.personen->update(person(QStringLiteral("Von A")));
    a.sync();
    b.personen->update(person(QStringLiteral("Von B")));
}

TEST_F(SyncLaufTest, PoolTravelsFromAToB)
{
    a->personen->update(person(QStringLiteral("Eva")));
    a->sync();
    EXPECT_EQ(server->personenVersion(), 1);
    EXPECT_FALSE(a->personen->syncDirty());
    EXPECT_EQ(a->personen->serverVersion(), 1);
    // Version and dirty mark are bookkeeping of one workstation: the uploaded document carries
    // them as 0 and false, although A itself now stands at version 1.
    const auto hochgeladen = decodeJson<PersonStore::Datei>(server->personenJson().toUtf8());
    ASSERT_TRUE(hochgeladen);
    EXPECT_EQ(hochgeladen->serverVersion, 0);
    EXPECT_FALSE(hochgeladen->syncDirty);

    b->sync();
    EXPECT_EQ(b->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(namen(*b->personen), QStringList{QStringLiteral("Eva")});
    EXPECT_EQ(b->personen->serverVersion(), 1);
    EXPECT_FALSE(b->personen->syncDirty());
}

TEST_F(SyncLaufTest, CleanPoolIsUploadedOnlyWhenTheServerHasNoneAndItHasPersons)
{
    // An empty pool is not uploaded, even though the server has none, so its version stays 0.
    a->sync();
    EXPECT_EQ(server->personenVersion(), 0);

    // Not dirty, but the server has no pool: the first upload, expected version 0.
    a->personen->update(person(QStringLiteral("Eva")));
    // Clears the dirty mark that update() set and puts the local version at 9. The upload can then
    // only come from the server having no pool, and its If-Match has to be 0, not the local 9.
    a->personen->hochgeladen(9);
    a->sync();
    EXPECT_EQ(server->anfragen(QStringLiteral("PUT"), QStringLiteral("personen")).front().kopf("If-Match"), "0");
    EXPECT_EQ(a->personen->serverVersion(), 1);

    // Local version above the server's and clean: nothing happens.
    a->personen->hochgeladen(9);
    // Drops the PUT of the first upload from the record, so the check below sees this run's
    // requests alone.
    server->anfragenLoeschen();
    a->sync();
    EXPECT_TRUE(server->anfragen(QStringLiteral("PUT"), QStringLiteral("personen")).empty());
    EXPECT_EQ(a->personen->serverVersion(), 9);
}

TEST_F(SyncLaufTest, PoolConflictBacksUpTakesTheServersPoolAndKeepsOneEntry)
{
    beideAendernDenPool(*a, *b);
    // Taken before the run, which replaces B's pool. The same bytes are expected in the backup, in
    // the conflict entry and, after keep-mine, on the server.
    const QByteArray lokal = SyncDokumente::personenJSON(b->personen->datei());
    b->sync();
    // The backup's name ends in the seconds of Clock, so building it after the run matches only as
    // long as Clock has not moved on in between.
    const QString datei = QStringLiteral("mitarbeiter-%1.json").arg(Clock::now().toSecsSinceEpoch());
    EXPECT_EQ(b->engine->status(),
              QStringLiteral("Mitarbeiter: Konflikt — Server-Stand übernommen, dein Stand gesichert (%1)").arg(datei));
    EXPECT_EQ(b->konfliktDateien(), QStringList{datei});
    QFile gesichert(b->datenOrdner() + QStringLiteral("/konflikte/") + datei);
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(gesichert.readAll(), lokal);
    // The pools are not merged: "Von B" is gone from the store and lives on in the backup and the
    // entry.
    EXPECT_EQ(namen(*b->personen), (QStringList{QStringLiteral("Eva"), QStringLiteral("Von A")}));
    EXPECT_EQ(b->personen->serverVersion(), 2);
    EXPECT_FALSE(b->personen->syncDirty());
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    // A copy, because it is still compared and handed to the engine after further runs.
    const SyncKonflikt konflikt = b->engine->konflikte().front();
    EXPECT_EQ(konflikt.name, QStringLiteral("Mitarbeiter-Pool"));
    EXPECT_EQ(konflikt.projektId, QString());
    EXPECT_EQ(konflikt.serverVersion, 2);
    // std::get throws if the entry holds another alternative, so this line checks the kind of
    // conflict too.
    EXPECT_EQ(std::get<SyncKonflikt::Mitarbeiter>(konflikt.gegenstand).json, lokal);

    // A second conflict: another backup and message, still one entry.
    Clock::advance(1000);
    a->personen->update(person(QStringLiteral("Noch von A")));
    a->sync();
    b->personen->update(person(QStringLiteral("Noch von B")));
    b->sync();
    EXPECT_EQ(b->konfliktDateien().size(), 2u);
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    // The entry left is the first conflict's, unchanged. Keep-mine below therefore brings back
    // "Von B" and not "Noch von B".
    EXPECT_EQ(b->engine->konflikte().front(), konflikt);

    // Keep mine: without the people store it cannot, with it the saved pool wins.
    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, nullptr));
    EXPECT_EQ(b->engine->status(), QStringLiteral("Mitarbeiter-Pool: Wiederherstellen nicht möglich"));
    // A failed restore leaves the entry in place, so the same conflict can be resolved by the next
    // call.
    EXPECT_EQ(b->engine->konflikte().size(), 1u);
    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, b->personen.get()));
    EXPECT_EQ(b->engine->status(), QStringLiteral("Mitarbeiter-Pool: dein Stand wiederhergestellt"));
    EXPECT_TRUE(b->engine->konflikte().empty());
    EXPECT_EQ(namen(*b->personen), (QStringList{QStringLiteral("Eva"), QStringLiteral("Von B")}));
    EXPECT_EQ(b->personen->serverVersion(), server->personenVersion());
    EXPECT_EQ(server->personenJson().toUtf8(), lokal);
}

// A person added after the pool conflict was never sent: keep-mine backs the
// pool up with it before the kept pool replaces it.
TEST_F(SyncLaufTest, KeepMineOfThePoolBacksUpPersonsAddedAfterTheConflict)
{
    beideAendernDenPool(*a, *b);
    b->sync();
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    const SyncKonflikt konflikt = b->engine->konflikte().front();
    b->personen->update(person(QStringLiteral("Später von B")));
    // At this point the pool is the server's plus the new person: "Eva", "Von A", "Später von B".
    // These bytes must turn up in the second backup.
    const QByteArray spaeter = SyncDokumente::personenJSON(b->personen->datei());

    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, b->personen.get()));
    EXPECT_EQ(namen(*b->personen), (QStringList{QStringLiteral("Eva"), QStringLiteral("Von B")}));
    const QStringList dateien = b->konfliktDateien();
    ASSERT_EQ(dateien.size(), 2u) << dateien.join(u' ').toStdString();
    // Picks the backup that is not the conflict's own: with two files the index is 0 or 1, and 1
    // minus it is the other. If the conflict's file were not listed, indexOf gives -1, value(2) an
    // empty string, and opening the folder path fails below.
    const QString neu = dateien.value(1 - dateien.indexOf(QFileInfo(konflikt.gesichertePfad).fileName()));
    QFile gesichert(b->datenOrdner() + QStringLiteral("/konflikte/") + neu);
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(gesichert.readAll(), spaeter);
    // QFile::fileName() returns the path the object was built with, so this status names the full
    // path, where the conflict message gives the bare file name.
    EXPECT_EQ(b->engine->status(),
              QStringLiteral("Mitarbeiter-Pool: dein Stand wiederhergestellt — deine späteren, nicht gesendeten Änderungen liegen in %1")
                  .arg(gesichert.fileName()));
}

TEST_F(SyncLaufTest, PoolProjectsFailureAndConflictTogether)
{
    beideAendernDenPool(*a, *b);
    // The pool conflict happens in the same run as this failure. The status shows the error alone,
    // so the entry and the backup are what still tell of the conflict.
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = QStringLiteral("projekte"), .status = 500});
    b->sync();
    EXPECT_EQ(b->engine->status(), QStringLiteral("Fehler: Projekte: Server-Fehler 500"));
    EXPECT_EQ(b->engine->konflikte().size(), 1u);
    EXPECT_EQ(b->konfliktDateien().size(), 1u);
}

TEST_F(SyncLaufTest, DraftsTravelAndAnOldServerWithoutThemIsNoError)
{
    a->entwuerfe->anlegen(notiz(QStringLiteral("Idee")));
    a->sync();
    EXPECT_EQ(server->benutzerDocVersion(QStringLiteral("anna")), 1);
    EXPECT_FALSE(a->entwuerfe->syncDirty());

    // Anna on a second workstation.
    Arbeitsplatz zweiter(env().root() + QStringLiteral("/a2"));
    // Same user but a data folder of its own, so the draft can only arrive by way of the server.
    zweiter.anmelden(*server, QStringLiteral("anna"));
    zweiter.sync();
    ASSERT_EQ(zweiter.entwuerfe->entwuerfe().size(), 1u);
    EXPECT_EQ(zweiter.entwuerfe->entwuerfe().front().titel, QStringLiteral("Idee"));

    for (const int status : {404, 405}) {
        server->setBenutzerDocStatus(status);
        a->entwuerfe->anlegen(notiz(QStringLiteral("Noch eine")));
        a->sync();
        EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
        // No error is shown, yet the drafts stay marked as unsent, so the mark must not be cleared
        // on these answers.
        EXPECT_TRUE(a->entwuerfe->syncDirty());
    }
}

// Drafts the server has not got are the user's typing: the server's drafts
// win, the local ones go to an owner-only backup first.
TEST_F(SyncLaufTest, DraftsConflictTakesTheServersDraftsAfterABackupOfTheLocalOnes)
{
    Arbeitsplatz zweiter(env().root() + QStringLiteral("/a2"));
    zweiter.anmelden(*server, QStringLiteral("anna"));
    a->entwuerfe->anlegen(notiz(QStringLiteral("Erste")));
    a->sync();
    zweiter.sync();
    a->entwuerfe->anlegen(notiz(QStringLiteral("Von A")));
    a->sync();
    // The second workstation took "Erste" at version 1 and A has since sent "Von A", so this draft
    // is added to an outdated state.
    zweiter.entwuerfe->anlegen(notiz(QStringLiteral("Nur hier")));
    const std::vector<Notiz> lokal = zweiter.entwuerfe->entwuerfe();
    zweiter.sync();
    const QString datei = QStringLiteral("entwuerfe-%1.json").arg(Clock::now().toSecsSinceEpoch());
    EXPECT_EQ(zweiter.engine->status(), QStringLiteral("Entwürfe: Stand vom Server übernommen, dein Stand gesichert (%1)").arg(datei));
    ASSERT_EQ(zweiter.entwuerfe->entwuerfe().size(), 2u);
    EXPECT_EQ(zweiter.entwuerfe->entwuerfe().front().titel, QStringLiteral("Von A"));
    EXPECT_FALSE(zweiter.entwuerfe->syncDirty());
    // Without an entry there is no keep-mine for drafts: the backup is where "Nur hier" remains.
    EXPECT_TRUE(zweiter.engine->konflikte().empty());
    ASSERT_EQ(zweiter.konfliktDateien(), QStringList{datei});
    QFile gesichert(zweiter.datenOrdner() + QStringLiteral("/konflikte/") + datei);
    // Masks out the read bits of group and others; an empty result means neither is set.
    EXPECT_EQ(gesichert.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    const auto gelesen = decodeJson<BenutzerStore::Datei>(gesichert.readAll());
    ASSERT_TRUE(gelesen);
    // Reduces each draft to id plus title, so the comparison covers identity, title and order but
    // no other field.
    const auto titel = [](const std::vector<Notiz>& notizen) {
        QStringList out;
        for (const Notiz& n : notizen)
            out.append(n.id.toString() + n.titel);
        return out;
    };
    EXPECT_EQ(titel(gelesen->entwuerfe), titel(lokal));
    // "Erste" and "Nur hier". Without this count, two empty lists would pass the comparison above.
    EXPECT_EQ(titel(lokal).size(), 2);
}

} // namespace
} // namespace kx::test
