/*
 * Runs the version history view of a project against a test server: listing versions, restoring an
 * old one, and what is shown when either fails. The fixture builds seven server versions and then
 * clears the request log, so a test counts just the requests it causes itself. Tests open the view
 * with oeffnen(), which waits for loading to end, and press the painted restore buttons with
 * klicken(). Answers to the confirmation question and preset server replies must be in place
 * before the click or request that is to meet them.
 */
#include "support/Rechenzeit.h"
#include "sync/SyncArbeitsplatz.h"

#include "ui/admin/ProjektVerlaufView.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/ModalQuestion.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Anna's project with seven server versions, "Fassung 1" … "Fassung 7".
class ProjektVerlaufTest : public SyncLaufTest {
protected:
    void SetUp() override
    {
        SyncLaufTest::SetUp();
        projekt = a->neuesProjekt(u"Fassung 1"_s);
        a->sync();
        // Each rename is synced on its own so that it becomes a separate server version. Creation
        // makes version 1 and the six passes make 2 to 7, so version n carries the name "Fassung
        // n", which the restore tests rely on.
        for (int i = 2; i <= 7; ++i) {
            a->umbenennen(projekt.id, u"Fassung %1"_s.arg(i));
            a->sync();
        }
        // Row numbers in the tests are worked out from seven versions. A fatal failure in SetUp()
        // keeps the test body from running on another count.
        ASSERT_EQ(server->projektVersion(projekt.id), 7);
        server->anfragenLoeschen();
    }
    void TearDown() override
    {
        // The view was built on the engine and projects of a, so it goes before the base class
        // tears down.
        view.reset();
        // The preset answer and the last question are static state and would otherwise carry over
        // into the next test.
        ModalQuestion::reset();
        SyncLaufTest::TearDown();
    }

    ProjektVerlaufView& oeffnen()
    {
        // The new view is built before the assignment destroys an old one. Calling view.reset()
        // between two openings keeps them from overlapping.
        view = std::make_unique<ProjektVerlaufView>(*a->engine, *a->projekte, projekt.id, projekt.name);
        view->show();
        // ASSERT_TRUE needs a function returning void, so a timeout here is recorded and the
        // caller still gets the view.
        EXPECT_TRUE(warteBis([&] { return !view->laedt(); }));
        return *view;
    }
    // A click on the painted "Wiederherstellen" of a row.
    void klicken(int zeile)
    {
        const QRect knopf = view->knopfFlaeche(zeile);
        // An empty rectangle means the row has no button. The assertion leaves just this helper;
        // the calling test runs on with the failure recorded.
        ASSERT_FALSE(knopf.isEmpty()) << zeile;
        QTest::mouseClick(view->liste()->viewport(), Qt::LeftButton, {}, knopf.center());
    }
    QString beschreibung(int zeile) const
    {
        // Rows have no widgets of their own to inspect, so the text given to screen readers shows
        // what a row says.
        return view->liste()->model()->index(zeile, 0).data(Qt::AccessibleTextRole).toString();
    }
    std::vector<qint64> nummern() const
    {
        std::vector<qint64> out;
        for (const auto& v : view->versionen())
            out.push_back(v.version);
        return out;
    }

    Project projekt;
    std::unique_ptr<ProjektVerlaufView> view;
};

