/*
 * Feeds tables of typed texts to DatumLesen's datum, uhrzeit and zeitpunkt and compares the
 * results with each row. Today and the permitted range go in as arguments, so the outcome does not
 * depend on the machine's clock. An invalid QDate or QTime in a row stands for no result. The year
 * table also names its expected state, because a readable day can still lie outside the range.
 */
#include "base/DatumLesen.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kx {
namespace {

// The territory matters as well as the language: with slashes or bare digits, German puts the day
// first and US English the month.
const QLocale deutsch(QLocale::German, QLocale::Germany);
const QLocale englisch(QLocale::English, QLocale::UnitedStates);
// Late in the year, so that a date without a year can cross into the next: 21.1. is 35 days ahead
// in 2027 but 330 days back in 2026.
const QDate heute(2026, 12, 17);
const QDate frueh(1752, 9, 14);
const QDate spaet(9999, 12, 31);

// Every written form of one day, and texts that are no day: never another date.
TEST(DatumLesen, DatesInTheirWrittenFormsInEachLanguage)
{
    struct Fall {
        const QLocale& locale;
        const char* text;
        QDate tag; // invalid: no date
    };
    // 21 cannot be a month, so a text in the other language's order has to be refused, not quietly
    // swapped.
    const QDate ziel(2027, 1, 21);
    // Bare digits are split by their count: four are day and month, six add a two-digit year,
    // eight a four-digit one; the seven of 2101272 fit none.
    const Fall faelle[] = {
        {deutsch, "21.01.27", ziel},
        {deutsch, "21.1.27", ziel},
        {deutsch, "21/01/2027", ziel},
        {deutsch, "21.01.2027", ziel},
        {deutsch, "210127", ziel},
        {deutsch, "21012027", ziel},
        {deutsch, " 21.01.27 ", ziel},
        {deutsch, "2027-01-21", ziel},
        {deutsch, "5.1.27", QDate(2027, 1, 5)},
        {deutsch, "24.12.26", QDate(2026, 12, 24)},
        {deutsch, "21.1.", ziel},  // no year: the day nearest today
        {deutsch, "1311", QDate(2026, 11, 13)},
        {deutsch, "29.2.28", QDate(2028, 2, 29)},
        {deutsch, "31.02.27", {}},
        {deutsch, "29.2.27", {}},
        {deutsch, "99.99.99", {}},
        {deutsch, "01/21/27", {}},
        {deutsch, "21.01.2", {}},
        {deutsch, "21.01.202", {}},
        {deutsch, "2101272", {}},
        {deutsch, "21.01.27x", {}},
        {deutsch, ".21.01.27", {}},
        {deutsch, "", {}},
        {deutsch, "١٢.٠١.٢٧", {}}, // digits of another script
        {englisch, "01/21/27", ziel},
        {englisch, "1/21/27", ziel},
        {englisch, "1/21/2027", ziel},
        {englisch, "012127", ziel},
        {englisch, "01212027", ziel},
        {englisch, "2027-01-21", ziel},
        {englisch, "12/16/26", QDate(2026, 12, 16)},
        {englisch, "21/01/27", {}},
        {englisch, "21.01.2027", ziel}, // dots put the day first in any language
        {englisch, "01.02.2027", QDate(2027, 2, 1)},
        {englisch, "2/30/27", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + " in " + f.locale.name().toStdString());
        // UTF-8, because one row holds digits outside ASCII.
        const DatumLesen::Datum d = DatumLesen::datum(QString::fromUtf8(f.text), f.locale, heute, frueh, spaet);
        EXPECT_EQ(d.stand, f.tag.isValid() ? DatumLesen::Stand::gelesen : DatumLesen::Stand::unlesbar);
        // Compared for refused texts too: the day must then stay invalid.
        EXPECT_EQ(d.tag, f.tag);
    }
}

// A two-digit year is the one nearest today that the range allows.
TEST(DatumLesen, ATwoDigitYearIsTheNearestInTheRange)
{
    struct Fall {
        const char* text;
        QDate heute, von, bis;
        QDate tag;
        DatumLesen::Stand stand;
    };
    using enum DatumLesen::Stand;
    // From 17 December 2026, 1.1.77 is 50 years and 15 days ahead as 2077 but 15 days short of 50
    // years back as 1977, so 1977 wins. An upper limit of 2029 pushes 1.1.30 back to 1930; with a
    // lower limit of 2000 neither century fits. A year written in full is never moved.
    const Fall faelle[] = {
        {"1.1.76", heute, frueh, spaet, QDate(2076, 1, 1), gelesen},
        {"1.1.77", heute, frueh, spaet, QDate(1977, 1, 1), gelesen},
        {"31.12.99", QDate(2001, 1, 5), frueh, spaet, QDate(1999, 12, 31), gelesen},
        {"1.1.01", QDate(1999, 12, 30), frueh, spaet, QDate(2001, 1, 1), gelesen},
        {"1.1.30", heute, frueh, QDate(2029, 12, 31), QDate(1930, 1, 1), gelesen},
        {"1.1.30", heute, QDate(2000, 1, 1), QDate(2029, 12, 31), {}, ausserhalb},
        {"1.1.2030", heute, frueh, QDate(2029, 12, 31), {}, ausserhalb},
        {"3.1.", QDate(2026, 12, 30), frueh, spaet, QDate(2027, 1, 3), gelesen},
        {"28.12.", QDate(2027, 1, 3), frueh, spaet, QDate(2026, 12, 28), gelesen},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const DatumLesen::Datum d = DatumLesen::datum(QString::fromLatin1(f.text), deutsch, f.heute, f.von, f.bis);
        EXPECT_EQ(d.stand, f.stand);
        // A day outside the range is judged by its state alone; the row's empty date is only a
        // filler.
        if (f.stand == gelesen)
            EXPECT_EQ(d.tag, f.tag);
    }
}

// A time is read the same in both languages; am/pm turns it, without it the hours run to 23.
TEST(DatumLesen, TimesWithAndWithoutAmPm)
{
    struct Fall {
        const char* text;
        QTime zeit; // invalid: no time
    };
    const QTime ziel(16, 15);
    // Without a separator the last two of three or four digits are the minutes, so 905 is 9:05,
    // while one or two digits are an hour. 12 am becomes 0 and 12 pm stays 12. A pm after 16:15
    // agrees and is accepted, an am contradicts it.
    const Fall faelle[] = {
        {"4:15 PM", ziel}, {"4:15 pm", ziel}, {"4:15pm", ziel},  {"415p", ziel},   {"0415pm", ziel},
        {"4:15 p.m.", ziel}, {"16:15", ziel}, {"1615", ziel},    {"16.15", ziel},  {"16:15 pm", ziel},
        {"4:15\u202FPM", ziel}, {"2229", QTime(22, 29)}, {"4pm", QTime(16, 0)}, {"16", QTime(16, 0)},
        {"12:30 am", QTime(0, 30)}, {"12:30 pm", QTime(12, 30)}, {"0:05", QTime(0, 5)}, {"905", QTime(9, 5)},
        {"0915am", QTime(9, 15)},  {"1140pm", QTime(23, 40)},
        {"24:00", {}}, {"16:60", {}}, {"16:5", {}}, {"16:15 am", {}}, {"0:15 pm", {}}, {"16151", {}},
        {"x", {}},     {"", {}},      {"16:15 Uhr", ziel}, {"16 Uhr", QTime(16, 0)},
        {"16.15uhr", ziel}, {"4:15 pm Uhr", {}}, {"Uhr", {}},
        // Seconds, as pasted from elsewhere, are read and dropped; they must still be seconds.
        {"16:15:00", ziel}, {"16:15:59", ziel}, {"16.15.00", ziel}, {"4:15:30 PM", ziel}, {"16:15:00 Uhr", ziel},
        {"16:15:60", {}}, {"16:15:0", {}}, {"16:15:", {}}, {"16:15:00:00", {}}, {"16:15.00", {}}, {"16::15", {}},
    };
    for (const QLocale& locale : {deutsch, englisch})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.text) + " in " + locale.name().toStdString());
            const auto zeit = DatumLesen::uhrzeit(QString::fromUtf8(f.text), locale);
            // QTime() is invalid and differs from midnight, so a refused text cannot pass for
            // 0:00.
            EXPECT_EQ(zeit.value_or(QTime()), f.zeit);
        }
}

