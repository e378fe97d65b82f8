#include "ui/review/ReviewSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kx;

TEST(ReviewSheetTest, FooterGroupsButtonsAndBodyScrollsInsteadOfGrowing)
{
    ReviewSheet sheet(QStringLiteral("tray.full"), QStringLiteral("PL-Dialog"));
    EXPECT_TRUE(sheet.isModal());
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("PL-Dialog"));
    EXPECT_TRUE(sheet.untertitelText()->isHidden());
    sheet.setUntertitel(QStringLiteral("3 offen"));
    EXPECT_FALSE(sheet.untertitelText()->isHidden());

    QPushButton* links = sheet.addKnopf(QStringLiteral("KI-Backlog-Check"), false);
    QPushButton* abbrechen = sheet.addKnopf(QStringLiteral("Abbrechen"));
    QPushButton* fertig = sheet.addKnopf(QStringLiteral("Fertig"));
    for (int i = 0; i < 200; ++i)
        sheet.inhalt()->addWidget(new QLabel(QStringLiteral("Zeile %1").arg(i)));
    sheet.show();
    // Left group left of the right group; the last right button rightmost.
    EXPECT_LT(links->geometry().right(), abbrechen->geometry().left());
    EXPECT_LT(abbrechen->geometry().right(), fertig->geometry().left());
    // Two hundred rows scroll in the body; the sheet keeps its size and its footer in view.
    EXPECT_LE(sheet.height(), 700);
    EXPECT_LE(fertig->mapTo(&sheet, QPoint(0, fertig->height())).y(), sheet.height());
    EXPECT_FALSE(sheet.meldung()->isVisible());
}
