/*
 * Checks the German public holidays that Feiertage computes for a year and a region code, along
 * with Easter Sunday and the list of regions. The nationwide days of 2025 serve as the base:
 * regional results must contain them, and what is left over is compared with the days expected for
 * that region. Further years cover the movable days, where month ends, early or late dates and
 * coinciding holidays could go wrong.
 */
#include "planning/Feiertage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace kx {
namespace {

std::set<QDate> tage2025(std::initializer_list<std::pair<int, int>> monatTag)
{
    std::set<QDate> out;
    for (auto [m, d] : monatTag)
        out.insert(QDate(2025, m, d));
    return out;
}

// Four of the nine days move with Easter, 20 April in 2025: Good Friday is 2 days before it, and
// Easter Monday, Ascension and Whit Monday follow 1, 39 and 50 days after.
const std::set<QDate> bundesweit2025 = tage2025({{1, 1}, {4, 18}, {4, 21}, {5, 1}, {5, 29}, {6, 9}, {10, 3}, {12, 25}, {12, 26}});

// std::set_difference needs both ranges sorted, which std::set ensures. A nationwide day missing
// from alle would go unnoticed here, so callers have to check for that separately.
std::set<QDate> zusaetzlich(const std::set<QDate>& alle)
{
    std::set<QDate> extra;
    std::set_difference(alle.begin(), alle.end(), bundesweit2025.begin(), bundesweit2025.end(),
                        std::inserter(extra, extra.end()));
    return extra;
}

TEST(FeiertageTest, EasterSundayByTheGregorianAlgorithm)
{
    EXPECT_EQ(Feiertage::ostersonntag(2024), QDate(2024, 3, 31));
    EXPECT_EQ(Feiertage::ostersonntag(2025), QDate(2025, 4, 20));
    EXPECT_EQ(Feiertage::ostersonntag(2026), QDate(2026, 4, 5));
    EXPECT_EQ(Feiertage::ostersonntag(2038), QDate(2038, 4, 25));
    // The extremes of the date range: 22 March and 25 April.
    EXPECT_EQ(Feiertage::ostersonntag(2285), QDate(2285, 3, 22));
    EXPECT_EQ(Feiertage::ostersonntag(1943), QDate(1943, 4, 25));
}

TEST(FeiertageTest, NationwideHolidaysOf2025)
{
    EXPECT_EQ(Feiertage::feiertage(2025, QString()), bundesweit2025);
}

TEST(FeiertageTest, AscensionOnMayDayCountsOnce)
{
    // Easter fell on 23 March in 2008, and 39 days later is 1 May. The two holidays share one
    // entry in the set, which leaves 8 days instead of 9.
    const auto tage = Feiertage::feiertage(2008, QString());
    EXPECT_EQ(tage.size(), 8u);
    EXPECT_TRUE(tage.contains(QDate(2008, 5, 1)));
}

TEST(FeiertageTest, EveryRegionAddsItsOwnHolidays)
{
    struct Fall {
        const char* code;
        std::set<QDate> extra;
    };
    const QDate heiligeDreiKoenige(2025, 1, 6), frauentag(2025, 3, 8), fronleichnam(2025, 6, 19),
        mariaeHimmelfahrt(2025, 8, 15), kindertag(2025, 9, 20), reformation(2025, 10, 31),
        allerheiligen(2025, 11, 1), bussUndBettag(2025, 11, 19);
    // The last rows fix how codes are read: lower case works, while an unknown code or one with a
    // leading space gives the nationwide days alone and no error.
    const Fall faelle[] = {
        {"", {}},
        {"BW", {heiligeDreiKoenige, fronleichnam, allerheiligen}},
        {"BY", {heiligeDreiKoenige, fronleichnam, allerheiligen}},
        {"BE", {frauentag}},
        {"BB", {reformation}},
        {"HB", {reformation}},
        {"HH", {reformation}},
        {"HE", {fronleichnam}},
        {"MV", {frauentag, reformation}},
        {"NI", {reformation}},
        {"NW", {fronleichnam, allerheiligen}},
        {"RP", {fronleichnam, allerheiligen}},
        {"SL", {fronleichnam, mariaeHimmelfahrt, allerheiligen}},
        {"SN", {reformation, bussUndBettag}},
        {"ST", {heiligeDreiKoenige, reformation}},
        {"SH", {reformation}},
        {"TH", {kindertag, reformation}},
        {"by", {heiligeDreiKoenige, fronleichnam, allerheiligen}},
        {"XX", {}},
        {" BY", {}},
    };
    for (const Fall& f : faelle) {
        const auto alle = Feiertage::feiertage(2025, QString::fromLatin1(f.code));
        EXPECT_TRUE(std::includes(alle.begin(), alle.end(), bundesweit2025.begin(), bundesweit2025.end())) << f.code;
        EXPECT_EQ(zusaetzlich(alle), f.extra) << f.code;
    }
}

TEST(FeiertageTest, DayOfRepentanceIsTheWednesdayBeforeNovember23)
{
    // In 2022 and 2033 the 23rd is itself a Wednesday: the day is a week earlier.
    for (const QDate& tag : {QDate(2023, 11, 22), QDate(2026, 11, 18), QDate(2038, 11, 17), QDate(2022, 11, 16),
                             QDate(2033, 11, 16)}) {
        // SN is the one region in the table above that has this day.
        const auto tage = Feiertage::feiertage(tag.year(), QStringLiteral("SN"));
        EXPECT_TRUE(tage.contains(tag)) << tag.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(tage.contains(QDate(tag.year(), 11, 23))) << tag.year();
        // Exactly one November day may remain, so a result holding both the right Wednesday and
        // one a week off would fail. Leaving out the 1st keeps All Saints' Day from being counted.
        EXPECT_EQ(std::count_if(tage.begin(), tage.end(), [&](const QDate& d) { return d.month() == 11 && d.day() > 1; }), 1)
            << tag.year();
    }
}

TEST(FeiertageTest, EasterDependentHolidaysAcrossYears)
{
    struct Fall {
        int jahr;
        QDate karfreitag, ostermontag, himmelfahrt, pfingstmontag, fronleichnam;
    };
    // The offsets from Easter Sunday are -2, +1, +39, +50 and +60 days. From 31 March 2024 they
    // give 29 March, 1 April, 9 May, 20 May and 30 May, crossing month ends on both sides.
    const Fall faelle[] = {
        {2024, {2024, 3, 29}, {2024, 4, 1}, {2024, 5, 9}, {2024, 5, 20}, {2024, 5, 30}},
        {2026, {2026, 4, 3}, {2026, 4, 6}, {2026, 5, 14}, {2026, 5, 25}, {2026, 6, 4}},
        {2038, {2038, 4, 23}, {2038, 4, 26}, {2038, 6, 3}, {2038, 6, 14}, {2038, 6, 24}},
    };
    for (const Fall& f : faelle) {
        const auto tage = Feiertage::feiertage(f.jahr, QStringLiteral("NW"));
        for (const QDate& d : {f.karfreitag, f.ostermontag, f.himmelfahrt, f.pfingstmontag, f.fronleichnam})
            EXPECT_TRUE(tage.contains(d)) << f.jahr << ' ' << d.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(tage.contains(Feiertage::ostersonntag(f.jahr)));
        // Nine nationwide days plus Corpus Christi and All Saints' Day make 11, so no two coincide
        // in these years and no further day has slipped in.
        EXPECT_EQ(tage.size(), 11u);
    }
}

TEST(FeiertageTest, RegionListAndNames)
{
    const auto regionen = Feiertage::regionen();
    // Sixteen states plus the nationwide entry with its empty code, which comes first. The check
    // is an ASSERT because front() and back() must not be called on an empty list.
    ASSERT_EQ(regionen.size(), 17u);
    EXPECT_EQ(regionen.front(), (Feiertage::Region{QString(), QStringLiteral("Bundesweit (ohne Landesfeiertage)")}));
    EXPECT_EQ(regionen.back(), (Feiertage::Region{QStringLiteral("TH"), QStringLiteral("Thüringen")}));
    EXPECT_EQ(Feiertage::regionName(QStringLiteral("nw")), QStringLiteral("Nordrhein-Westfalen"));
    EXPECT_EQ(Feiertage::regionName(QString()), QStringLiteral("Bundesweit (ohne Landesfeiertage)"));
    // An unknown code comes back unchanged as its own name, so a caller still has a text to show.
    EXPECT_EQ(Feiertage::regionName(QStringLiteral("XX")), QStringLiteral("XX"));
}

} // namespace
} // namespace kx
