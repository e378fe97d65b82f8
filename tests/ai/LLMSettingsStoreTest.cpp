#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/Keychain.h"
#include "ai/LLMEinstellungen.h"
#include "ai/LLMSettingsStore.h"
#include "base/AtomicFile.h"
#include "base/UserDefaults.h"
#include "support/OhneModule.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;

const char* const envNames[] = {"KONTX_OPENAI_BASE_URL", "VELDX_OPENAI_BASE_URL", "KONTX_OPENAI_MODEL",
                                "VELDX_OPENAI_MODEL",    "KONTX_OPENAI_API_KEY",  "VELDX_OPENAI_API_KEY"};

unsigned modus(const QString& pfad)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

// A secret store in memory, standing in for the desktop's secret service,
// which this machine does not run.
struct Schluesselbund {
    std::map<QString, QString> eintraege;
    int loeschungen = 0;

    void einsetzen()
    {
        Keychain::setBackend({[this](const QString& account) { return eintraege.count(account) ? eintraege[account] : QString(); },
                              [this](const QString& value, const QString& account) {
                                  if (value.isEmpty()) {
                                      eintraege.erase(account);
                                      ++loeschungen;
                                  } else {
                                      eintraege[account] = value;
                                  }
                              }});
    }
};

class LLMSettings : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        for (const char* name : envNames)
            qunsetenv(name);
        Config::forgetFileEnv();
        bund.einsetzen();
    }
    void TearDown() override
    {
        Keychain::setBackend({});
        for (const char* name : envNames)
            qunsetenv(name);
        Config::forgetFileEnv();
        IsolatedTest::TearDown();
    }

    void schreiben(const QString& pfad, const QByteArray& inhalt)
    {
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    QByteArray lesen(const QString& pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }

    UserDefaults& defaults() { return UserDefaults::shared(); }
    Schluesselbund bund;
    QObject kontext;
};

TEST_F(LLMSettings, NothingSavedAndNoEnvironmentGivesAnUnconfiguredHub)
{
    const LLMConfig c = LLMSettingsStore::load();
    EXPECT_EQ(c, (LLMConfig{ProviderPreset::torbelHub, QString(), u"claude-sonnet-4-6"_s, QString()}));
    EXPECT_FALSE(c.isConfigured());
}

TEST_F(LLMSettings, SavedProviderWinsAndAbsentValuesFallBackToThePreset)
{
    qputenv("KONTX_OPENAI_BASE_URL", "https://env.example/v1"); // not consulted with a saved provider
    defaults().setString(u"llmProvider"_s, u"openai"_s);
    EXPECT_EQ(LLMSettingsStore::load(), (LLMConfig{ProviderPreset::openai, u"https://api.openai.com/v1"_s, u"gpt-4o"_s, QString()}));

    // Saved as empty text the address stays empty and the provider is not configured.
    defaults().setString(u"llmBaseURL"_s, QString());
    defaults().setString(u"llmModel"_s, QString());
    EXPECT_TRUE(LLMSettingsStore::saveKey(u"sk-1"_s));
    const LLMConfig c = LLMSettingsStore::load();
    EXPECT_EQ(c, (LLMConfig{ProviderPreset::openai, QString(), QString(), u"sk-1"_s}));
    EXPECT_FALSE(c.isConfigured());
}

TEST_F(LLMSettings, SaveWritesDefaultsAndTheKeyAndLoadReadsThemBack)
{
    const LLMConfig gespeichert{ProviderPreset::custom, u"http://gw.local/v1/"_s, u"m"_s, u"geheim"_s};
    EXPECT_TRUE(LLMSettingsStore::save(gespeichert));
    EXPECT_EQ(defaults().stringValue(u"llmProvider"_s), u"custom"_s);
    EXPECT_EQ(LLMSettingsStore::load(), gespeichert);
}

