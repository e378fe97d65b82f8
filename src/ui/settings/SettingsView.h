#pragma once

#include "ui/kit/SheetFrame.h"
#include "ui/settings/SettingsStores.h"

#include <functional>

class QComboBox;
class QPushButton;

namespace kx {

class KISection;
class MessageBar;
class ServerKontoSection;
class SettingsSection;
class SpeicherplatzSection;
class TranskriptionSection;
class UserDefaults;

// The settings window: language, transcription, sync account, storage and
// the LLM provider, one section each. Most settings apply the moment they
// change; only the provider fields wait for "Speichern", which closes the
// window once they are stored. "Abbrechen", Escape and the close control
// drop those edits; each appearance loads the saved provider afresh.
//
//   auto* fenster = new SettingsView(stores, UserDefaults::shared());
//   fenster->show();
class SettingsView : public SheetFrame {
    Q_OBJECT
public:
    SettingsView(SettingsStores stores, UserDefaults& defaults, QWidget* parent = nullptr);

    // Opens the tenant's user administration from the account section.
    void setBenutzerVerwaltung(std::function<void(QWidget* parent)> oeffnen);

    QList<SettingsSection*> abschnitte() const;

    // Stores the provider settings and closes; stays open with the reason
    // when the key could not be written.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SettingsSection* baueSprache();
    void load();
    void folgeDefaults(const QString& key);

    UserDefaults& m_defaults;
    QComboBox* m_sprache = nullptr;
    TranskriptionSection* m_transkription = nullptr;
    ServerKontoSection* m_server = nullptr;
    SpeicherplatzSection* m_speicher = nullptr;
    KISection* m_ki = nullptr;
};

} // namespace kx
