#include "base/UserDefaults.h"
#include "ui/main/AreaButton.h"
#include "ui/main/AreaSwitcher.h"
#include "ui/kit/EmptyState.h"
#include "ui/main/MainWindow.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using kx::MainWindow;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    kx::UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};

    static QStringList labels(const MainWindow& window)
    {
        QStringList texts;
        for (const auto* button : window.areaSwitcher()->buttons())
            texts.append(button->text());
        return texts;
    }

    static int highlighted(const MainWindow& window)
    {
        int index = -1;
        const auto& buttons = window.areaSwitcher()->buttons();
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                EXPECT_EQ(index, -1) << "more than one area highlighted";
                index = i;
            }
        }
        return index;
    }
};

} // namespace

TEST_F(MainWindowTest, FirstStartShowsFiveAreasWithTranscriptsChosen)
{
    MainWindow window(defaults);
    EXPECT_EQ(labels(window),
              QStringList({"Transkripte", "Projekte", "Aufgaben", "Planung", "Mitarbeiter"}));
    EXPECT_EQ(window.areaSwitcher()->buttons()[4]->toolTip(), QStringLiteral("Mitarbeiter"));
    EXPECT_EQ(highlighted(window), 0);
    EXPECT_EQ(window.placeholder()->title(), QStringLiteral("Aufnahme wählen"));
    EXPECT_EQ(window.placeholder()->description(),
              QStringLiteral("Oben eine neue Aufnahme starten oder links eine wählen."));
    EXPECT_EQ(window.minimumSize(), QSize(760, 520));
}

TEST_F(MainWindowTest, ClickingAnAreaStoresItAndEveryWindowFollows)
{
    MainWindow window(defaults);
    MainWindow other(defaults);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.areaSwitcher()->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("sidebarMode")), QStringLiteral("projects"));
    const kx::UserDefaults afterRestart(defaults.filePath());
    EXPECT_EQ(afterRestart.stringValue(QStringLiteral("sidebarMode")), QStringLiteral("projects"));
    for (const MainWindow* w : {&window, &other}) {
        EXPECT_EQ(highlighted(*w), 1);
        EXPECT_EQ(w->placeholder()->title(), QStringLiteral("Projekt wählen"));
        EXPECT_EQ(w->placeholder()->description(), QStringLiteral("Links ein Projekt wählen oder neu anlegen."));
    }

    QTest::mouseClick(window.areaSwitcher()->buttons()[4], Qt::LeftButton);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("sidebarMode")), QStringLiteral("personen"));
    EXPECT_EQ(highlighted(other), 4);
    EXPECT_EQ(other.placeholder()->title(), QStringLiteral("Mitarbeiter wählen"));
    EXPECT_EQ(other.placeholder()->description(), QStringLiteral("Links einen Mitarbeiter wählen oder neu anlegen."));

    // Clicking the area already shown keeps it.
    QTest::mouseClick(window.areaSwitcher()->buttons()[4], Qt::LeftButton);
    EXPECT_EQ(highlighted(window), 4);
}

TEST_F(MainWindowTest, StoredAreaDecidesHighlightAndDetail)
{
    struct Case {
        QString stored;
        int button;
        QString title;
    };
    const std::vector<Case> cases{
        {"", 0, "Aufnahme wählen"},
        {"Projects", 0, "Aufnahme wählen"},
        {"unbekannt", 0, "Aufnahme wählen"},
        {"projects", 1, "Projekt wählen"},
        {"aufgaben", 2, "Aufgaben"},
        {"planung", 3, "Planung"},
        {"personen", 4, "Mitarbeiter wählen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        defaults.setString(QStringLiteral("sidebarMode"), c.stored);
        MainWindow window(defaults);
        EXPECT_EQ(highlighted(window), c.button);
        EXPECT_EQ(window.placeholder()->title(), c.title);
        EXPECT_FALSE(window.placeholder()->description().isEmpty());
        // An unknown text stays stored until an area is chosen.
        EXPECT_EQ(defaults.stringValue(QStringLiteral("sidebarMode")), c.stored);
    }
}
