/*
 * Drives the application shell the way a user does: language choice, menus, help, palette, window
 * size and quitting. The tests with a KontorixApp open its main window, trigger commands by object
 * name or switch areas, and then look at the resulting widgets or files. The language tests store
 * a choice in UserDefaults and call SprachEinstellung::anwenden(), which changes translators and
 * locale for the whole process, so the fixture resets the language after each test.
 */
#include "app/AppMenus.h"
#include "app/HilfeView.h"
#include "app/PaletteView.h"
#include "app/KontorixApp.h"
#include "base/SprachEinstellung.h"
#include "support/Kind.h"
#include "support/Sprache.h"
#include "ui/settings/SettingsView.h"
#include "app/UeberFenster.h"
#include "app/VersionsInfoView.h"
#include "base/UserDefaults.h"
#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/main/MainWindow.h"

#include <QScreen>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace kx;

namespace {

// Gives one flat list: a menu's title, then its entries without separators; entries of nested
// submenus are not followed. It needs a menu behind each action of the menu bar.
QStringList menuTitel(MainWindow& window)
{
    QStringList titel;
    for (QAction* menu : window.menuBar()->actions()) {
        titel.append(menu->text());
        for (QAction* a : menu->menu()->actions()) {
            if (!a->isSeparator())
                titel.append(a->text());
        }
    }
    return titel;
}

// Finds the action by object name, which does not change with the interface language; null when
// the window has none of that name.
QAction* befehl(MainWindow& window, const QString& name)
{
    return window.findChild<QAction*>(name);
}

} // namespace

TEST(SprachEinstellung, StoredChoiceReadsBackAndUnknownTextsMeanSystem)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    EXPECT_EQ(SprachEinstellung::aktuell(defaults), AppSprache::system) << "a fresh installation";
    SprachEinstellung::setzen(defaults, AppSprache::en);
    // A second object on the same path reads the file itself, so the choice must already be on
    // disk when setzen() returns.
    EXPECT_EQ(UserDefaults(defaults.filePath()).stringValue(QStringLiteral("appSprache")), "en");
    SprachEinstellung::setzen(defaults, AppSprache::system);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appSprache")), "system");
    for (const QString& roh : {QStringLiteral("EN"), QStringLiteral("fr"), QString()}) {
        defaults.setString(QStringLiteral("appSprache"), roh);
        EXPECT_EQ(SprachEinstellung::aktuell(defaults), AppSprache::system) << roh.toStdString();
    }
    defaults.setInt(QStringLiteral("appSprache"), 3);
    EXPECT_EQ(SprachEinstellung::aktuell(defaults), AppSprache::system);

    // The first listed locale with a supported language wins: fr-FR is passed over and en-GB comes
    // before de-DE. Without a match German is used, and an explicit choice ignores the list.
    EXPECT_EQ(SprachEinstellung::wirksam(AppSprache::system, {"fr-FR", "en-GB", "de-DE"}), "en");
    EXPECT_EQ(SprachEinstellung::wirksam(AppSprache::system, {"fr-FR"}), "de");
    EXPECT_EQ(SprachEinstellung::wirksam(AppSprache::de, {"en-US"}), "de");
    EXPECT_EQ(SprachEinstellung::label(AppSprache::en), "English");
}

class ShellTest : public kx::test::IsolatedTest {
protected:
    // Runs after a failed assertion too, so translators and locale set by one test do not reach
    // the next; the base class clears up last.
    void TearDown() override
    {
        test::spracheZuruecksetzen();
        kx::test::IsolatedTest::TearDown();
    }
};

TEST_F(ShellTest, InterfaceLanguageGovernsQtsOwnTextsAndDateFields)
{
    const QString qtTabelle = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
    if (!QFileInfo::exists(qtTabelle))
        GTEST_SKIP() << "Qt's German table is not installed (scripts/setup installs it)";
    UserDefaults& defaults = UserDefaults::shared();
    // A machine whose system locale is neither language.
    QLocale::setDefault(QLocale::c());

    SprachEinstellung::setzen(defaults, AppSprache::de);
    EXPECT_EQ(SprachEinstellung::anwenden(*qApp, defaults), "de");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Rückgängig");
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Undo"), "&Rückgängig");
    // Created after anwenden(), because the field takes its format from the default locale when it
    // is made. Day 14 cannot be read as a month, so the order of day and month shows: 14.12. here,
    // 12/14/ below.
    const QDateEdit deutsch(QDate(2026, 12, 14));
    EXPECT_TRUE(deutsch.text().startsWith("14.12.")) << deutsch.text().toStdString();

    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
    SprachEinstellung::setzen(defaults, AppSprache::en);
    EXPECT_EQ(SprachEinstellung::anwenden(*qApp, defaults), "en");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    const QDateEdit englisch(QDate(2026, 12, 14));
    EXPECT_TRUE(englisch.text().startsWith("12/14/")) << englisch.text().toStdString();
}

