/*
 * Checks that a log entry read without id and time gets both on reading, and that a complete entry
 * keeps its values and keys.
 */
#include "model/NotizEintrag.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

class NotizEintragTest : public PinnedClock {};

TEST_F(NotizEintragTest, EntryWithOnlyTextGetsFreshIdAndTimeOfReading)
{
    const auto e = decodeJson<NotizEintrag>(R"({"text":"Rückruf vereinbart"})");
    ASSERT_TRUE(e);
    NotizEintrag neu = NotizEintrag::neu(QStringLiteral("Rückruf vereinbart"));
    EXPECT_FALSE(e->id.isNull());
    EXPECT_FALSE(neu.id.isNull());
    EXPECT_NE(e->id, neu.id);
    // The ids were just shown to differ, so they are aligned before comparing the rest.
    neu.id = e->id;
    EXPECT_EQ(*e, neu);
    EXPECT_EQ(e->zeit, now());
}

TEST_F(NotizEintragTest, EntryReadsBackEqualWithAllThreeKeys)
{
    // A negative time with a fraction and an empty text are valid values: they survive, and the
    // text key is still written.
    const NotizEintrag e{.id = QUuid::createUuid(), .zeit = Date{-3600.001}, .text = QString()};
    EXPECT_EQ(roundTrip(e), e);
    EXPECT_EQ(writtenKeys(encode(e)), (QStringList{"id", "zeit", "text"}));
}

} // namespace
} // namespace kx
