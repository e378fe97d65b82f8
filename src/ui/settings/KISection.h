#pragma once

#include "ai/LLMConfig.h"
#include "ui/settings/SettingsSection.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kx {

class UserDefaults;

// The section "KI-Auswertung": the switch for all AI functions, which takes
// effect at once, and the LLM provider with address, key and model, which
// are loaded when the window appears and written only by its save button.
// The key is held in full but only ever shown masked.
class KISection : public SettingsSection {
    Q_OBJECT
public:
    explicit KISection(UserDefaults& defaults, QWidget* parent = nullptr);

    // Fills the provider fields from the saved settings; no preset is applied.
    void laden();
    // Writes the provider fields, trimmed of blanks and tabs. False, with a
    // German reason, when the key could not be stored.
    [[nodiscard]] bool speichern(QString* fehler);

    ProviderPreset provider() const { return m_provider; }

private:
    void anbieterGewaehlt(int index);
    void folgeSchalter();
    void folgeAnbieter();

    UserDefaults& m_defaults;
    ProviderPreset m_provider = ProviderPreset::torbelHub;
    QCheckBox* m_schalter;
    QComboBox* m_anbieter;
    QLineEdit* m_basisURL;
    QLineEdit* m_apiKey;
    QLineEdit* m_modell;
};

} // namespace kx