// The key and the settings are two files. A key that reached its file
// without its settings (a crash between the two writes), or settings
// written where the key could not be, must never send a key to the address
// of the other settings. Provider, address and model reach the disk together.
TEST_F(LLMSettings, AKeyIsGivenOnlyWithTheSettingsItWasSavedWith)
{
    const LLMConfig alt{ProviderPreset::openai, u"https://alt.example/v1"_s, u"gpt-4o"_s, u"sk-alt"_s};
    const LLMConfig neu{ProviderPreset::custom, u"http://neu.example/v1"_s, u"m"_s, u"sk-neu"_s};
    ASSERT_TRUE(LLMSettingsStore::save(alt));

    // The first step of saving `neu` done, the second not: the old address gets no key.
    schreiben(LLMSettingsStore::keyFile(), "sk-neu");
    EXPECT_EQ(LLMSettingsStore::load(), (LLMConfig{alt.provider, alt.baseURL, alt.model, QString()}));

    // The key cannot be written: the new address never gets the old key.
    schreiben(LLMSettingsStore::keyFile(), "sk-alt");
    ASSERT_EQ(LLMSettingsStore::load(), alt);
    QByteArray aufPlatteBeiMeldung;
    QObject::connect(&defaults(), &UserDefaults::changed, &kontext, [&](const QString& key) {
        if (key == u"llmProvider"_s)
            aufPlatteBeiMeldung = lesen(defaults().filePath());
    });
    {
        const AtomicFileFault defekt(EIO, u"llm.key"_s);
        EXPECT_FALSE(LLMSettingsStore::save(neu));
    }
    ASSERT_EQ(LLMSettingsStore::loadKey(), u"sk-alt"_s);
    EXPECT_EQ(LLMSettingsStore::load(), (LLMConfig{neu.provider, neu.baseURL, neu.model, QString()}));
    // Announced once the file holds all of them.
    EXPECT_TRUE(aufPlatteBeiMeldung.contains("http://neu.example/v1")) << aufPlatteBeiMeldung.toStdString();
    EXPECT_TRUE(aufPlatteBeiMeldung.contains("\"llmModel\":\"m\"")) << aufPlatteBeiMeldung.toStdString();

    // Saved whole, and a key written alone (the legacy key's move) ties itself.
    ASSERT_TRUE(LLMSettingsStore::save(neu));
    EXPECT_EQ(LLMSettingsStore::load(), neu);
    ASSERT_TRUE(LLMSettingsStore::saveKey(u"sk-3"_s));
    EXPECT_EQ(LLMSettingsStore::load().apiKey, u"sk-3"_s);
}

TEST_F(LLMSettings, KeyOrModelWithControlCharactersIsNotSaved)
{
    const LLMConfig gut{ProviderPreset::openai, u"https://api.example/v1"_s, u"gpt-4o"_s, u"sk-alt"_s};
    ASSERT_TRUE(LLMSettingsStore::save(gut));
    for (const auto& [key, model] : {std::pair{u"sk-1\r\nX-Evil: 1"_s, u"m"_s}, std::pair{u"sk-1\nX"_s, u"m"_s},
                                     std::pair{u"sk\u0000x"_s, u"m"_s}, std::pair{u"sk-1"_s, u"gpt\u007f"_s},
                                     std::pair{u"sk-1"_s, u"gpt\u0085x"_s}}) {
        QString fehler;
        EXPECT_FALSE(LLMSettingsStore::save({ProviderPreset::custom, u"https://neu.example"_s, model, key}, &fehler));
        EXPECT_TRUE(fehler.contains(u"Steuerzeichen"_s)) << fehler.toStdString();
        EXPECT_EQ(LLMSettingsStore::load(), gut);
    }
}

TEST_F(LLMSettings, UnknownProviderTextLetsTheEnvironmentConfigureTheHub)
{
    defaults().setString(u"llmProvider"_s, u"gemini"_s);
    qputenv("VELDX_OPENAI_BASE_URL", "https://hub.example/v1");
    qputenv("KONTX_OPENAI_API_KEY", "k1");
    qputenv("VELDX_OPENAI_API_KEY", "k2");
    const LLMConfig c = LLMSettingsStore::load();
    EXPECT_EQ(c, (LLMConfig{ProviderPreset::torbelHub, u"https://hub.example/v1"_s, u"claude-sonnet-4-6"_s, u"k1"_s}));
    EXPECT_TRUE(c.isConfigured());
}

TEST_F(LLMSettings, EnvFileCountsWhereTheProcessLacksTheVariable)
{
    schreiben(dataDir() + u"/ai.env"_s, "# Hub\n"
                                        "export KONTX_OPENAI_MODEL=falsch\n"
                                        "KONTX_OPENAI_BASE_URL = https://hub.example/v1?a=b=c\n"
                                        "KONTX_OPENAI_API_KEY=\"quoted\"\n"
                                        "\n"
                                        "  VELDX_OPENAI_MODEL\t=  gpt-4o  \n");
    schreiben(env().homeDir() + u"/.kontorix.env"_s, "KONTX_OPENAI_MODEL=aus-dem-home\n");
    qputenv("VELDX_OPENAI_API_KEY", "aus-dem-prozess");

    const LLMConfig c = LLMSettingsStore::load();
    EXPECT_EQ(c.baseURL, u"https://hub.example/v1?a=b=c"_s);
    // The first-choice name in the file beats the second-choice name in the process.
    EXPECT_EQ(c.apiKey, u"\"quoted\""_s);
    // "export KONTX_OPENAI_MODEL" is another key; the home file is not read at all.
    EXPECT_EQ(c.model, u"gpt-4o"_s);
    EXPECT_EQ(c.apiStyle(), APIStyle::openAI);
}

