#include "base/ZahlText.h"
#include "support/TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace kx {
namespace {

class ZahlTextTest : public test::IsolatedTest {};

TEST_F(ZahlTextTest, WritesAPointUnderAGermanLocale)
{
    // The German locale is really in force, or this test would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));

    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {12.5, 1, "12.5"},
        {10, 1, "10.0"},
        {66.67, 0, "67"},
        {1.75, 2, "1.75"},
        {1234567.891, 2, "1234567.89"}, // no grouping
        {0.125, 2, "0.12"},             // exactly half: to even, as printf
        {2.5, 0, "2"},
        {0.15, 1, "0.1"},               // 0.15 is stored just below
        {-0.04, 1, "-0.0"},
        {-3.25, 1, "-3.2"},
        {7, 0, "7"},
        {1e21, 0, "1000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZahlText::datei(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

TEST_F(ZahlTextTest, SignedFormAlwaysHasASign)
{
    EXPECT_EQ(ZahlText::dateiMitVorzeichen(25, 0), QStringLiteral("+25"));
    EXPECT_EQ(ZahlText::dateiMitVorzeichen(-24.6, 0), QStringLiteral("-25"));
    EXPECT_EQ(ZahlText::dateiMitVorzeichen(0, 0), QStringLiteral("+0"));
    EXPECT_EQ(ZahlText::dateiMitVorzeichen(0.5, 1), QStringLiteral("+0.5"));
}

TEST_F(ZahlTextTest, GeneralFormAsPrintfWritesIt)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "0.5"}, {2.0, "2"}, {1.25, "1.25"}, {100000, "100000"}, {1000000, "1e+06"}, {0.0001, "0.0001"},
        {0.00001, "1e-05"}, {1234567.0, "1.23457e+06"}, {-2.5, "-2.5"}, {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333"},
    };
    for (const Case& c : cases) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", c.value);
        EXPECT_EQ(ZahlText::dateiAllgemein(c.value), QString::fromLatin1(c.text)) << c.value;
        // The C library under the German locale writes a comma; the text must not.
        EXPECT_EQ(QString::fromLatin1(expected).replace(QLatin1Char(','), QLatin1Char('.')), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(ZahlTextTest, ShortestFormKeepsAFractionalPart)
{
    EXPECT_EQ(ZahlText::dateiGenau(1.0), QStringLiteral("1.0"));
    EXPECT_EQ(ZahlText::dateiGenau(0.6), QStringLiteral("0.6"));
    EXPECT_EQ(ZahlText::dateiGenau(2.25), QStringLiteral("2.25"));
    EXPECT_EQ(ZahlText::dateiGenau(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(ZahlText::dateiGenau(1500.0), QStringLiteral("1500.0"));
}

TEST_F(ZahlTextTest, ReadsBackWhatItWritesAndNothingElse)
{
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    for (const double wert : {490.0, 0.125, -3.25, 1e21, 0.0})
        for (const int stellen : {0, 1, 2}) {
            const QByteArray text = ZahlText::datei(wert, stellen).toLatin1();
            ASSERT_TRUE(ZahlText::dateiLesen(text).has_value()) << text.constData();
            EXPECT_EQ(ZahlText::datei(*ZahlText::dateiLesen(text), stellen).toLatin1(), text);
        }
    EXPECT_EQ(ZahlText::dateiLesen("+25"), 25.0);
    EXPECT_EQ(ZahlText::dateiLesen("1e-05"), 1e-05);
    // What a German printf writes, or any other text, is no number rather than 0.
    for (const char* kein : {"490,0", "", "12 ms", " 12", "12 ", "+", "+-1", "nan", "inf", "1e999", "0x10", "-"})
        EXPECT_FALSE(ZahlText::dateiLesen(kein).has_value()) << "\"" << kein << "\"";
}

// One rule for every typed number: group separators only where the locale
// puts them. A separator elsewhere makes the text no number rather than a
// number it does not show ("1.5" is never 15 in German).
TEST_F(ZahlTextTest, TypedNumbersTakeGroupSeparatorsOnlyWhereTheLocalePutsThem)
{
    const QLocale deutsch(QLocale::German);
    const QLocale englisch(QLocale::English);
    struct Fall {
        const QLocale& locale;
        const char* text;
        std::optional<double> wert; // none: no number
    };
    const Fall faelle[] = {
        {deutsch, "1.500", 1500},     {deutsch, "1.500,5", 1500.5}, {deutsch, "12.345.678", 12345678},
        {deutsch, "-1.500", -1500},   {deutsch, "1500", 1500},      {deutsch, "1,5", 1.5},
        {deutsch, "1.5", {}},         {deutsch, "15.00", {}},       {deutsch, "1.5000", {}},
        {deutsch, "1.50.000", {}},    {deutsch, ".500", {}},        {deutsch, "1.500.", {}},
        {deutsch, "1,500.5", {}},     {englisch, "1,500", 1500},    {englisch, "1,500.5", 1500.5},
        {englisch, "1.5", 1.5},       {englisch, "1,5", {}},        {englisch, "1.500,5", {}},
    };
    for (const Fall& f : faelle) {
        const ZahlText::Eingabe e = ZahlText::lesen(QString::fromUtf8(f.text), f.locale);
        EXPECT_EQ(e.gueltig, f.wert.has_value()) << f.text;
        EXPECT_EQ(e.wert, f.wert) << f.text;
    }
    // Whole numbers follow the same rule.
    EXPECT_EQ(ZahlText::lesen(QStringLiteral("1.500"), deutsch, ZahlText::Stellen::ganz).wert, 1500.0);
    EXPECT_FALSE(ZahlText::lesen(QStringLiteral("1.5"), deutsch, ZahlText::Stellen::ganz).gueltig);
    EXPECT_FALSE(ZahlText::lesen(QStringLiteral("1,5"), deutsch, ZahlText::Stellen::ganz).gueltig);
    // What a field shows grouped reads back as the same value.
    for (const double wert : {1500.5, 1234567.25, -2000.0})
        EXPECT_EQ(ZahlText::lesen(ZahlText::kurz(wert, 2, deutsch, true), deutsch).wert, wert) << wert;
}

// A field of hours reads hours and minutes as a time sheet writes them, and
// every number as any field does; minutes are never read as a fraction.
TEST_F(ZahlTextTest, HoursReadAsHoursAndMinutesToo)
{
    const QLocale deutsch(QLocale::German);
    const QLocale englisch(QLocale::English);
    struct Fall {
        const char* text;
        std::optional<double> wert; // none: no number
    };
    const Fall faelle[] = {
        {"1:30", 1.5},   {"0:45", 0.75}, {"12:00", 12.0}, {" 2:15\n", 2.25}, {"0:05", 5 / 60.0},
        {"1:60", {}},    {"1:5", {}},    {"1:300", {}},   {":30", {}},        {"1:", {}},
        {"1:30:00", {}}, {"-1:30", {}},  {"1,5:30", {}},  {"nan", {}},        {"1:3O", {}},
    };
    for (const QLocale& locale : {deutsch, englisch})
        for (const Fall& f : faelle) {
            const ZahlText::Eingabe e = ZahlText::lesen(QString::fromUtf8(f.text), locale, ZahlText::Stellen::stunden);
            EXPECT_EQ(e.gueltig, f.wert.has_value()) << f.text;
            EXPECT_EQ(e.wert, f.wert) << f.text;
        }
    EXPECT_EQ(ZahlText::lesen(QStringLiteral("1,5"), deutsch, ZahlText::Stellen::stunden).wert, 1.5);
    EXPECT_EQ(ZahlText::lesen(QStringLiteral("1.5"), englisch, ZahlText::Stellen::stunden).wert, 1.5);
    EXPECT_FALSE(ZahlText::lesen(QStringLiteral("1.5"), deutsch, ZahlText::Stellen::stunden).gueltig);
    // Other fields take no time sheet form.
    EXPECT_FALSE(ZahlText::lesen(QStringLiteral("1:30"), deutsch).gueltig);
}

TEST_F(ZahlTextTest, EachKindHasItsOneWriting)
{
    EXPECT_EQ(ZahlText::stunden(7.25), QStringLiteral("7,25"));
    EXPECT_EQ(ZahlText::stunden(3.0), QStringLiteral("3,00"));
    EXPECT_EQ(ZahlText::stunden(1500.5), QStringLiteral("1500,50"));
    EXPECT_EQ(ZahlText::pt(2.0), QStringLiteral("2,0"));
    EXPECT_EQ(ZahlText::pt(2.84), QStringLiteral("2,8"));
    EXPECT_EQ(ZahlText::personentage(12.5), QStringLiteral("12,5 PT"));
    // A screen that names another precision passes it.
    EXPECT_EQ(ZahlText::stunden(12.0, 1), QStringLiteral("12,0"));
    EXPECT_EQ(ZahlText::personentage(1.5, 2), QStringLiteral("1,50 PT"));
    // Whole kilobytes, cut: the filing plan's sizes, megabytes included.
    const std::pair<qint64, const char*> kilobytes[] = {{0, "0 KB"},    {500, "0 KB"},  {1023, "0 KB"},
                                                        {1024, "1 KB"}, {1500, "1 KB"}, {5 * 1024 * 1024, "5120 KB"},
                                                        {-1, "0 KB"}};
    for (const auto& [bytes, text] : kilobytes)
        EXPECT_EQ(ZahlText::ganzeKilobytes(bytes), QString::fromUtf8(text)) << bytes;
    EXPECT_EQ(ZahlText::prozent(66.7), QStringLiteral("67 %"));
    EXPECT_EQ(ZahlText::euro(1500.5), QStringLiteral("1.500 €"));
}

} // namespace
} // namespace kx
