/*
 * Drives ZuordnenView, a sheet that gives open tasks a responsible person, through its menus,
 * buttons and keyboard, and checks both the view and the stored project. Each test starts from the
 * same project, builds a view on it, makes choices that are at first held in the view, and in two
 * tests takes them over into the project. Project changes made behind the view's back go through
 * aendern(). A shown view catches up with them in the event loop, so several tests call
 * processEvents() before they look at it.
 */
#include "BoardFixture.h"

#include "support/Sprache.h"

#include "ui/board/ZuordnenModell.h"
#include "ui/board/ZuordnenView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class ZuordnenViewTest : public BoardFixture {
protected:
    // Stores Kai before Bea, so a menu listing Bea first can't simply be repeating the stored
    // order. Tests also rely on the positions: beteiligte[1] is Bea, and tasks 0 to 2 are Statik,
    // Dach and Fenster, all still open.
    void SetUp() override
    {
        BoardFixture::SetUp();
        bea = beteiligter(QStringLiteral("Bea"));
        kai = beteiligter(QStringLiteral("Kai"));
        aendern([&](Project& p) {
            p.beteiligte = {kai, bea};
            p.aufgaben = {eintrag(QStringLiteral("Statik")), eintrag(QStringLiteral("Dach")), eintrag(QStringLiteral("Fenster"))};
        });
    }
    // Picks an entry without popping the menu up. The signal is sent by hand so that entries built
    // on it exist before the search. A missing entry fails the test but doesn't stop it.
    static void menuWahl(QMenu* menu, const QString& text)
    {
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                a->trigger();
                // Leaving at once matters: triggering may change the menu, and the remaining
                // action pointers shouldn't be touched after that.
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    Beteiligter bea;
    Beteiligter kai;
};

TEST_F(ZuordnenViewTest, PickerChoicesWriteNothingUntilTakenOverOnce)
{
    bool geschlossen = false;
    ZuordnenView view(*projects, projektId, [&] { geschlossen = true; });
    view.show(); // a shown sheet follows its project once per turn
    // The tests pin three values: 2 with open tasks and participants, 1 once no task is open, 0
    // without participants or for an unknown project.
    ASSERT_EQ(view.ansicht(), 2);
    EXPECT_TRUE(view.kopfText().startsWith(QStringLiteral("3 offene Aufgaben ohne Verantwortlichen.")));
    EXPECT_FALSE(view.uebernehmenKnopf()->isEnabled());
    const qint64 vorher = projects->changeCounter();
    const QJsonObject platteVorher = aufPlatte();

    std::unique_ptr<QMenu> menu = view.zeilenMenu(0);
    Q_EMIT menu->aboutToShow();
    QStringList eintraege;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            eintraege << a->text();
    EXPECT_EQ(eintraege, (QStringList{QStringLiteral("— niemand"), QStringLiteral("Bea"), QStringLiteral("Kai")}));
    menuWahl(menu.get(), QStringLiteral("Bea"));
    // The temporary menu lives until the end of this statement, so it outlasts the triggered
    // action.
    menuWahl(view.zeilenMenu(2).get(), QStringLiteral("Kai"));

    EXPECT_EQ(projects->changeCounter(), vorher);
    EXPECT_EQ(aufPlatte(), platteVorher);
    EXPECT_EQ(view.zaehlerText(), QStringLiteral("2 von 3 gewählt"));
    EXPECT_TRUE(view.uebernehmenKnopf()->isEnabled());
    EXPECT_EQ(view.liste()->model()->index(0, 0).data(ZuordnenModell::WahlRolle).toString(), QStringLiteral("Bea"));

    view.uebernehmenKnopf()->click();
    QCoreApplication::processEvents();
    // Two choices were taken over, yet the counter rises by one: they must be written as a single
    // change.
    EXPECT_EQ(projects->changeCounter(), vorher + 1);
    EXPECT_EQ(projekt().aufgaben[0].verantwortlichId, bea.id);
    EXPECT_EQ(projekt().aufgaben[0].verantwortlich, QStringLiteral("Bea"));
    EXPECT_EQ(projekt().aufgaben[2].verantwortlichId, kai.id);
    // Tasks 0 and 2 now have a person, so only Dach is left to count and no choice is pending.
    EXPECT_EQ(view.zaehlerText(), QStringLiteral("0 von 1 gewählt"));
    EXPECT_FALSE(geschlossen) << "taking over keeps the sheet open";
}

// The current row's picker opens on Space or Return as on a click.
TEST_F(ZuordnenViewTest, TheKeyboardOpensTheCurrentRowsPicker)
{
    ZuordnenView view(*projects, projektId, [] {});
    view.show();
    QListView* liste = view.liste();
    liste->setFocus(Qt::TabFocusReason);
    // The timer is queued before the key press because the choice is read straight after
    // keyClick() with no further event processing. The menu therefore has to open, be answered and
    // close while keyClick() runs. Without a popup the callback does nothing and the caller's
    // comparison fails.
    const auto waehlenPer = [&](int row, Qt::Key taste, const QString& name) {
        liste->setCurrentIndex(liste->model()->index(row, 0));
        QTimer::singleShot(0, [name] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                if (a->text() == name)
                    a->trigger();
            menu->close();
        });
        QTest::keyClick(liste, taste);
        return liste->model()->index(row, 0).data(ZuordnenModell::WahlRolle).toString();
    };
    EXPECT_EQ(waehlenPer(1, Qt::Key_Space, u"Kai"_s), u"Kai"_s);
    EXPECT_EQ(waehlenPer(2, Qt::Key_Return, u"Bea"_s), u"Bea"_s);
}

