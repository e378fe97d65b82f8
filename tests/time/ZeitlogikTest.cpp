/*
 * Checks the arithmetic behind a run: how much was worked, where the cap cuts, how a gap or a
 * midnight divides time, and how far start and end may be corrected. A run is a list of segments
 * with a start and an optional end; no end means still running, and the spaces between segments
 * are pauses. The functions take now, and the time zone where days matter, as arguments, so
 * nothing here sets a clock or keeps state between calls. Corrections hand back a new list or
 * nothing, which is why refusals are checked as empty results.
 */
#include "time/ZeitTestHilfe.h"
#include "time/Zeitlogik.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace test;
using Zeitlogik::Abschnitt;
using Zeitlogik::Tagesanteil;
using Liste = std::vector<Abschnitt>;

// The now passed to the functions under test. It stands in for the end of an open segment, so one
// begun at 21:00 has run for an hour.
const Date jetzt = ortszeit("2026-07-29 22:00");

TEST(Zeitlogik, WorkedTimeCountsSegmentsNotPauses)
{
    struct Fall {
        const char* name;
        Liste abschnitte;
        double stunden;
    };
    // A segment that ends before it starts, or starts after now, must give zero. A negative length
    // would eat into the work of the other segments.
    const std::vector<Fall> faelle{
        {"empty", {}, 0.0},
        {"open segment runs up to now", {abschnitt("2026-07-29 21:00")}, 1.0},
        {"1 h work, 2 h pause, 1 h work",
         {abschnitt("2026-07-29 17:00", "2026-07-29 18:00"), abschnitt("2026-07-29 20:00", "2026-07-29 21:00")}, 2.0},
        {"end before start counts as zero", {abschnitt("2026-07-29 21:00", "2026-07-29 20:00")}, 0.0},
        {"open segment starting in the future", {abschnitt("2026-07-29 23:00")}, 0.0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // gearbeitet answers in seconds, the table holds hours.
        EXPECT_DOUBLE_EQ(stunden(Zeitlogik::gearbeitet(f.abschnitte, jetzt)), f.stunden);
    }
}

TEST(Zeitlogik, CapKeepsTheFirstTenHoursOfWork)
{
    struct Fall {
        const char* name;
        Liste abschnitte;
        Liste erwartet;
    };
    // The ten hours are used up segment by segment, and pauses cost nothing. In the last case
    // 06:00 to 14:00 takes 8 h and leaves 2 h, so the segment from 15:00 is cut at 17:00 and the
    // one from 20:00 is dropped.
    const std::vector<Fall> faelle{
        {"40-hour run is cut at its tenth hour",
         {abschnitt("2026-07-28 06:00", "2026-07-29 22:00")},
         {abschnitt("2026-07-28 06:00", "2026-07-28 16:00")}},
        {"4-hour run stays", {abschnitt("2026-07-29 18:00", "2026-07-29 22:00")},
         {abschnitt("2026-07-29 18:00", "2026-07-29 22:00")}},
        {"cap counts work, not wall-clock: 1 h, 29 h pause, 1 h",
         {abschnitt("2026-07-28 16:00", "2026-07-28 17:00"), abschnitt("2026-07-29 22:00", "2026-07-29 23:00")},
         {abschnitt("2026-07-28 16:00", "2026-07-28 17:00"), abschnitt("2026-07-29 22:00", "2026-07-29 23:00")}},
        {"open segment is closed at now", {abschnitt("2026-07-29 20:00")},
         {abschnitt("2026-07-29 20:00", "2026-07-29 22:00")}},
        {"budget used up exactly: a later positive segment goes, a zero-length one stays",
         {abschnitt("2026-07-29 08:00", "2026-07-29 18:00"), abschnitt("2026-07-29 19:00", "2026-07-29 19:00"),
          abschnitt("2026-07-29 20:00", "2026-07-29 21:00")},
         {abschnitt("2026-07-29 08:00", "2026-07-29 18:00"), abschnitt("2026-07-29 19:00", "2026-07-29 19:00")}},
        {"segment crossing the limit is shortened, the rest dropped",
         {abschnitt("2026-07-29 06:00", "2026-07-29 14:00"), abschnitt("2026-07-29 15:00", "2026-07-29 19:00"),
          abschnitt("2026-07-29 20:00", "2026-07-29 21:00")},
         {abschnitt("2026-07-29 06:00", "2026-07-29 14:00"), abschnitt("2026-07-29 15:00", "2026-07-29 17:00")}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Liste gekappt = Zeitlogik::gekappt(f.abschnitte, jetzt);
        EXPECT_EQ(gekappt, f.erwartet);
        // Measures the capped list again with gearbeitet, so both functions have to agree on what
        // counts as work.
        EXPECT_LE(Zeitlogik::gearbeitet(gekappt, jetzt), Zeitlogik::deckelSekunden);
    }
}

TEST(Zeitlogik, RestartGapClosesOnlyAfterTheToleranceAndAfterTheStart)
{
    // Open since 19:00, three hours before jetzt.
    const Liste offen{abschnitt("2026-07-29 19:00")};
    struct Fall {
        const char* name;
        Liste abschnitte;
        std::optional<Date> gesehen;
        bool gekappt;
    };
    // A gap is closed only when the last segment is open, a time last seen is known and the gap
    // exceeds the tolerance: 90 s is still forgiven, 91 s is not. A time last seen before the
    // segment's start, 18:00 against 19:00, is ignored, since closing there would put the end
    // before the start.
    const std::vector<Fall> faelle{
        {"seen at 20:00, back at 22:00", offen, ortszeit("2026-07-29 20:00"), true},
        {"seen 30 s ago", offen, jetzt.addSeconds(-30), false},
        {"gap exactly the tolerance", offen, jetzt.addSeconds(-90), false},
        {"gap one second over", offen, jetzt.addSeconds(-91), true},
        {"never seen alive", offen, std::nullopt, false},
        {"seen before the segment started", offen, ortszeit("2026-07-29 18:00"), false},
        {"last segment closed", {abschnitt("2026-07-29 19:00", "2026-07-29 19:30")}, ortszeit("2026-07-29 20:00"), false},
        {"no segments", {}, ortszeit("2026-07-29 20:00"), false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The last argument is the tolerance in seconds.
        const auto r = Zeitlogik::schliesseLuecke(f.abschnitte, f.gesehen, jetzt, 90);
        EXPECT_EQ(r.gekappt, f.gekappt);
        if (!f.gekappt) {
            EXPECT_EQ(r.abschnitte, f.abschnitte);
            continue;
        }
        EXPECT_EQ(r.abschnitte.back().bis, f.gesehen);
    }
    // Closed at 20:00, the run holds the one hour from 19:00; left open, it would count three
    // hours up to 22:00.
    const auto r = Zeitlogik::schliesseLuecke(offen, ortszeit("2026-07-29 20:00"), jetzt, 90);
    EXPECT_DOUBLE_EQ(stunden(Zeitlogik::gearbeitet(r.abschnitte, jetzt)), 1.0);
    EXPECT_DOUBLE_EQ(stunden(Zeitlogik::gearbeitet(offen, jetzt)), 3.0);
}

TEST(Zeitlogik, DaysEndAtLocalMidnightOnShortAndLongDays)
{
    struct Fall {
        const char* name;
        const char* von;
        const char* bis;
        std::vector<Tagesanteil> erwartet;
    };
    // Shares are hours that really passed, not differences on the wall clock. On 29 March the
    // clock goes from 02:00 straight to 03:00, so 01:30 to 03:30 is one hour. On 25 October the
    // hour from 02:00 comes twice, which makes 25. Stepping on by 24 h would miss the local
    // midnight after either day.
    const std::vector<Fall> faelle{
        {"22:00 to 01:30", "2026-07-29 22:00", "2026-07-30 01:30",
         {{ortszeit("2026-07-29 00:00"), 2.0}, {ortszeit("2026-07-30 00:00"), 1.5}}},
        {"within one day", "2026-07-29 22:00", "2026-07-29 23:00", {{ortszeit("2026-07-29 00:00"), 1.0}}},
        {"end not after start", "2026-07-29 22:00", "2026-07-29 22:00", {}},
        {"spring forward: 29 March has 23 hours", "2026-03-28 22:00", "2026-03-30 02:00",
         {{ortszeit("2026-03-28 00:00"), 2.0}, {ortszeit("2026-03-29 00:00"), 23.0}, {ortszeit("2026-03-30 00:00"), 2.0}}},
        {"fall back: 25 October has 25 hours", "2026-10-24 23:00", "2026-10-26 01:00",
         {{ortszeit("2026-10-24 00:00"), 1.0}, {ortszeit("2026-10-25 00:00"), 25.0}, {ortszeit("2026-10-26 00:00"), 1.0}}},
        {"through the missing hour", "2026-03-29 01:30", "2026-03-29 03:30", {{ortszeit("2026-03-29 00:00"), 1.0}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Zeitlogik::teileAnTagesgrenzen(ortszeit(f.von), ortszeit(f.bis), berlin), f.erwartet);
    }
}

TEST(Zeitlogik, DaySumsAddSegmentsOfTheSameDayAndSkipPauses)
{
    // Both segments lie after jetzt and still count in full, because now only stands in for a
    // missing end. The pause from 23:30 to 00:30 belongs to neither day.
    const Liste ueberMitternacht{abschnitt("2026-07-29 22:00", "2026-07-29 23:30"),
                                 abschnitt("2026-07-30 00:30", "2026-07-30 02:00")};
    EXPECT_EQ(Zeitlogik::tagesSummen(ueberMitternacht, jetzt, berlin),
              (std::vector<Tagesanteil>{{ortszeit("2026-07-29 00:00"), 1.5}, {ortszeit("2026-07-30 00:00"), 1.5}}));

    // Out of order in, ascending out; an open segment counts up to now.
    const Liste gemischt{abschnitt("2026-07-29 21:00"), abschnitt("2026-07-28 10:00", "2026-07-28 11:00"),
                         abschnitt("2026-07-29 08:00", "2026-07-29 09:30")};
    // 29 July gets 1 h from the open segment, 21:00 to 22:00, and 1.5 h from the morning, 2.5 h
    // together.
    EXPECT_EQ(Zeitlogik::tagesSummen(gemischt, jetzt, berlin),
              (std::vector<Tagesanteil>{{ortszeit("2026-07-28 00:00"), 1.0}, {ortszeit("2026-07-29 00:00"), 2.5}}));
    // A segment that ends before it starts leaves no entry at all, not one with zero hours.
    EXPECT_TRUE(Zeitlogik::tagesSummen({abschnitt("2026-07-29 21:00", "2026-07-29 20:00")}, jetzt, berlin).empty());
}

TEST(Zeitlogik, StartMovesWithinItsOwnDayAndNotPastTheSegmentEnd)
{
    const Liste geschlossen{abschnitt("2026-07-29 20:00", "2026-07-29 21:00")};
    struct Fall {
        const char* name;
        Date auf;
        bool erlaubt;
    };
    // The range includes both its ends: the local midnight that begins the day of the present
    // start, and the end of the first segment. One second before that midnight is already the
    // previous day.
    const std::vector<Fall> faelle{
        {"one hour earlier", ortszeit("2026-07-29 19:00"), true},
        {"the day's midnight itself", ortszeit("2026-07-29 00:00"), true},
        {"onto the segment's end", ortszeit("2026-07-29 21:00"), true},
        {"past the segment's end", ortszeit("2026-07-29 22:00"), false},
        {"onto the previous day", ortszeit("2026-07-28 16:00"), false},
        {"one second before midnight", ortszeit("2026-07-29 00:00").addSeconds(-1), false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto r = Zeitlogik::verschiebeStart(geschlossen, f.auf, jetzt, berlin);
        ASSERT_EQ(r.has_value(), f.erlaubt);
        // Only the start may change; the end and the number of segments stay as they were.
        if (r) {
            EXPECT_EQ(r->size(), geschlossen.size());
            EXPECT_EQ(r->front().von, f.auf);
            EXPECT_EQ(r->front().bis, geschlossen.front().bis);
        }
    }
    EXPECT_DOUBLE_EQ(
        stunden(Zeitlogik::gearbeitet(*Zeitlogik::verschiebeStart(geschlossen, ortszeit("2026-07-29 19:00"), jetzt, berlin),
                                      jetzt)),
        2.0);

    // An open first segment may move up to now, not beyond.
    const Liste laufend{abschnitt("2026-07-29 21:00")};
    EXPECT_EQ(Zeitlogik::startGrenzen(laufend, jetzt, berlin),
              (Zeitlogik::Bereich{ortszeit("2026-07-29 00:00"), jetzt}));
    EXPECT_FALSE(Zeitlogik::verschiebeStart(laufend, jetzt.addSeconds(1), jetzt, berlin));
    // Without a segment there is no start to move, so there is no range either.
    EXPECT_FALSE(Zeitlogik::startGrenzen({}, jetzt, berlin));
}

TEST(Zeitlogik, LastEndMovesOnlyLaterAndOnlyWhilePaused)
{
    const Liste geschlossen{abschnitt("2026-07-29 18:00", "2026-07-29 19:00"),
                            abschnitt("2026-07-29 20:00", "2026-07-29 21:00")};
    // The end may move from 21:00 up to now, 22:00. At 21:30 the second segment grows to 1.5 h
    // while the first stays untouched, which makes 2.5 h together.
    const auto r = Zeitlogik::verschiebeLetztesEnde(geschlossen, ortszeit("2026-07-29 21:30"), jetzt);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 2u);
    EXPECT_EQ(r->front(), geschlossen.front());
    EXPECT_EQ(r->back(), abschnitt("2026-07-29 20:00", "2026-07-29 21:30"));
    EXPECT_DOUBLE_EQ(stunden(Zeitlogik::gearbeitet(*r, jetzt)), 2.5);

    // Now itself is still allowed. The two lines below are refused: 23:00 lies beyond now, and
    // 20:30 would take away work already recorded.
    EXPECT_TRUE(Zeitlogik::verschiebeLetztesEnde(geschlossen, jetzt, jetzt));
    EXPECT_FALSE(Zeitlogik::verschiebeLetztesEnde(geschlossen, ortszeit("2026-07-29 23:00"), jetzt));
    EXPECT_FALSE(Zeitlogik::verschiebeLetztesEnde(geschlossen, ortszeit("2026-07-29 20:30"), jetzt));
    // An open last segment has no end to correct, so there is no range and the move is refused; an
    // empty list gives no range for the same reason.
    EXPECT_FALSE(Zeitlogik::endeGrenzen({abschnitt("2026-07-29 21:00")}, jetzt));
    EXPECT_FALSE(Zeitlogik::verschiebeLetztesEnde({abschnitt("2026-07-29 21:00")}, jetzt, jetzt));
    EXPECT_FALSE(Zeitlogik::endeGrenzen({}, jetzt));
}

TEST(Zeitlogik, SegmentsReadStrictly)
{
    struct Fall {
        const char* json;
        std::optional<Abschnitt> erwartet;
    };
    // A bis that is missing or null means still running. A missing von, or a number given as text,
    // refuses the whole segment; nothing is converted or filled in.
    const std::vector<Fall> faelle{
        {R"({"von": 100.5, "bis": 200})", Abschnitt{Date{100.5}, Date{200}}},
        {R"({"von": 100.5})", Abschnitt{Date{100.5}, std::nullopt}},
        {R"({"von": 100.5, "bis": null})", Abschnitt{Date{100.5}, std::nullopt}},
        {R"({"bis": 200})", std::nullopt},
        {R"({"von": "100"})", std::nullopt},
        {R"({"von": 100, "bis": "200"})", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.json);
        EXPECT_EQ(decodeJson<Abschnitt>(QByteArray(f.json)), f.erwartet);
    }
    const Abschnitt offen{Date{7.25}, std::nullopt};
    // An open segment is written without bis rather than with null, though reading accepts either.
    EXPECT_EQ(*encodeJson(offen), QByteArray(R"({"von":7.25})"));
}

} // namespace
} // namespace kx
