/*
 * Starts the running test program a second time, from a copy that lies alone in a temporary
 * folder, and judges the outcome in the original process. An environment variable tells the two
 * processes apart: the child finds it set and returns true at once, so it makes no further copy.
 * The parent waits for the child, turns its result into test expectations and returns false.
 */
#include "support/OhneModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kx::test {

namespace {

constexpr char kennung[] = "KX_TEST_OHNE_MODULE";

} // namespace

bool inKopieOhneModule()
{
    if (qEnvironmentVariableIsSet(kennung))
        return true;
    // A copy, not a link: modules are looked for beside the file the kernel runs.
    QTemporaryDir ordner;
    const QString original = QCoreApplication::applicationFilePath();
    const QString kopie = ordner.filePath(QFileInfo(original).fileName());
    if (!QFile::copy(original, kopie)) {
        ADD_FAILURE() << "test program not copied to " << kopie.toStdString();
        return false;
    }
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(kennung), QStringLiteral("1"));
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    kind.start(kopie, {QStringLiteral("--gtest_filter=%1.%2")
                           .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    const bool beendet = kind.waitForFinished(60000);
    const QByteArray ausgabe = kind.readAll();
    EXPECT_TRUE(beendet) << ausgabe.toStdString();
    EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
    // With a filter that matches no test, googletest ends with exit code 0 by default, so the
    // output must also show one passed test.
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
    return false;
}

} // namespace kx::test
