/*
 * Runs a LokalerKanal server in the test thread's event loop and talks to it over a Unix socket.
 * Questions go out from a second thread while the test thread keeps turning its loop, and idle
 * clients are raw sockets opened here. The tests cover answers, refused lines, file permissions,
 * closing, and the limits on silent connections.
 */
#include "base/LokalerKanal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/Warten.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace std::chrono_literals;

// Asks from another thread while this one's event loop serves.
std::optional<QByteArray> fragen(const QString& pfad, const QByteArray& zeile)
{
    // The explicit async policy matters: a deferred task would never report ready, and the loop
    // below would not end. Capturing by reference is fine because get() waits for the task before
    // the arguments go away.
    auto antwort = std::async(std::launch::async, [&] { return LokalerKanal::fragen(pfad, zeile, 300ms, 2000ms); });
    while (antwort.wait_for(5ms) != std::future_status::ready)
        QCoreApplication::processEvents();
    return antwort.get();
}

TEST(LokalerKanalTest, AnswersOneShortLineForThisUserOnly)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("kanal"));
    QFile alt(pfad); // left by a program that is gone
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.close();

    QList<QByteArray> gehoert;
    LokalerKanal server;
    const auto fehler = server.lauschen(pfad, [&](const QByteArray& zeile) {
        gehoert << zeile;
        // An empty result stands for no answer, which the client sees as nullopt.
        return zeile == "zeigen\n" ? QByteArray("gezeigt\n") : QByteArray();
    });
    ASSERT_FALSE(fehler) << fehler->toStdString();
    EXPECT_EQ(QFileInfo(pfad).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    EXPECT_EQ(fragen(pfad, "zeigen\n"), QByteArray("gezeigt\n"));
    EXPECT_EQ(fragen(pfad, "anderes\n"), std::nullopt); // closed without an answer
    EXPECT_EQ(fragen(pfad, QByteArray(LokalerKanal::hoechstensZeile + 10, 'x') + '\n'), std::nullopt);
    EXPECT_EQ(gehoert, (QList<QByteArray>{"zeigen\n", "anderes\n"})) << "a line too long is not handed on";

    server.schliessen();
    EXPECT_FALSE(QFileInfo::exists(pfad));
    EXPECT_EQ(fragen(pfad, "zeigen\n"), std::nullopt); // nobody listens
}

// Clients that connect and say nothing, however many, hold only a few
// connections, each for a short time, and a later client still gets its
// answer.
TEST(LokalerKanalTest, IdleClientsHoldFewConnectionsBrieflyAndALaterOneIsAnswered)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("kanal"));
    LokalerKanal server;
    ASSERT_FALSE(server.lauschen(pfad, [](const QByteArray&) { return QByteArray("gezeigt\n"); }));

    const QByteArray name = QFile::encodeName(pfad);
    std::vector<int> leerlauf;
    int hoechstens = 0;
    for (int i = 0; i < 300; ++i) {
        // Non-blocking, because this same thread also serves the server: a connect waiting for
        // room in the queue would stop the loop that makes the room.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        // Zeroed, so the path ends with a NUL although memcpy copies only the bytes of the name.
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::memcpy(adresse.sun_path, name.constData(), size_t(name.size()));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0)
            leerlauf.push_back(fd);
        else
            ::close(fd);
        QCoreApplication::processEvents();
        hoechstens = std::max(hoechstens, server.offeneVerbindungen());
    }
    // Makes sure that enough clients really connected for the limit below to mean something.
    EXPECT_GE(leerlauf.size(), 250u);
    EXPECT_LE(hoechstens, LokalerKanal::hoechstensVerbindungen);

    EXPECT_EQ(fragen(pfad, "zeigen\n"), QByteArray("gezeigt\n"));
    EXPECT_TRUE(test::warteBis([&] { return server.offeneVerbindungen() == 0; },
                               int(3 * LokalerKanal::verbindungsZeit.count())))
        << "silent connections stay open: " << server.offeneVerbindungen();
    // The last idle client sees its connection closed.
    char byte = 0;
    // recv gives 0 only once the other side has closed; while the connection is open and silent it
    // gives -1, and the wait goes on.
    EXPECT_TRUE(test::warteBis([&] { return ::recv(leerlauf.back(), &byte, 1, MSG_DONTWAIT) == 0; }, 2000));
    for (const int fd : leerlauf)
        ::close(fd);
}

} // namespace
} // namespace kx
