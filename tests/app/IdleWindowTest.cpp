/*
 * Checks that a window which has settled issues no further paints, by counting paints over a
 * stretch of idle time. The fixture pins the clock and fills the stores with one project, its
 * tasks, a loose task, a person and a meeting, so the pages have content and due dates around a
 * known day. A test then shows its window, waits until it is exposed and attaches a
 * test::Zeichnungen counter. For each page it goes there, lets painting settle and counts on while
 * nothing happens. A count above zero fails under the page's name, together with what wer()
 * reports.
 */
#include "app/HilfeView.h"
#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "support/AppFixture.h"
#include "support/SidebarFixtures.h"
#include "support/Zeichnungen.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/ProjectTab.h"
#include "ui/main/BannerStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PlanungModell.h"
#include "ui/main/SidebarMode.h"
#include "ui/project/ProjectDetail.h"
#include "ui/settings/SettingsView.h"

#include <QTest>

namespace kx {
namespace {

// The fixture's dates are taken from this Tuesday morning, so what counts as overdue does not
// depend on the day the test runs.
const QDateTime jetzt(QDate(2026, 3, 10), QTime(9, 30));

// A window left alone paints nothing: no widget may schedule its next paint
// from inside a paint. Shown with due dates before and after today, since
// the due-date chips colour themselves while they draw.
class IdleWindowTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Clock::setFixed(jetzt);
        // The program's day follower may still hold an earlier test's day:
        // its minute check would call a new day in the middle of an idle second.
        Tageswechsel::programm().pruefen();
        ModalQuestion::reset();
        stores();
        Project p = projects->create(QStringLiteral("Ährental & Co"));
        // With the clock at 10 March this gives due dates of 7, 10 and 14 March: one overdue, one
        // due today, one still ahead.
        for (int tage : {-3, 0, 4}) {
            ProjektAufgabe t;
            t.id = QUuid::createUuid();
            t.titel = QStringLiteral("Aufgabe %1").arg(tage);
            t.faellig = Date::fromDateTime(jetzt.addDays(tage));
            p.aufgaben.push_back(t);
        }
        // p is a local copy, so the tasks added above reach the store only through this call.
        projects->update(p);
        projektId = p.id;
        LoseAufgabe lose = LoseAufgabe::neu();
        lose.titel = QStringLiteral("Angebot nachfassen");
        lose.faellig = Date::fromDateTime(jetzt.addDays(-1));
        personen->setLoseAufgaben({lose});
        Person ada;
        ada.id = personId;
        ada.name = QStringLiteral("Ada & Co");
        ada.email = QStringLiteral("ada@firma.example");
        personen->setPersonen({ada});
        personen->save();
        // The meeting takes place on 9 March, the day its id names, and carries the project's id,
        // which ties it to the project opened in the tests.
        Session s = test::meeting(meetingId, Date::fromDateTime(jetzt.addDays(-1)).secondsSince2001, QStringLiteral("Abstimmung R&D"), p.id);
        s.segments = {{.start = 0, .end = 4, .text = QStringLiteral("Wir beginnen.")},
                      {.start = 4, .end = 9, .text = QStringLiteral("Die Frist ist Freitag.")}};
        s.notes = QStringLiteral("Notiz");
        sessions->add(s);
    }

    // Shows each case in turn; none may paint in the second after it settled.
    static void pruefen(test::Zeichnungen& zeichnungen, const char* name, const std::function<void()>& zeigen)
    {
        zeigen();
        zeichnungen.ruhigWerden();
        // Read before the idle second, so that paints made during it cannot satisfy the check
        // below. Without that check a window that never draws would pass as idle.
        const int vorher = zeichnungen.anzahl();
        EXPECT_EQ(zeichnungen.imLeerlauf(1000), 0) << name << " repaints itself while idle:" << zeichnungen.wer();
        EXPECT_GT(vorher, 0) << name << ": the window never painted";
    }

    // Known only once SetUp has created the project; the two ids below are set when the fixture is
    // constructed, so SetUp can already use them.
    QString projektId;
    const QString meetingId = QStringLiteral("20260309-100000");
    const QUuid personId = QUuid::createUuid();
};

