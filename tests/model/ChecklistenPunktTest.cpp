/*
 * Checks that a checklist item survives JSON and that unreadable values give an empty, unticked
 * item.
 */
#include "model/ChecklistenPunkt.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

TEST(ChecklistenPunktTest, RoundTripIsEqual)
{
    const ChecklistenPunkt written{uuid("F1F2F3F4-0000-4000-8000-000000000003"), QStringLiteral("Freigabe durch IT"),
                                   true};
    EXPECT_EQ(roundTrip(written), written);
}

TEST(ChecklistenPunktTest, DefaultsAreAnEmptyUntickedItem)
{
    // The number 1 is not taken as true, and the unreadable id is replaced by a new one.
    const auto p = decodeObject<ChecklistenPunkt>(R"({"erledigt":1,"id":"kein-uuid"})");
    ChecklistenPunkt expected;
    // New ids differ on every run, so this one is carried over before comparing the rest.
    expected.id = p.id;
    EXPECT_EQ(p, expected);
    EXPECT_FALSE(p.id.isNull());
    EXPECT_FALSE(decode<ChecklistenPunkt>("true"));
}

} // namespace
} // namespace kx
