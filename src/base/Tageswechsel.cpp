/*
 * Keeps the last known local day in m_tag and lets two timers, one aimed at midnight and one
 * repeating, run the same check. A check aims the midnight timer anew, then compares the days.
 */
#include "base/Tageswechsel.h"

#include "base/Clock.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace kx {

Tageswechsel::Tageswechsel(QObject* parent)
    : QObject(parent), m_tag(Clock::now().toLocalTime().date())
{
    m_mitternacht.setSingleShot(true);
    m_mitternacht.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_mitternacht, &QTimer::timeout, this, &Tageswechsel::pruefen);
    m_minute.setInterval(60 * 1000);
    m_minute.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_minute, &QTimer::timeout, this, &Tageswechsel::pruefen);
    m_minute.start();
    mitternachtStellen();
}

Tageswechsel& Tageswechsel::programm()
{
    static QPointer<Tageswechsel> einer;
    if (!einer)
        einer = new Tageswechsel(QCoreApplication::instance());
    return *einer;
}

void Tageswechsel::pruefen()
{
    const QDate heute = Clock::now().toLocalTime().date();
    mitternachtStellen();
    if (heute == m_tag)
        return;
    // m_tag already holds the new day when the slots run, so a slot calling pruefen() causes no
    // second signal.
    Q_EMIT neuerTag(std::exchange(m_tag, heute));
}

void Tageswechsel::mitternachtStellen()
{
    const QDateTime jetzt = Clock::now().toLocalTime();
    // At 23:59:58 this is 2000, so the timer waits 3000 ms. On a 25-hour day the upper bound may
    // fire early; the check then just aims again.
    const qint64 bis = jetzt.msecsTo(jetzt.date().addDays(1).startOfDay());
    // A second late, so the clock reads the new day when the timer fires.
    m_mitternacht.start(int(std::clamp<qint64>(bis + 1000, 1000, 24LL * 3600 * 1000 + 1000)));
}

} // namespace kx
