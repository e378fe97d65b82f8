/*
 * Moves the process into a throwaway set of folders with a fixed time zone and locale, and undoes
 * that afterwards. The constructor remembers the old locales, creates the folders and passes each
 * variable through setVariable, which notes the previous value in m_saved before overwriting it.
 * The destructor plays m_saved back, and both end with resetShared, after the environment is in
 * place. IsolatedTest keeps the whole thing in an optional that lives from SetUp to TearDown.
 */
#include "support/TestEnvironment.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/UserDefaults.h"

#include <QDir>
#include <QFile>

#include <clocale>
#include <ctime>

namespace kx::test {

namespace {

const char* const pinnedLocale = "de_DE.UTF-8";

} // namespace

// With nullptr setlocale only queries. Its result is copied because a later setlocale call may
// overwrite that string. m_savedLocale needs no entry here: a default-constructed QLocale takes
// the default in force, which setDefault replaces further down.
TestEnvironment::TestEnvironment()
    : m_savedCLocale(std::setlocale(LC_ALL, nullptr))
    , m_savedDateLocale(DateText::interfaceLocale())
{
    if (!m_root.isValid())
        ADD_FAILURE() << "temporary folder: " << m_root.errorString().toStdString();
    for (const char* sub : {"home", "data", "config", "cache", "runtime", "tmp"})
        QDir(root()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    setVariable("HOME", homeDir());
    setVariable("XDG_DATA_HOME", dataHome());
    setVariable("XDG_CONFIG_HOME", configHome());
    setVariable("XDG_CACHE_HOME", root() + QStringLiteral("/cache"));
    setVariable("XDG_RUNTIME_DIR", runtimeDir());
    setVariable("TMPDIR", tempDir());
    setVariable("TZ", QStringLiteral("Europe/Berlin"));
    setVariable("LC_ALL", QString::fromLatin1(pinnedLocale));
    tzset();
    if (!std::setlocale(LC_ALL, pinnedLocale))
        ADD_FAILURE() << "locale " << pinnedLocale << " is not installed";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DateText::setInterfaceLocale(QStringLiteral("de"));
    resetShared();
}

TestEnvironment::~TestEnvironment()
{
    // Newest first, so if a name was set twice, its oldest value is written last and wins.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->value)
            qputenv(it->name.constData(), *it->value);
        else
            qunsetenv(it->name.constData());
    }
    tzset();
    std::setlocale(LC_ALL, m_savedCLocale.constData());
    QLocale::setDefault(m_savedLocale);
    DateText::setInterfaceLocale(m_savedDateLocale);
    resetShared();
}

void TestEnvironment::resetShared()
{
    Clock::reset();
    DateText::refreshTimeZone();
    UserDefaults::resetShared();
}

void TestEnvironment::setVariable(const char* name, const QString& value)
{
    // nullopt means the variable did not exist; the destructor then unsets it, while one that was
    // set but empty comes back as empty.
    SavedVariable saved{name, std::nullopt};
    if (qEnvironmentVariableIsSet(name))
        saved.value = qgetenv(name);
    m_saved.push_back(std::move(saved));
    qputenv(name, value.toLocal8Bit());
}

QString TestEnvironment::homeDir() const
{
    return root() + QStringLiteral("/home");
}

QString TestEnvironment::dataHome() const
{
    return root() + QStringLiteral("/data");
}

QString TestEnvironment::configHome() const
{
    return root() + QStringLiteral("/config");
}

QString TestEnvironment::dataDir() const
{
    return dataHome() + QStringLiteral("/kontorix");
}

QString TestEnvironment::configDir() const
{
    return configHome() + QStringLiteral("/kontorix");
}

QString TestEnvironment::tempDir() const
{
    return root() + QStringLiteral("/tmp");
}

QString TestEnvironment::runtimeDir() const
{
    return root() + QStringLiteral("/runtime");
}

QProcessEnvironment TestEnvironment::processEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // m_saved supplies only the names; the values are those in force now, not the saved ones.
    for (const SavedVariable& v : m_saved)
        env.insert(QString::fromLatin1(v.name), qEnvironmentVariable(v.name.constData()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void IsolatedTest::SetUp()
{
    m_env.emplace();
}

void IsolatedTest::TearDown()
{
    m_env.reset();
}

} // namespace kx::test
