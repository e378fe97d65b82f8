#include "support/MitKitStil.h"
#include "ui/kit/KitStil.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QImage>
#include <QStyleOptionComboBox>
#include <QDateEdit>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

QRect global(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// A date field's calendar opens wholly within the screen's available area:
// below the field where there is room, above it near the screen's bottom.
TEST(KitPopups, TheCalendarOpensWithinTheScreenAboveAFieldNearItsBottom)
{
    test::MitKitStil stil;
    const QRect bild = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool unten : {false, true}) {
        SCOPED_TRACE(unten ? "Feld unten" : "Feld oben");
        QWidget fenster;
        auto* feld = new QDateEdit(QDate(2025, 3, 5), &fenster);
        feld->setCalendarPopup(true);
        feld->setGeometry(10, 10, 160, feld->sizeHint().height());
        fenster.resize(200, feld->height() + 20);
        fenster.move(bild.left() + 40, unten ? bild.bottom() - fenster.height() - 5 : bild.top() + 20);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() - 6, feld->height() / 2));
        QWidget* kalender = feld->calendarWidget()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(kalender));
        QCoreApplication::processEvents();
        const QRect k = global(kalender);
        EXPECT_TRUE(bild.contains(k)) << k.top() << ".." << k.bottom() << " in " << bild.top() << ".." << bild.bottom();
        if (unten)
            EXPECT_LE(k.bottom(), global(feld).top()) << "über dem Feld";
        else
            EXPECT_GE(k.top(), global(feld).bottom()) << "unter dem Feld";
        kalender->hide();
    }
}

// Where a popup goes, in numbers: below, above, and pushed into the area
// where neither side has room or the field stands at the right edge.
TEST(KitPopups, BelowElseAboveElseWithinTheArea)
{
    const QRect bild(0, 0, 1024, 700);
    const QSize groesse(260, 220);
    struct Fall {
        QRect feld;
        QPoint ziel;
    };
    for (const Fall& f : {Fall{QRect(100, 100, 160, 28), QPoint(100, 128)},   // room below
                          Fall{QRect(100, 600, 160, 28), QPoint(100, 380)},   // none below: above
                          Fall{QRect(900, 100, 120, 28), QPoint(764, 128)},   // right edge
                          Fall{QRect(100, 452, 160, 28), QPoint(100, 480)}}) { // 480 + 220 fits exactly
        EXPECT_EQ(KitStil::unterOderUeber(f.feld, groesse, bild), f.ziel) << f.feld.y();
    }
    // Taller than the room on either side: as low as it still fits.
    EXPECT_EQ(KitStil::unterOderUeber(QRect(100, 150, 160, 28), QSize(260, 600), bild), QPoint(100, 100));
}

// A combo box's list is as wide as its widest entry: an entry with a symbol,
// drawn as a menu entry, is not cut in the middle.
TEST(KitPopups, AComboBoxListShowsItsWidestEntryWhole)
{
    test::MitKitStil stil;
    QWidget fenster;
    auto* box = new QComboBox(&fenster);
    QPixmap symbol(16, 16);
    symbol.fill(Qt::darkGray);
    for (const char* text : {"Wasserfall / Stage-Gate", "Scrum / Agil", "Kanban", "Hybrid"})
        box->addItem(QIcon(symbol), QString::fromUtf8(text));
    box->move(10, 10);
    fenster.resize(400, 100);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    box->showPopup();
    QAbstractItemView* liste = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste->window()));
    // The room Qt's own menu gives the same entries, without its frame.
    QMenu menu;
    for (int i = 0; i < box->count(); ++i)
        menu.addAction(box->itemIcon(i), box->itemText(i))->setCheckable(true);
    const int rahmen = 2 * (menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu)
                            + menu.style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu));
    EXPECT_GE(liste->viewport()->width(), menu.sizeHint().width() - rahmen);
    box->hidePopup();
}

// A closed box narrower than its choice ends it with "…" inside the field,
// where the style alone cuts through the last letter at the field's edge.
TEST(KitPopups, AClosedComboBoxEndsAChoiceWithoutRoomWithAnEllipsis)
{
    test::MitKitStil stil;
    QWidget fenster;
    auto* box = new QComboBox(&fenster);
    box->addItem(QStringLiteral("Brückenlager prüfen"));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(4);
    box->move(10, 10);
    fenster.resize(400, 100);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    const QString ganz = box->currentText();
    box->resize(box->fontMetrics().horizontalAdvance(ganz) / 2 + 40, box->sizeHint().height());
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = false;
    const QRect feld = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    ASSERT_LT(feld.width(), box->fontMetrics().horizontalAdvance(ganz)) << "the test needs a field too narrow";

    // The rightmost column of the field in which the text leaves ink.
    const QImage bild = box->grab().toImage();
    const QRgb grund = bild.pixel(feld.left() + 1, feld.top() + 1);
    int rechts = -1;
    for (int x = feld.left(); x <= feld.right(); ++x)
        for (int y = feld.top(); y <= feld.bottom(); ++y)
            if (const QRgb p = bild.pixel(x, y); std::abs(qGray(p) - qGray(grund)) > 60)
                rechts = std::max(rechts, x);
    ASSERT_GE(rechts, feld.left()) << "no text drawn";
    EXPECT_LT(rechts, feld.right() - 1) << "the text runs into the field's edge";
}

// A flat button has no panel to show its focus on: reached with Tab it
// shows the focus frame, and loses it with the focus.
TEST(KitStilFokus, AFlatButtonReachedWithTabShowsItsFocus)
{
    test::MitKitStil stil;
    QWidget fenster;
    auto* vorher = new QPushButton(QStringLiteral("Vorher"), &fenster);
    auto* flach = new QPushButton(QStringLiteral("Fenster anzeigen"), &fenster);
    flach->setFlat(true);
    flach->move(0, 40);
    fenster.resize(300, 100);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    vorher->setFocus(Qt::OtherFocusReason);
    const QImage ohne = flach->grab().toImage();
    QTest::keyClick(vorher, Qt::Key_Tab);
    ASSERT_TRUE(flach->hasFocus());
    EXPECT_NE(flach->grab().toImage(), ohne) << "no mark of the focus";
    QTest::keyClick(flach, Qt::Key_Backtab);
    ASSERT_TRUE(vorher->hasFocus());
    EXPECT_EQ(flach->grab().toImage(), ohne);
}

} // namespace
} // namespace kx
