#include "base/Clock.h"
#include "base/DateText.h"
#include "support/TestEnvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kx {
namespace {

class DateTextTest : public test::IsolatedTest {
protected:
    static QDateTime berlin(int y, int mo, int d, int h, int mi)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
    }
    static QDateTime utc(int y, int mo, int d, int h, int mi)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
    }
};

TEST_F(DateTextTest, GermanFormsOfTheInterface)
{
    const QDateTime march5 = berlin(2026, 3, 5, 14, 30);
    const DateText text;
    EXPECT_EQ(text.longDateTime(march5), QStringLiteral("5. März 2026 um 14:30"));
    EXPECT_EQ(text.longDate(march5), QStringLiteral("5. März 2026"));
    EXPECT_EQ(text.shortTime(march5), QStringLiteral("14:30"));
    EXPECT_EQ(text.abbreviatedDate(march5), QStringLiteral("5. März 2026"));
    // Day and month stay on one line in a wrapping label; stored forms keep plain spaces.
    EXPECT_EQ(text.dayMonth(berlin(2026, 3, 3, 9, 0)), QStringLiteral("3.\u00A0März"));
    EXPECT_EQ(text.skeleton(march5, u"EEEE"), QStringLiteral("Donnerstag"));
    EXPECT_EQ(text.pattern(march5, u"EEEE, d. MMMM yyyy"), QStringLiteral("Donnerstag, 5. März 2026"));
    // A stored time stamp gives the same text as the instant it stands for.
    EXPECT_EQ(text.longDateTime(Date::fromDateTime(march5)), QStringLiteral("5. März 2026 um 14:30"));
    EXPECT_EQ(text.longDateTime(QDateTime()), QString());
}

