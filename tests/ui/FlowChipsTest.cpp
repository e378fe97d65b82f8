#include "ui/kit/FlowChips.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace kx;

// New items change the chips in place: a chip keeps its place, only surplus ones go.
TEST(FlowChipsTest, NewItemsKeepTheChipsThatStay)
{
    QWidget eltern;
    auto* chips = new FlowChips({QStringLiteral("Statik"), QStringLiteral("Vergabe"), QStringLiteral("Bau")}, FlowChips::Anordnung::fliessend, &eltern);
    eltern.show();
    const QPointer<QWidget> erster = chips->chips().at(0);
    const QPointer<QWidget> dritter = chips->chips().at(2);

    chips->setItems({QStringLiteral("Statik"), QStringLiteral("Vergabe & Bau")});
    ASSERT_EQ(chips->chips().size(), 2);
    EXPECT_EQ(chips->chips().at(0), erster.data());
    EXPECT_EQ(chips->chips().at(1)->accessibleName(), QStringLiteral("Vergabe & Bau"));
    EXPECT_FALSE(dritter) << "a chip past the end goes";

    chips->setItems({});
    EXPECT_TRUE(chips->chips().isEmpty());
    EXPECT_FALSE(chips->isVisible());
}
