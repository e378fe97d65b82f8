/*
 * Runs the conflict sheet of workstation B against a loopback server and compares its cards with
 * what the engine, the stores and the server hold. The fixture leaves two open conflicts, first
 * the project and then the pool, and its tests count on those positions. Free helpers find a card
 * by the id of its conflict, so they still hit the right one after another card has gone.
 * Resolving takes the entry out of the engine first; its card follows a turn of the event loop
 * later. The last test builds its own single conflict on the base fixture.
 */
#include "sync/SyncArbeitsplatz.h"

#include "ui/admin/SyncKonfliktView.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/ZeilenListe.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// A fresh id on each call makes each name a new person, so A and B do not edit the same record in
// SetUp; what collides is the pool as a whole.
Person skPerson(const QString& name)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    return p;
}

// The sheet's cards in list order, each carrying its entry's id.
QList<QWidget*> karten(const SyncKonfliktView& view)
{
    const std::vector<QWidget*> zeilen = view.findChild<ZeilenListe*>(u"konfliktKarten"_s)->zeilen();
    return {zeilen.begin(), zeilen.end()};
}

// Returns null once no card carries the id; the button and bar helpers pass that null on instead
// of reaching into a missing card.
QWidget* karteMit(const SyncKonfliktView& view, const QUuid& id)
{
    for (QWidget* k : karten(view))
        if (k->property("konfliktId").toUuid() == id)
            return k;
    return nullptr;
}

QPushButton* meinenKnopf(const SyncKonfliktView& view, const QUuid& id)
{
    QWidget* k = karteMit(view, id);
    return k ? k->findChild<QPushButton*>(u"meinen"_s) : nullptr;
}

QPushButton* serverKnopf(const SyncKonfliktView& view, const QUuid& id)
{
    QWidget* k = karteMit(view, id);
    return k ? k->findChild<QPushButton*>(u"server"_s) : nullptr;
}

QWidget* fortschritt(const SyncKonfliktView& view, const QUuid& id)
{
    QWidget* k = karteMit(view, id);
    return k ? k->findChild<QProgressBar*>() : nullptr;
}

EmptyState* leerAnzeige(const SyncKonfliktView& view)
{
    return view.findChild<EmptyState*>(u"keineKonflikte"_s);
}

// Two real workstations on the loopback server: Bert (B) meets a project
// conflict and a pool conflict, in that order.
class SyncKonfliktViewTest : public SyncLaufTest {
protected:
    void SetUp() override
    {
        SyncLaufTest::SetUp();
        projekt = projektKonflikt();
        // Eva is synced to both stations first, so they start from the same pool. A then uploads
        // its change before B, which makes B's last sync meet a newer pool on the server.
        a->personen->update(skPerson(u"Eva"_s));
        a->sync();
        b->sync();
        a->personen->update(skPerson(u"Von A"_s));
        a->sync();
        b->personen->update(skPerson(u"Von B"_s));
        b->sync();
        ASSERT_EQ(b->engine->konflikte().size(), 2u);
        ASSERT_EQ(b->konfliktDateien().size(), 2);
        // Empties the request log, so that a test sees just what was sent after this point.
        server->anfragenLoeschen();
        view = std::make_unique<SyncKonfliktView>(*b->engine, *b->projekte, *b->personen);
        view->show();
    }
    void TearDown() override
    {
        // The view works on B's engine and stores, so it goes before the base class tears down.
        view.reset();
        SyncLaufTest::TearDown();
    }

    const SyncKonflikt& eintrag(std::size_t i) const { return b->engine->konflikte().at(i); }
    static QString text(QWidget* karte, const char* name) { return karte->findChild<QLabel*>(QString::fromUtf8(name))->text(); }

    Project projekt;
    std::unique_ptr<SyncKonfliktView> view;
};

TEST_F(SyncKonfliktViewTest, CardsShowTheEntriesAndKeepingTheServersStateDropsOnlyOne)
{
    const QList<QWidget*> gezeigt = karten(*view);
    ASSERT_EQ(gezeigt.size(), 2);
    EXPECT_FALSE(leerAnzeige(*view)->isVisible());
    // Copied, because eintrag() returns a reference into the engine's list, and that list shrinks
    // below.
    const SyncKonflikt projektEintrag = eintrag(0);
    EXPECT_EQ(text(gezeigt[0], "name"), projektEintrag.name);
    EXPECT_EQ(gezeigt[0]->findChild<QLabel*>(u"symbol"_s)->property("symbol").toString(), u"folder"_s);
    EXPECT_EQ(text(gezeigt[0], "zeit"), u"14:30"_s) << "time of day only";
    // arg() fills the lowest free number each time, so the calls must come in the order version,
    // project id, seconds. The seconds match the backup's file name only while the clock stands
    // still between the conflict and this line.
    EXPECT_EQ(text(gezeigt[0], "version"),
              u"Server-Version v%1 ist aktiv. Gesichert: \u2068projekt-%2-%3.json\u2069"_s.arg(projektEintrag.serverVersion)
                  .arg(projekt.id)
                  .arg(Clock::now().toSecsSinceEpoch()));
    EXPECT_EQ(text(gezeigt[1], "name"), u"Mitarbeiter-Pool"_s);
    EXPECT_EQ(gezeigt[1]->findChild<QLabel*>(u"symbol"_s)->property("symbol").toString(), u"person.2"_s);

    serverKnopf(*view, eintrag(1).id)->click();
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    EXPECT_EQ(eintrag(0).id, projektEintrag.id);
    QTest::qWait(0); // the removed card goes with the next turn of the loop
    EXPECT_EQ(karten(*view).size(), 1);
    EXPECT_EQ(karten(*view).value(0), gezeigt[0]) << "the other entry keeps its card";
    EXPECT_EQ(b->konfliktDateien().size(), 2) << "both backups stay";
    EXPECT_TRUE(server->anfragen().empty());
}

