#include "TestOrte.h"
#include "support/HeapKarte.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kx {
namespace {

struct Kind {
    bool beendet = false;
    int status = -1;
    QString aus;
    QString fehler;
};

Kind knapp(const QString& art)
{
    QProcess p;
    p.start(QStringLiteral(KX_KNAPP_HELPER), {art});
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

} // namespace
} // namespace kx
