#pragma once

#include "stores/AltAudio.h"
#include "ui/settings/SettingsSection.h"

class QCheckBox;
class QPushButton;

namespace kx {

class SessionStore;
class UserDefaults;

// The section "Speicherplatz": whether a transcription removes its audio,
// and the removal of the audio of meetings already transcribed, after a
// confirmation that names the figures.
class SpeicherplatzSection : public SettingsSection {
    Q_OBJECT
public:
    SpeicherplatzSection(SessionStore& store, UserDefaults& defaults, QWidget* parent = nullptr);

    // Measures the audio of the clean-up candidates afresh.
    void berechnen();
    const AltAudio::Umfang& umfang() const { return m_umfang; }


    // "1,2 MB": decimal units in the interface's locale.
    static QString groessenText(qint64 bytes);

private:
    void aufraeumenFragen();
    void folgeDefaults();

    SessionStore& m_store;
    UserDefaults& m_defaults;
    AltAudio::Umfang m_umfang;
    QCheckBox* m_loeschen;
    QPushButton* m_aufraeumen;
};

} // namespace kx
