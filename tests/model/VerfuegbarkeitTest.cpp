/*
 * Covers absences, first as stored records and then as entries of a list that is edited in place.
 * The record tests read JSON and check which value replaces a missing or unreadable field. The
 * list tests look an entry up by its id, and the returned bool tells whether anything changed,
 * which is what a caller needs to decide on saving.
 */
#include "model/Verfuegbarkeit.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// The tests compare decoded dates with now() for exact equality, which works only while the clock
// stands still between reading and checking.
class VerfuegbarkeitTest : public PinnedClock {};

TEST_F(VerfuegbarkeitTest, RealisticPeriodReadsBackEqual)
{
    const Verfuegbarkeit p{.id = QUuid::createUuid(),
                           .von = Date{-86400.5},
                           .bis = Date{794620800.75},
                           .prozent = 0,
                           .art = Verfuegbarkeit::Art::fortbildung,
                           .notiz = QStringLiteral("Schulung")};
    EXPECT_EQ(roundTrip(p), p);
}

TEST_F(VerfuegbarkeitTest, MissingEndsAreTheTimeOfReading)
{
    // bis is missing and "ausflug" is no known reason, so they become the time of reading and
    // urlaub; von and notiz are still taken over.
    const auto p = decodeJson<Verfuegbarkeit>(R"({"von": 86400, "art": "ausflug", "notiz": "Brücke"})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->von, Date{86400.0});
    EXPECT_EQ(p->bis, now());
    EXPECT_EQ(p->prozent, 0);
    EXPECT_EQ(p->art, Verfuegbarkeit::Art::urlaub);
    EXPECT_EQ(p->notiz, QStringLiteral("Brücke"));

    const auto textDate = decodeJson<Verfuegbarkeit>(R"({"bis": "2026-03-05"})");
    ASSERT_TRUE(textDate);
    EXPECT_EQ(textDate->bis, now());
}

TEST_F(VerfuegbarkeitTest, EveryReasonReadsFromItsRawText)
{
    for (const auto art : Verfuegbarkeit::allCases) {
        Verfuegbarkeit p;
        p.art = art;
        EXPECT_EQ(roundTrip(p)->art, art) << enumText(art);
    }
    EXPECT_EQ(enumText(Verfuegbarkeit::Art::teilzeit), "teilzeit");
}

// The date fields pick a day: the stored time of day stays, and the same day
// picked again is no change, so nothing is saved.
TEST_F(VerfuegbarkeitTest, PickingADayKeepsTheTimeOfDayAndTheSameDayChangesNothing)
{
    const QUuid id = QUuid::createUuid();
    const QDateTime von(QDate(2026, 3, 2), QTime(9, 30));
    std::vector<Verfuegbarkeit> liste{
        {.id = id, .von = Date::fromDateTime(von), .bis = Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(17, 0)))}};

    // The flag picks the end to set: true for von, false for bis. March 2 is already the day of
    // von, so the first call reports no change. The second moves bis from March 6 to March 9 and
    // keeps its 17:00.
    EXPECT_FALSE(abwesenheitAendern(liste, id, [](Verfuegbarkeit& v) { tagSetzen(v, QDate(2026, 3, 2), true); }));
    EXPECT_TRUE(abwesenheitAendern(liste, id, [](Verfuegbarkeit& v) { tagSetzen(v, QDate(2026, 3, 9), false); }));
    EXPECT_EQ(liste[0].von.toDateTime(), von);
    EXPECT_EQ(liste[0].bis.toDateTime(), QDateTime(QDate(2026, 3, 9), QTime(17, 0)));

    // An unknown id must not run the edit at all, and counts as no change.
    bool gerufen = false;
    EXPECT_FALSE(abwesenheitAendern(liste, QUuid::createUuid(), [&](Verfuegbarkeit&) { gerufen = true; }));
    EXPECT_FALSE(gerufen);
}

// Copied data may hold an absence twice: removing takes every copy.
TEST_F(VerfuegbarkeitTest, ANewAbsenceIsAWeekAwayAndRemovingTakesEveryCopy)
{
    const QUuid id = QUuid::createUuid();
    std::vector<Verfuegbarkeit> liste;
    urlaubsWocheAnlegen(liste, id, QDate(2026, 12, 28));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].von.toDateTime(), QDate(2026, 12, 28).startOfDay());
    // Seven days after December 28 is January 4, so the period crosses the year end.
    EXPECT_EQ(liste[0].bis.toDateTime(), QDate(2027, 1, 4).startOfDay());
    EXPECT_EQ(liste[0].prozent, 0);
    EXPECT_EQ(liste[0].art, Verfuegbarkeit::Art::urlaub);

    const Verfuegbarkeit andere{.id = QUuid::createUuid()};
    liste.push_back(andere);
    // The copy goes behind the other absence, so the list is id, andere, id: removal has to search
    // the whole list and not stop at the first match. Asking again finds nothing and returns
    // false.
    liste.push_back(liste[0]);
    EXPECT_TRUE(abwesenheitEntfernen(liste, id));
    EXPECT_EQ(liste, std::vector<Verfuegbarkeit>{andere});
    EXPECT_FALSE(abwesenheitEntfernen(liste, id));
}

} // namespace
} // namespace kx
