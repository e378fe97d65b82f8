/*
 * Feeds one KachelReihe three successive lists of title, value and optional note, and compares the
 * tile widgets by address to see which were kept, moved or replaced.
 */
#include "ui/kit/KennzahlKachel.h"
#include "ui/sprints/KachelReihe.h"

#include <QLayout>
#include <QPointer>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Reads the tiles in layout order, which is the order on screen; a layout item that is no tile
// would show up as a null entry.
std::vector<KennzahlKachel*> reihenfolge(const KachelReihe& reihe)
{
    std::vector<KennzahlKachel*> out;
    for (int i = 0; i < reihe.layout()->count(); ++i)
        out.push_back(qobject_cast<KennzahlKachel*>(reihe.layout()->itemAt(i)->widget()));
    return out;
}

// Tiles stay by title in the order given; a tile whose note came or went is
// made anew, one no longer listed goes.
TEST(KachelReihe, TilesStayByTitleFollowTheOrderAndGoWhenUnlisted)
{
    KachelReihe reihe;
    reihe.setzen({{u"Sprints"_s, u"2"_s, u"1 abgeschlossen"_s}, {u"Backlog"_s, u"7"_s, std::nullopt}, {u"Forecast"_s, u"3"_s, u"x"_s}});
    const std::vector<KennzahlKachel*> vorher = reihenfolge(reihe);
    ASSERT_EQ(vorher.size(), 3u);
    // A QPointer turns null when its object is destroyed; a raw pointer would not tell.
    const QPointer<KennzahlKachel> ohneNotiz = vorher[1];

    reihe.setzen({{u"Forecast"_s, u"4"_s, u"x"_s}, {u"Sprints"_s, u"3"_s, u"2 abgeschlossen"_s}, {u"Backlog"_s, u"6"_s, u"neu"_s}});
    const std::vector<KennzahlKachel*> nachher = reihenfolge(reihe);
    ASSERT_EQ(nachher.size(), 3u);
    EXPECT_EQ(nachher[0], vorher[2]);
    EXPECT_EQ(nachher[1], vorher[0]);
    EXPECT_TRUE(ohneNotiz.isNull()) << "the note came: a tile of three lines";
    EXPECT_EQ(nachher[2]->zeilen().size(), 3);
    EXPECT_EQ(nachher[1]->zeilen(), (QStringList{u"Sprints"_s, u"3"_s, u"2 abgeschlossen"_s}));

    reihe.setzen({{u"Sprints"_s, u"3"_s, u"2 abgeschlossen"_s}});
    ASSERT_EQ(reihenfolge(reihe), std::vector<KennzahlKachel*>{vorher[0]});
    // Counts children, not layout items, so a tile taken out of the layout but left alive would be
    // noticed.
    EXPECT_EQ(reihe.findChildren<KennzahlKachel*>().size(), 1);
}

} // namespace
} // namespace kx
