#pragma once

#include <QLocale>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kx::test {

// Points HOME, TMPDIR and the XDG folders at a fresh temporary folder, pins
// TZ=Europe/Berlin and the locale de_DE.UTF-8, and resets the clock, the
// shared user defaults and the date texts; the destructor puts everything
// back. The environment variables themselves are set (rather than the
// test mode of QStandardPaths), so child processes see the same folders.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString root() const { return m_root.path(); }
    QString homeDir() const;
    QString dataHome() const;    // $XDG_DATA_HOME
    QString configHome() const;  // $XDG_CONFIG_HOME
    QString dataDir() const;     // $XDG_DATA_HOME/kontorix (not created)
    QString configDir() const;   // $XDG_CONFIG_HOME/kontorix (not created)
    QString runtimeDir() const;  // $XDG_RUNTIME_DIR (mode 0700)
    QString tempDir() const;     // $TMPDIR

    // The process environment with the variables above, for runProgram().
    QProcessEnvironment processEnvironment() const;

private:
    struct SavedVariable {
        QByteArray name;
        std::optional<QByteArray> value;
    };
    void setVariable(const char* name, const QString& value);
    static void resetShared();

    QTemporaryDir m_root;
    std::vector<SavedVariable> m_saved;
    QByteArray m_savedCLocale;
    QLocale m_savedLocale;
    QString m_savedDateLocale;
};

// GoogleTest fixture giving every test its own TestEnvironment.
class IsolatedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestEnvironment& env() { return *m_env; }
    QString dataDir() const { return m_env->dataDir(); }
    QString configDir() const { return m_env->configDir(); }
    QProcessEnvironment processEnvironment() const { return m_env->processEnvironment(); }

private:
    std::optional<TestEnvironment> m_env;
};

} // namespace kx::test