TEST_F(ProjektVerlaufTest, RestoringV3OfV7AddsANewTopVersionAndReplacesTheLocalProject)
{
    oeffnen();
    // Newest first: with seven versions, row r holds version 7 - r.
    EXPECT_EQ(nummern(), (std::vector<qint64>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(view->gezeigt(), view->liste()) << "the list is shown";
    EXPECT_TRUE(view->knopfFlaeche(0).isEmpty()) << "none in the first row";
    EXPECT_TRUE(beschreibung(0).endsWith(u", von anna"_s)) << beschreibung(0).toStdString();
    const qint64 zaehler = a->projekte->changeCounter();

    // Cancelling changes nothing.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    // Row 4 holds version 7 - 4 = 3.
    klicken(4);
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Version v3 wiederherstellen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"v3 als neuen Stand herstellen"_s);
    EXPECT_FALSE(view->arbeitet());

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    klicken(4);
    // Checked with no wait after the click, while the answer to the restore is still outstanding.
    EXPECT_TRUE(view->arbeitet());
    EXPECT_TRUE(view->arbeitetZeile()->isVisible());
    // Row 1 holds v6. Had this click asked a question, the last title would name v6, so the
    // unchanged title shows that it was ignored.
    klicken(1);
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Version v3 wiederherstellen?"_s) << "no second restore meanwhile";
    EXPECT_TRUE(view->findChild<QPushButton*>(u"schliessenKnopf"_s)->isEnabled());
    ASSERT_TRUE(warteBis([&] { return !view->arbeitet(); }));

    // Three clicks, one request: the first was cancelled and the third ignored.
    EXPECT_EQ(server->anfragen(u"POST"_s, u"projekte/"_s + projekt.id + u"/historie/3/wiederherstellen"_s).size(), 1u);
    // Restoring adds version 8 with the content of version 3; versions 4 to 7 stay in the history.
    EXPECT_EQ(nummern(), (std::vector<qint64>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(view->arbeitetZeile()->isVisible());
    EXPECT_EQ(a->projekt(projekt.id).name, u"Fassung 3"_s);
    EXPECT_EQ(a->projekt(projekt.id).serverVersion, 8);
    EXPECT_FALSE(a->projekt(projekt.id).syncDirty);
    EXPECT_EQ(a->projekte->changeCounter(), zaehler) << "no counted change, so no sync write follows";
    EXPECT_TRUE(a->konfliktDateien().isEmpty()) << "nothing unsent to back up";
    EXPECT_TRUE(server->anfragen(u"PUT"_s, u"projekte/.*"_s).empty());
}

TEST_F(ProjektVerlaufTest, UnavailableStatesWithoutAccountOnFailureAndWithoutHistory)
{
    // Without an account, loading ends before any request goes out, so the log cleared in SetUp()
    // stays empty.
    a->engine->setKonto(std::nullopt);
    oeffnen();
    EXPECT_EQ(view->gezeigt(), view->leerAnzeige());
    EXPECT_EQ(view->leerAnzeige()->title(), u"Verlauf nicht ladbar"_s);
    EXPECT_EQ(view->leerAnzeige()->description(), u"Nicht am Server angemeldet."_s);
    EXPECT_TRUE(server->anfragen().empty());
    view.reset();

    a->anmelden(*server, u"anna"_s);
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/historie"_s, .status = 500,
                     .body = R"({"detail":"kaputt"})", .anzahl = 1});
    oeffnen();
    EXPECT_EQ(view->leerAnzeige()->title(), u"Verlauf nicht ladbar"_s);
    EXPECT_EQ(view->leerAnzeige()->description(), u"Fehler: Server-Fehler 500: kaputt"_s);
    view.reset();

    // An empty list is a valid answer and gets a title of its own, unlike the failures above.
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/historie"_s, .status = 200, .body = "[]", .anzahl = 1});
    oeffnen();
    EXPECT_EQ(view->gezeigt(), view->leerAnzeige());
    EXPECT_EQ(view->leerAnzeige()->title(), u"Noch kein Verlauf"_s);
    view.reset();

    // One version by nobody known: "aktuell", no button, no "von" line.
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/historie"_s, .status = 200,
                     .body = R"([{"version":1,"updated_at":1772717400,"updated_by":""}])", .anzahl = 1});
    oeffnen();
    EXPECT_EQ(nummern(), std::vector<qint64>{1});
    EXPECT_TRUE(view->knopfFlaeche(0).isEmpty());
    EXPECT_FALSE(beschreibung(0).contains(u"von"_s));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_FALSE(view->isVisible()) << "Return closes";
}

