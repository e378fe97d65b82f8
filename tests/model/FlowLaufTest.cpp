/*
 * Pins down the JSON form of FlowLauf and what a reader puts in place of absent or unusable keys.
 * Equality is the measure throughout, so the last test makes sure that the suggestion flag really
 * counts in it.
 */
#include "model/FlowLauf.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(FlowLauf, RoundTripKeepsEveryField)
{
    // alsVorschlag is false because an empty object reads as true; a dropped flag would therefore
    // break the comparison.
    const FlowLauf l{.id = QUuid::createUuid(),
                     .flowId = QUuid::createUuid(),
                     .flowName = QStringLiteral("Frist überschritten"),
                     .zeit = Date{796500000.25},
                     .ausloeser = QStringLiteral("ACME-12 ist seit 3 Tagen überfällig"),
                     .ergebnis = QStringLiteral("Benachrichtigung an die Projektleitung"),
                     .alsVorschlag = false};
    EXPECT_EQ(roundTrip(l), l);
    EXPECT_EQ(writtenKeys(encode(l)).size(), 7);
}

// GoogleTest refuses TEST and TEST_F under one suite name, hence a second name.
class FlowLaufRead : public PinnedClock {};

TEST_F(FlowLaufRead, EmptyObjectGetsNewIdsNowAndSuggestion)
{
    const auto l = decodeObject<FlowLauf>("{}");
    EXPECT_FALSE(l.id.isNull());
    EXPECT_FALSE(l.flowId.isNull());
    EXPECT_NE(l.id, l.flowId);
    EXPECT_EQ(l.zeit, now());
    EXPECT_TRUE(l.flowName.isEmpty() && l.ausloeser.isEmpty() && l.ergebnis.isEmpty());
    EXPECT_TRUE(l.alsVorschlag);
    // The number 0 is not read as false; the default true stays.
    EXPECT_TRUE(decodeObject<FlowLauf>(R"({"alsVorschlag":0})").alsVorschlag);
}

TEST(FlowLauf, SuggestionFlagTakesPartInEquality)
{
    FlowLauf a;
    a.id = QUuid::createUuid();
    auto b = a;
    b.alsVorschlag = false;
    EXPECT_NE(a, b);
}