TEST(DatumLesen, ADateWithItsTime)
{
    struct Fall {
        const QLocale& locale;
        const char* text;
        QDate tag;
        QTime zeit;
    };
    const QDate ziel(2027, 1, 21);
    // One unreadable half refuses the whole: 25:00 costs the valid day too, and 31.02.27 the valid
    // time.
    const Fall faelle[] = {
        {deutsch, "21.01.27 16:15", ziel, QTime(16, 15)},
        {deutsch, "21.1.27 1615", ziel, QTime(16, 15)},
        {deutsch, "210127", ziel, {}},
        {englisch, "1/21/27, 4:15 PM", ziel, QTime(16, 15)},
        {englisch, "1/21/27 1615", ziel, QTime(16, 15)},
        {deutsch, "21.01.27 16:15:00", ziel, QTime(16, 15)},
        {deutsch, "21.01.27 25:00", {}, {}},
        {deutsch, "31.02.27 16:15", {}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto p = DatumLesen::zeitpunkt(QString::fromUtf8(f.text), f.locale, heute, frueh, spaet);
        // The state follows the day alone: 210127 without a time counts as read, with the time
        // left invalid.
        EXPECT_EQ(p.stand, f.tag.isValid() ? DatumLesen::Stand::gelesen : DatumLesen::Stand::unlesbar);
        EXPECT_EQ(p.tag, f.tag);
        EXPECT_EQ(p.zeit, f.zeit);
    }
}

} // namespace
} // namespace kx
