#include "ui/kit/FlowChips.h"

#include <QPointer>
#include <QVBoxLayout>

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

// Where the column has room, every chip shows its whole text, whatever the
// lengths of the others; a narrow column cuts only the chips wider than it.
TEST(FlowChipsTest, EachChipTakesTheRoomOfItsOwnText)
{
    const QStringList texte{QStringLiteral("☑ Dashboard-Frontend und Berichtswesen"), QStringLiteral("R/A: Test"),
                            QStringLiteral("SQL · L3")};
    for (const auto anordnung : {FlowChips::Anordnung::untereinander, FlowChips::Anordnung::fliessend}) {
        QWidget eltern;
        auto* spalte = new QVBoxLayout(&eltern);
        auto* chips = new FlowChips(texte, anordnung, &eltern);
        spalte->addWidget(chips);
        eltern.resize(700, 300);
        eltern.show();
        spalte->activate();
        for (QWidget* chip : chips->chips())
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->accessibleName().toStdString();

        eltern.resize(120, 300);
        spalte->activate();
        for (QWidget* chip : chips->chips()) {
            EXPECT_LE(chip->geometry().right(), chips->width()) << chip->accessibleName().toStdString();
            if (chip->sizeHint().width() <= 100)
                EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->accessibleName().toStdString();
        }
    }
}
