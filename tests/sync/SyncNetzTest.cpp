#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"
#include "sync/SyncNetz.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include <unistd.h>

namespace kx::test {
namespace {

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A sync test server on a thread of its own, so that sending its answers is
// not this thread's work. Everything touching it runs there, through imFaden().
class ServerImFaden {
public:
    ServerImFaden()
    {
        m_heimat.moveToThread(&m_faden);
        m_faden.start();
        imFaden([this] {
            m_server = new SyncTestServer;
            m_server->benutzerAnlegen(QStringLiteral("anna"));
            m_client = ServerClient::erstellen(m_server->url(), m_server->tokenFuer(QStringLiteral("anna")));
        });
    }
    ~ServerImFaden()
    {
        imFaden([this] { delete m_server; });
        m_faden.quit();
        m_faden.wait();
    }

    void imFaden(const std::function<void()>& arbeit)
    {
        QMetaObject::invokeMethod(&m_heimat, arbeit, Qt::BlockingQueuedConnection);
    }
    void vorgabe(const SyncTestServer::Vorgabe& v)
    {
        imFaden([&] { m_server->vorgabe(v); });
    }
    std::size_t anfragen()
    {
        std::size_t n = 0;
        imFaden([&] { n = m_server->anfragen().size(); });
        return n;
    }
    ServerClient client() const { return *m_client; }

private:
    QThread m_faden;
    QObject m_heimat;
    SyncTestServer* m_server = nullptr;
    std::optional<ServerClient> m_client;
};

// The thread that awaits an answer (the UI thread) must not spend its time
// on a large answer arriving: it gets the whole body from the sync's own
// network thread. Taking the answer in on the awaiting thread costs at least
// one copy of the body there; the yardstick is one such copy, measured here.
using SyncNetzTest = IsolatedTest;

TEST_F(SyncNetzTest, ALargeAnswerIsTakenInOffTheAwaitingThread)
{
    ServerImFaden server;
    const QByteArray gross = R"({"version":3,"json":")" + QByteArray(64 << 20, 'x') + R"("})";
    server.vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = gross, .anzahl = 1});
    const ServerClient client = server.client();

    qint64 kopieNs = threadCpuNs();
    {
        QByteArray kopie(gross.constData(), gross.size());
        ASSERT_EQ(kopie.back(), '}');
    }
    kopieNs = threadCpuNs() - kopieNs;

    const qint64 vorher = threadCpuNs();
    const ServerClient::Antwort antwort = warte(client.request(QStringLiteral("personen"), QStringLiteral("GET")));
    const qint64 hierNs = threadCpuNs() - vorher;
    EXPECT_TRUE(antwort.body == gross) << antwort.body.size() << " bytes";
    EXPECT_LT(hierNs, kopieNs / 2) << "awaiting thread " << hierNs / 1000 << " µs, one copy of the body " << kopieNs / 1000 << " µs";
}

// Quitting while a request waits for its answer ends the request with a
// transport error instead of leaving the network thread inside its socket
// code, and a request after that fails at once. (In a child process: the
// session ends for good.)
using SyncNetzDeathTest = IsolatedTest;

TEST_F(SyncNetzDeathTest, QuittingEndsARequestUnderWay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto ablauf = []() -> const char* {
        ServerImFaden server;
        server.vorgabe({.pfad = QStringLiteral("personen"), .verzoegerungMs = 60000});
        const ServerClient client = server.client();
        auto wartend = std::make_shared<std::optional<QString>>();
        auto anfrage = [](ServerClient c, std::shared_ptr<std::optional<QString>> meldung) -> QCoro::Task<> {
            try {
                co_await c.personenLesen();
                *meldung = QStringLiteral("beantwortet");
            } catch (const SyncFehler& f) {
                *meldung = f.meldung();
            }
        };
        auto laeuft = anfrage(client, wartend);
        if (!warteBis([&] { return server.anfragen() == 1; }, 10000))
            return "die Anfrage kam nicht an";
        SyncNetz::herunterfahren();
        if (!warteBis([&] { return wartend->has_value(); }, 5000))
            return "die Anfrage blieb hängen";
        if (**wartend == QLatin1String("beantwortet"))
            return "beantwortet statt abgebrochen";
        try {
            warte(client.personenLesen(), 5000);
            return "nach dem Ende noch beantwortet";
        } catch (const TransportFehler&) {
        }
        return "";
    };
    EXPECT_EXIT(
        {
            const char* fehler = ablauf();
            std::fprintf(stderr, "%s\n", *fehler ? fehler : "sauber beendet");
            std::fflush(stderr);
            ::_exit(*fehler ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "sauber beendet");
}

} // namespace
} // namespace kx::test
