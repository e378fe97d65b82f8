/*
 * Plays a check-out conflict between two workstations that share a project through a test sync
 * server. Each workstation has its own data folder and its own open document register, so one can
 * hold a state the other has not seen. The lock travels from B to the server by an explicit sync,
 * and A learns of it during its own check-out click. The test then compares what A's screen, A's
 * file on disk and the opened file URLs say.
 */
#include "support/UrlSammler.h"
#include "sync/SyncArbeitsplatz.h"
#include "ui/overview/AktenRegister.h"
#include "ui/overview/AktenplanSection.h"
#include "ui/overview/DokumentEingang.h"

#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kx::test {

namespace {

using namespace Qt::StringLiterals;

// The Dokumente tab of one workstation's stores.
struct AktenPlatz {
    // The section works on the intake built just before it and on the stores of the workstation,
    // so the workstation must outlive this object.
    AktenPlatz(Arbeitsplatz& platz, const QString& projectId)
        : eingang(*platz.projekte, projectId, nullptr)
        , section(UebersichtUmgebung{.projects = *platz.projekte,
                                     .personen = *platz.personen,
                                     .sessions = *platz.sessions,
                                     .sync = *platz.engine,
                                     .projectId = projectId,
                                     .benutzer = platz.entwuerfe.get()},
                  eingang)
    {
        section.resize(1000, 700);
        section.show();
    }
    // Null when no row offers editing; the test reads that as the sign that the document is
    // locked.
    QPushButton* bearbeiten() { return section.findChild<QPushButton*>(u"bearbeiten"_s); }

    // Declared before the section on purpose: members are built in this order and destroyed in
    // reverse, so the intake exists as long as the section uses it.
    DokumentEingang eingang;
    AktenplanSection section;
};

// Two workstations of one account on the loopback sync server, each with the
// document register of one shared project.
class AktenAuscheckSyncTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        server = std::make_unique<SyncTestServer>();
        server->benutzerAnlegen(u"anna"_s);
        server->benutzerAnlegen(u"bert"_s);
        // Separate folders give each workstation its own projects.json; with a common one, the
        // lock would reach A without any sync.
        a = std::make_unique<Arbeitsplatz>(env().root() + u"/a"_s);
        b = std::make_unique<Arbeitsplatz>(env().root() + u"/b"_s);
        a->anmelden(*server, u"anna"_s);
        b->anmelden(*server, u"bert"_s);
        // The handler applies to the whole process, so one collector counts the files opened by
        // both workstations, and nothing starts on the desktop.
        QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    }
    void TearDown() override
    {
        // The handler points to a member of this fixture and must be taken out before that member
        // is gone.
        QDesktopServices::unsetUrlHandler(u"file"_s);
        a.reset();
        b.reset();
        server.reset();
        IsolatedTest::TearDown();
    }

    // The document as A's projects.json holds it.
    QJsonObject dokumentBeiA(const QString& projectId)
    {
        // Pending changes are written first; without this, the file could still show the state
        // before the last change.
        a->projekte->flush();
        QFile datei(a->projekte->filePath());
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
        for (const auto& p : QJsonDocument::fromJson(datei.readAll()).array())
            if (p[u"id"_s].toString() == projectId)
                return p[u"dokumente"_s].toArray().first().toObject();
        // An unknown project gives an empty object, on which the checks of the caller fail.
        return {};
    }

    UrlSammler oeffner;
    std::unique_ptr<SyncTestServer> server;
    std::unique_ptr<Arbeitsplatz> a;
    std::unique_ptr<Arbeitsplatz> b;
};

TEST_F(AktenAuscheckSyncTest, CheckOutSyncsFirstAndIsRefusedWithTheNameOfTheOtherWorkstationsHolder)
{
    const QString id = a->neuesProjekt(u"Neubau"_s).id;
    EXPECT_TRUE(a->projekte->aendern(id, [](Project& p) {
        p.startplanAnlegen();
        ProjektDokument d;
        d.id = QUuid::createUuid();
        d.name = u"Vertrag.txt"_s;
        d.art = DokumentArt::anhang;
        d.addedAt = Date::fromDateTime(Clock::now());
        d.dateiBase64 = QByteArray("Fassung eins").toBase64();
        // The raw length, not that of the Base64 text: "Fassung eins" has 12 bytes.
        d.groesse = 12;
        p.dokumente.push_back(d);
        return true;
    }));
    // The order matters: the project has to be on the server before bert can get a role in it, and
    // he needs the role before his sync can bring the project to B.
    a->sync();
    server->setRolle(id, u"bert"_s, u"projekt_user"_s);
    b->sync();
    ASSERT_TRUE(b->projekte->project(id));

    // Both tabs are open; A has not heard of B's lock yet.
    AktenPlatz beiA(*a, id);
    AktenPlatz beiB(*b, id);
    ASSERT_TRUE(beiB.bearbeiten());
    QTest::mouseClick(beiB.bearbeiten(), Qt::LeftButton);
    // The lock is awaited, since the check-out syncs first and therefore finishes after the click
    // returns.
    ASSERT_TRUE(warteBis([&] { return b->projekt(id).dokumente.front().ausgechecktVon.has_value(); }));
    EXPECT_EQ(*b->projekt(id).dokumente.front().ausgechecktVon, u"bert"_s);
    EXPECT_EQ(oeffner.urls.size(), 1) << "B's working file opens";
    // Brings B's lock to the server. A is left unsynced, so its register still offers the button.
    b->sync();

    ASSERT_TRUE(beiA.bearbeiten()) << "A still shows the document as free";
    QTest::mouseClick(beiA.bearbeiten(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return beiA.eingang.docError().has_value(); }));
    const QString fehler = *beiA.eingang.docError();
    EXPECT_TRUE(fehler.startsWith(u"bert hat das Dokument ausgecheckt (seit "_s)) << fehler.toStdString();
    EXPECT_TRUE(fehler.endsWith(u" — Bearbeiten ist gesperrt, bis es eingecheckt wird."_s)) << fehler.toStdString();
    // Still the one URL from B's check-out; a second would mean that A got a working copy in spite
    // of the lock.
    EXPECT_EQ(oeffner.urls.size(), 1) << "nothing opens for A";

    // The row now carries B's lock; A's data holds B as the holder, read back from disk.
    EXPECT_FALSE(beiA.bearbeiten());
    auto* zeile = beiA.section.findChild<QWidget*>(u"dokumentInBearbeitung"_s);
    ASSERT_TRUE(zeile);
    EXPECT_EQ(zeile->findChildren<QLabel*>().last()->text(), u"in Bearbeitung von bert"_s);
    QWidget* gesperrt = beiA.section.findChild<QWidget*>(u"dokumentGesperrt"_s);
    ASSERT_TRUE(gesperrt);
    EXPECT_EQ(gesperrt->toolTip(), u"bert bearbeitet dieses Dokument gerade."_s);
    const QJsonObject d = dokumentBeiA(id);
    EXPECT_EQ(d[u"ausgechecktVon"_s].toString(), u"bert"_s);
    EXPECT_TRUE(d.contains(u"ausgechecktAm"_s));
    // Taking over the lock must not cost A the embedded content.
    EXPECT_EQ(QByteArray::fromBase64(d[u"dateiBase64"_s].toString().toLatin1()), "Fassung eins");
}

} // namespace
} // namespace kx::test
