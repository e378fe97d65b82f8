/*
 * Builds a test environment inside a block and checks that folders, clock, time zone and C locale
 * are its own while it lives, and that HOME and the locale are back once it is gone. These
 * settings belong to the whole process, so the earlier values are noted before the block and
 * compared after it.
 */
#include "base/Clock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <clocale>

namespace kx {
namespace {

TEST(TestEnvironment, IsolatesFoldersTimeZoneAndLocaleAndRestoresThem)
{
    const QByteArray home = qgetenv("HOME");
    // Copied into an array, because a later setlocale may overwrite the string this call returns.
    const QByteArray locale = std::setlocale(LC_ALL, nullptr);
    // A fixed time left over from before: the new environment must drop it, so that now() no
    // longer says 1970.
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(0));
    {
        test::TestEnvironment env;
        EXPECT_EQ(QDir::homePath(), env.homeDir());
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), env.configHome());
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), env.dataHome());
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), env.runtimeDir());
        EXPECT_EQ(QDir::tempPath(), env.tempDir());
        EXPECT_EQ(env.dataDir(), env.dataHome() + QStringLiteral("/kontorix"));
        EXPECT_NE(Clock::now(), QDateTime::fromSecsSinceEpoch(0));
        // 1 July 2026 12:00 UTC is 14:00 in Berlin.
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(1782907200).time().hour(), 14);
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");

        const QProcessEnvironment child = env.processEnvironment();
        EXPECT_EQ(child.value(QStringLiteral("XDG_DATA_HOME")), env.dataHome());
        EXPECT_EQ(child.value(QStringLiteral("HOME")), env.homeDir());
        EXPECT_EQ(child.value(QStringLiteral("TZ")), QStringLiteral("Europe/Berlin"));
        EXPECT_EQ(child.value(QStringLiteral("LC_ALL")), QStringLiteral("de_DE.UTF-8"));
    }
    EXPECT_EQ(qgetenv("HOME"), home);
    EXPECT_EQ(QByteArray(std::setlocale(LC_ALL, nullptr)), locale);
}

} // namespace
} // namespace kx
