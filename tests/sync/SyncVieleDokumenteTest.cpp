// Runs over many documents: several travel at once but are taken in list
// order, each store file is written once per area, and neither a cut run
// nor an edit made meanwhile loses anything on the disk.
#include "SyncArbeitsplatz.h"
#include "SyncClientFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace kx::test {
namespace {

// Ids that sort after the projects the workstations make themselves, in server (list) order.
QString serverId(int i)
{
    return QStringLiteral("20270101-0000%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Anna's projects P01.. written straight to the server.
void projekteAufDemServer(SyncTestServer& server, int anzahl)
{
    for (int i = 1; i <= anzahl; ++i)
        server.projektSchreiben(serverId(i), QStringLiteral(R"({"id":"%1","name":"P%2","createdAt":0})").arg(serverId(i)).arg(i),
                                QStringLiteral("anna"));
}

QByteArray fileBytesOf(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ids in the workstation's projects.json as it is on the disk now.
QSet<QString> idsAufDerPlatte(const Arbeitsplatz& w)
{
    QSet<QString> ids;
    if (const auto datei = decodeJson<RecordArray<Project>>(fileBytesOf(w.projekte->filePath())))
        for (const Project& p : datei->records)
            ids.insert(p.id);
    return ids;
}

QSet<QString> idsImSpeicher(const Arbeitsplatz& w)
{
    QSet<QString> ids;
    for (const Project& p : w.projekte->projects())
        ids.insert(p.id);
    return ids;
}

// The writes of both store files during one run.
std::pair<qint64, qint64> schreibvorgaenge(Arbeitsplatz& w)
{
    w.projekte->flush();
    w.sessions->flush();
    const qint64 projekte = w.projekte->writer().finishedCount();
    const qint64 sessions = w.sessions->writer().finishedCount();
    w.sync();
    w.projekte->flush();
    w.sessions->flush();
    return {w.projekte->writer().finishedCount() - projekte, w.sessions->writer().finishedCount() - sessions};
}

class SyncVieleDokumenteTest : public SyncLaufTest {
protected:
    // A third workstation, signed in as anna like A.
    std::unique_ptr<Arbeitsplatz> annaZweiter()
    {
        auto c = std::make_unique<Arbeitsplatz>(env().root() + QStringLiteral("/c"));
        c->anmelden(*server, QStringLiteral("anna"));
        return c;
    }
    void TearDown() override
    {
        c.reset();
        SyncLaufTest::TearDown();
    }
    std::unique_ptr<Arbeitsplatz> c;
};

TEST_F(SyncVieleDokumenteTest, AFirstSyncWritesEachStoreFileOnceUpAndDown)
{
    constexpr int anzahl = 20;
    for (int i = 0; i < anzahl; ++i) {
        a->neuesProjekt(QStringLiteral("Projekt %1").arg(i));
        a->neueBesprechung(QStringLiteral("20260305-1000%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(schreibvorgaenge(*a), std::make_pair(qint64(1), qint64(1))) << "all uploaded";
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(server->projektIds().size(), anzahl);

    c = annaZweiter();
    EXPECT_EQ(schreibvorgaenge(*c), std::make_pair(qint64(1), qint64(1))) << "all taken in";
    EXPECT_EQ(c->projekte->projects().size(), std::size_t(anzahl));
    EXPECT_EQ(c->sessions->sessions().size(), std::size_t(anzahl));
    EXPECT_EQ(idsAufDerPlatte(*c), idsImSpeicher(*c));
}

// Every document read is held back 100 ms, the first 300 ms: the first four
// arrive together, never more than four are under way, and the later ones,
// though answered first, are taken in after the first, in list order.
TEST_F(SyncVieleDokumenteTest, UpToFourDocumentsTravelAtOnceAndAreTakenInListOrder)
{
    constexpr int anzahl = 10;
    constexpr int verzoegerungMs = 100;
    projekteAufDemServer(*server, anzahl);
    server->vorgabe({.methode = GET, .pfad = QStringLiteral("projekte/") + serverId(1), .verzoegerungMs = 3 * verzoegerungMs, .anzahl = 1});
    server->vorgabe({.methode = GET, .pfad = QStringLiteral("projekte/.+"), .verzoegerungMs = verzoegerungMs});
    a->sync();

    std::vector<qint64> ankunft;
    for (const auto& r : server->anfragen(GET, QStringLiteral("projekte/.+")))
        ankunft.push_back(r.zeitMs);
    ASSERT_EQ(ankunft.size(), std::size_t(anzahl));
    // A request is answered no sooner than the delay after it arrives, so
    // the requests arriving within less than the delay were under way together.
    std::size_t meiste = 0;
    for (std::size_t i = 0; i < ankunft.size(); ++i)
        meiste = std::max<std::size_t>(meiste, std::count_if(ankunft.begin() + qsizetype(i), ankunft.end(),
                                                             [&](qint64 t) { return t - ankunft[i] < verzoegerungMs - 10; }));
    EXPECT_EQ(meiste, 4u);

    QStringList erwartet;
    for (int i = 1; i <= anzahl; ++i)
        erwartet << QStringLiteral("„\u2068P%1\u2069“ vom Server übernommen").arg(i);
    EXPECT_EQ(a->engine->status(), erwartet.join(QStringLiteral(" · ")));
    EXPECT_EQ(a->projekte->projects().front().id, serverId(anzahl)) << "each taken in goes to the front";
    EXPECT_EQ(a->projekte->projects()[anzahl - 1].id, serverId(1));
}

// The first of twelve documents is held back until the other eleven have
// been asked for (the places the others free go to the next ones), and the
// outcomes are still taken in after it, in list order.
TEST_F(SyncVieleDokumenteTest, ALateDocumentDoesNotHoldUpTheReadingOfTheNextOnes)
{
    constexpr int anzahl = 12;
    projekteAufDemServer(*server, anzahl);
    const QString spaet = QStringLiteral("projekte/") + serverId(1);
    server->vorgabe({.methode = GET, .pfad = spaet, .festhalten = true, .anzahl = 1});
    server->vorgabe({.methode = GET, .pfad = QStringLiteral("projekte/.+"), .verzoegerungMs = 50});
    // Read before the late one was answered: the others asked for meanwhile.
    QStringList gelesenVorher;
    bool freigegeben = false;
    const auto freigeben = [&] {
        if (!std::exchange(freigegeben, true))
            server->freigeben();
    };
    QObject kontext; // ends the watch with the test
    QObject::connect(server.get(), &SyncTestServer::angefragt, &kontext, [&](const SyncTestServer::Anfrage& r) {
        if (freigegeben || r.methode != GET || !r.pfad.startsWith(QStringLiteral("projekte/")) || r.pfad == spaet)
            return;
        gelesenVorher << r.teile.value(1);
        if (gelesenVorher.size() == anzahl - 1)
            QTimer::singleShot(0, &kontext, freigeben);
    });
    // Only so that a run that does hold up the others still ends.
    QTimer notfalls;
    notfalls.setSingleShot(true);
    QObject::connect(&notfalls, &QTimer::timeout, &kontext, freigeben);
    notfalls.start(20000);
    a->sync();

    // Side by side, they need not reach the server in list order.
    gelesenVorher.sort();
    QStringList andere;
    for (int i = 2; i <= anzahl; ++i)
        andere << serverId(i);
    EXPECT_EQ(gelesenVorher, andere) << "all others read while the first was still under way";
    EXPECT_EQ(server->anfragen(GET, QStringLiteral("projekte/.+")).size(), std::size_t(anzahl));

    QStringList erwartet;
    for (int i = 1; i <= anzahl; ++i)
        erwartet << QStringLiteral("„\u2068P%1\u2069“ vom Server übernommen").arg(i);
    EXPECT_EQ(a->engine->status(), erwartet.join(QStringLiteral(" · ")));
}

// The first of eight documents is held back, so the outcomes of the first
// four are ready together, and taking one in keeps the UI thread busy 5 ms
// (a screen following the store): the event loop turns between any two of them.
TEST_F(SyncVieleDokumenteTest, OutcomesReadyTogetherLeaveTheEventLoopATurnBetweenThem)
{
    constexpr int anzahl = 8;
    projekteAufDemServer(*server, anzahl);
    server->vorgabe({.methode = GET, .pfad = QStringLiteral("projekte/") + serverId(1), .verzoegerungMs = 300, .anzahl = 1});
    int runden = 0;
    QTimer takt;
    takt.setInterval(0);
    QObject::connect(&takt, &QTimer::timeout, [&] { ++runden; });
    takt.start();
    std::vector<int> rundeBeimUebernehmen;
    QObject::connect(a->projekte.get(), &ProjectStore::recordsInserted, [&] {
        rundeBeimUebernehmen.push_back(runden);
        QElapsedTimer beschaeftigt;
        beschaeftigt.start();
        while (beschaeftigt.elapsed() < 5) {
        }
    });
    a->sync();

    ASSERT_EQ(rundeBeimUebernehmen.size(), std::size_t(anzahl));
    // The later four start one by one as places come free, so only the first
    // four are surely ready together.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(rundeBeimUebernehmen[i], rundeBeimUebernehmen[i - 1]) << "no turn before the document " << i + 1;
}

// The second of eight changed projects is refused with 500 while the first
// four writes are under way (the other three answered late): no further write starts, but the writes the
// server took reach the store, so the next run sends the rest without a conflict.
TEST_F(SyncVieleDokumenteTest, WritesUnderWayWhenAnAreaFailsStillReachTheStore)
{
    constexpr int anzahl = 8;
    std::vector<QString> ids;
    for (int i = 0; i < anzahl; ++i)
        ids.push_back(a->neuesProjekt(QStringLiteral("Projekt %1").arg(i)).id);
    a->sync();
    for (const QString& id : ids)
        a->umbenennen(id, QStringLiteral("Geändert"));
    std::sort(ids.begin(), ids.end()); // the server lists by id
    server->anfragenLoeschen();
    // The other writes under way are answered late, so the refusal is surely in before any of them ends
    // and frees its slot for a fifth.
    for (int i : {0, 2, 3})
        server->vorgabe({.methode = PUT, .pfad = QStringLiteral("projekte/") + ids[i], .verzoegerungMs = 300, .anzahl = 1});
    server->vorgabe({.methode = PUT, .pfad = QStringLiteral("projekte/") + ids[1], .status = 500, .anzahl = 1});
    a->sync();

    EXPECT_TRUE(a->engine->status().startsWith(QStringLiteral("Fehler: Projekte: "))) << a->engine->status().toStdString();
    EXPECT_EQ(server->anfragen(PUT, QStringLiteral("projekte/.+")).size(), 4u) << "nothing new after the failure";
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(a->projekt(ids[i]).serverVersion, 2) << i;
        EXPECT_FALSE(a->projekt(ids[i]).syncDirty) << i;
    }
    for (int i : {1, 4, 5, 6, 7})
        EXPECT_TRUE(a->projekt(ids[i]).syncDirty) << i;

    server->anfragenLoeschen();
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_TRUE(a->engine->konflikte().empty());
    EXPECT_EQ(server->anfragen(PUT, QStringLiteral("projekte/.+")).size(), 5u);
    for (const QString& id : ids)
        EXPECT_EQ(server->projektVersion(id), 2) << id.toStdString();
}

// The server goes away while the projects are read: what was taken in is in
// projects.json once the writes are done, without anything flushing the store.
TEST_F(SyncVieleDokumenteTest, ACutRunKeepsWhatItTookInOnTheDisk)
{
    constexpr int anzahl = 12;
    projekteAufDemServer(*server, anzahl);
    const auto verbindung = QObject::connect(server.get(), &SyncTestServer::angefragt, [&](const SyncTestServer::Anfrage& r) {
        if (r.methode == GET && r.pfad == QStringLiteral("projekte/") + serverId(7))
            server->stoppen();
    });
    a->sync();
    QObject::disconnect(verbindung);

    EXPECT_TRUE(a->engine->status().startsWith(QStringLiteral("Fehler: Projekte: "))) << a->engine->status().toStdString();
    EXPECT_FALSE(a->engine->lastSync());
    const QSet<QString> genommen = idsImSpeicher(*a);
    EXPECT_GE(genommen.size(), 2);
    EXPECT_LT(genommen.size(), anzahl);
    ASSERT_TRUE(warteBis([&] { return a->projekte->writer().idle(); }));
    EXPECT_EQ(idsAufDerPlatte(*a), genommen);
}

// Two edits while B's projects come in: one to a project of B's own in the
// middle of the run, one to a project right as it is taken in, after which
// nothing else of the area changes the store. Both are in projects.json once
// the writes are done, and both stay marked for the next run.
TEST_F(SyncVieleDokumenteTest, EditsDuringARunSurviveItsSave)
{
    constexpr int anzahl = 8;
    const Project eigenes = a->neuesProjekt(QStringLiteral("Eigenes"));
    a->sync();
    projekteAufDemServer(*server, anzahl);
    const QString letztes = serverId(anzahl);

    const auto mitten = QObject::connect(server.get(), &SyncTestServer::angefragt, [&](const SyncTestServer::Anfrage& r) {
        if (r.methode == GET && r.pfad == QStringLiteral("projekte/") + serverId(3))
            a->umbenennen(eigenes.id, QStringLiteral("Mitten im Lauf"));
    });
    const auto amEnde = QObject::connect(a->projekte.get(), &Store::recordsInserted, [&](const QStringList& ids) {
        if (ids.contains(letztes))
            a->umbenennen(letztes, QStringLiteral("Gleich bearbeitet"));
    });
    a->sync();
    QObject::disconnect(mitten);
    QObject::disconnect(amEnde);
    ASSERT_EQ(a->projekte->projects().size(), std::size_t(anzahl + 1));

    ASSERT_TRUE(warteBis([&] { return a->projekte->writer().idle(); }));
    const auto datei = decodeJson<RecordArray<Project>>(fileBytesOf(a->projekte->filePath()));
    ASSERT_TRUE(datei);
    ASSERT_EQ(datei->records.size(), std::size_t(anzahl + 1));
    const auto name = [&](const QString& id) {
        const auto p = std::find_if(datei->records.begin(), datei->records.end(), [&](const Project& p) { return p.id == id; });
        return p == datei->records.end() ? QString() : p->name;
    };
    EXPECT_EQ(name(eigenes.id), QStringLiteral("Mitten im Lauf"));
    EXPECT_EQ(name(letztes), QStringLiteral("Gleich bearbeitet"));
    EXPECT_TRUE(a->projekt(eigenes.id).syncDirty);
    EXPECT_TRUE(a->projekt(letztes).syncDirty);
}

} // namespace
} // namespace kx::test
