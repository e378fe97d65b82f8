#include "TestOrte.h"
#include "support/HeapKarte.h"
#include "support/SyncTestServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

struct Kind {
    bool beendet = false;
    int status = -1;
    QString aus;
    QString fehler;
};

Kind kind(const QString& programm, const QStringList& argumente);

Kind knapp(const QString& art)
{
    return kind(QStringLiteral(KX_KNAPP_HELPER), {art});
}

Kind kind(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    Kind k;
    k.beendet = p.waitForFinished(30000);
    if (!k.beendet) {
        p.kill();
        p.waitForFinished();
    }
    k.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    k.aus = QString::fromUtf8(p.readAllStandardOutput());
    k.fehler = QString::fromUtf8(p.readAllStandardError());
    return k;
}

// The system refuses a thread (here: no address space for its stack). Qt's
// pool would keep the work for a thread that never comes and wait for it at
// the end for ever; the work runs on the calling thread instead, the save
// is made, and once threads can be had again the pool uses them.
TEST(KnappTest, WorkWhoseThreadTheSystemRefusesRunsOnTheCallerAndNothingWaitsForIt)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "a sanitizer makes threads through a definition of its own, where no refusal is counted";
    const Kind k = knapp(QStringLiteral("faden"));
    ASSERT_TRUE(k.beendet) << k.aus.toStdString();
    EXPECT_EQ(k.status, 0) << k.fehler.toStdString();
    EXPECT_TRUE(k.aus.contains(QStringLiteral("pool=hier\n"))) << k.aus.toStdString();
    EXPECT_TRUE(k.aus.contains(QStringLiteral("gespeichert=hier\n"))) << k.aus.toStdString();
    EXPECT_TRUE(k.aus.contains(QStringLiteral("dekodiert=hier\n"))) << k.aus.toStdString();
    EXPECT_TRUE(k.aus.contains(QStringLiteral("danach=faden\n"))) << k.aus.toStdString();
}

// A document too large for the memory left fails that decoding alone: the
// sync names the shortage and the program goes on, where it used to end.
TEST(KnappTest, DecodingThatRunsOutOfMemoryFailsWithTheShortageNamedAndTheProgramGoesOn)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's allocator never throws std::bad_alloc";
    const Kind k = knapp(QStringLiteral("dekodieren"));
    ASSERT_TRUE(k.beendet) << k.aus.toStdString();
    EXPECT_EQ(k.status, 0) << k.fehler.toStdString();
    EXPECT_TRUE(k.aus.contains(QStringLiteral("fehler=Der Arbeitsspeicher reicht nicht.\n"))) << k.aus.toStdString();
    EXPECT_TRUE(k.aus.contains(QStringLiteral("weiter\n"))) << k.aus.toStdString();
}

// Decoding that succeeds with the last of the memory: handing its result
// over allocates a little, which ended the program; room kept for that
// while the work ran lets the result through.
TEST(KnappTest, DecodingThatSucceedsWithTheLastOfTheMemoryIsHandedOver)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's allocator keeps no thread heaps of glibc's";
    const Kind k = knapp(QStringLiteral("uebergabe"));
    ASSERT_TRUE(k.beendet) << k.aus.toStdString();
    EXPECT_EQ(k.status, 0) << k.fehler.toStdString();
    EXPECT_EQ(k.aus, QStringLiteral("uebergeben=ja\nweiter\n"));
}

// A first sync down, the server in a process of its own, with address space
// for only a few of the meetings: the run names the shortage, takes in no
// meeting half and is no sync; the next run, the limit gone, takes in all.
TEST(KnappTest, AFirstSyncDownOutOfMemoryFailsNamedAndTheNextRunCompletes)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's allocator never throws std::bad_alloc";
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    QProcess server;
    server.start(QStringLiteral(KX_SYNC_AB_HELPER),
                 {QStringLiteral("server"), ordner.path(), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("3000")});
    QByteArray zeile;
    while (!zeile.endsWith('\n') && server.waitForReadyRead(30000))
        zeile += server.readAllStandardOutput();
    const QRegularExpressionMatch adresse =
        QRegularExpression(QStringLiteral("url=(\\S+) tenant=(\\S+) status=Synchron")).match(QString::fromUtf8(zeile));
    ASSERT_TRUE(adresse.hasMatch()) << zeile.toStdString() << server.readAllStandardError().toStdString();

    const Kind k = kind(QStringLiteral(KX_SYNC_AB_HELPER), {QStringLiteral("ab"), ordner.path(), adresse.captured(1),
                                                            adresse.captured(2), QStringLiteral("3000"), QStringLiteral("as=8")});
    server.kill();
    server.waitForFinished();
    ASSERT_TRUE(k.beendet) << k.aus.toStdString();
    EXPECT_EQ(k.status, 0) << k.fehler.toStdString();
    const QRegularExpression knapp(QStringLiteral(
        "knapp: status=Fehler: Transkripte: Der Arbeitsspeicher reicht nicht\\. lastSync=nein projekte=40 besprechungen=(\\d+) halb=0\n"));
    const QRegularExpressionMatch erster = knapp.match(k.aus);
    ASSERT_TRUE(erster.hasMatch()) << k.aus.toStdString();
    EXPECT_LT(erster.captured(1).toInt(), 20);
    EXPECT_TRUE(k.aus.contains(QStringLiteral("danach: status=Synchron lastSync=ja projekte=40 besprechungen=20 halb=0\n")))
        << k.aus.toStdString();
    EXPECT_TRUE(k.aus.contains(QStringLiteral("gelesen: status= lastSync=nein projekte=40 besprechungen=20 halb=0\n")))
        << k.aus.toStdString();
}

// The sync's network thread refused by the system: the login ends at once
// with that named, where it waited for good; once threads are given again,
// the next login starts the thread and goes through.
TEST(KnappTest, ALoginWithoutAThreadForTheNetworkFailsNamedAndTheNextGoesThrough)
{
    test::SyncTestServer server;
    server.benutzerAnlegen(QStringLiteral("anna"));
    QProcess kind;
    kind.start(QStringLiteral(KX_SYNC_AB_HELPER), {QStringLiteral("anmelden"), server.url(), server.tenant()});
    // The server answers on this thread's event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kind.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(kind.exitCode(), 0) << kind.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(kind.readAllStandardOutput()),
              QStringLiteral("ohne: fehler=Das System gibt dem Programm keinen weiteren Thread für die Verbindung (zu viele "
                             "laufende Prozesse oder zu wenig Arbeitsspeicher). Bitte schließe andere Programme und "
                             "versuche es erneut.\ndanach: angemeldet\n"));
}

} // namespace
} // namespace kx