// A change of one task, or one choice, repaints that row only; a renamed
// participant repaints the rows whose choice names them.
TEST_F(ZuordnenViewTest, AChangeRepaintsOnlyTheRowsItChanges)
{
    ZuordnenView view(*projects, projektId, [] {});
    view.show();
    QAbstractItemModel* modell = view.liste()->model();
    menuWahl(view.zeilenMenu(1).get(), QStringLiteral("Bea"));
    QCoreApplication::processEvents();
    // Attached only after the first choice has been processed, so its signals don't count.
    QSignalSpy geaendert(modell, &QAbstractItemModel::dataChanged);
    // Unfolds each reported range into single rows and empties the spy for the next step. A range
    // from 0 to 2 gives 0, 1, 2, and a row reported twice appears twice, so needless repaints fail
    // the comparison too.
    const auto zeilen = [&] {
        QList<int> r;
        for (const QList<QVariant>& signal : geaendert)
            for (int z = signal[0].value<QModelIndex>().row(); z <= signal[1].value<QModelIndex>().row(); ++z)
                r << z;
        geaendert.clear();
        return r;
    };

    aendern([&](Project& p) { p.aufgaben[2].titel = QStringLiteral("Fenster Süd"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(zeilen(), QList<int>{2});
    EXPECT_EQ(modell->index(2, 0).data().toString(), QStringLiteral("Fenster Süd"));

    menuWahl(view.zeilenMenu(0).get(), QStringLiteral("Kai"));
    // Read without processing events, so a choice has to report its row immediately.
    EXPECT_EQ(zeilen(), QList<int>{0});

    // Index 1 is Bea, chosen for row 1 above. Row 0 holds Kai and must stay quiet.
    aendern([&](Project& p) { p.beteiligte[1].name = QStringLiteral("Beate"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(zeilen(), QList<int>{1});
    EXPECT_EQ(modell->index(1, 0).data(ZuordnenModell::WahlRolle).toString(), QStringLiteral("Beate"));
}

// English counts the open tasks as one or many in the header and in the question.
TEST_F(ZuordnenViewTest, CountsReadAsOneOrManyInEnglish)
{
    const Englisch englisch;
    ZuordnenView view(*projects, projektId, [] {});
    view.show();
    for (const auto& [anzahl, kopf, frage] :
         {std::tuple{3, u"3 open tasks without a responsible person."_s, u"3 tasks get the same responsible person."_s},
          std::tuple{1, u"1 open task without a responsible person."_s, u"1 task gets the responsible person."_s}}) {
        // The cases run from 3 down to 1 because resize() can only drop the prepared tasks;
        // growing would append default-constructed ones.
        aendern([&, n = anzahl](Project& p) { p.aufgaben.resize(std::size_t(n)); });
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.kopfText().startsWith(kopf)) << view.kopfText().toStdString();
        // Cancelling leaves the tasks without a choice, so only the wording is tested.
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
        menuWahl(view.alleAuf()->menu(), QStringLiteral("Kai"));
        ASSERT_TRUE(ModalQuestion::lastQuestion());
        EXPECT_TRUE(ModalQuestion::lastQuestion()->text.startsWith(frage)) << ModalQuestion::lastQuestion()->text.toStdString();
    }
}

TEST_F(ZuordnenViewTest, AllOnOneAsksFirstAndATaskTakenMeanwhileKeepsItsPerson)
{
    ZuordnenView view(*projects, projektId, [] {});
    view.show(); // a shown sheet follows its project once per turn
    const qint64 vorher = projects->changeCounter();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    menuWahl(view.alleAuf()->menu(), QStringLiteral("Kai"));
    EXPECT_TRUE(view.wahl().empty());

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    menuWahl(view.alleAuf()->menu(), QStringLiteral("Kai"));
    EXPECT_EQ(view.wahl().size(), 3u);
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.startsWith(QStringLiteral("3 Aufgaben bekommen dieselbe")));

    // Meanwhile a colleague gives "Dach" to Bea.
    const QUuid dach = projekt().aufgaben[1].id;
    aendern([&](Project& p) {
        p.aufgaben[1].verantwortlichId = bea.id;
        p.aufgaben[1].verantwortlich = bea.name;
    });
    // Dach has left the open tasks and its pending choice no longer counts: 3 of 3 becomes 2 of 2.
    EXPECT_EQ(view.zaehlerText(), QStringLiteral("2 von 2 gewählt"));
    view.uebernehmenKnopf()->click();
    QCoreApplication::processEvents();
    // One step is the colleague's change, the other the takeover; neither the cancelled nor the
    // confirmed question wrote anything.
    EXPECT_EQ(projects->changeCounter(), vorher + 2);
    EXPECT_EQ(projekt().aufgabeMitId(dach)->verantwortlichId, bea.id);
    EXPECT_EQ(projekt().aufgaben[0].verantwortlichId, kai.id);
    EXPECT_TRUE(view.wahl().empty());
    EXPECT_EQ(view.ansicht(), 1);
}

TEST_F(ZuordnenViewTest, WithoutParticipantsTheNoticeShows)
{
    aendern([&](Project& p) { p.beteiligte.clear(); });
    ZuordnenView view(*projects, projektId, [] {});
    // This view is never shown, so the state must already be right after construction.
    EXPECT_EQ(view.ansicht(), 0);
    ZuordnenView weg(*projects, QStringLiteral("gibt-es-nicht"), [] {});
    EXPECT_EQ(weg.ansicht(), 0);
    EXPECT_TRUE(weg.kopfText().startsWith(QStringLiteral("0 offene")));
}

} // namespace
} // namespace kx::test
