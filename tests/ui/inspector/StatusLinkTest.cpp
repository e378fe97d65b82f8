/*
 * Drives the status-link button of a task's inspector against a test sync server and checks the
 * four places where the result shows: the request, the clipboard, the hint line and the stored
 * task. The fixture signs the sync engine in to a server that holds the same project, so a click
 * can run the whole way. The answer comes asynchronously, so the tests wait for statusLinkLaeuft()
 * to turn false before they look at results. Stored results are read back with gespeichert(), not
 * taken from the panel.
 */
#include "InspektorFixture.h"

#include "support/SyncTestServer.h"
#include "support/Warten.h"
#include "sync/ServerKonto.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/kit/AktionsChip.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace kx::test {
namespace {

class StatusLinkTest : public InspektorFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use its project and its sync
        // engine.
        InspektorFixture::SetUp();
        server = std::make_unique<SyncTestServer>();
        server->benutzerAnlegen(QStringLiteral("pl"));
        // The server must hold a project under the same id, since the link request is posted to a
        // path below that project.
        server->projektSchreiben(projekt.id, QStringLiteral("{}"), QStringLiteral("pl"));
        ServerKonto konto;
        konto.url = server->url();
        konto.tenant = server->tenant();
        konto.username = QStringLiteral("pl");
        konto.token = server->tokenFuer(QStringLiteral("pl"));
        sync->setKonto(konto);
        // The markup in the name lets the tests tell whether it is passed on and stored as plain
        // characters.
        anna = beteiligter(QStringLiteral("Anna <b>"));
        bernd = beteiligter(QStringLiteral("Bernd"));
        neueAufgabe(QStringLiteral("Statik"));
        ProjektAufgabe& a = projekt.aufgaben.back();
        a.zugewiesenId = anna.id;
        a.verantwortlichId = bernd.id;
        // A copy taken after both ids are set. It does not follow later changes, so the tests use
        // it for its id and read the current state from the store.
        aufgabe = a;
        // A known clipboard text, so that the error test can show that a failed request leaves it
        // alone.
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
    }
    void TearDown() override
    {
        // The panel is built from the fixture's stores and may still wait for the server, so it
        // goes before both.
        panel.reset();
        server.reset();
        InspektorFixture::TearDown();
    }

    // Filtered by method and path, so that other sync traffic does not count as a link request.
    std::vector<SyncTestServer::Anfrage> linkAnfragen() const
    {
        return server->anfragen(QStringLiteral("POST"), QStringLiteral("projekte/.*/status-links"));
    }

    std::unique_ptr<SyncTestServer> server;
    Beteiligter anna;
    Beteiligter bernd;
    ProjektAufgabe aufgabe;
};

