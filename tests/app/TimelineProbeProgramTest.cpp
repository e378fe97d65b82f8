/*
 * Runs the program as a separate process with --timelinetest and a target path, then judges it by
 * exit code, printed line and the file on disk. The success case decodes the PNG and compares it
 * with the sizes worked out by hand and with a chart rendered inside the test process. The failure
 * case expects exit code 1, a reason on standard output and no file.
 */
#include "base/Clock.h"
#include "selftest/TimelineDiagnostic.h"
#include "support/PixelNahe.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace kx;

namespace {

class TimelineProbeProgramTest : public kx::test::IsolatedTest {};

} // namespace

TEST_F(TimelineProbeProgramTest, WritesTheSampleChartAsPngAndOverwritesIt)
{
    const QString pfad = env().root() + QStringLiteral("/zeitplan.png");
    const auto lauf = kx::test::runProgram({QStringLiteral("--timelinetest"), pfad}, processEnvironment());
    ASSERT_TRUE(lauf.finished);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString() << lauf.err.toStdString();
    EXPECT_EQ(lauf.out.trimmed(), QStringLiteral("timelinetest: geschrieben -> ") + pfad);

    const QImage bild(pfad);
    ASSERT_FALSE(bild.isNull()) << "the file decodes as an image";
    // The sample spans from 14 days before today to 26 days after it: 41
    // days of 26 points, 320 points of text room and 16 points of margin on
    // each side; 7 rows under the header and lane, 4 points below; all twice.
    EXPECT_EQ(bild.width(), 2 * (41 * 26 + 320 + 32));
    // 7 rows of 34 points make 238; with the other 66 points that is 304, doubled to 608 pixels.
    EXPECT_EQ(bild.height(), 2 * (16 + 14 + 7 * 34 + 4 + 32));
    const std::optional<QImage> hier = TimelineDiagnostic::rendern();
    ASSERT_TRUE(hier);
    EXPECT_EQ(bild.size(), hier->size());
    // Pixel (2, 2) lies inside the margin, 32 pixels wide after doubling, so only background can
    // show there.
    EXPECT_EQ(bild.pixelColor(2, 2), QColor(Qt::white));
    // Overdue red and done green bars are there.
    EXPECT_GT(test::pixelNahe(bild, QColor(215, 48, 39), 60), 100);
    EXPECT_GT(test::pixelNahe(bild, QColor(40, 160, 70), 60), 100);

    // Ten bytes no longer decode as a PNG, so the size below matches only if the second run wrote
    // the file anew.
    ASSERT_TRUE(QFile::resize(pfad, 10));
    const auto zweiter = kx::test::runProgram({QStringLiteral("--timelinetest"), pfad}, processEnvironment());
    EXPECT_EQ(zweiter.exitCode, 0);
    EXPECT_EQ(QImage(pfad).size(), bild.size()) << "a second run overwrites the file";
}

TEST_F(TimelineProbeProgramTest, FolderThatDoesNotExistFailsWithAGermanReason)
{
    // The folder fehlt is not created in this test.
    const QString pfad = env().root() + QStringLiteral("/fehlt/zeitplan.png");
    const auto lauf = kx::test::runProgram({QStringLiteral("--timelinetest"), pfad}, processEnvironment());
    ASSERT_TRUE(lauf.finished);
    EXPECT_EQ(lauf.exitCode, 1);
    const QString zeile = lauf.out.trimmed();
    EXPECT_TRUE(zeile.startsWith(QStringLiteral("timelinetest: "))) << zeile.toStdString();
    EXPECT_FALSE(zeile.contains(QStringLiteral("geschrieben")));
    EXPECT_FALSE(zeile.contains(QStringLiteral("No such file"))) << zeile.toStdString();
    EXPECT_GT(zeile.size(), QStringLiteral("timelinetest: ").size());
    EXPECT_FALSE(QFile::exists(pfad));
}
