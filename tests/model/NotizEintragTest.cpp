#include "model/NotizEintrag.h"

#include "RecordTestSupport.h"

namespace kx {
namespace {

class NotizEintragTest : public test::FixedClockTest {};

TEST_F(NotizEintragTest, EntryWithOnlyTextGetsFreshIdAndTimeOfReading)
{
    const auto e = decodeJson<NotizEintrag>(R"({"text":"Rückruf vereinbart"})");
    ASSERT_TRUE(e);
    NotizEintrag neu = NotizEintrag::neu(QStringLiteral("Rückruf vereinbart"));
    EXPECT_FALSE(e->id.isNull());
    EXPECT_FALSE(neu.id.isNull());
    EXPECT_NE(e->id, neu.id);
    neu.id = e->id;
    EXPECT_EQ(*e, neu);
    EXPECT_EQ(e->zeit, readingTime());
}

TEST_F(NotizEintragTest, EntryReadsBackEqualWithAllThreeKeys)
{
    const NotizEintrag e{.id = QUuid::createUuid(), .zeit = Date{-3600.001}, .text = QString()};
    EXPECT_EQ(test::roundTrip(e), e);
    EXPECT_EQ(test::writtenKeys(e), (std::vector<std::string>{"id", "zeit", "text"}));
}

} // namespace
} // namespace kx
