#include "ui/kit/ThemenVorrat.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx;

namespace {

const QString systemCache = QStringLiteral("/usr/share/icons/Adwaita/icon-theme.cache");

// A theme folder "Probe" with Adwaita's folders, whose cache is the system's Adwaita cache.
struct ProbeThema {
    QTemporaryDir ordner;
    QString thema() const { return ordner.path() + QStringLiteral("/Probe"); }

    bool anlegen(bool mitCache)
    {
        const QDir adwaita(QFileInfo(systemCache).path());
        QDirIterator unterordner(adwaita.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (unterordner.hasNext())
            if (!QDir().mkpath(thema() + u'/' + adwaita.relativeFilePath(unterordner.next())))
                return false;
        if (!QFile(thema() + QStringLiteral("/index.theme")).open(QIODevice::WriteOnly))
            return false;
        if (!mitCache)
            return true;
        // A copy keeps the system file's time: the cache is made newer than every folder.
        QFile cache(thema() + QStringLiteral("/icon-theme.cache"));
        return QFile::copy(systemCache, cache.fileName()) && cache.open(QIODevice::ReadWrite)
            && cache.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
};

} // namespace

// The cache answers which names the theme has; a folder without a cache,
// or with one older than the folder, knows no name missing, as Qt then
// looks in the folder itself.
TEST(ThemenVorrat, KnowsNamesMissingOnlyFromACacheQtTrusts)
{
    if (!QFile::exists(systemCache))
        GTEST_SKIP() << "no Adwaita icon cache on this system";
    const QString vorhanden = QStringLiteral("edit-find-symbolic");
    const QString fehlt = QStringLiteral("gibt-es-nirgends-symbolic");

    ProbeThema mitCache;
    ASSERT_TRUE(mitCache.anlegen(true));
    const ThemenVorrat vorrat(QStringLiteral("Probe"), {mitCache.ordner.path()}, {});
    EXPECT_TRUE(vorrat.vielleicht(vorhanden));
    EXPECT_TRUE(vorrat.vielleicht(QStringLiteral("view-list-bullet-symbolic")));
    EXPECT_FALSE(vorrat.vielleicht(fehlt));
    EXPECT_FALSE(vorrat.vielleicht(QString()));

    // A fallback folder with the picture: not missing.
    QTemporaryDir ersatz;
    QFile bild(ersatz.path() + u'/' + fehlt + QStringLiteral(".png"));
    ASSERT_TRUE(bild.open(QIODevice::WriteOnly));
    bild.close();
    EXPECT_TRUE(ThemenVorrat(QStringLiteral("Probe"), {mitCache.ordner.path()}, {ersatz.path()}).vielleicht(fehlt));

    ProbeThema ohneCache;
    ASSERT_TRUE(ohneCache.anlegen(false));
    EXPECT_TRUE(ThemenVorrat(QStringLiteral("Probe"), {ohneCache.ordner.path()}, {}).vielleicht(fehlt));

    // The folder changed after the cache was written.
    QFile cache(mitCache.thema() + QStringLiteral("/icon-theme.cache"));
    ASSERT_TRUE(cache.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cache.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    cache.close();
    EXPECT_TRUE(ThemenVorrat(QStringLiteral("Probe"), {mitCache.ordner.path()}, {}).vielleicht(fehlt));
}

// A link or a FIFO in place of the cache or the index is not read (a FIFO
// would hold the start until something writes to it): the theme then knows
// no name missing and Qt's own lookup decides.
TEST(ThemenVorrat, ALinkOrAFifoInPlaceOfItsFilesIsNotReadAndKnowsNothingMissing)
{
    if (!QFile::exists(systemCache))
        GTEST_SKIP() << "no Adwaita icon cache on this system";
    const QString fehlt = QStringLiteral("gibt-es-nirgends-symbolic");
    const struct {
        const char* datei;
        bool fifo; // else a link to a copy of the file
    } faelle[] = {{"icon-theme.cache", false}, {"icon-theme.cache", true}, {"index.theme", false}, {"index.theme", true}};
    for (const auto& fall : faelle) {
        ProbeThema probe;
        ASSERT_TRUE(probe.anlegen(true));
        const QString pfad = probe.thema() + u'/' + QLatin1String(fall.datei);
        const QString kopie = probe.ordner.path() + QStringLiteral("/kopie");
        ASSERT_TRUE(QFile::rename(pfad, kopie));
        const QByteArray ziel = QFile::encodeName(pfad);
        ASSERT_EQ(fall.fifo ? ::mkfifo(ziel.constData(), 0600) : ::symlink(QFile::encodeName(kopie).constData(), ziel.constData()), 0);
        // Still newer than every folder, as the real cache was.
        ::utimensat(AT_FDCWD, ziel.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
        auto lauf = std::async(std::launch::async, [&] {
            return ThemenVorrat(QStringLiteral("Probe"), {probe.ordner.path()}, {}).vielleicht(fehlt);
        });
        ASSERT_EQ(lauf.wait_for(std::chrono::seconds(5)), std::future_status::ready) << fall.datei << " " << fall.fifo;
        EXPECT_TRUE(lauf.get()) << fall.datei << " " << fall.fifo;
    }
}

// A name whose only picture in the theme is one SVG file is drawn from that
// file; a name with pictures of several sizes or formats, or a theme whose
// cache Qt would not trust, is left to Qt's lookup, which picks by size.
TEST(ThemenVorrat, NamesTheSvgFileOnlyWhenItIsTheNamesOnePicture)
{
    if (!QFile::exists(systemCache))
        GTEST_SKIP() << "no Adwaita icon cache on this system";
    ProbeThema probe;
    ASSERT_TRUE(probe.anlegen(true));
    const ThemenVorrat vorrat(QStringLiteral("Probe"), {probe.ordner.path()}, {});
    EXPECT_EQ(vorrat.svgDatei(QStringLiteral("edit-find-symbolic")),
              probe.thema() + QStringLiteral("/scalable/actions/edit-find-symbolic.svg"));
    EXPECT_EQ(vorrat.svgDatei(QStringLiteral("folder")), QString()); // PNGs of many sizes
    EXPECT_EQ(vorrat.svgDatei(QStringLiteral("help-contents-symbolic")), QString()); // two SVG folders
    EXPECT_EQ(vorrat.svgDatei(QStringLiteral("gibt-es-nirgends-symbolic")), QString());

    ProbeThema ohneCache;
    ASSERT_TRUE(ohneCache.anlegen(false));
    EXPECT_EQ(ThemenVorrat(QStringLiteral("Probe"), {ohneCache.ordner.path()}, {}).svgDatei(QStringLiteral("edit-find-symbolic")),
              QString());
}
