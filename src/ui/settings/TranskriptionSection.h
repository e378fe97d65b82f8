#pragma once

#include "ui/settings/SettingsSection.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kx {

class UserDefaults;

// The section "Transkription": the language of the system recogniser, the
// Whisper model size, the whisper.cpp program and the models' address. Each
// field is checked as the engine checks it; a value the engine would refuse
// is not stored, and the reason stands below the field.
class TranskriptionSection : public SettingsSection {
    Q_OBJECT
public:
    TranskriptionSection(UserDefaults& defaults, QWidget* parent = nullptr);


private:
    QLabel* hinweisZeile();
    void zeige(QLabel* hinweis, const QString& text);
    void programmUebernehmen();
    void adresseUebernehmen();
    void folgeDefaults(const QString& key);

    UserDefaults& m_defaults;
    QComboBox* m_sprache;
    QLabel* m_sprachHinweis;
    QComboBox* m_whisper;
    QLineEdit* m_programm;
    QLabel* m_programmHinweis;
    QLineEdit* m_adresse;
    QLabel* m_adresseHinweis;
};

} // namespace kx
