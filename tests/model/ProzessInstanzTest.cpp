/*
 * Covers a process run from its start out of a template to its progress figures.
 * ProzessInstanz::aus() copies the template's steps into points with ids of their own and turns
 * each day offset into a due date. The date tests need a known time zone and the default-value
 * test needs a fixed clock, so each uses its own fixture. The remaining tests do not depend on the
 * zone or the current time.
 */
#include "model/ProzessInstanz.h"

#include "RecordTesting.h"
#include "support/TestEnvironment.h"

#include <limits>

using namespace kx;
using namespace kx::testing_records;

namespace {

// QDateTime without a zone argument means local time, so the instant depends on the zone of the
// process. Tests that compare hours must therefore run in the Berlin fixture.
Date local(int y, int m, int d, int h, int min = 0)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

ProzessPunkt punkt(bool optional, bool erledigt)
{
    ProzessPunkt p;
    p.id = QUuid::createUuid();
    p.optional = optional;
    p.erledigt = erledigt;
    return p;
}

// Index 1 is the kickoff template with six steps. Each call produces new ids, so a test that
// compares ids has to hold on to one result.
Prozessvorlage kickoff()
{
    return Prozessvorlage::standardvorlagen().at(1);
}

// Due dates depend on the daylight-saving rules of the zone; the isolated
// environment pins Europe/Berlin whatever the caller's environment says.
class ProzessInstanzInBerlin : public kx::test::IsolatedTest {};

} // namespace

TEST(ProzessInstanz, RoundTripOfAWorkedRun)
{
    auto run = ProzessInstanz::aus(kickoff(), local(2026, 3, 27, 10));
    run.abgeschlossen = true;
    run.punkte[0].erledigt = true;
    // The fraction .75 is exact in binary, so equality after the round trip shows that parts of a
    // second are stored too.
    run.punkte[0].erledigtAm = Date{796300000.75};
    run.punkte[0].verantwortlichId = QUuid::createUuid();
    run.punkte[0].notiz = QStringLiteral("Agenda im Wiki");
    run.punkte[0].aufgabeId = QUuid::createUuid();
    EXPECT_EQ(roundTrip(run), run);
}

class ProzessInstanzRead : public PinnedClock {};

// The same empty input is read twice to show that a missing id is made up anew on each read, not
// replaced by a fixed default. The start time can be compared exactly because the clock is pinned.
TEST_F(ProzessInstanzRead, EmptyObjectStartsNowWithDefaults)
{
    const auto a = decodeObject<ProzessInstanz>("{}");
    const auto b = decodeObject<ProzessInstanz>("{}");
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.vorlageId, std::nullopt);
    EXPECT_EQ(a.name, QString());
    EXPECT_EQ(a.kategorie, ProzessKategorie::sonstiges);
    EXPECT_EQ(a.gestartetAm, now());
    EXPECT_FALSE(a.abgeschlossen);
    EXPECT_TRUE(a.punkte.empty());
}

// Due date, completion time, responsible person and linked task have no key at all while unset.
// The note is plain text and is written even when empty.
TEST(ProzessInstanz, UntouchedPointLeavesOutItsAbsentLinks)
{
    EXPECT_EQ(writtenKeys(encode(punkt(false, false))),
              QStringList({"id", "titel", "hinweis", "rolle", "optional", "erledigt", "notiz"}));
    EXPECT_TRUE(encode(punkt(false, false)).contains(R"("erledigt":false,"notiz":"")"));
}

TEST(ProzessInstanz, StartCopiesTheStepsIntoNewPoints)
{
    const auto vorlage = kickoff();
    const Date start{796298400.123};
    const auto run = ProzessInstanz::aus(vorlage, start);
    EXPECT_EQ(run.vorlageId, vorlage.id);
    EXPECT_NE(run.id, vorlage.id);
    EXPECT_EQ(run.name, vorlage.name);
    EXPECT_EQ(run.kategorie, ProzessKategorie::vorbereitung);
    EXPECT_EQ(run.gestartetAm, start);
    EXPECT_FALSE(run.abgeschlossen);
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(run.punkte.size(), vorlage.schritte.size());
    for (std::size_t i = 0; i < run.punkte.size(); ++i) {
        const auto& p = run.punkte[i];
        const auto& s = vorlage.schritte[i];
        EXPECT_NE(p.id, s.id);
        EXPECT_EQ(p.titel, s.titel);
        EXPECT_EQ(p.hinweis, s.hinweis);
        EXPECT_EQ(p.rolle, s.rolle);
        EXPECT_EQ(p.optional, s.optional);
        EXPECT_FALSE(p.erledigt);
        // A point has a due date exactly when its step has an offset; a step without one must not
        // fall due at the start.
        EXPECT_EQ(p.faellig.has_value(), s.fristTage.has_value()) << s.titel.toStdString();
    }
    const auto again = ProzessInstanz::aus(vorlage, start);
    EXPECT_NE(again.id, run.id);
    EXPECT_NE(again.punkte[0].id, run.punkte[0].id);
    EXPECT_TRUE(ProzessInstanz::aus(Prozessvorlage{}, start).punkte.empty());
}