TEST_F(StatusLinkTest, LinkIsCopiedAndKeptOnTheTask)
{
    AufgabenInspektor& i = oeffnen(aufgabe.id);
    PlanungsBlock* p = i.planung();
    ASSERT_TRUE(p->zeigt(PlanungsBlock::Zeile::extern_));
    p->statusLink()->click();
    // Checked right after the click, with no wait between: the button is locked before the answer
    // can arrive, which keeps a double click from making two links.
    EXPECT_FALSE(p->statusLink()->isEnabled());
    EXPECT_TRUE(p->statusLink()->sichtbarerText().contains(QStringLiteral("erzeuge …")));
    ASSERT_TRUE(warteBis([&] { return !i.statusLinkLaeuft(); }));

    const auto anfragen = linkAnfragen();
    ASSERT_EQ(anfragen.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(anfragen[0].body).object();
    // Compared as QUuid, so braces and letter case in the sent text do not matter.
    EXPECT_EQ(QUuid(body.value(QStringLiteral("aufgabe_id")).toString()), aufgabe.id);
    EXPECT_EQ(body.value(QStringLiteral("titel")).toString(), QStringLiteral("Statik"));
    EXPECT_EQ(body.value(QStringLiteral("extern_name")).toString(), anna.name);

    const QString link = QApplication::clipboard()->text();
    EXPECT_TRUE(link.startsWith(server->url())) << link.toStdString();
    EXPECT_EQ(p->statusLinkHinweis()->text(), QStringLiteral("Link kopiert: ") + link);
    EXPECT_EQ(p->statusLinkHinweis()->textFormat(), Qt::PlainText);
    const ProjektAufgabe g = gespeichert(aufgabe.id);
    ASSERT_EQ(g.kontext.size(), 1u);
    EXPECT_EQ(g.kontext[0].titel, QStringLiteral("Status-Link (extern: Anna <b>)"));
    EXPECT_EQ(g.kontext[0].url, link);
    EXPECT_EQ(g.kontext[0].quelle, KontextRef::Quelle::automatisch);
    EXPECT_TRUE(p->statusLink()->isEnabled());

    // A second press makes a second link and a second reference.
    p->statusLink()->click();
    ASSERT_TRUE(warteBis([&] { return !i.statusLinkLaeuft(); }));
    EXPECT_EQ(gespeichert(aufgabe.id).kontext.size(), 2u);
}

TEST_F(StatusLinkTest, AServerErrorShowsItsTextAndStoresNothing)
{
    // The shown line is built from both parts of this answer: status 500 and the detail text give
    // "Server-Fehler 500: Datenbank weg".
    server->vorgabe({.methode = QStringLiteral("POST"), .pfad = QStringLiteral(".*status-links"), .status = 500,
                     .body = R"({"detail":"Datenbank weg"})"});
    AufgabenInspektor& i = oeffnen(aufgabe.id);
    i.planung()->statusLink()->click();
    ASSERT_TRUE(warteBis([&] { return !i.statusLinkLaeuft(); }));
    EXPECT_EQ(i.planung()->statusLinkHinweis()->text(), QStringLiteral("Fehler: Server-Fehler 500: Datenbank weg"));
    EXPECT_TRUE(gespeichert(aufgabe.id).kontext.empty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));
}

TEST_F(StatusLinkTest, ClosingOrRetargetingWhileTheServerStallsKeepsTheReferenceOnItsTask)
{
    ProjektAufgabe andere = neueAufgabe(QStringLiteral("Fundament"));
    // The delay of 300 ms leaves time to swap the panels between the arrival of the request and
    // its answer.
    server->vorgabe({.methode = QStringLiteral("POST"), .pfad = QStringLiteral(".*status-links"), .verzoegerungMs = 300});
    oeffnen(aufgabe.id).planung()->statusLink()->click();
    ASSERT_TRUE(warteBis([&] { return linkAnfragen().size() == 1; }));
    // The panel goes, and another opens on another task.
    panel.reset();
    panel = std::make_unique<AufgabenInspektor>(AufgabenInspektor::Umgebung{*projects, *personen, *sync, *sessions}, projekt.id,
                                                andere.id, [] {});
    // The store is asked because the panel that started the request is already gone.
    ASSERT_TRUE(warteBis([&] { return !gespeichert(aufgabe.id).kontext.empty(); }));
    EXPECT_EQ(gespeichert(aufgabe.id).kontext.size(), 1u);
    EXPECT_TRUE(gespeichert(andere.id).kontext.empty());
    EXPECT_TRUE(panel->planung()->statusLinkHinweis()->text().isEmpty()) << "the outcome line of the closed panel is dropped";
}

TEST_F(StatusLinkTest, NoExternRowWithoutAccountOrForAcceptedTasks)
{
    // Must come before neueAufgabe(), after which back() would be the new task.
    projekt.aufgaben.back().status = ProjektAufgabeStatus::abgenommen;
    ProjektAufgabe offen = neueAufgabe(QStringLiteral("Offen"));
    EXPECT_FALSE(oeffnen(aufgabe.id).planung()->zeigt(PlanungsBlock::Zeile::extern_));
    EXPECT_TRUE(oeffnen(offen.id).planung()->zeigt(PlanungsBlock::Zeile::extern_));
    sync->setKonto(std::nullopt);
    // The panel opened last, for the open task, loses the row without being opened again.
    EXPECT_FALSE(panel->planung()->zeigt(PlanungsBlock::Zeile::extern_));
    // Called directly, since the button's row is no longer shown: the method itself has to refuse
    // without an account.
    panel->statusLinkErzeugen();
    EXPECT_FALSE(panel->statusLinkLaeuft());
    EXPECT_TRUE(linkAnfragen().empty());
}

} // namespace
} // namespace kx::test
