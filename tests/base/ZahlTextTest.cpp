#include "base/NumberText.h"
#include "support/TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace kx {
namespace {

class NumberTextTest : public test::IsolatedTest {};

TEST_F(NumberTextTest, WritesAPointUnderAGermanLocale)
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
        EXPECT_EQ(NumberText::fixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

TEST_F(NumberTextTest, SignedFormAlwaysHasASign)
{
    EXPECT_EQ(NumberText::fixedSigned(25, 0), QStringLiteral("+25"));
    EXPECT_EQ(NumberText::fixedSigned(-24.6, 0), QStringLiteral("-25"));
    EXPECT_EQ(NumberText::fixedSigned(0, 0), QStringLiteral("+0"));
    EXPECT_EQ(NumberText::fixedSigned(0.5, 1), QStringLiteral("+0.5"));
}

TEST_F(NumberTextTest, GeneralFormAsPrintfWritesIt)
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
        EXPECT_EQ(NumberText::general(c.value), QString::fromLatin1(c.text)) << c.value;
        // The C library under the German locale writes a comma; the text must not.
        EXPECT_EQ(QString::fromLatin1(expected).replace(QLatin1Char(','), QLatin1Char('.')), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(NumberTextTest, ShortestFormKeepsAFractionalPart)
{
    EXPECT_EQ(NumberText::shortest(1.0), QStringLiteral("1.0"));
    EXPECT_EQ(NumberText::shortest(0.6), QStringLiteral("0.6"));
    EXPECT_EQ(NumberText::shortest(2.25), QStringLiteral("2.25"));
    EXPECT_EQ(NumberText::shortest(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(NumberText::shortest(1500.0), QStringLiteral("1500.0"));
}

TEST_F(NumberTextTest, ReadsBackWhatItWritesAndNothingElse)
{
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    for (const double wert : {490.0, 0.125, -3.25, 1e21, 0.0})
        for (const int stellen : {0, 1, 2}) {
            const QByteArray text = NumberText::fixed(wert, stellen).toLatin1();
            ASSERT_TRUE(NumberText::parse(text).has_value()) << text.constData();
            EXPECT_EQ(NumberText::fixed(*NumberText::parse(text), stellen).toLatin1(), text);
        }
    EXPECT_EQ(NumberText::parse("+25"), 25.0);
    EXPECT_EQ(NumberText::parse("1e-05"), 1e-05);
    // What a German printf writes, or any other text, is no number rather than 0.
    for (const char* kein : {"490,0", "", "12 ms", " 12", "12 ", "+", "+-1", "nan", "inf", "1e999", "0x10", "-"})
        EXPECT_FALSE(NumberText::parse(kein).has_value()) << "\"" << kein << "\"";
}

} // namespace
} // namespace kx
