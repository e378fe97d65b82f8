#include "base/Tageswechsel.h"

#include "base/Clock.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kx {
namespace {

class TageswechselTest : public test::IsolatedTest {};

TEST_F(TageswechselTest, TellsOnceWhenTheLocalDayHasChanged)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 28), QTime(23, 59, 30)));
    Tageswechsel wechsel;
    QSignalSpy spy(&wechsel, &Tageswechsel::neuerTag);
    wechsel.pruefen();
    EXPECT_EQ(spy.count(), 0);
    // Past local midnight (the night clocks go forward), as after a sleep.
    Clock::setFixed(QDateTime(QDate(2026, 3, 29), QTime(3, 10)));
    wechsel.pruefen();
    wechsel.pruefen();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toDate(), QDate(2026, 3, 28));
    // Woken two days later, then the clock set back: each names the day it ends.
    Clock::setFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    wechsel.pruefen();
    Clock::setFixed(QDateTime(QDate(2026, 3, 30), QTime(23, 0)));
    wechsel.pruefen();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[1][0].toDate(), QDate(2026, 3, 29));
    EXPECT_EQ(spy[2][0].toDate(), QDate(2026, 3, 31));
    Clock::reset();
}

} // namespace
} // namespace kx
