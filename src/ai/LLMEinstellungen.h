#pragma once

#include "ai/LLMConfig.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace kx {

class UserDefaults;

// The provider settings as the screens see them, read once and kept: read
// anew when a settings key changes or the settings window saves, and
// announced with geaendert(), so every AI entry point follows at once and
// no screen reads the key file on a refresh. Main thread only. The LLM
// tasks themselves still read the store afresh at their start.
class LLMEinstellungen : public QObject {
    Q_OBJECT
public:
    // The program's one instance; it follows UserDefaults::shared().
    static LLMEinstellungen& shared();

    const LLMConfig& config();
    // A provider is configured (the AI switch aside).
    bool konfiguriert() { return config().isConfigured(); }
    // The AI switch is on and a provider is configured.
    bool bereit();

    // Saves through the store (a German reason in fehler on failure) and
    // announces the new state.
    [[nodiscard]] bool speichern(const LLMConfig& config, QString* fehler = nullptr);

    // Moves a key from the legacy secret store into the key file, once per
    // process and without waiting for the secret service: the answer comes
    // through the event loop, and geaendert() follows when a key was moved.
    void altenSchluesselUebernehmen();

    // The store wrote the key file: the instance, where one exists, reads
    // anew on its own thread. (A key change alone changes no user default.)
    static void schluesselGeschrieben();

Q_SIGNALS:
    void geaendert();

private:
    LLMEinstellungen() = default;
    void folgen();
    void neuLesen();

    QPointer<UserDefaults> m_defaults; // null until read, or once the shared defaults were replaced
    LLMConfig m_config;
    bool m_aktiv = true;
    bool m_umzugBegonnen = false;
};

} // namespace kx