TEST_F(ProjektVerlaufTest, AFailedRestoreShowsItsReasonAndKeepsTheLocalProject)
{
    oeffnen();
    // Set after oeffnen() and for POST, so the history itself loads normally and just the restore
    // is refused.
    server->vorgabe({.methode = u"POST"_s, .pfad = u"projekte/.*"_s, .status = 403,
                     .body = R"({"detail":"Nur Leserecht"})", .anzahl = 1});
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    klicken(1);
    ASSERT_TRUE(warteBis([&] { return !view->arbeitet(); }));
    EXPECT_EQ(view->gezeigt(), view->liste()) << "the history loaded; it stays";
    EXPECT_EQ(view->restoreFehlerZeile()->text(), u"Wiederherstellen fehlgeschlagen — Server-Fehler 403: Nur Leserecht"_s);
    EXPECT_TRUE(view->restoreFehlerZeile()->isVisible());
    EXPECT_EQ(a->projekt(projekt.id).name, u"Fassung 7"_s);
    // The one GET comes from opening the view; a reload would make it two.
    EXPECT_EQ(server->anfragen(u"GET"_s, u"projekte/.*/historie"_s).size(), 1u) << "no reload after a failure";
}

TEST_F(ProjektVerlaufTest, ClosingDuringARestoreStillReplacesTheLocalProject)
{
    oeffnen();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    klicken(6);
    // The view is destroyed while the restore is still running, so replacing the local project
    // must not depend on the view being alive.
    view.reset();
    ASSERT_TRUE(warteBis([&] { return a->projekt(projekt.id).name == u"Fassung 1"_s; }));
}

TEST_F(ProjektVerlaufTest, EntriesThatCannotBeReadAreLeftOutAndCounted)
{
    // Two of the ten entries are readable. Version 1 shows that updated_by may be missing, version
    // 3 that it may not be a number. 1e300 is a valid JSON number but far beyond a 64-bit integer.
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/historie"_s, .status = 200,
                     .body = R"([{"version":9,"updated_at":1772717400,"updated_by":"anna"},
                                {"version":"8","updated_at":1772717400},
                                {"version":-3,"updated_at":1772717400},
                                {"version":0,"updated_at":1772717400},
                                {"version":6,"updated_at":"gestern"},
                                {"version":5},
                                {"version":4,"updated_at":1e300},
                                {"version":3,"updated_at":1772717400,"updated_by":7},
                                "v2",
                                {"version":1,"updated_at":1772717400}])",
                     .anzahl = 1});
    oeffnen();
    EXPECT_EQ(nummern(), (std::vector<qint64>{9, 1}));
    EXPECT_EQ(view->unlesbar(), 8);
    EXPECT_TRUE(view->hinweisZeile()->isVisible());
    EXPECT_EQ(view->hinweisZeile()->text(), u"8 Einträge des Servers waren nicht lesbar und fehlen in der Liste."_s);

    // The preset served one load, so this one gets the server's real history.
    view.reset();
    oeffnen();
    EXPECT_FALSE(view->hinweisZeile()->isVisible()) << "a clean answer shows no note";
}

// 100 000 versions: one list view, its rows painted, shown quickly.
TEST_F(ProjektVerlaufTest, AHundredThousandVersionsShowQuickly)
{
    constexpr int anzahl = 100000;
    QByteArray body = "[";
    for (int v = anzahl; v >= 1; --v)
        body += QByteArray(v == anzahl ? "" : ",") + R"({"version":)" + QByteArray::number(v)
                + R"(,"updated_at":1772717400,"updated_by":"anna"})";
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/historie"_s, .status = 200, .body = body + "]", .anzahl = 1});
    // Started after the body is built, so the limit covers loading and painting, not the making of
    // the test data.
    const std::clock_t start = std::clock();
    oeffnen();
    view->liste()->repaint();
    EXPECT_LT(rechenzeitSeit(start), 5.0 * rechenzeitFaktor) << "processor time: a loaded machine's waits do not count";
    EXPECT_EQ(view->versionen().size(), std::size_t(anzahl));
    EXPECT_LT(view->findChildren<QWidget*>().size(), 200) << "no widgets per version";
    // The click needs the row inside the viewport. Row 99999 is the last and holds version 100000
    // - 99999 = 1.
    view->liste()->scrollToBottom();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    klicken(anzahl - 1);
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Version v1 wiederherstellen?"_s);
}

} // namespace
} // namespace kx::test
