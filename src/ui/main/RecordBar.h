#pragma once

#include "meetings/AudioInputs.h"
#include "ui/meeting/MeterBars.h"

#include <QAbstractButton>
#include <QFrame>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVariantAnimation;

namespace kx {

class LevelMeter;
class RecordingController;
class SessionStore;
class UserDefaults;

// The round record and stop button with its pulse ring.
class RecordButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RecordButton(QWidget* parent = nullptr);
    void setZustand(bool isRecording, bool busy);
    bool isRecording() const { return m_recording; }
    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void startPulseIfNeeded();

    bool m_recording = false;
    QVariantAnimation* m_pulse;
};

// The panel above the meetings list: starts and stops a recording, mutes
// and pauses, shows the levels and picks the microphone and the engine for
// the next recordings. Everything it shows comes from the recording
// controller; every action calls it.
class RecordBar : public QFrame {
    Q_OBJECT
public:
    RecordBar(RecordingController& controller, SessionStore& store, UserDefaults& defaults, QWidget* parent = nullptr);

    // Asks the sound server for the inputs (off the main thread); also done when shown.
    void geraeteLaden();
    // For tests: the inputs as if the sound server had answered.
    void setGeraete(std::vector<AudioInputs::Device> geraete);

    QString zustandsTitel() const;
    RecordButton* knopf() const { return m_knopf; }
    QLabel* titel() const { return m_titel; }
    QLabel* status() const { return m_status; }
    QLabel* hinweis() const { return m_hinweis; }
    QLabel* virtuellWarnung() const { return m_warnung; }
    QPushButton* stummKnopf() const { return m_stumm; }
    QPushButton* pauseKnopf() const { return m_pause; }
    QComboBox* mikrofon() const { return m_mikrofon; }
    QComboBox* engine() const { return m_engine; }
    Pegel* pegelMikro() const { return m_pegel->mikro(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void folge();
    void mikrofonListe();
    void warnungZeigen();

    RecordingController& m_controller;
    SessionStore& m_store;
    UserDefaults& m_defaults;
    static constexpr int geraeteNachMs = 300;
    static constexpr qreal radius = 14;
    QColor m_rand;
    QColor m_grund;
    std::vector<AudioInputs::Device> m_geraete;
    bool m_geladen = false;
    RecordButton* m_knopf;
    QLabel* m_titel;
    QLabel* m_status;
    QPushButton* m_stumm;
    QPushButton* m_pause;
    MeterBars* m_pegel;
    QLabel* m_hinweis;
    QComboBox* m_mikrofon;
    QLabel* m_warnung;
    QComboBox* m_engine;
};

} // namespace kx
