// The project screen of the demo workspace in the smallest window the
// program allows, with the sidebar as it comes.
#include "base/SprachEinstellung.h"
#include "base/DateText.h"
#include "base/UserDefaults.h"
#include "selftest/DemoSeed.h"
#include "support/AppFixture.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/kit/ProjectTab.h"
#include "ui/kit/TabChips.h"
#include "ui/project/ProjectDetail.h"
#include "ui/review/KIFeedKarteView.h"
#include "ui/review/KIFeedPanel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// The innermost shown parts of `wurzel` that need more width than `breite`,
// with what they need: the part to make narrower.
std::string zuBreit(QWidget* wurzel, int breite)
{
    std::ostringstream out;
    const std::function<bool(QWidget*, int)> suchen = [&](QWidget* w, int platz) {
        const int noetig = std::max(w->minimumSizeHint().width(), w->minimumWidth());
        if (noetig <= platz)
            return false;
        const QMargins rand = w->layout() ? w->layout()->contentsMargins() : QMargins();
        bool tiefer = false;
        // What scrolls inside a part asks for no width of the column.
        if (!qobject_cast<QAbstractScrollArea*>(w))
            for (QWidget* k : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (k->isVisible() && !k->isWindow())
                    tiefer = suchen(k, platz - rand.left() - rand.right()) || tiefer;
        if (!tiefer)
            out << "\n  " << w->metaObject()->className() << " \"" << w->objectName().toStdString() << "\" needs " << noetig
                << " of " << platz << " in " << w->parentWidget()->metaObject()->className() << " < "
                << w->parentWidget()->parentWidget()->metaObject()->className();
        return true;
    };
    suchen(wurzel, breite);
    return out.str();
}

class SchmalesFensterTest : public test::AppFixture, public ::testing::WithParamInterface<AppSprache> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        std::ostringstream bericht;
        ASSERT_EQ(DemoSeed::run(dataDir(), bericht), 0) << bericht.str();
        SprachEinstellung::setzen(UserDefaults::shared(), GetParam());
        SprachEinstellung::anwenden(*qApp, UserDefaults::shared());
    }

    void TearDown() override
    {
        schliessen();
        test::spracheZuruecksetzen();
        AppFixture::TearDown();
    }

    // The main window at `groesse` (its least size where none is given), on the projects area.
    MainWindow& fensterIn(QSize groesse = {})
    {
        MainWindow& w = fenster();
        w.show();
        if (!groesse.isValid())
            groesse = w.minimumSize();
        w.resize(groesse);
        EXPECT_TRUE(test::warteBis([&] { return w.size() == groesse; }));
        w.showArea(SidebarMode::projects);
        return w;
    }

    // Shows every demo project in turn and hands its screen to `pruefen`. A
    // copy of the list: the store may replace its records while the screens follow it.
    void jedesProjekt(MainWindow& w, const std::function<void(ProjectDetail&, const Project&)>& pruefen)
    {
        const auto alle = projects->projects();
        for (const Project& p : alle) {
            w.selectProject(p.id);
            QCoreApplication::processEvents();
            ProjectDetail* detail = w.projectDetail();
            ASSERT_TRUE(detail) << p.name.toStdString();
            pruefen(*detail, p);
        }
    }
};

// Every tab of every demo project fits the column at the window's minimum
// size, with the feed open as it comes: the feed steps aside, and rows of
// fields and buttons break where the column is narrow.
TEST_P(SchmalesFensterTest, NoProjectTabScrollsSideways)
{
    stores();
    jedesProjekt(fensterIn(), [](ProjectDetail& detail, const Project& p) {
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            detail.setTab(tab);
            QScrollArea* scroll = detail.hauptScroll();
            // The tab fills itself a turn later; the panels follow within a turn or two.
            QTest::qWait(30);
            (void)test::warteBis([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 300);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
                << p.name.toStdString() << " · " << label(tab).toStdString() << ": the column has "
                << scroll->viewport()->width() << " px of " << detail.width()
                << zuBreit(scroll->widget(), scroll->viewport()->width());
        }
    });
}

