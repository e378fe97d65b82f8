#include "ai/LLMSettingsStore.h"

#include "ai/Config.h"
#include "ai/Keychain.h"
#include "ai/LLMEinstellungen.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "base/UserDefaults.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace kx::LLMSettingsStore {

namespace {

const QString providerKey = QStringLiteral("llmProvider");
const QString baseURLKey = QStringLiteral("llmBaseURL");
const QString modelKey = QStringLiteral("llmModel");
const QString keyFingerprintKey = QStringLiteral("llmKeyFingerprint");
const QString legacyAccount = QStringLiteral("llmApiKey");

// The key file and the settings are two files: the settings name the key
// they were written with, so that a key without its settings (a crash
// between the two writes, a key write that failed) is never sent to the
// address of other settings. A part of its SHA-256 tells keys apart and
// gives none away. Empty for no key, and in settings from before it: no tie.
QString fingerprint(const QString& key)
{
    if (key.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

bool keyBelongsToSettings(const UserDefaults& defaults, const QString& key)
{
    const QString tie = defaults.stringValue(keyFingerprintKey);
    return tie.isEmpty() || tie == fingerprint(key);
}

bool writeKey(const QString& key, QString* error)
{
    if (!QDir().mkpath(Paths::dataFolder())) {
        if (error)
            *error = QCoreApplication::translate("LLMSettingsStore", "Der Datenordner %1 kann nicht angelegt werden.")
                         .arg(Paths::dataFolder());
        return false;
    }
    const bool geschrieben = SafePath::writePrivateFileAtomically(keyFile(), key.toUtf8(), error);
    if (geschrieben)
        LLMEinstellungen::schluesselGeschrieben();
    return geschrieben;
}

std::optional<QString> readKeyFile()
{
    QFile file(keyFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

// Only spaces, tabs and line breaks: a key never holds them at its ends.
QString trimmedKey(const QString& raw)
{
    qsizetype start = 0;
    qsizetype end = raw.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (start < end && blank(raw[start]))
        ++start;
    while (end > start && blank(raw[end - 1]))
        --end;
    return raw.mid(start, end - start);
}

} // namespace

QString keyFile()
{
    return Paths::dataFolder() + QStringLiteral("/llm.key");
}

LLMConfig load()
{
    const UserDefaults& defaults = UserDefaults::shared();
    const auto provider = enumFromText<ProviderPreset>(defaults.stringValue(providerKey).toStdString());
    if (defaults.contains(providerKey) && provider) {
        LLMConfig config;
        config.provider = *provider;
        config.baseURL = defaults.contains(baseURLKey) ? defaults.stringValue(baseURLKey)
                                                       : ProviderPresetInfo::defaultBaseURL(*provider);
        config.model = defaults.contains(modelKey) ? defaults.stringValue(modelKey)
                                                   : ProviderPresetInfo::defaultModel(*provider);
        config.apiKey = loadKey();
        if (!keyBelongsToSettings(defaults, config.apiKey))
            config.apiKey.clear();
        return config;
    }
    LLMConfig config;
    config.provider = ProviderPreset::torbelHub;
    config.baseURL = Config::env({QStringLiteral("KONTX_OPENAI_BASE_URL"), QStringLiteral("VELDX_OPENAI_BASE_URL")});
    config.model = Config::env({QStringLiteral("KONTX_OPENAI_MODEL"), QStringLiteral("VELDX_OPENAI_MODEL")});
    if (config.model.isEmpty())
        config.model = ProviderPresetInfo::defaultModel(ProviderPreset::torbelHub);
    config.apiKey = Config::env({QStringLiteral("KONTX_OPENAI_API_KEY"), QStringLiteral("VELDX_OPENAI_API_KEY")});
    return config;
}

bool save(const LLMConfig& config, QString* error)
{
    if (config.hatSteuerzeichen()) {
        if (error)
            *error = QCoreApplication::translate("LLMSettingsStore",
                                                 "API-Key oder Modell enthält Steuerzeichen (etwa einen Zeilenumbruch) und wird nicht gespeichert.");
        return false;
    }
    // The key first: whoever follows the defaults' change signals reads the new key with them.
    const bool keyWritten = writeKey(config.apiKey, error);
    UserDefaults::shared().setStrings({{providerKey, enumQString(config.provider)},
                                       {baseURLKey, config.baseURL},
                                       {modelKey, config.model},
                                       {keyFingerprintKey, fingerprint(config.apiKey)}});
    return keyWritten;
}

QString loadKey()
{
    const auto raw = readKeyFile();
    return raw ? trimmedKey(*raw) : QString();
}

void altenSchluesselUmziehen(QObject* kontext, std::function<void(bool verschoben)> fertig)
{
    if (!loadKey().isEmpty()) {
        fertig(false);
        return;
    }
    Keychain::holen(legacyAccount, kontext, [fertig = std::move(fertig)](const QString& alt) {
        if (alt.isEmpty() || !loadKey().isEmpty() || !saveKey(alt)) {
            fertig(false);
            return;
        }
        const auto written = readKeyFile();
        if (!written || *written != alt) {
            fertig(false);
            return;
        }
        Keychain::entfernen(legacyAccount);
        fertig(true);
    });
}

bool saveKey(const QString& key, QString* error)
{
    // The tie first: cut off before the key is written, the old key is untied and never sent.
    UserDefaults::shared().setString(keyFingerprintKey, fingerprint(key));
    return writeKey(key, error);
}

} // namespace kx::LLMSettingsStore
