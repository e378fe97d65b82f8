#pragma once

#include "base/Date.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace kx {

class MeterBars;
class RecordingController;
class SessionStore;

// The card of a meeting while it records: a blinking dot and the running
// clock, the live levels, what happens after the stop, and the stop button.
class RecordingCard : public QWidget {
    Q_OBJECT
public:
    RecordingCard(RecordingController& controller, SessionStore& store, QWidget* parent = nullptr);

    void setStart(const Date& createdAt);
    // "%d:%02d:%02d" of the whole seconds since the start; 0:00:00 for a start in the future.
    static QString laufzeit(const Date& start, const QDateTime& jetzt);


protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ticken();
    void folgen();

    RecordingController& m_controller;
    SessionStore& m_store;
    Date m_start;
    QLabel* m_punkt;
    QLabel* m_uhr;
    MeterBars* m_pegel;
    QPushButton* m_stop;
    QTimer* m_takt;
};

} // namespace kx
