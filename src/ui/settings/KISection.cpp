#include "ui/settings/KISection.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "ai/LLMSettingsStore.h"
#include "base/UserDefaults.h"
#include "model/TextMatch.h"
#include "ui/kit/Eingabeschutz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

constexpr std::array alleAnbieter{ProviderPreset::torbelHub, ProviderPreset::openai, ProviderPreset::anthropic,
                                  ProviderPreset::ollama, ProviderPreset::custom};

// The provider hints are sentences; the addresses and key forms in them stay
// as they are in every language.
QString hinweis(ProviderPreset provider)
{
    switch (provider) {
    case ProviderPreset::torbelHub:
        return KISection::tr("OpenAI-kompatibles Firmen-Gateway. Basis-URL endet auf %1.").arg(u"/v1"_s);
    case ProviderPreset::openai:
        return KISection::tr("Basis-URL %1, API-Key beginnt mit %2")
            .arg(ProviderPresetInfo::defaultBaseURL(ProviderPreset::openai), u"sk-…"_s);
    case ProviderPreset::anthropic:
        return KISection::tr("Claude-API (%1). API-Key beginnt mit %2").arg(u"api.anthropic.com"_s, u"sk-ant-…"_s);
    case ProviderPreset::ollama:
        return KISection::tr("Lokaler Ollama-Server (kein API-Key). Modell muss %1 geladen sein.").arg(u"`ollama pull`"_s);
    case ProviderPreset::custom:
        return KISection::tr("Jedes OpenAI-kompatible Gateway. Basis-URL inkl. %1.").arg(u"/v1"_s);
    }
    return {};
}

QLineEdit* feld(const QString& name, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setAccessibleName(name);
    // Addresses, keys and model names are not words: no input method guesses.
    f->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhUrlCharactersOnly);
    return f;
}

} // namespace

KISection::KISection(UserDefaults& defaults, QWidget* parent)
    : SettingsSection(tr("KI-Auswertung"), QStringLiteral("sparkles"), parent)
    , m_defaults(defaults)
    , m_schalter(new QCheckBox(tr("KI-Funktionen nutzen"), this))
    , m_anbieter(new QComboBox(this))
    , m_basisURL(feld(tr("Basis-URL"), this))
    , m_apiKey(feld(tr("API-Key"), this))
    , m_modell(feld(tr("Modell"), this))
{
    m_schalter->setObjectName(QStringLiteral("schalter"));
    m_anbieter->setObjectName(QStringLiteral("anbieterWahl"));
    m_basisURL->setObjectName(QStringLiteral("basisURLFeld"));
    m_apiKey->setObjectName(QStringLiteral("apiKeyFeld"));
    m_modell->setObjectName(QStringLiteral("modellFeld"));
    for (const ProviderPreset p : alleAnbieter)
        m_anbieter->addItem(ProviderPresetInfo::uiLabel(p), enumQString(p));
    m_anbieter->setAccessibleName(tr("Anbieter"));
    m_apiKey->setEchoMode(QLineEdit::Password);
    m_apiKey->setInputMethodHints(m_apiKey->inputMethodHints() | Qt::ImhHiddenText | Qt::ImhSensitiveData);

    form()->addRow(m_schalter);
    form()->addRow(tr("Anbieter"), m_anbieter);
    form()->addRow(tr("Basis-URL"), m_basisURL);
    form()->addRow(tr("API-Key"), m_apiKey);
    form()->addRow(tr("Modell"), m_modell);

    connect(m_schalter, &QCheckBox::clicked, this, [this](bool an) { KI::aktivDefault.write(m_defaults, an); });
    connect(m_anbieter, &QComboBox::activated, this, &KISection::anbieterGewaehlt);
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == KI::aktivDefault.key)
            folgeSchalter();
    });
    folgeSchalter();
}

void KISection::laden()
{
    const LLMConfig config = LLMSettingsStore::load();
    m_provider = config.provider;
    m_anbieter->setCurrentIndex(m_anbieter->findData(enumQString(config.provider)));
    m_basisURL->setText(config.baseURL);
    m_apiKey->setText(config.apiKey);
    m_modell->setText(config.model);
    folgeAnbieter();
}

bool KISection::speichern(QString* fehler)
{
    LLMConfig config;
    config.provider = m_provider;
    config.baseURL = TextMatch::horizontalGetrimmt(m_basisURL->text());
    config.model = TextMatch::horizontalGetrimmt(m_modell->text());
    config.apiKey = TextMatch::horizontalGetrimmt(m_apiKey->text());
    return LLMEinstellungen::shared().speichern(config, fehler);
}

void KISection::anbieterGewaehlt(int index)
{
    const auto gewaehlt = enumFromText<ProviderPreset>(m_anbieter->itemData(index).toString().toStdString());
    if (!gewaehlt || *gewaehlt == m_provider)
        return;
    // A picked provider brings its own address and model; the key stays.
    m_provider = *gewaehlt;
    m_basisURL->setText(ProviderPresetInfo::defaultBaseURL(m_provider));
    m_modell->setText(ProviderPresetInfo::defaultModel(m_provider));
    folgeAnbieter();
}

void KISection::folgeSchalter()
{
    Eingabeschutz::zeige(m_schalter, KI::aktivDefault.read(m_defaults));
    folgeAnbieter();
}

void KISection::folgeAnbieter()
{
    const bool an = m_schalter->isChecked();
    form()->setRowVisible(m_anbieter, an);
    form()->setRowVisible(m_basisURL, an);
    form()->setRowVisible(m_apiKey, an && m_provider != ProviderPreset::ollama);
    form()->setRowVisible(m_modell, an);
    setFusszeile(an ? hinweis(m_provider)
                    : tr("Aus: Alle KI-Einstiege werden ausgeblendet — Auswertung, Berichts-Entwürfe, KI-Feed. "
                         "Aufnahme, Transkription und die gesamte Projektsteuerung bleiben unverändert nutzbar."));
}

} // namespace kx
