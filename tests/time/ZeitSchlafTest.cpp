#include "support/PrivaterBus.h"
#include "support/TestEnvironment.h"
#include "time/ZeitTestHilfe.h"
#include "time/ZeitTracker.h"

#include <QDBusConnection>
#include <QDir>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace kx {
namespace {

using namespace test;

const QString login1Pfad = QStringLiteral("/org/freedesktop/login1");
const QString login1Schnittstelle = QStringLiteral("org.freedesktop.login1.Manager");

// Stands in for logind's manager: Inhibit hands out the write end of a
// pipe, so the test sees on the read end when the inhibitor is released.
class Login1Ersatz : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~Login1Ersatz() override
    {
        for (int fd : lesenden)
            ::close(fd);
    }

    QStringList anfragen; // "what/mode" of every Inhibit call
    std::vector<int> lesenden; // read ends, one per handed-out inhibitor

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        Q_UNUSED(who);
        Q_UNUSED(why);
        anfragen.append(what + u'/' + mode);
        int enden[2];
        if (::pipe2(enden, O_CLOEXEC) != 0)
            return {};
        lesenden.push_back(enden[0]);
        QDBusUnixFileDescriptor sperre(enden[1]); // a copy of its own; ours goes now
        ::close(enden[1]);
        return sperre;
    }
};

// Watches a read end from its own thread and, the moment the last write end
// closes, reads zeitlauf.json: what is on disk when the inhibitor goes.
class FreigabeZeuge {
public:
    explicit FreigabeZeuge(int lesend)
        : m_thread([this, lesend] {
            pollfd p{lesend, POLLIN, 0};
            while (!m_ende) {
                if (::poll(&p, 1, 20) > 0 && (p.revents & (POLLHUP | POLLERR))) {
                    m_datei = fileBytes(ZeitTracker::datei());
                    m_gesehen = true;
                    return;
                }
            }
        })
    {
    }
    ~FreigabeZeuge()
    {
        m_ende = true;
        m_thread.join();
    }

    bool gesehen() const { return m_gesehen; }
    QByteArray datei() const { return m_datei; }

private:
    std::atomic<bool> m_ende = false;
    std::atomic<bool> m_gesehen = false;
    QByteArray m_datei;
    std::thread m_thread;
};

class ZeitSchlafTest : public IsolatedTest {};

TEST_F(ZeitSchlafTest, SleepPausesAndSavesBeforeReleasingTheInhibitorAndWakingChangesNothing)
{
    PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection logindSeite = QDBusConnection::connectToBus(bus.adresse, QStringLiteral("kx-login1"));
    QDBusConnection trackerSeite = QDBusConnection::connectToBus(bus.adresse, QStringLiteral("kx-tracker"));
    ASSERT_TRUE(logindSeite.isConnected());
    ASSERT_TRUE(trackerSeite.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing);
    Login1Ersatz login1;
    ASSERT_TRUE(logindSeite.registerObject(login1Pfad, &login1, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(logindSeite.registerService(QStringLiteral("org.freedesktop.login1")));
    const auto melde = [&](bool einschlafen) {
        QDBusMessage signal = QDBusMessage::createSignal(login1Pfad, login1Schnittstelle, QStringLiteral("PrepareForSleep"));
        signal << einschlafen;
        logindSeite.send(signal);
    };

    uhrAuf("2026-07-29 09:00");
    QDir().mkpath(dataDir()); // the tracker does not make the data folder
    ProjectStore store;
    ZeitTracker t(store);
    t.beobachteSchlaf(trackerSeite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.haeltSchlafsperre(); }, 10000));
    EXPECT_EQ(login1.anfragen, QStringList{QStringLiteral("sleep/delay")});

    t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
    for (int i = 0; i < 600; ++i) { // second by second, so the clock never seems to jump
        Clock::advance(1000);
        t.tick();
    }
    {
        FreigabeZeuge zeuge(login1.lesenden.back());
        melde(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return zeuge.gesehen(); }, 10000));
        const auto aufPlatte = decodeJson<ZeitLauf>(zeuge.datei());
        ASSERT_TRUE(aufPlatte) << zeuge.datei().toStdString();
        EXPECT_EQ(aufPlatte->abschnitte,
                  (std::vector<Zeitlogik::Abschnitt>{abschnitt("2026-07-29 09:00", "2026-07-29 09:10")}));
    }
    EXPECT_EQ(t.autoPause(), ZeitTracker::AutoPause::ruhezustand);
    EXPECT_FALSE(t.haeltSchlafsperre());

    // Waking takes a new inhibitor and leaves the run paused.
    const QByteArray vorDemAufwachen = fileBytes(ZeitTracker::datei());
    Clock::advance(3600 * 1000);
    melde(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.haeltSchlafsperre(); }, 10000));
    EXPECT_EQ(login1.anfragen.size(), 2);
    EXPECT_TRUE(t.lauf()->pausiert());
    EXPECT_EQ(t.autoPause(), ZeitTracker::AutoPause::ruhezustand);
    EXPECT_EQ(fileBytes(ZeitTracker::datei()), vorDemAufwachen);

    // A run paused by hand stays paused by hand.
    t.weiter(Date::now());
    Clock::advance(60 * 1000);
    t.pause(Date::now());
    melde(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.haeltSchlafsperre(); }, 10000));
    EXPECT_EQ(t.autoPause(), std::nullopt);
    EXPECT_DOUBLE_EQ(t.vergangen(), 660.0);

    QDBusConnection::disconnectFromBus(QStringLiteral("kx-login1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("kx-tracker"));
}

TEST_F(ZeitSchlafTest, WithoutLogindTheTrackerRunsWithoutAnInhibitor)
{
    PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty());
    QDBusConnection trackerSeite = QDBusConnection::connectToBus(bus.adresse, QStringLiteral("kx-ohne-logind"));
    ProjectStore store;
    ZeitTracker t(store);
    t.beobachteSchlaf(trackerSeite);
    t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
    QTest::qWait(300);
    EXPECT_FALSE(t.haeltSchlafsperre());
    EXPECT_TRUE(t.tickt());
    QDBusConnection::disconnectFromBus(QStringLiteral("kx-ohne-logind"));
}

} // namespace
} // namespace kx

#include "ZeitSchlafTest.moc"
