// Edits the user makes while a run waits for the server, and refusals that
// must not let the server's state win.
#include "SyncArbeitsplatz.h"

#include "base/JsonValue.h"

#include <QFile>

namespace kx::test {
namespace {

// The project a write request carried.
std::optional<Project> gesendetesProjekt(const SyncTestServer::Anfrage& anfrage)
{
    const auto body = JsonDocument::parse(anfrage.body);
    const auto json = body ? body->root().member("json").toStringView() : std::nullopt;
    if (!json)
        return std::nullopt;
    return decodeJson<Project>(QByteArrayView(json->data(), qsizetype(json->size())));
}

// While B's run reads the newer server copy, Bert edits the project: the
// edit stays, the project stays marked, and the next run sends it.
TEST_F(SyncLaufTest, AnEditDuringAProjectDownloadIsKeptAndGoesUpNextRun)
{
    const Project p = geteiltesProjekt(QStringLiteral("Neubau"));
    a->umbenennen(p.id, QStringLiteral("Von A"));
    a->sync();
    server->anfragenLoeschen();

    const auto verbindung = QObject::connect(server.get(), &SyncTestServer::angefragt, [&](const SyncTestServer::Anfrage& r) {
        if (r.methode == QLatin1String("GET") && r.pfad == QLatin1String("projekte/") + p.id)
            b->umbenennen(p.id, QStringLiteral("Während des Lesens"));
    });
    b->sync();
    QObject::disconnect(verbindung);
    ASSERT_EQ(server->anfragen(QStringLiteral("GET"), QStringLiteral("projekte/") + p.id).size(), 1u);
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("Während des Lesens"));
    EXPECT_TRUE(b->projekt(p.id).syncDirty);
    EXPECT_EQ(b->projekt(p.id).serverVersion, 1) << "the copy read was not taken";

    server->anfragenLoeschen();
    b->sync();
    const auto puts = server->anfragen(QStringLiteral("PUT"), QStringLiteral("projekte/") + p.id);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].kopf("If-Match"), "1");
    const auto gesendet = gesendetesProjekt(puts[0]);
    ASSERT_TRUE(gesendet);
    EXPECT_EQ(gesendet->name, QStringLiteral("Während des Lesens"));
}

// Bert edits the project while his write is on its way and then refused:
// the backup and the copy kept for "keep mine" hold the project as it is at
// the conflict, edit included, not the copy that was sent.
TEST_F(SyncLaufTest, AnEditDuringARefusedWriteIsInTheBackupAndTheKeptCopy)
{
    const Project p = geteiltesProjekt(QStringLiteral("Neubau"));
    a->umbenennen(p.id, QStringLiteral("Neubau A"));
    b->umbenennen(p.id, QStringLiteral("Neubau B"));
    a->sync();

    const auto verbindung = QObject::connect(server.get(), &SyncTestServer::angefragt, [&](const SyncTestServer::Anfrage& r) {
        if (r.methode == QLatin1String("PUT") && r.pfad == QLatin1String("projekte/") + p.id)
            b->umbenennen(p.id, QStringLiteral("Neubau B, weiter bearbeitet"));
    });
    b->sync();
    QObject::disconnect(verbindung);
    const auto puts = server->anfragen(QStringLiteral("PUT"), QStringLiteral("projekte/") + p.id);
    ASSERT_FALSE(puts.empty());
    EXPECT_EQ(gesendetesProjekt(puts.back())->name, QStringLiteral("Neubau B")) << "the edit came after the send";

    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    const SyncKonflikt konflikt = b->engine->konflikte().front();
    EXPECT_EQ(std::get<Project>(konflikt.gegenstand).name, QStringLiteral("Neubau B, weiter bearbeitet"));
    QFile gesichert(konflikt.gesichertePfad);
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(decodeJson<Project>(gesichert.readAll())->name, QStringLiteral("Neubau B, weiter bearbeitet"));
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("Neubau A")) << "the server's state is active";
}

// Only the role of two projects changes on the server, and one listed before
// them comes late with a newer state. While it is awaited, the user edits
// one and deletes the other: the edit keeps and takes the role, the deleted
// one does not come back.
TEST_F(SyncLaufTest, ARoleChangeKeepsAnEditMadeMeanwhileAndDoesNotBringBackADeletedProject)
{
    const Project spaet = a->neuesProjekt(QStringLiteral("Spät"));
    const Project bearbeitet = a->neuesProjekt(QStringLiteral("Bearbeitet"));
    const Project geloescht = a->neuesProjekt(QStringLiteral("Gelöscht"));
    a->sync();
    server->projektSchreiben(spaet.id, QStringLiteral(R"({"id":"%1","name":"Spät, neu","createdAt":0})").arg(spaet.id),
                             QStringLiteral("anna"));
    for (const Project& p : {bearbeitet, geloescht})
        server->setRolle(p.id, QStringLiteral("anna"), QStringLiteral("projekt_leser"));
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = QStringLiteral("projekte/") + spaet.id, .verzoegerungMs = 200, .anzahl = 1});

    const auto verbindung = QObject::connect(server.get(), &SyncTestServer::angefragt, [&](const SyncTestServer::Anfrage& r) {
        if (r.methode == QLatin1String("GET") && r.pfad == QLatin1String("projekte/") + spaet.id) {
            a->umbenennen(bearbeitet.id, QStringLiteral("Während des Laufs"));
            a->projekte->remove(a->projekt(geloescht.id), *a->sessions);
        }
    });
    a->sync();
    QObject::disconnect(verbindung);

    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(a->projekt(spaet.id).name, QStringLiteral("Spät, neu"));
    EXPECT_EQ(a->projekt(bearbeitet.id).name, QStringLiteral("Während des Laufs"));
    EXPECT_EQ(a->projekt(bearbeitet.id).serverRolle, QStringLiteral("projekt_leser"));
    EXPECT_TRUE(a->projekt(bearbeitet.id).syncDirty);
    EXPECT_EQ(a->projekte->project(geloescht.id), nullptr);
}

// Drafts that were never uploaded and a refusal of that first upload: an
// error, and the local drafts stay. (Only a refused push of changed drafts
// lets the server's drafts win.)
TEST_F(SyncLaufTest, ARefusedFirstUploadOfTheDraftsKeepsThemAndIsAnError)
{
    Notiz notiz;
    notiz.id = QUuid::createUuid();
    notiz.titel = QStringLiteral("Nur hier");
    notiz.erstelltAm = Date::now();
    a->entwuerfe->anlegen(notiz);
    a->entwuerfe->hochgeladen(0); // present but not marked: the server has never had them
    ASSERT_FALSE(a->entwuerfe->syncDirty());

    server->vorgabe({.methode = QStringLiteral("PUT"), .pfad = QStringLiteral("benutzer-doc"), .status = 409, .anzahl = 1});
    a->sync();
    EXPECT_EQ(server->anfragen(QStringLiteral("PUT"), QStringLiteral("benutzer-doc")).size(), 1u);
    EXPECT_TRUE(a->engine->status().startsWith(QStringLiteral("Fehler: Entwürfe: "))) << a->engine->status().toStdString();
    ASSERT_EQ(a->entwuerfe->entwuerfe().size(), 1u);
    EXPECT_EQ(a->entwuerfe->entwuerfe().front().titel, QStringLiteral("Nur hier"));

    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron")) << "the next run uploads them";
    EXPECT_EQ(server->benutzerDocVersion(QStringLiteral("anna")), 1);
}

} // namespace
} // namespace kx::test
