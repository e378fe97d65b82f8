/*
 * Checks the divider, chips, capsule and tile that screens are built from, and two traffic light
 * labels. The divider is tested first as a bare calculation, then with mouse events on a fixed
 * strip, and last in a layout that moves the strip during the drag. Chips are checked through the
 * parts they report and, for the disabled state, through the pixels they paint.
 */
#include "planning/Arbeitspool.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/KennzahlKachel.h"
#include "ui/kit/ZiehTrenner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kx;

TEST(ZiehTrenner, WidthFollowsTheWholeDragWithinBounds)
{
    struct Case {
        double start, dx, min, max, breite;
    };
    // The new width is start minus dx, raised to min and then cut to max. For example, 340 + 400 =
    // 740 becomes 620, and 340 - 100 = 240 becomes 280. With min 700 and max 620, 350 is first
    // raised to 700 and then cut to 620, so the upper bound has to be applied last; std::clamp is
    // undefined for such bounds.
    const std::vector<Case> cases{
        {340, -100, 280, 620, 440}, // left widens
        {340, -400, 280, 620, 620}, // upper bound
        {340, 100, 280, 620, 280},  // lower bound, not 240
        {340, 60, 280, 620, 280},   // exactly base − min
        {340, 0, 280, 620, 340},
        {340, -10, 700, 620, 620}, // min above max: always max
        {340, 10, 700, 620, 620},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ZiehTrenner::breiteNach(c.start, c.dx, c.min, c.max), c.breite) << c.dx;
}

