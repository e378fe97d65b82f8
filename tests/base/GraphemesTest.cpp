/*
 * Checks that text is counted and split by the characters a reader sees, not by its code units,
 * and that eindeutigStabil drops repeats while keeping the order of first occurrence.
 */
#include "base/EindeutigStabil.h"
#include "base/Graphemes.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace kx;

TEST(GraphemesTest, CountsUserPerceivedCharacters)
{
    const std::pair<QString, qsizetype> cases[] = {
        {QString(), 0},
        {QStringLiteral("Maß"), 3},
        {QString::fromUtf8("Ma\u0301x"), 3},           // combining accent
        {QStringLiteral("a\r\nb"), 3},                 // CR LF is one
        {QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1}, // family emoji
    };
    for (const auto& [text, n] : cases)
        EXPECT_EQ(Graphemes::count(text), n) << text.toStdString();
    // The accent stays with its letter: three code units give two pieces.
    EXPECT_EQ(Graphemes::split(QString::fromUtf8("e\u0301t")),
              (QStringList{QString::fromUtf8("e\u0301"), QStringLiteral("t")}));
}

TEST(EindeutigStabilTest, KeepsFirstOccurrences)
{
    const std::vector<QString> ids{"a", "b", "a", "c", "b"};
    EXPECT_EQ(eindeutigStabil(ids), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_TRUE(eindeutigStabil(std::vector<QUuid>{}).empty());
    const QUuid x = QUuid::createUuid();
    const QUuid y = QUuid::createUuid();
    // The ids are random, so y before x shows that order of appearance counts, not order of value.
    EXPECT_EQ(eindeutigStabil(std::vector<QUuid>{y, x, y, y}), (std::vector<QUuid>{y, x}));
}