TEST_F(LLMSettings, HomeEnvFileIsReadOnlyWithoutADataFolderFile)
{
    schreiben(env().homeDir() + u"/.kontorix.env"_s, "KONTX_OPENAI_BASE_URL=https://home.example\n");
    EXPECT_EQ(LLMSettingsStore::load().baseURL, u"https://home.example"_s);
}

TEST_F(LLMSettings, KeyFileIsTrimmedOwnerOnlyAndReplacedWhole)
{
    EXPECT_TRUE(LLMSettingsStore::saveKey(u"sk-erst-ein-langer-schluessel"_s));
    EXPECT_TRUE(LLMSettingsStore::saveKey(u"sk-2\n"_s));
    EXPECT_EQ(lesen(LLMSettingsStore::keyFile()), "sk-2\n");
    EXPECT_EQ(modus(LLMSettingsStore::keyFile()), 0600u);
    EXPECT_EQ(LLMSettingsStore::loadKey(), u"sk-2"_s);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{u"llm.key"_s});
}

// The secret service answers through the event loop; nothing waits for it
// in a loop of its own.
TEST_F(LLMSettings, LegacyKeyMovesIntoTheKeyFileThroughTheEventLoop)
{
    bund.eintraege[u"llmApiKey"_s] = u"sk-alt"_s;
    EXPECT_TRUE(LLMSettingsStore::saveKey(u" \n\t"_s)); // only white space counts as no key
    EXPECT_EQ(LLMSettingsStore::loadKey(), QString()); // a plain load never asks the secret store

    std::optional<bool> verschoben;
    LLMSettingsStore::altenSchluesselUmziehen(&kontext, [&](bool v) { verschoben = v; });
    EXPECT_FALSE(verschoben); // not answered inside the call
    ASSERT_TRUE(test::warteBis([&] { return verschoben.has_value(); }, 5000));
    EXPECT_EQ(verschoben, true);
    EXPECT_EQ(LLMSettingsStore::loadKey(), u"sk-alt"_s);
    EXPECT_EQ(lesen(LLMSettingsStore::keyFile()), "sk-alt");
    EXPECT_EQ(modus(LLMSettingsStore::keyFile()), 0600u);
    EXPECT_TRUE(bund.eintraege.empty());
    EXPECT_EQ(bund.loeschungen, 1);

    // With a key in the file the secret store is not asked again.
    bund.eintraege[u"llmApiKey"_s] = u"sk-anderer"_s;
    verschoben.reset();
    LLMSettingsStore::altenSchluesselUmziehen(&kontext, [&](bool v) { verschoben = v; });
    ASSERT_TRUE(test::warteBis([&] { return verschoben.has_value(); }, 5000));
    EXPECT_EQ(verschoben, false);
    EXPECT_EQ(LLMSettingsStore::loadKey(), u"sk-alt"_s);
    EXPECT_EQ(bund.loeschungen, 1);
}

// A secret service module that cannot be loaded leaves the legacy key as missing: no move, no crash.
TEST_F(LLMSettings, WithoutTheSecretServiceModuleTheLegacyKeyReadsAsMissing)
{
    if (!test::inKopieOhneModule())
        return;
    Keychain::setBackend({});
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    std::optional<bool> verschoben;
    LLMSettingsStore::altenSchluesselUmziehen(&kontext, [&](bool v) { verschoben = v; });
    ASSERT_TRUE(test::warteBis([&] { return verschoben.has_value(); }, 5000));
    EXPECT_EQ(verschoben, false);
    EXPECT_EQ(LLMSettingsStore::loadKey(), QString());
    Keychain::entfernen(u"llmApiKey"_s); // nothing to delete it with
}

