/*
 * Holds one copy of the provider settings and the AI switch in memory and announces when it
 * changes. The accessors first bind to the shared defaults through folgen(). Changed settings
 * keys, saves, a moved key and key file writes lead to neuLesen(), which loads the store, compares
 * and emits geaendert() only on a difference.
 */
#include "ai/LLMEinstellungen.h"

#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/UserDefaults.h"

#include <atomic>

namespace kx {

namespace {

bool betrifftLLM(const QString& key)
{
    return key == QLatin1String("llmProvider") || key == QLatin1String("llmBaseURL") || key == QLatin1String("llmModel")
        || key == KI::aktivDefault.key;
}

} // namespace

namespace {

// Lets schluesselGeschrieben() find the instance without creating it: null until shared() first
// runs.
std::atomic<LLMEinstellungen*> instanz = nullptr;

} // namespace

LLMEinstellungen& LLMEinstellungen::shared()
{
    static LLMEinstellungen* einmal = [] {
        auto* neu = new LLMEinstellungen;
        instanz = neu;
        return neu;
    }();
    return *einmal;
}

void LLMEinstellungen::schluesselGeschrieben()
{
    LLMEinstellungen* da = instanz;
    // Runs at once when called on the instance's thread, otherwise through that thread's event
    // loop.
    if (da)
        QMetaObject::invokeMethod(da, [da] { da->neuLesen(); });
}

const LLMConfig& LLMEinstellungen::config()
{
    folgen();
    return m_config;
}

bool LLMEinstellungen::bereit()
{
    folgen();
    return m_aktiv && m_config.isConfigured();
}

bool LLMEinstellungen::speichern(const LLMConfig& config, QString* fehler)
{
    const bool gespeichert = LLMSettingsStore::save(config, fehler);
    // Needed after a failed save too: the store can have written the defaults although the key
    // write failed.
    neuLesen();
    return gespeichert;
}

void LLMEinstellungen::altenSchluesselUebernehmen()
{
    if (m_umzugBegonnen)
        return;
    // Never reset, so a failed move is not tried again in this process.
    m_umzugBegonnen = true;
    LLMSettingsStore::altenSchluesselUmziehen(this, [this](bool verschoben) {
        if (verschoben)
            neuLesen();
    });
}

// Binds to the shared defaults on first use and again when tests replace them.
void LLMEinstellungen::folgen()
{
    if (m_defaults)
        return;
    m_defaults = &UserDefaults::shared();
    connect(m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (betrifftLLM(key))
            neuLesen();
    });
    m_config = LLMSettingsStore::load();
    m_aktiv = KI::aktiv();
}

void LLMEinstellungen::neuLesen()
{
    folgen();
    const LLMConfig neu = LLMSettingsStore::load();
    const bool aktiv = KI::aktiv();
    if (neu == m_config && aktiv == m_aktiv)
        return;
    // Stored before the signal, so that a receiver calling config() or bereit() gets the new
    // state.
    m_config = neu;
    m_aktiv = aktiv;
    Q_EMIT geaendert();
}

} // namespace kx
