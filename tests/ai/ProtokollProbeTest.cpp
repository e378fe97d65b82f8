/*
 * Tests the probe that tells from a server's first bytes whether it speaks HTTP. The verdict
 * function is checked on plain byte strings, then the whole probe runs against small servers on
 * loopback that answer, close or stay silent. proben() turns the callback into a return value by
 * running an event loop, in which the test server does its work too.
 */
#include "ai/ProtokollProbe.h"
#include "support/AbgelehnterPort.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using kx::ProtokollProbe;
using Befund = ProtokollProbe::Befund;

TEST(ProtokollProbe, VerdictOnTheFirstBytes)
{
    // The three verdicts differ in what more bytes could change: "HTX" can no longer become
    // "HTTP/", while "HT" still can. The TLS bytes are given with their length, because a plain C
    // string would end at the zero byte.
    const std::pair<QByteArray, Befund> faelle[] = {
        {"HTTP/1.1 404 Not Found\r\n", Befund::http},
        {"\r\n \x0b\x1fHTTP/1.0 200", Befund::http}, // white space Qt's client skips
        {"SSH-2.0-OpenSSH_9.2\r\n", Befund::keinHTTP},
        {QByteArray("\x15\x03\x03\x00\x02", 5), Befund::keinHTTP}, // a TLS alert
        {"http/1.1 200", Befund::keinHTTP},                         // Qt's client wants it upper case
        {"HTX", Befund::keinHTTP},                                  // wrong before the fifth byte
        {"HT", Befund::unklar},                                     // may still become HTTP
        {"\r\n", Befund::unklar},
        {"", Befund::unklar},
    };
    for (const auto& [bytes, erwartet] : faelle)
        EXPECT_EQ(ProtokollProbe::befund(bytes), erwartet) << bytes.toStdString();
}

// A server that answers each connection as told and records what came.
struct Gegenstelle {
    // schreiben sends the answer and then closes, schliessen closes without a byte, and schweigen
    // keeps the connection open, so that only the time limit can end the probe.
    enum class Art { schreiben, schliessen, schweigen };
    Art art = Art::schreiben;
    QByteArray antwort;
    QByteArray empfangen;
    QTcpServer server;

    Gegenstelle()
    {
        // Port 0 lets the system pick a free port, which the tests then read from the server.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                empfangen += s->readAll();
                // A request may arrive in several pieces, so the server reacts only once the blank
                // line that ends the header is there.
                if (!empfangen.endsWith("\r\n\r\n"))
                    return;
                if (art == Art::schreiben)
                    s->write(antwort);
                if (art != Art::schweigen)
                    s->disconnectFromHost();
            });
        });
    }
};

// An empty result means that the callback did not come within five seconds. It is thus distinct
// from the verdict unklar.
std::optional<Befund> proben(quint16 port, std::chrono::milliseconds limit = std::chrono::milliseconds(2000))
{
    std::optional<Befund> ergebnis;
    QEventLoop loop;
    // User, password, path and key are in the URL on purpose: none of them may appear in the
    // request.
    ProtokollProbe probe(QUrl(u"http://user:pw@127.0.0.1:%1/v1/chat/completions?key=x"_s.arg(port)), limit,
                         [&](Befund b) {
                             ergebnis = b;
                             loop.quit();
                         },
                         nullptr);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return ergebnis;
}

TEST(ProtokollProbe, AsksLoopbackServersWithoutCredentials)
{
    using Art = Gegenstelle::Art;
    const std::tuple<Art, QByteArray, Befund> faelle[] = {
        {Art::schreiben, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", Befund::http},
        {Art::schreiben, "SSH-2.0-OpenSSH_9.2\r\n", Befund::keinHTTP},
        {Art::schreiben, "HTT", Befund::unklar}, // closed on a beginning of "HTTP/"
        {Art::schliessen, {}, Befund::unklar},
    };
    for (const auto& [art, antwort, erwartet] : faelle) {
        // A new server for each case, since the recorded bytes add up over all its connections.
        Gegenstelle g;
        g.art = art;
        g.antwort = antwort;
        EXPECT_EQ(proben(g.server.serverPort()), erwartet) << antwort.toStdString();
        // Compares the complete request, so that anything added to it, such as an authorization
        // header, fails the test.
        EXPECT_EQ(g.empfangen, "HEAD / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(g.server.serverPort())
                                   + "\r\nConnection: close\r\n\r\n");
    }
}

TEST(ProtokollProbe, SilentOrAbsentServerGivesNoVerdictWithinTheLimit)
{
    Gegenstelle still;
    still.art = Gegenstelle::Art::schweigen;
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(proben(still.server.serverPort(), std::chrono::milliseconds(200)), Befund::unklar);
    // Far above the 200 ms limit, to allow for slow machines, yet below the five seconds after
    // which proben() gives up.
    EXPECT_LT(uhr.elapsed(), 2000);

    const kx::test::AbgelehnterPort abgelehnt;
    ASSERT_NE(abgelehnt.port(), 0);
    EXPECT_EQ(proben(abgelehnt.port()), Befund::unklar);
}

} // namespace
