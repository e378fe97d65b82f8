// The project screen of the demo workspace in the smallest window the
// program allows, with the sidebar as it comes.
#include "base/SprachEinstellung.h"
#include "base/DateText.h"
#include "base/UserDefaults.h"
#include "selftest/DemoSeed.h"
#include "support/AppFixture.h"
#include "support/Warten.h"
#include "ui/kit/ProjectTab.h"
#include "ui/project/ProjectDetail.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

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
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        DateText::setInterfaceLocale(QStringLiteral("de"));
        AppFixture::TearDown();
    }
};

// Every tab of every demo project fits the column at the window's minimum
// size, with the feed open as it comes: the feed steps aside, and rows of
// fields and buttons break where the column is narrow.
TEST_P(SchmalesFensterTest, NoProjectTabScrollsSideways)
{
    stores();
    MainWindow& w = fenster();
    w.show();
    w.resize(w.minimumSize());
    ASSERT_TRUE(test::warteBis([&] { return w.size() == w.minimumSize(); }));
    w.showArea(SidebarMode::projects);
    // A copy: the store may replace its records while the screens follow it.
    const auto alle = projects->projects();
    for (const Project& p : alle) {
        w.selectProject(p.id);
        QCoreApplication::processEvents();
        ProjectDetail* detail = w.projectDetail();
        ASSERT_TRUE(detail) << p.name.toStdString();
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            detail->setTab(tab);
            QScrollArea* scroll = detail->hauptScroll();
            // The tab fills itself a turn later; the panels follow within a turn or two.
            QTest::qWait(30);
            (void)test::warteBis([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 300);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
                << p.name.toStdString() << " · " << label(tab).toStdString() << ": the column has "
                << scroll->viewport()->width() << " px of " << detail->width()
                << zuBreit(scroll->widget(), scroll->viewport()->width());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sprachen, SchmalesFensterTest, ::testing::Values(AppSprache::de, AppSprache::en),
                         [](const auto& info) { return info.param == AppSprache::de ? "Deutsch" : "Englisch"; });

} // namespace
} // namespace kx
