#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace kx {

class KontorixApp;
class RecordingController;
class SessionStore;

// The recording row of the tray window: start or stop a meeting recording,
// mute the microphone, pause, and the number of recordings. The row only
// asks the recording controller; its own guards decide what takes effect.
class AufnahmeZeile : public QWidget {
    Q_OBJECT
public:
    AufnahmeZeile(RecordingController& controller, SessionStore& store, QWidget* parent = nullptr);

    QToolButton* hauptKnopf() const { return m_haupt; }
    QToolButton* stummKnopf() const { return m_stumm; }
    QToolButton* pauseKnopf() const { return m_pause; }
    QLabel* anzahl() const { return m_anzahl; }

private:
    void folge();

    RecordingController& m_controller;
    SessionStore& m_store;
    QToolButton* m_haupt;
    QToolButton* m_stumm;
    QToolButton* m_pause;
    QLabel* m_anzahl;
};

} // namespace kx