// Due dates keep the wall-clock time of the start.
TEST_F(ProzessInstanzInBerlin, DueDatesCountCalendarDaysAcrossDaylightSaving)
{
    const auto run = ProzessInstanz::aus(kickoff(), local(2026, 3, 27, 10));
    EXPECT_EQ(run.punkte[1].faellig, local(2026, 3, 29, 10)); // "Teilnehmerliste & Einladung", +2
    // Clocks in Berlin go forward on 29 March 2026, so two calendar days are 47 hours. Adding 2 *
    // 86400 seconds would give 11:00 instead of 10:00.
    EXPECT_EQ(run.punkte[1].faellig->secondsSince2001 - run.gestartetAm.secondsSince2001, 47 * 3600.0);
    EXPECT_EQ(run.punkte[5].faellig, local(2026, 3, 28, 10)); // "Unterlagen vorab versenden", +1

    struct Case {
        Date start;
        int tage;
        Date faellig;
    };
    // Besides the autumn change these cover a negative offset back across the March change, the
    // turn of the year, and the end of February in a year without a leap day.
    const Case cases[] = {
        {local(2026, 10, 24, 10), 2, local(2026, 10, 26, 10)}, // 49 hours
        {local(2026, 3, 30, 8, 30), -2, local(2026, 3, 28, 8, 30)},
        {local(2026, 12, 30, 23, 45), 3, local(2027, 1, 2, 23, 45)},
        {local(2026, 2, 28, 12), 1, local(2026, 3, 1, 12)},
    };
    for (const auto& c : cases) {
        Prozessvorlage v;
        ProzessSchritt s;
        s.fristTage = c.tage;
        v.schritte = {s};
        EXPECT_EQ(ProzessInstanz::aus(v, c.start).punkte[0].faellig, c.faellig) << c.tage;
    }
}

// An offset that cannot be turned into a date leaves the point without one, and the run is still
// created. 200000000000 does not fit into an int, and at 86400000 milliseconds a day it also
// overflows a 64-bit millisecond count, so neither narrowing nor plain multiplication will do.
TEST(ProzessInstanz, OffsetBeyondTheCalendarGivesNoDueDate)
{
    for (const qint64 tage : {qint64(std::numeric_limits<int>::max()), std::numeric_limits<qint64>::max(),
                              std::numeric_limits<qint64>::min(), qint64(200000000000)}) {
        Prozessvorlage v;
        ProzessSchritt s;
        s.fristTage = tage;
        v.schritte = {s};
        EXPECT_EQ(ProzessInstanz::aus(v, Date{796298400.0}).punkte[0].faellig, std::nullopt) << tage;
    }
}

TEST(ProzessInstanz, ZeroDaysIsTheStartToTheLastFraction)
{
    Prozessvorlage v;
    ProzessSchritt s;
    s.fristTage = 0;
    v.schritte = {s};
    // A tenth of a millisecond is finer than QDateTime can hold. Converting there and back would
    // lose it, so a zero offset has to hand on the start value itself.
    const Date start{796298400.0001};
    EXPECT_EQ(ProzessInstanz::aus(v, start).punkte[0].faellig, start);
}

// While there are mandatory points, progress is their share alone: in the first case 2 of 3,
// although 4 of 5 points are done. With optional points only, their share counts, and without
// points the result is 0 rather than a division by zero.
TEST(ProzessInstanz, ProgressCountsMandatoryPointsFirst)
{
    struct Case {
        const char* name;
        std::vector<ProzessPunkt> punkte;
        int erledigt;
        int pflichtOffen;
        double fortschritt;
    };
    const Case cases[] = {
        {"3 Pflicht (2 erledigt), 2 optional erledigt",
         {punkt(false, true), punkt(false, true), punkt(false, false), punkt(true, true), punkt(true, true)},
         4, 1, 2.0 / 3.0},
        {"nur optionale, 1 von 2", {punkt(true, true), punkt(true, false)}, 1, 0, 0.5},
        {"ohne Punkte", {}, 0, 0, 0.0},
        {"Pflicht erledigt, optional offen", {punkt(false, true), punkt(true, false)}, 1, 0, 1.0},
    };
    for (const auto& c : cases) {
        ProzessInstanz run;
        run.punkte = c.punkte;
        EXPECT_EQ(run.erledigteAnzahl(), c.erledigt) << c.name;
        EXPECT_EQ(run.pflichtOffen(), c.pflichtOffen) << c.name;
        EXPECT_DOUBLE_EQ(run.fortschritt(), c.fortschritt) << c.name;
        // Full progress does not close a run; the last case reaches 1.0 and the flag stays false.
        EXPECT_FALSE(run.abgeschlossen) << c.name;
    }
}