TEST_F(DateTextTest, HumanizedNamesTodayAndYesterdayAndNeverAYear)
{
    const QDateTime now = berlin(2026, 3, 10, 0, 5);
    const DateText text;
    struct Case {
        QDateTime when;
        const char* alone;
        const char* inSentence; // "seit …"
    };
    const Case cases[] = {
        {berlin(2026, 3, 10, 0, 1), "Heute, 00:01", "heute, 00:01"},
        {berlin(2026, 3, 9, 23, 59), "Gestern, 23:59", "gestern, 23:59"},
        {berlin(2026, 3, 8, 14, 5), "8.\u00A0März, 14:05", "8.\u00A0März, 14:05"},
        {berlin(2025, 3, 10, 9, 0), "10.\u00A0März, 09:00", "10.\u00A0März, 09:00"},
        {berlin(2026, 3, 11, 9, 0), "11.\u00A0März, 09:00", "11.\u00A0März, 09:00"}, // a clock set back: no "Heute"
        // Midnight to the millisecond is a stored day, not a time of day; a second later is a time.
        {berlin(2026, 3, 10, 0, 0), "Heute", "heute"},
        {berlin(2026, 3, 9, 0, 0), "Gestern", "gestern"},
        {berlin(2026, 3, 8, 0, 0), "8.\u00A0März", "8.\u00A0März"},
        {berlin(2026, 3, 8, 0, 0).addSecs(1), "8.\u00A0März, 00:00", "8.\u00A0März, 00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text.humanized(c.when, now), QString::fromUtf8(c.alone)) << c.alone;
        EXPECT_EQ(text.humanizedInSentence(c.when, now), QString::fromUtf8(c.inSentence)) << c.inSentence;
    }
    // The day words follow the text's language, as the time beside them does.
    const DateText englisch(QStringLiteral("en"));
    EXPECT_TRUE(englisch.humanized(berlin(2026, 3, 10, 8, 0), now).startsWith("Today, "));
    EXPECT_TRUE(englisch.humanizedInSentence(berlin(2026, 3, 10, 8, 0), now).startsWith("today, "));
    EXPECT_TRUE(englisch.humanized(berlin(2026, 3, 9, 8, 0), now).startsWith("Yesterday, "));
    EXPECT_TRUE(englisch.humanizedInSentence(berlin(2026, 3, 9, 8, 0), now).startsWith("yesterday, "));
    EXPECT_EQ(englisch.humanizedInSentence(berlin(2026, 3, 8, 0, 0), now), QStringLiteral("March\u00A08"));
    EXPECT_EQ(englisch.humanizedInSentence(Date::fromDateTime(berlin(2026, 3, 8, 0, 0)), now), QStringLiteral("March\u00A08"));
}

TEST_F(DateTextTest, EnglishInterfaceAndFixedGermanTexts)
{
    const QDateTime march5 = berlin(2026, 3, 5, 14, 30);
    DateText::setInterfaceLocale(QStringLiteral("en"));
    const DateText english;
    EXPECT_EQ(english.locale(), QStringLiteral("en"));
    EXPECT_EQ(english.longDateTime(march5), QStringLiteral("March 5, 2026 at 2:30\u202FPM"));
    EXPECT_EQ(english.dayMonth(berlin(2026, 3, 3, 9, 0)), QStringLiteral("March\u00A03"));
    // Texts that must stay German name their locale and ignore the interface.
    EXPECT_EQ(DateText(QStringLiteral("de_DE")).longDate(march5), QStringLiteral("5. März 2026"));
    EXPECT_EQ(DateText(QStringLiteral("de_DE")).skeleton(march5, u"EEEE"), QStringLiteral("Donnerstag"));
}

TEST_F(DateTextTest, FollowsTheMachineTimeZoneAcrossTheClockChange)
{
    const DateText text;
    // 29 March 2026: at 02:00 the clocks in Berlin jump to 03:00.
    EXPECT_EQ(text.longDateTime(utc(2026, 3, 29, 0, 30)), QStringLiteral("29. März 2026 um 01:30"));
    EXPECT_EQ(text.longDateTime(utc(2026, 3, 29, 1, 30)), QStringLiteral("29. März 2026 um 03:30"));
    // 25 October 2026: 02:30 comes twice.
    EXPECT_EQ(text.shortTime(utc(2026, 10, 25, 0, 30)), QStringLiteral("02:30"));
    EXPECT_EQ(text.shortTime(utc(2026, 10, 25, 1, 30)), QStringLiteral("02:30"));
    // Half past midnight local time is still the previous day in UTC.
    EXPECT_EQ(DateText::isoDay(utc(2026, 3, 28, 23, 30)), QStringLiteral("2026-03-29"));
    EXPECT_EQ(DateText::fixed(utc(2026, 3, 29, 1, 5), u"yyyyMMdd-HHmmss"), QStringLiteral("20260329-030500"));
}

TEST_F(DateTextTest, IsoDayReadsTheStartOfTheLocalDay)
{
    EXPECT_EQ(DateText::parseIsoDay(u"2026-03-29"), utc(2026, 3, 28, 23, 0)); // still winter time
    EXPECT_EQ(DateText::parseIsoDay(u"2026-03-30"), utc(2026, 3, 29, 22, 0)); // summer time
    EXPECT_EQ(DateText::parseIsoDay(u"2024-02-29"), utc(2024, 2, 28, 23, 0));
    EXPECT_EQ(DateText::isoDay(*DateText::parseIsoDay(u"2025-03-07")), QStringLiteral("2025-03-07"));

    for (const char16_t* text : {u"", u"2025-02-30", u"2025-13-01", u"2025-03-07T10:00", u"07.03.2025",
                                 u"heute", u"2025-03-07 "})
        EXPECT_FALSE(DateText::parseIsoDay(text)) << QString::fromUtf16(text).toStdString();
}

TEST_F(DateTextTest, FormatsAndReadsFromManyThreadsAtOnce)
{
    // Many patterns, so the threads also race to fill the formatter cache.
    // A missing lock shows reliably only under ThreadSanitizer.
    const QDateTime start = berlin(2026, 1, 1, 0, 0);
    auto texts = [&](int i) {
        const QDateTime dt = start.addSecs(qint64(i) * 3607);
        const QString quoted = QStringLiteral(" 'Nr. %1'").arg(i % 150);
        const QString day = DateText::isoDay(dt);
        return QStringList{DateText().pattern(dt, QString(QStringLiteral("EEEE, d. MMMM") + quoted)),
                           DateText::fixed(dt, QString(QStringLiteral("yyyyMMdd-HHmmss") + quoted)),
                           DateText::isoDay(*DateText::parseIsoDay(day)), DateText().longDateTime(dt)};
    };
    std::vector<QStringList> wanted;
    for (int i = 0; i < 300; ++i)
        wanted.push_back(texts(i));

    DateText::refreshTimeZone(); // empties the cache
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i)
                mismatches[size_t(t)] += texts((i + 37 * t) % 300) != wanted[size_t((i + 37 * t) % 300)];
        });
    for (auto& thread : threads)
        thread.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

} // namespace
} // namespace kx