// The program's set-up gives German its own singular: the German texts are
// written in the plural, and only the German table knows "1 Meeting".
TEST_F(ShellTest, TheProjectLineCountsMeetingsAsOneOrManyInBothLanguages)
{
    UserDefaults& defaults = UserDefaults::shared();
    // The count n selects the plural form and replaces %n; arg() then fills %1, so heute stays
    // untranslated in the English line.
    const auto zeile = [](int n) {
        return QCoreApplication::translate("kx::ProjektKopf", "Projekt · %n Meetings · seit %1", nullptr, n).arg(QStringLiteral("heute"));
    };
    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
    // With no table loaded the source text comes back with just the number put in. This baseline
    // shows that the singular 1 Meeting below comes from the German table.
    ASSERT_EQ(zeile(1), QStringLiteral("Projekt · 1 Meetings · seit heute")) << "no table left from the test start";

    SprachEinstellung::setzen(defaults, AppSprache::de);
    ASSERT_EQ(SprachEinstellung::anwenden(*qApp, defaults), "de");
    EXPECT_EQ(zeile(1), QStringLiteral("Projekt · 1 Meeting · seit heute"));
    EXPECT_EQ(zeile(0), QStringLiteral("Projekt · 0 Meetings · seit heute"));
    EXPECT_EQ(zeile(2), QStringLiteral("Projekt · 2 Meetings · seit heute"));

    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
    SprachEinstellung::setzen(defaults, AppSprache::en);
    ASSERT_EQ(SprachEinstellung::anwenden(*qApp, defaults), "en");
    EXPECT_EQ(zeile(1), QStringLiteral("Project · 1 meeting · since heute"));
    EXPECT_EQ(zeile(0), QStringLiteral("Project · 0 meetings · since heute"));
    EXPECT_EQ(zeile(2), QStringLiteral("Project · 2 meetings · since heute"));
}

TEST_F(ShellTest, LanguageChosenInSettingsAppliesAtTheNextStart)
{
    UserDefaults& defaults = UserDefaults::shared();
    {
        KontorixApp app(defaults);
        QComboBox* wahl = test::kind<QComboBox>(app.openEinstellungen(), "programmSprache");
        EXPECT_EQ(wahl->currentText(), "Systemsprache");
        wahl->setCurrentIndex(wahl->findData(QStringLiteral("en")));
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so
        // the test emits it itself.
        Q_EMIT wahl->activated(wahl->currentIndex());
    }
    // The running program keeps German.
    KontorixApp heute(defaults);
    // No anwenden() has run since the choice, so even a new KontorixApp with a new window is still
    // German.
    MainWindow& deutsch = heute.openMainWindow();
    EXPECT_TRUE(menuTitel(deutsch).contains("Beenden"));

    // The next start reads the stored choice before the first window.
    const UserDefaults neuGelesen(defaults.filePath());
    EXPECT_EQ(SprachEinstellung::anwenden(*qApp, neuGelesen), "en");
    KontorixApp morgen(defaults);
    MainWindow& englisch = morgen.openMainWindow();
    const QStringList titel = menuTitel(englisch);
    EXPECT_TRUE(titel.contains("Quit")) << titel.join(", ").toStdString();
    EXPECT_TRUE(titel.contains("Kontorix Help"));
    EXPECT_TRUE(titel.contains("About Kontorix"));
    EXPECT_EQ(englisch.placeholder()->title(), "Choose a recording");
}

TEST_F(ShellTest, HelpAndAboutOpenFromTheMenusOnceEach)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();
    ASSERT_NE(befehl(window, "hilfe"), nullptr);
    EXPECT_EQ(befehl(window, "hilfe")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Question));
    EXPECT_EQ(befehl(window, "palette")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_FALSE(befehl(window, "einstellungen")->shortcut().isEmpty());

    befehl(window, "hilfe")->trigger();
    befehl(window, "hilfe")->trigger();
    QList<HilfeView*> hilfen;
    // The help opened from the menu is a window of its own, so it is looked for among the
    // top-level widgets; hidden ones do not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HilfeView*>(w); h && h->isVisible())
            hilfen.append(h);
    ASSERT_EQ(hilfen.size(), 1) << "a second command brings the open window forward";
    HilfeView& hilfe = *hilfen.front();
    EXPECT_EQ(hilfe.windowTitle(), "Hilfe");
    EXPECT_EQ(hilfe.minimumSize(), QSize(620, 520));
    QStringList karten;
    for (const SectionCard* karte : hilfe.findChildren<SectionCard*>())
        karten.append(karte->titel());
    EXPECT_EQ(karten, QStringList({"Vom Gespräch zum gesteuerten Projekt", "Wenn du an Aufgaben arbeitest",
                                   "Wenn du ein Projekt führst", "Was das Haus verlässt — und was nicht", "Version"}));

    befehl(window, "ueber")->trigger();
    UeberFenster& ueber = app.openUeber();
    EXPECT_EQ(ueber.windowTitle(), "Über Kontorix");
    EXPECT_EQ(ueber.minimumSize(), QSize(460, 320));
    EXPECT_EQ(ueber.karte()->titel(), "Version");

    // Escape closes either window, as it closes a dialog.
    for (QWidget* fenster : std::initializer_list<QWidget*>{&ueber, &hilfe}) {
        SCOPED_TRACE(fenster->windowTitle().toStdString());
        // Turns null if closing deletes the window, so the check below accepts a deleted window as
        // well as a hidden one.
        const QPointer<QWidget> offen = fenster;
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
        QTest::keyClick(fenster, Qt::Key_Escape);
        // deleteLater() waits for an event loop, and none runs here; sending these events by hand
        // carries out a deletion before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!offen || !offen->isVisible());
    }
}

