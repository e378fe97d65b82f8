#include "TestOrte.h"

#include "base/Speichermangel.h"
#include "support/HeapKarte.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kx {
namespace {

struct Lesung {
    qint64 gelesen = -1;
    qint64 familien = -1;
};

Lesung lesen(const QString& art)
{
    QProcess helper;
    helper.start(QStringLiteral(KX_SCHRIFT_VORLAUF_HELPER), {art});
    const bool fertig = helper.waitForFinished(30000);
    EXPECT_TRUE(fertig);
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    Lesung lesung;
    for (const QByteArray& zeile : helper.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> teile = zeile.split(' ');
        if (teile.size() != 2)
            continue;
        const qint64 wert = teile[1].toLongLong();
        if (teile[0] == "gelesen")
            lesung.gelesen = wert;
        else if (teile[0] == "familien")
            lesung.familien = wert;
    }
    return lesung;
}

// The start reads fontconfig's configuration on a thread of its own: the UI
// thread, filling Qt's font database after waiting for it, reads none of its
// files. Without the read ahead it reads them all (the measure sees them:
// fontconfig's configuration is tens of kilobytes); with no thread to be had
// it reads them itself, and still finds the fonts.
TEST(SchriftVorlauf, TheUiThreadReadsNoneOfFontconfigsConfiguration)
{
    const Lesung ohne = lesen(QStringLiteral("ohne"));
    ASSERT_GT(ohne.gelesen, 20000);
    ASSERT_GT(ohne.familien, 0);

    const Lesung mit = lesen(QStringLiteral("mit"));
    EXPECT_EQ(mit.familien, ohne.familien);
    EXPECT_GE(mit.gelesen, 0);
    EXPECT_LT(mit.gelesen, ohne.gelesen / 10) << "bytes read by the UI thread";

    const Lesung ohneFaden = lesen(QStringLiteral("ohne-faden"));
    EXPECT_EQ(ohneFaden.familien, ohne.familien);
    EXPECT_GE(ohneFaden.gelesen, ohne.gelesen / 2);
}

struct Lauf {
    int status = -1;
    QStringList zeilen;
    QString fehler;
};

Lauf laufen(const QString& art)
{
    QProcess helper;
    helper.start(QStringLiteral(KX_SCHRIFT_VORLAUF_HELPER), {art});
    EXPECT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    return {helper.exitCode(), QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(helper.readAllStandardError())};
}

// A step of the read ahead that finds no memory on its thread does not end
// the program there: the UI thread does it itself, once, and where memory
// is short there too the program ends with its own message.
TEST(SchriftVorlauf, AStepShortOfMemoryOnTheThreadIsLeftToTheUiThread)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's allocator never throws std::bad_alloc";
    const Lauf genug = laufen(QStringLiteral("gross"));
    EXPECT_EQ(genug.status, 0) << genug.fehler.toStdString();
    EXPECT_EQ(genug.zeilen.join(u'|').toStdString(), "schritt faden|fertig faden");

    const Lauf knapp = laufen(QStringLiteral("gross-knapp"));
    EXPECT_EQ(knapp.zeilen.join(u'|').toStdString(), "schritt faden|schritt ui");
    EXPECT_EQ(knapp.status, Speichermangel::status);
    EXPECT_TRUE(knapp.fehler.contains(QStringLiteral("Der Arbeitsspeicher reicht nicht"))) << knapp.fehler.toStdString();
}

} // namespace
} // namespace kx
