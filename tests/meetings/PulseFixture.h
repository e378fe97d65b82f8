#pragma once

#include "base/UserDefaults.h"
#include "support/PulseTestDaemon.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

// Tests that play and record through a private PulseAudio daemon, one per
// suite; each test has its own folders and records the stand-in microphone.
class MitPulse : public IsolatedTest {
protected:
    static void SetUpTestSuite() { s_daemon = std::make_unique<PulseTestDaemon>(); }
    static void TearDownTestSuite() { s_daemon.reset(); }

    void SetUp() override
    {
        IsolatedTest::SetUp();
        ASSERT_TRUE(s_daemon->laeuft()) << s_daemon->fehler().toStdString();
        QDir().mkpath(env().tempDir());
        UserDefaults::shared().setString(QStringLiteral("micDeviceID"), QString::fromLatin1(PulseTestDaemon::mikrofon));
    }

    PulseTestDaemon& daemon() { return *s_daemon; }
    // English speech made once per test at a path of its own.
    QString sprache(const QString& name, const QString& text)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        EXPECT_TRUE(PulseTestDaemon::sprache(text, pfad));
        return pfad;
    }

    static inline std::unique_ptr<PulseTestDaemon> s_daemon;
};

} // namespace kx::test
