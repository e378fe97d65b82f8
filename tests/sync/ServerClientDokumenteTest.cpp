/*
 * Runs the client's document calls (create, read, write, list) against the fixture's test server
 * and checks both ends: the value or error the caller gets, and the request the server recorded. A
 * test either stores documents through the server object or scripts an answer with antwortet or
 * vorgabe, then drives the coroutine with warte or fehlerVon, and where the request matters
 * inspects letzte(). The reads that take a callable are also checked for where the decoding runs,
 * how many decodings overlap and how often this thread is woken, which ErwarteteFutures measures.
 */
#include "SyncClientFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QThread>

#include <atomic>
#include <tuple>
#include <vector>

namespace kx::test {
namespace {

// Counts, while it lives, the futures this thread awaits: each one is a
// watcher that gets its news through this thread's event loop.
class ErwarteteFutures : public QObject {
public:
    // A filter on the application object sees the events of objects living in the main thread, so
    // the watchers need not be known beforehand. Qt drops the filter by itself when this object is
    // destroyed.
    ErwarteteFutures() { QCoreApplication::instance()->installEventFilter(this); }
    int anzahl() const { return m_anzahl; }

protected:
    // One watcher receives several call-out events, for instance for started and for finished, so
    // a watcher is counted at its first event and skipped while its address stays in m_lebend.
    bool eventFilter(QObject* ziel, QEvent* event) override
    {
        // A watcher that is gone may leave its address to the next one.
        if (event->type() == QEvent::FutureCallOut && !m_lebend.contains(ziel)) {
            m_lebend.insert(ziel);
            ++m_anzahl;
            // The removal leaves m_anzahl as it is: a new watcher at a reused address counts as
            // one more. With this as context object, the connection ends if the filter is
            // destroyed before the watcher.
            connect(ziel, &QObject::destroyed, this, [this, ziel] { m_lebend.remove(ziel); });
        }
        // Returning true would swallow the event, and the awaiting coroutine would not be resumed.
        return false;
    }

private:
    // Serves as a set of identities; the pointers are compared and not dereferenced.
    QSet<QObject*> m_lebend;
    // A running total since construction, not the number of watchers alive now.
    int m_anzahl = 0;
};

TEST_F(SyncClientTest, ProjectWriteSendsTheVersionOnlyInIfMatch)
{
    // The first write stores version 1, which is what the client names below; the accepted write
    // then yields 2.
    server->projektSchreiben(QStringLiteral("p1"), QStringLiteral("{\"name\":\"A\"}"), QStringLiteral("anna"));
    const qint64 neu = warte(client->projektSchreiben(QStringLiteral("p1"), QByteArray("{\"name\":\"B\"}"), 1));
    EXPECT_EQ(neu, 2);
    EXPECT_EQ(letzte().methode, PUT);
    EXPECT_EQ(letzte().pfad, QStringLiteral("projekte/p1"));
    EXPECT_EQ(letzte().kopf("If-Match"), "1");
    // The document travels as a JSON string inside the envelope, hence the escaped quotes.
    // Comparing the whole body also shows that no version field slipped in.
    EXPECT_EQ(letzte().body, R"({"json":"{\"name\":\"B\"}"})");
    EXPECT_EQ(server->projektJson(QStringLiteral("p1")), QStringLiteral("{\"name\":\"B\"}"));
}

// A creation names its id in the body and posts to the bare collection path. Having no earlier
// version to match, it sends no If-Match and starts at 1.
TEST_F(SyncClientTest, CreationsCarryTheIdAndNoIfMatch)
{
    EXPECT_EQ(warte(client->projektAnlegen(QStringLiteral("p9"), QByteArray("{}"))), 1);
    EXPECT_EQ(letzte().pfad, QStringLiteral("projekte"));
    EXPECT_EQ(letzte().body, R"({"id":"p9","json":"{}"})");
    EXPECT_FALSE(letzte().hatKopf("If-Match"));
    EXPECT_EQ(warte(client->sessionAnlegen(QStringLiteral("s1"), QByteArray("{}"))), 1);
    EXPECT_EQ(letzte().pfad, QStringLiteral("sessions"));
}

TEST_F(SyncClientTest, VersionsWhenTheAnswerNamesNone)
{
    // Without a version in the answer, a write counts on from the one it sent, 6 + 1 = 7, while a
    // creation falls back to 1, even if the answer is an array.
    antwortet(PUT, QStringLiteral("personen"), 200, "{}");
    EXPECT_EQ(warte(client->personenSchreiben(QByteArray("{}"), 6)), 7);
    antwortet(POST, QStringLiteral("sessions"), 201, "[]");
    EXPECT_EQ(warte(client->sessionAnlegen(QStringLiteral("s"), QByteArray("{}"))), 1);
    // Neither field has the expected type: 1.5 is no whole number and gives 0, and a json that is
    // an object instead of text gives an empty document.
    antwortet(GET, QStringLiteral("benutzer-doc"), 200, R"({"version":1.5,"json":{"a":1}})");
    const auto stand = warte(client->benutzerDocLesen());
    EXPECT_EQ(stand.version, 0);
    EXPECT_EQ(stand.json, QByteArray());
}

TEST_F(SyncClientTest, ProjectReadDefaultsTheRole)
{
    antwortet(GET, QStringLiteral("projekte/p1"), 200, R"({"version":3,"json":"{}"})");
    const auto stand = warte(client->projektLesen(QStringLiteral("p1")));
    EXPECT_EQ(stand.version, 3);
    EXPECT_EQ(stand.rolle, QStringLiteral("projekt_user"));
}

// A read decodes the document off the UI thread, in the job that reads the
// answer; an answer that is no JSON fails with the reader's text before the
// decoding runs, and what the decoding throws reaches the caller.
TEST_F(SyncClientTest, AReadDecodesTheDocumentOnThePool)
{
    antwortet(GET, QStringLiteral("projekte/p1"), 200, R"({"version":3,"json":"{\"name\":\"B\"}","rolle":"projekt_leser"})");
    QThread* thread = nullptr;
    // The callable's return type becomes the result of the read, here a tuple. Writing to the
    // local by reference works because warte returns after the decoding has ended.
    const auto gelesen = warte(client->projektLesen(QStringLiteral("p1"), [&](const ServerClient::ProjektStand& stand) {
        thread = QThread::currentThread();
        return std::make_tuple(stand.version, stand.json, stand.rolle);
    }));
    EXPECT_EQ(gelesen, std::make_tuple(qint64(3), QByteArray(R"({"name":"B"})"), QStringLiteral("projekt_leser")));
    // A null pointer would also differ from this thread, so the next check means something only if
    // the callable has run.
    EXPECT_NE(thread, nullptr);
    EXPECT_NE(thread, QThread::currentThread());

    int aufgerufen = 0;
    const auto zaehlen = [&](const ServerClient::DokumentStand&) { return ++aufgerufen; };
    antwortet(GET, QStringLiteral("sessions/s1"), 200, "{\"version\":");
    const auto kaputt = fehlerVon<SyncFehler>(client->sessionLesen(QStringLiteral("s1"), zaehlen));
    ASSERT_TRUE(kaputt);
    EXPECT_EQ(kaputt->meldung(), QStringLiteral("Das Dokument hat keinen gültigen JSON-Aufbau."));
    EXPECT_EQ(aufgerufen, 0);

    antwortet(GET, QStringLiteral("sessions/s1"), 200, R"({"version":1,"json":"{}"})");
    // The return type is spelled out because a body that only throws would be deduced as void.
    const auto abgelehnt = fehlerVon<SyncFehler>(client->sessionLesen(QStringLiteral("s1"), [](const ServerClient::DokumentStand&) -> int {
        throw SyncFehler(QStringLiteral("Der Inhalt hat nicht die erwartete Form"));
    }));
    ASSERT_TRUE(abgelehnt);
    EXPECT_EQ(abgelehnt->meldung(), QStringLiteral("Der Inhalt hat nicht die erwartete Form"));
}

// A read wakes this thread for the answer and for the decoded document,
// not in between: the unwrapped answer goes from the pool straight to the
// decoding thread, which would otherwise wait for a turn of this thread's
// event loop, once per document, on a busy machine.
TEST_F(SyncClientTest, AReadWakesThisThreadForTheAnswerAndTheDecodedDocumentOnly)
{
    antwortet(GET, QStringLiteral("projekte/p1"), 200, R"({"version":3,"json":"{}"})");
    antwortet(GET, QStringLiteral("sessions/s1"), 200, "{\"version\":");
    // Has to exist before the read starts, or the watchers created by it would go unseen.
    ErwarteteFutures projekt;
    EXPECT_EQ(warte(client->projektLesen(QStringLiteral("p1"), [](const ServerClient::ProjektStand& stand) { return stand.version; })), 3);
    EXPECT_LE(projekt.anzahl(), 2);
    // A second filter starts at 0, so the failing read is measured apart from the successful one,
    // although the first filter is still installed.
    ErwarteteFutures kaputt;
    EXPECT_TRUE(fehlerVon<SyncFehler>(client->sessionLesen(QStringLiteral("s1"), [](const ServerClient::DokumentStand&) { return 0; })));
    EXPECT_LE(kaputt.anzahl(), 2);
}

// Decoding is mostly small allocations into fresh memory: documents arriving
// together are decoded two at a time at most, off this thread, so that a
// sync down neither waits for one thread nor spreads over every core.
TEST_F(SyncClientTest, ReadsUnderWayTogetherAreDecodedTwoAtATimeAtMost)
{
    // The pattern covers p0 to p3, so this one entry serves all four reads.
    server->vorgabe({.methode = GET, .pfad = QStringLiteral("projekte/p\\d"), .status = 200, .body = R"({"version":5,"json":"{}"})"});
    std::atomic<int> jetzt = 0;
    std::atomic<int> hoechstens = 0;
    std::atomic<bool> hier = false;
    QThread* const testFaden = QThread::currentThread();
    const auto lesen = [&](const ServerClient::ProjektStand& stand) {
        hier = hier || QThread::currentThread() == testFaden;
        const int zugleich = ++jetzt;
        // Raises the maximum without a lock. If another thread changes hoechstens in between, the
        // failed exchange reloads bisher and the comparison is repeated: with 1 stored and
        // zugleich 2 it stores 2, but with 2 already there it stops.
        for (int bisher = hoechstens; zugleich > bisher && !hoechstens.compare_exchange_weak(bisher, zugleich);) {
        }
        // Holds each decoding open long enough for the others to overlap it; instant decodings
        // could pass one after another and hide a missing limit.
        QThread::msleep(40);
        --jetzt;
        return stand.version;
    };
    std::vector<QCoro::Task<qint64>> lesungen;
    // A QCoro task starts running when it is created, so all four requests are under way before
    // the first one is awaited.
    for (int i = 0; i < 4; ++i)
        lesungen.push_back(client->projektLesen(QStringLiteral("p%1").arg(i), lesen));
    for (auto& lesung : lesungen)
        EXPECT_EQ(warte(std::move(lesung)), 5);
    EXPECT_EQ(server->anfragen().size(), 4U);
    // Asks for 1 and not 2, because a busy machine may happen not to overlap them; it still proves
    // that the count was taken.
    EXPECT_GE(hoechstens, 1);
    EXPECT_LE(hoechstens, 2);
    EXPECT_FALSE(hier);
}

TEST_F(SyncClientTest, ListsDropEntriesWithoutTextIdAndKeepTheOrder)
{
    // Four entries, two survivors: one has no doc_id and one has the number 7. The last has
    // nothing but its id and gets an empty name, version 0 and the role projekt_user.
    antwortet(GET, QStringLiteral("projekte"), 200,
              R"([{"doc_id":"b","name":"B","version":2,"rolle":"projekt_admin"},{"name":"ohne"},{"doc_id":7},{"doc_id":"a"}])");
    const auto projekte = warte(client->projekteListe());
    ASSERT_EQ(projekte.size(), 2u);
    EXPECT_EQ(projekte[0], (ServerClient::ProjektInfo{QStringLiteral("b"), QStringLiteral("B"), 2, QStringLiteral("projekt_admin")}));
    EXPECT_EQ(projekte[1], (ServerClient::ProjektInfo{QStringLiteral("a"), QString(), 0, QStringLiteral("projekt_user")}));

    // For a session, doc_id and version alone are not enough, so this entry is dropped along with
    // the bare 3. An object in place of the array gives an empty list, not an error.
    antwortet(GET, QStringLiteral("sessions"), 200, R"([{"doc_id":"s1","version":4},3])");
    EXPECT_TRUE(warte(client->sessionsListe()).empty());
    antwortet(GET, QStringLiteral("sessions"), 200, R"({"doc_id":"s1"})");
    EXPECT_TRUE(warte(client->sessionsListe()).empty());
}

TEST_F(SyncClientTest, RefusedWriteNamesTheServerVersion)
{
    // One write plus six in the loop bring the server to version 7, so the client's 3 is out of
    // date and the error has to carry 7.
    server->personenSchreiben(QStringLiteral("{}"));
    for (int i = 0; i < 6; ++i)
        server->personenSchreiben(QStringLiteral("{}"));
    const auto fehler = fehlerVon<ServerFehler>(client->personenSchreiben(QByteArray("{}"), 3));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->art(), ServerFehler::Art::konflikt);
    EXPECT_EQ(fehler->serverVersion(), 7);
}

TEST_F(SyncClientTest, EmptySuccessfulWriteAnswerFailsWithTheReaderError)
{
    antwortet(PUT, QStringLiteral("sessions/s1"), 200, "");
    const auto fehler = fehlerVon<SyncFehler>(client->sessionSchreiben(QStringLiteral("s1"), QByteArray("{}"), 1));
    ASSERT_TRUE(fehler);
    // By its status the write succeeded, so the caller must not take this for a refusal by the
    // server.
    EXPECT_FALSE(dynamic_cast<const ServerFehler*>(&*fehler));
}

TEST_F(SyncClientTest, ServerSideRulesReachTheClientAsErrors)
{
    server->benutzerAnlegen(QStringLiteral("bert"), QStringLiteral("geheim"), false);
    auto bert = *ServerClient::erstellen(server->url(), server->tokenFuer(QStringLiteral("bert")));
    EXPECT_TRUE(fehlerVon<ServerFehler>(bert.projektAnlegen(QStringLiteral("p"), QByteArray("{}")))->istHttp(403));

    // The project belongs to anna. Without a role bert gets 404, as projekt_leser he can read it,
    // and his write is still refused with 403.
    server->projektSchreiben(QStringLiteral("p"), QStringLiteral("{}"), QStringLiteral("anna"));
    EXPECT_TRUE(fehlerVon<ServerFehler>(bert.projektLesen(QStringLiteral("p")))->istHttp(404));
    server->setRolle(QStringLiteral("p"), QStringLiteral("bert"), QStringLiteral("projekt_leser"));
    EXPECT_EQ(warte(bert.projektLesen(QStringLiteral("p"))).rolle, QStringLiteral("projekt_leser"));
    EXPECT_TRUE(fehlerVon<ServerFehler>(bert.projektSchreiben(QStringLiteral("p"), QByteArray("{}"), 1))->istHttp(403));
}

} // namespace
} // namespace kx::test