TEST(ZiehTrenner, MouseDragAndReturnRestoresWidth)
{
    QWidget host;
    host.resize(400, 200);
    auto* trenner = new ZiehTrenner(340, 280, 620, &host);
    // Placed without a layout, so the strip stays put while dragged; mitte is the centre of its 9
    // by 200 area.
    trenner->setGeometry(100, 0, 9, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy spy(trenner, &ZiehTrenner::breiteGeaendert);

    const QPoint mitte(4, 100);
    QTest::mousePress(trenner, Qt::LeftButton, {}, mitte);
    // Less than a point of movement starts no drag.
    QMouseEvent kaum(QEvent::MouseMove, QPointF(mitte) + QPointF(0.4, 0), QPointF(trenner->mapToGlobal(mitte)) + QPointF(0.4, 0),
                     Qt::NoButton, Qt::LeftButton, {});
    // Sent directly because QTest::mouseMove takes whole points and cannot express a move of 0.4.
    QApplication::sendEvent(trenner, &kaum);
    EXPECT_FALSE(trenner->aktiv());
    EXPECT_EQ(spy.count(), 0);

    // 50 points to the left widen the panel from 340 to 390.
    QTest::mouseMove(trenner, mitte - QPoint(50, 0));
    EXPECT_TRUE(trenner->aktiv());
    EXPECT_DOUBLE_EQ(trenner->breite(), 390);
    QTest::mouseMove(trenner, mitte);
    EXPECT_DOUBLE_EQ(trenner->breite(), 340);
    QTest::mouseRelease(trenner, Qt::LeftButton, {}, mitte);
    EXPECT_FALSE(trenner->aktiv());
    EXPECT_DOUBLE_EQ(spy.last().at(0).toDouble(), 340);
}

TEST(ZiehTrenner, StripMovedByItsHostFollowsThePointerOnTheScreen)
{
    // The host of the project screen: the panel right of the strip takes
    // the new width at once, which moves the strip left under the pointer.
    QWidget host;
    host.resize(900, 200);
    auto* zeile = new QHBoxLayout(&host);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    // The stretch takes up the free space on the left, so a wider panel at the right edge pushes
    // the strip left.
    zeile->addStretch(1);
    auto* trenner = new ZiehTrenner(340, 280, 620, &host);
    auto* panel = new QWidget(&host);
    panel->setFixedWidth(340);
    zeile->addWidget(trenner);
    zeile->addWidget(panel);
    QObject::connect(trenner, &ZiehTrenner::breiteGeaendert, panel, [&](double breite) {
        panel->setFixedWidth(qRound(breite));
        // Lays out the row at once. Otherwise the strip would move only when a posted layout
        // request is handled, and the next event would be computed from its old place.
        zeile->activate();
    });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const int startX = trenner->x();

    // Kept in screen coordinates, which do not shift when the strip itself moves.
    QPoint zeiger = trenner->mapToGlobal(QPoint(4, 100));
    const auto senden = [&](QEvent::Type art, Qt::MouseButton knopf, Qt::MouseButtons gedrueckt) {
        // The local position is worked out afresh from where the strip is now. After each step the
        // strip has caught up by 10, so every move to the left arrives at local x = 4 - 10 = -6. A
        // width taken from local positions alone would stay at 350, while the second step expects
        // 360; the drag has to be measured on the screen.
        QMouseEvent e(art, QPointF(trenner->mapFromGlobal(zeiger)), QPointF(zeiger), knopf, gedrueckt, {});
        QApplication::sendEvent(trenner, &e);
    };
    senden(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    for (int schritt = 1; schritt <= 10; ++schritt) {
        zeiger.rx() -= 10;
        senden(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(trenner->breite(), 340 + 10 * schritt) << "step " << schritt;
    }
    // Ten steps of 10 widen the panel from 340 to 440, still below the bound of 620, so the strip
    // has moved by the full 100.
    EXPECT_EQ(trenner->x(), startX - 100) << "the strip stays under the pointer";
    zeiger.rx() += 100;
    senden(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(trenner->breite(), 340) << "back at the start, back at the start width";
    senden(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(trenner->aktiv());
}

TEST(DesignBlocks, TileChipsAndLights)
{
    EXPECT_EQ(KennzahlKachel(QStringLiteral("Durchsatz"), QStringLiteral("12 / Woche")).zeilen(),
              QStringList({"Durchsatz", "12 / Woche"}));
    EXPECT_EQ(KennzahlKachel(QStringLiteral("WIP"), QStringLiteral("3"), QStringLiteral("Limit 4")).zeilen().size(), 3);

    EXPECT_EQ(AktionsChip(QStringLiteral("Neu"), QStringLiteral("plus"), Kit::Role::blue).teile().size(), 2u);
    // The last argument adds the menu arrow as a third part after symbol and title.
    AktionsChip mitMenu(QStringLiteral("Gate"), QStringLiteral("signpost.right"), Kit::Role::purple, true);
    ASSERT_EQ(mitMenu.teile().size(), 3u);
    EXPECT_EQ(mitMenu.teile().back().symbol, "chevron.down");
    EXPECT_DOUBLE_EQ(mitMenu.fuellung()->alpha, 0.12);
    EXPECT_EQ(mitMenu.focusPolicy(), Qt::StrongFocus);

    AuswahlKapsel auswahl(QStringLiteral("Hoch"), Kit::Role::orange);
    EXPECT_EQ(auswahl.teile().back().symbol, "chevron.up.chevron.down");
    QMenu menu;
    bool gewaehlt = false;
    QObject::connect(menu.addAction(QStringLiteral("Niedrig")), &QAction::triggered, [&] { gewaehlt = true; });
    auswahl.setMenu(&menu);
    auswahl.show();
    // The click has to return while the menu is still open, since the lines below inspect it and
    // trigger its entry; a blocking exec would hold the test here.
    QTest::mouseClick(&auswahl, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible()) << "the whole capsule opens its menu";
    menu.actions().front()->trigger();
    EXPECT_TRUE(gewaehlt);
    // Triggering the action from code does not close the menu, so it is hidden by hand.
    menu.hide();

    EXPECT_EQ(Arbeitspool::uiLabel(Arbeitspool::Ampel::gruen), "im Plan");
    EXPECT_EQ(Arbeitspool::uiLabel(Arbeitspool::Ampel::grau), "nicht bewertbar");
}

// A disabled chip keeps its title readable on its own fill: the secondary
// text colour of an enabled chip, not a faded disabled grey that nearly
// vanishes in the tint.
TEST(AktionsChipTest, ADisabledChipReadsInTheSecondaryTextColour)
{
    AktionsChip chip(QStringLiteral("KI-Orchestrierung"), QStringLiteral("brain.filled.head.profile"), Kit::Role::accent);
    chip.setEnabled(false);
    chip.resize(chip.sizeHint());
    const QImage bild = chip.grab().toImage();
    // A pixel near the left edge at half height stands for the chip's fill.
    const QColor grund = bild.pixelColor(4, bild.height() / 2);
    // The darkest pixel counts as the text colour, because smoothed glyph edges lie between text
    // and fill. This relies on text darker than its fill; if no pixel were darker, the fill itself
    // would remain.
    QColor text = grund;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (const QColor c = bild.pixelColor(x, y); c.lightness() < text.lightness())
                text = c;
    // Palette colours may be translucent, so they are blended over the fill before being compared
    // with painted pixels: a channel of 0 at alpha 0.5 over a fill of 1 gives 0.5.
    const auto gemalt = [&grund](const QColor& c) {
        const auto mix = [&c](float g, float f) { return g * (1 - c.alphaF()) + f * c.alphaF(); };
        return QColor::fromRgbF(mix(grund.redF(), c.redF()), mix(grund.greenF(), c.greenF()), mix(grund.blueF(), c.blueF()));
    };
    // A disabled widget's palette answers with its disabled colours, so the copy is switched to
    // the active group to get the secondary colour of an enabled chip.
    QPalette aktiv = chip.palette();
    aktiv.setCurrentColorGroup(QPalette::Active);
    const int zweit = gemalt(Kit::colour(Kit::Role::secondary, aktiv)).lightness();
    const int grau = gemalt(Kit::colour(Kit::Role::tertiary, chip.palette())).lightness();
    ASSERT_GT(std::abs(zweit - grau), 10) << "the two colours must differ to tell them apart";
    // Asks which colour is nearer instead of for equality, since smoothing may keep even the
    // darkest pixel from reaching the full text colour.
    EXPECT_LT(std::abs(text.lightness() - zweit), std::abs(text.lightness() - grau))
        << text.name().toStdString() << " on " << grund.name().toStdString();
}