TEST_F(IdleWindowTest, ScreensWithDueDatesPaintNothingWhileIdle)
{
    MainWindow& w = fenster();
    w.resize(1600, 1000);
    w.show();
    // A window that is not exposed gets no paints, and a count of zero would then prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::Zeichnungen zeichnungen(&w);

    struct Fall {
        const char* name;
        std::function<void()> zeigen;
    };
    const Fall faelle[] = {
        {"project overview", [&] { w.openProject(projektId); }},
        {"daily list", [&] { w.showArea(SidebarMode::aufgaben); }},
        {"planning", [&] { w.showArea(SidebarMode::planung); }},
        {"people", [&] { w.showArea(SidebarMode::personen); }},
        {"meetings", [&] { w.showArea(SidebarMode::meetings); }},
    };
    for (const Fall& fall : faelle) {
        fall.zeigen();
        zeichnungen.ruhigWerden();
        EXPECT_GT(zeichnungen.anzahl(), 0) << fall.name << ": the window never painted";
        EXPECT_EQ(zeichnungen.imLeerlauf(), 0) << fall.name << " repaints itself while idle:" << zeichnungen.wer();
    }
}

TEST_F(IdleWindowTest, MeetingPersonAndEveryProjectTabPaintNothingWhileIdle)
{
    MainWindow& w = fenster();
    w.resize(1600, 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::Zeichnungen zeichnungen(&w);

    pruefen(zeichnungen, "meeting page", [&] { w.openMeeting(meetingId); });
    pruefen(zeichnungen, "person page", [&] { w.openPerson(personId); });
    w.openProject(projektId);
    for (ProjectTab tab : alleProjectTabs) {
        // Held in a variable because pruefen gets only a pointer into these bytes, which must stay
        // valid until its messages are written.
        const QByteArray name = "project tab " + label(tab).toUtf8();
        pruefen(zeichnungen, name.constData(), [&] { w.projectDetail()->setTab(tab); });
    }
}

TEST_F(IdleWindowTest, EveryPlanningAreaPaintsNothingWhileIdle)
{
    // The help area shows the program's help page, as the app gives it.
    MainWindowUmgebung u = umgebung();
    // Has to be set before the window is constructed from u, which is why this test builds its own
    // window instead of calling fenster().
    u.hilfeSeite = [this] { return new HilfeView(*sync); };
    window = std::make_unique<MainWindow>(u);
    MainWindow& w = *window;
    w.resize(1600, 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::Zeichnungen zeichnungen(&w);

    w.showArea(SidebarMode::planung);
    for (PlanungBereich bereich : {PlanungBereich::auslastung, PlanungBereich::reporting, PlanungBereich::auswertung,
                                   PlanungBereich::zeiten, PlanungBereich::pool, PlanungBereich::notizen,
                                   PlanungBereich::teams, PlanungBereich::prozesse, PlanungBereich::hilfe}) {
        const QByteArray name = "planning area " + rawValue(bereich).toUtf8();
        pruefen(zeichnungen, name.constData(), [&] { w.setPlanungBereich(bereich); });
    }
}

TEST_F(IdleWindowTest, SettingsAndConflictSheetPaintNothingWhileIdle)
{
    MainWindow& w = fenster();
    w.resize(1600, 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Settings are a top-level widget of their own here, so they get their own counter; one on the
    // main window would watch the wrong widget.
    SettingsView einstellungen({*sessions, *projects, *personen, *sync, *benutzer}, UserDefaults::shared());
    test::Zeichnungen inEinstellungen(&einstellungen);
    pruefen(inEinstellungen, "settings", [&] {
        einstellungen.show();
        // A failed ASSERT returns from this lambda only: the test is marked as failed, but pruefen
        // still goes on to count.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&einstellungen));
    });
    einstellungen.close();

    // The administration's sheets are windows of their own over the main window.
    struct Blatt {
        const char* name;
        std::function<void()> oeffnen;
    };
    const Blatt blaetter[] = {
        {"sync conflicts", [&] { Q_EMIT w.banner()->konflikteOeffnen(); }},
        {"project history", [&] {
             w.openProject(projektId);
             Q_EMIT w.projectDetail()->verlaufGewuenscht(projektId, QStringLiteral("Ährental & Co"));
         }},
    };
    for (const Blatt& blatt : blaetter) {
        blatt.oeffnen();
        // Looked up straight after oeffnen returns, so a sheet has to be open by then without
        // blocking its caller. One that ran its own event loop would hold up the test here.
        QWidget* sheet = QApplication::activeModalWidget();
        ASSERT_NE(sheet, nullptr) << blatt.name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet)) << blatt.name;
        test::Zeichnungen zeichnungen(sheet);
        zeichnungen.ruhigWerden();
        EXPECT_EQ(zeichnungen.imLeerlauf(1000), 0) << blatt.name << " repaints itself while idle:" << zeichnungen.wer();
        sheet->close();
        // Lets the closed sheet's pending events run before the next one opens.
        QTest::qWait(0);
    }
}

} // namespace
} // namespace kx