TEST_F(LLMSettings, LegacyKeyStaysWhenTheKeyFileCannotBeWritten)
{
    bund.eintraege[u"llmApiKey"_s] = u"sk-alt"_s;
    // A file where the data folder should be: nothing can be written there.
    QDir().mkpath(env().dataHome());
    schreiben(dataDir(), "kein Ordner");
    std::optional<bool> verschoben;
    LLMSettingsStore::altenSchluesselUmziehen(&kontext, [&](bool v) { verschoben = v; });
    ASSERT_TRUE(test::warteBis([&] { return verschoben.has_value(); }, 5000));
    EXPECT_EQ(verschoben, false);
    EXPECT_EQ(bund.eintraege.count(u"llmApiKey"_s), 1u);
    EXPECT_EQ(bund.loeschungen, 0);
}

TEST_F(LLMSettings, WithoutASecretServiceTheLegacyItemIsMissing)
{
    Keychain::setBackend({});
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::optional<QString> gelesen;
    Keychain::holen(u"llmApiKey"_s, &kontext, [&](const QString& wert) { gelesen = wert; });
    ASSERT_TRUE(test::warteBis([&] { return gelesen.has_value(); }, 5000));
    EXPECT_EQ(gelesen, QString());
}

// Screens follow the settings through one observed object.
TEST_F(LLMSettings, ObservedSettingsAnnounceEveryChange)
{
    LLMEinstellungen& einstellungen = LLMEinstellungen::shared();
    EXPECT_FALSE(einstellungen.bereit());
    int meldungen = 0;
    QObject::connect(&einstellungen, &LLMEinstellungen::geaendert, &kontext, [&] { ++meldungen; });

    const LLMConfig neu{ProviderPreset::openai, u"https://api.example/v1"_s, u"gpt-4o"_s, u"sk-1"_s};
    ASSERT_TRUE(einstellungen.speichern(neu));
    EXPECT_GE(meldungen, 1);
    EXPECT_EQ(einstellungen.config(), neu);
    EXPECT_TRUE(einstellungen.bereit());

    meldungen = 0;
    KI::aktivDefault.write(defaults(), false);
    EXPECT_EQ(meldungen, 1);
    EXPECT_FALSE(einstellungen.bereit());
    EXPECT_TRUE(einstellungen.konfiguriert());

    // A new key alone is announced as well.
    meldungen = 0;
    EXPECT_TRUE(LLMSettingsStore::saveKey(u"sk-2"_s));
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(einstellungen.config().apiKey, u"sk-2"_s);

    // The file is read when the settings change, not on every look.
    schreiben(LLMSettingsStore::keyFile(), "sk-von-aussen");
    EXPECT_EQ(einstellungen.config().apiKey, u"sk-2"_s);
}

TEST_F(LLMSettings, AiSwitchIsOnUnlessAStoredTruthValueSaysOff)
{
    EXPECT_TRUE(KI::aktiv());
    defaults().setString(u"kiFunktionenAktiv"_s, u"nein"_s);
    EXPECT_TRUE(KI::aktiv());
    defaults().setBool(u"kiFunktionenAktiv"_s, false);
    EXPECT_FALSE(KI::aktiv());
}

TEST(LLMConfigRules, WireFormatAndConfiguredState)
{
    struct Fall {
        ProviderPreset provider;
        QString model;
        APIStyle stil;
    };
    const Fall faelle[] = {
        {ProviderPreset::torbelHub, u"Claude-Sonnet-5"_s, APIStyle::anthropic},
        {ProviderPreset::torbelHub, u"claude-sonnet-4-6"_s, APIStyle::anthropic},
        {ProviderPreset::torbelHub, u"gpt-4o"_s, APIStyle::openAI},
        {ProviderPreset::anthropic, u"irgendwas"_s, APIStyle::anthropic},
        {ProviderPreset::ollama, u"claude"_s, APIStyle::openAI},
        {ProviderPreset::openai, u"claude"_s, APIStyle::openAI},
        {ProviderPreset::custom, u"claude"_s, APIStyle::openAI},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ((LLMConfig{f.provider, u"x"_s, f.model, u"k"_s}.apiStyle()), f.stil) << f.model.toStdString();

    EXPECT_TRUE((LLMConfig{ProviderPreset::ollama, u"http://localhost:11434/v1"_s, u"m"_s, {}}.isConfigured()));
    EXPECT_TRUE((LLMConfig{ProviderPreset::openai, u"  "_s, u"m"_s, u"k"_s}.isConfigured()));
    EXPECT_FALSE((LLMConfig{ProviderPreset::openai, u"https://a"_s, u"m"_s, {}}.isConfigured()));
    EXPECT_FALSE((LLMConfig{ProviderPreset::ollama, {}, u"m"_s, {}}.isConfigured()));
}

} // namespace