TEST_F(ShellTest, TheWindowOpensInsideTheScreensFreeArea)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();
    const QRect frei = window.screen()->availableGeometry();
    // On a wider screen the window could fit at its own size and the checks below would pass
    // without any shrinking.
    ASSERT_LT(frei.width(), 1180) << "the test screen is smaller than the window's own size";
    EXPECT_LE(window.width(), frei.width());
    EXPECT_LE(window.height(), frei.height());
    EXPECT_GE(window.width(), window.minimumWidth());
}

TEST_F(ShellTest, PaletteHandsAProjectToTheMainWindow)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();
    app.projects().create(QStringLiteral("Portal Relaunch"));
    befehl(window, "palette")->trigger();
    auto* palette = window.findChild<PaletteView*>();
    ASSERT_NE(palette, nullptr);
    // The lower-case portal has to find Portal Relaunch; Return then takes the hit and the window
    // changes to the projects area.
    QTest::keyClicks(test::kind<QLineEdit>(*palette, "suchFeld"), QStringLiteral("portal"));
    QTest::keyClick(test::kind<QLineEdit>(*palette, "suchFeld"), Qt::Key_Return);
    EXPECT_EQ(window.currentArea(), SidebarMode::projects);
}

TEST_F(ShellTest, PlanningHelpEntryShowsTheHelpPagesInTheDetailColumn)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();
    window.showArea(SidebarMode::planung);
    window.setPlanungBereich(PlanungBereich::hilfe);
    auto* hilfe = window.findChild<HilfeView*>();
    ASSERT_NE(hilfe, nullptr);
    // isVisibleTo() asks whether the widget would show if the window did, so the answer does not
    // depend on the window really being on the screen.
    EXPECT_TRUE(hilfe->isVisibleTo(&window));
    EXPECT_FALSE(window.placeholder()->isVisibleTo(&window));
    EXPECT_NE(hilfe->versionsKarte(), nullptr);

    // Another entry shows its own screen; coming back finds the same pages.
    window.setPlanungBereich(PlanungBereich::teams);
    EXPECT_FALSE(hilfe->isVisibleTo(&window));
    window.setPlanungBereich(PlanungBereich::hilfe);
    // Still one HilfeView: coming back must reuse the first, which is also why the pointer from
    // above may be used again.
    EXPECT_EQ(window.findChildren<HilfeView*>().size(), 1);
    EXPECT_TRUE(hilfe->isVisibleTo(&window));
}

// Quitting writes what is pending; only what still cannot be saved is asked about.
TEST_F(ShellTest, QuitAsksOnlyWhileChangesCannotBeSaved)
{
    ModalQuestion::reset();
    KontorixApp app(UserDefaults::shared());
    app.openMainWindow();
    const QString datei = app.projects().filePath();
    // A folder with something in it takes the file's place: it can be neither opened for writing
    // nor replaced by a rename. Permission bits alone would not stop root.
    ASSERT_TRUE(QDir().mkpath(datei + QStringLiteral("/drin"))); // fails every write, also for root
    app.projects().create(QStringLiteral("Neubau Nord"));
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    EXPECT_FALSE(app.beenden());
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.contains(QStringLiteral("Projekte nicht gespeichert — projects.json")))
        << ModalQuestion::lastQuestion()->text.toStdString();

    // Writable again: the failed write is tried once more on quitting and no question comes.
    ModalQuestion::reset();
    // Clears the way for the file. The question record was reset just before, so the empty record
    // below speaks for the second attempt alone.
    ASSERT_TRUE(QDir(datei).removeRecursively());
    EXPECT_TRUE(app.beenden());
    EXPECT_FALSE(ModalQuestion::lastQuestion());
    // A new store has no memory of the project, so finding one shows that the second beenden()
    // wrote it to disk.
    EXPECT_EQ(ProjectStore().projects().size(), 1u);
}
