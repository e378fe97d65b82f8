#pragma once

#include <QDate>
#include <QObject>
#include <QTimer>

namespace kx {

// Tells when the local calendar day has changed: at the next local midnight,
// and within a minute after the computer wakes or the clock jumps (the
// minute check compares the day, so a late midnight timer after sleep is
// caught as well). The day is read from Clock.
class Tageswechsel : public QObject {
    Q_OBJECT
public:
    explicit Tageswechsel(QObject* parent = nullptr);

    // The one the whole program follows, so every screen turns to the new
    // day at the same moment; made on first use, it lives as long as the
    // application object.
    static Tageswechsel& programm();

    // Looks at the day now; emits neuerTag once when it has changed.
    void pruefen();

Q_SIGNALS:
    // `geendet` is the day shown until now: after a sleep or a clock set back
    // it is not always the day before the new one.
    void neuerTag(const QDate& geendet);

private:
    void mitternachtStellen();

    QDate m_tag;
    QTimer m_mitternacht;
    QTimer m_minute;
};

} // namespace kx