TEST_F(SyncKonfliktViewTest, KeepMineWritesANewVersionWhileEveryButtonWaits)
{
    const SyncKonflikt projektEintrag = eintrag(0);
    const QUuid andere = eintrag(1).id;
    const qint64 vorher = server->projektVersion(projekt.id);

    // First the server refuses: the card stays and the buttons come back.
    server->vorgabe({.methode = u"PUT"_s, .pfad = u"projekte/.*"_s, .status = 500, .anzahl = 1});
    meinenKnopf(*view, projektEintrag.id)->click();
    // Checked right after the click, before the event loop can deliver the server's answer.
    // laeuft() holds the id of the running entry and tests false again once it has ended.
    EXPECT_EQ(view->laeuft(), projektEintrag.id);
    for (const QUuid& id : {projektEintrag.id, andere}) {
        EXPECT_FALSE(meinenKnopf(*view, id)->isEnabled());
        EXPECT_FALSE(serverKnopf(*view, id)->isEnabled());
    }
    EXPECT_TRUE(fortschritt(*view, projektEintrag.id)->isVisible());
    EXPECT_FALSE(fortschritt(*view, andere)->isVisible());
    ASSERT_TRUE(warteBis([&] { return !view->laeuft(); }));
    EXPECT_EQ(karten(*view).size(), 2);
    EXPECT_TRUE(meinenKnopf(*view, projektEintrag.id)->isEnabled());
    EXPECT_FALSE(fortschritt(*view, projektEintrag.id)->isVisible());

    // The staged refusal was good for one request, so this second try gets through.
    meinenKnopf(*view, projektEintrag.id)->click();
    ASSERT_TRUE(warteBis([&] { return !view->laeuft(); }));
    // One version more, not two: the refused PUT left none behind.
    EXPECT_EQ(server->projektVersion(projekt.id), vorher + 1);
    EXPECT_TRUE(server->projektJson(projekt.id).contains(u"\"B\""_s));
    EXPECT_EQ(b->projekt(projekt.id).name, u"B"_s);
    QTest::qWait(0);
    ASSERT_EQ(karten(*view).size(), 1);
    EXPECT_EQ(b->engine->status(), u"„\u2068%1\u2069“: dein Stand wiederhergestellt"_s.arg(projektEintrag.name));

    // The pool entry too; the sheet stays open on the empty state.
    meinenKnopf(*view, andere)->click();
    ASSERT_TRUE(warteBis([&] { return b->engine->konflikte().empty(); }));
    EXPECT_EQ(b->engine->status(), u"Mitarbeiter-Pool: dein Stand wiederhergestellt"_s);
    EXPECT_TRUE(server->personenJson().contains(u"Von B"_s));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(leerAnzeige(*view)->isVisible());
    EXPECT_EQ(leerAnzeige(*view)->title(), u"Keine offenen Konflikte"_s);
}

TEST_F(SyncKonfliktViewTest, ClosingWhileKeepMineRunsLetsTheEngineFinish)
{
    meinenKnopf(*view, eintrag(0).id)->click();
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_FALSE(view->isVisible()) << "Return closes the sheet";
    // Destroys the sheet right after the upload was started; the engine has to finish without it,
    // and the one entry left is the pool's.
    view.reset();
    ASSERT_TRUE(warteBis([&] { return b->engine->konflikte().size() == 1; }));
    EXPECT_EQ(b->projekt(projekt.id).name, u"B"_s);
}

// A project name of a megabyte without a blank is elided on its card: the
// card's buttons stay inside the sheet.
TEST_F(SyncLaufTest, AConflictCardWithAHugeNameKeepsItsButtonsInView)
{
    const Project p = geteiltesProjekt(u"Neubau"_s);
    // The card names the project as the server has it: A's name.
    a->umbenennen(p.id, QString(1 << 20, u'A'));
    b->umbenennen(p.id, u"B"_s);
    // A syncs first, so its long name is the server's and B is the one to meet the conflict.
    a->sync();
    b->sync();
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    ASSERT_EQ(b->engine->konflikte().front().name.size(), 1 << 20);
    SyncKonfliktView view(*b->engine, *b->projekte, *b->personen);
    view.resize(700, 500);
    view.show();
    QPushButton* knopf = serverKnopf(view, b->engine->konflikte().front().id);
    ASSERT_TRUE(knopf);
    ASSERT_TRUE(warteBis([&] { return knopf->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.width(), 700) << "no minimum width beyond the sheet";
    const QRect imBlatt(knopf->mapTo(&view, QPoint()), knopf->size());
    EXPECT_TRUE(view.rect().contains(imBlatt)) << imBlatt.x() << " in " << view.width();
    EXPECT_LT(view.minimumSizeHint().width(), 2000);
}

} // namespace
} // namespace kx::test