// At 1024×700 every wrapped text of the AI feed beside the project has the
// height of all its lines: a card's text is never cut at its top and bottom.
TEST_P(SchmalesFensterTest, TheFeedsWrappedTextsShowEveryLine)
{
    stores();
    // A meeting not yet evaluated: its card's text wraps to several lines.
    Session s;
    s.id = u"noch-offen"_s;
    s.title = u"Abstimmung Startseite"_s;
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    s.status = SessionStatus::transcribed;
    s.projectId = u"demo-kpr"_s;
    sessions->add(s);
    jedesProjekt(fensterIn({1024, 700}), [](ProjectDetail& detail, const Project& p) {
        QTest::qWait(30);
        const auto feeds = detail.findChildren<KIFeedPanel*>();
        ASSERT_FALSE(feeds.isEmpty()) << p.name.toStdString();
        if (p.id == u"demo-kpr"_s)
            EXPECT_TRUE(std::ranges::any_of(feeds.front()->kartenViews(),
                                            [](const KIFeedKarteView* k) { return k->karte().art == KIFeedKarte::Art::meetings; }));
        for (const QLabel* l : feeds.front()->findChildren<QLabel*>())
            if (l->isVisible() && l->wordWrap())
                EXPECT_GE(l->height(), l->heightForWidth(l->width()))
                    << p.name.toStdString() << ": \"" << l->text().left(60).toStdString() << "\" at " << l->width() << " px";
    });
}

// The leftmost column of `bild` between rows `oben` and `unten` where
// anything is drawn on the page's background; -1 when nothing is.
int linkeKante(const QImage& bild, int oben, int unten)
{
    const QRgb grund = bild.pixel(0, oben);
    const auto anders = [&](QRgb p) {
        return std::abs(qRed(p) - qRed(grund)) + std::abs(qGreen(p) - qGreen(grund)) + std::abs(qBlue(p) - qBlue(grund)) > 12;
    };
    for (int x = 0; x < bild.width(); ++x)
        for (int y = std::max(0, oben); y < std::min(bild.height(), unten); ++y)
            if (anders(bild.pixel(x, y)))
                return x;
    return -1;
}

// Every tab's content starts where the strip of tabs starts, as the header
// above does: no tab sits indented against its neighbours.
TEST_P(SchmalesFensterTest, EveryTabStartsAtTheLeftEdgeOfTheStrip)
{
    stores();
    jedesProjekt(fensterIn({1024, 700}), [](ProjectDetail& detail, const Project& p) {
        auto* streifen = detail.findChild<TabChips*>();
        ASSERT_TRUE(streifen);
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            detail.setTab(tab);
            QWidget* seite = detail.hauptScroll()->viewport();
            // The strip's own left end: its chips may be scrolled.
            const QRect s(streifen->mapTo(seite, QPoint(0, 0)), streifen->size());
            const auto inhaltKante = [&] { return linkeKante(seite->grab().toImage(), s.bottom() + 1, seite->height()); };
            // The tab fills itself a turn later.
            (void)test::warteBis([&] { return inhaltKante() == s.left(); }, 300);
            EXPECT_EQ(inhaltKante(), s.left()) << p.name.toStdString() << " · " << label(tab).toStdString();
        }
    });
}

// In a wide window no tab's page is taller than what it shows needs: the
// page never scrolls on into emptiness below its last row.
TEST_P(SchmalesFensterTest, NoPageScrollsPastItsContent)
{
    stores();
    jedesProjekt(fensterIn({1600, 1000}), [](ProjectDetail& detail, const Project& p) {
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            detail.setTab(tab);
            QTest::qWait(30);
            QScrollArea* scroll = detail.hauptScroll();
            const int noetig = std::max(scroll->widget()->heightForWidth(scroll->viewport()->width()), scroll->viewport()->height());
            EXPECT_LE(scroll->widget()->height(), noetig) << p.name.toStdString() << " · " << label(tab).toStdString();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Sprachen, SchmalesFensterTest, ::testing::Values(AppSprache::de, AppSprache::en),
                         [](const auto& info) { return info.param == AppSprache::de ? "Deutsch" : "Englisch"; });

} // namespace
} // namespace kx
