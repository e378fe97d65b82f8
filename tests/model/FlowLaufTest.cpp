#include "model/FlowLauf.h"

#include "base/Clock.h"

#include "RecordJson.h"

using namespace kx;
using namespace kx::test;

TEST(FlowLauf, RoundTripKeepsEveryField)
{
    const FlowLauf l{.id = QUuid::createUuid(),
                     .flowId = QUuid::createUuid(),
                     .flowName = QStringLiteral("Frist überschritten"),
                     .zeit = Date{796500000.25},
                     .ausloeser = QStringLiteral("ACME-12 ist seit 3 Tagen überfällig"),
                     .ergebnis = QStringLiteral("Benachrichtigung an die Projektleitung"),
                     .alsVorschlag = false};
    EXPECT_EQ(roundTrip(l), l);
    EXPECT_EQ(writtenKeys(l).size(), 7);
}

TEST(FlowLauf, EmptyObjectGetsNewIdsNowAndSuggestion)
{
    const QDateTime now(QDate(2026, 3, 5), QTime(14, 30));
    Clock::setFixed(now);
    const auto l = decoded<FlowLauf>("{}");
    Clock::reset();
    EXPECT_FALSE(l.id.isNull());
    EXPECT_FALSE(l.flowId.isNull());
    EXPECT_NE(l.id, l.flowId);
    EXPECT_EQ(l.zeit, Date::fromDateTime(now));
    EXPECT_TRUE(l.flowName.isEmpty() && l.ausloeser.isEmpty() && l.ergebnis.isEmpty());
    EXPECT_TRUE(l.alsVorschlag);
    EXPECT_TRUE(decoded<FlowLauf>(R"({"alsVorschlag":0})").alsVorschlag);
}

TEST(FlowLauf, SuggestionFlagTakesPartInEquality)
{
    FlowLauf a;
    a.id = QUuid::createUuid();
    auto b = a;
    b.alsVorschlag = false;
    EXPECT_NE(a, b);
}
