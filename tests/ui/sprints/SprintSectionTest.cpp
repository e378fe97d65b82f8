/*
 * Tests the sprint tab against a real project store, from the tiles with velocity and forecast to
 * the sprint cards and the backlog. A test shapes the project through aendern, builds the tab with
 * tab(), and then clicks or types in it. Writes are read back at once from the project or the
 * saved file, while cards, lists and tiles follow in a later turn of the event loop and are
 * awaited with warteBis. Deleting a sprint asks a ModalQuestion, whose answer has to be set before
 * the click. Tasks the tab asks to open are collected in geoeffnet.
 */
#include "../board/BoardFixture.h"

#include "base/Clock.h"
#include "support/Warten.h"
#include "ui/board/ProjectTasksView.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/sprints/AufgabenListe.h"
#include "ui/sprints/SprintAufgabenModell.h"
#include "ui/sprints/FortschrittBalken.h"
#include "ui/sprints/KachelReihe.h"
#include "ui/sprints/SprintKarte.h"
#include "ui/sprints/SprintPlanung.h"
#include "ui/sprints/SprintSection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;

class SprintSectionTest : public BoardFixture {
protected:
    // Replaces any tab built before, so cards and lists fetched from the old one are dead
    // afterwards. Tests that loop over cases call it once the project is set up, which spares them
    // a wait.
    SprintSection& tab()
    {
        view = std::make_unique<SprintSection>(*projects, projektId, [this](const QUuid& id) { geoeffnet.push_back(id); });
        view->resize(1200, 900);
        // A shown tab follows its project once per turn of the event loop.
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
    void TearDown() override
    {
        // The tab works on a reference to the store and has to be gone before the base class tears
        // down.
        view.reset();
        BoardFixture::TearDown();
    }

    // The start stays unset, and without ende the sprint has no end either. A given end is put at
    // noon of that day.
    static Sprint sprint(const QString& name, qint64 nummer, bool zu = false, std::optional<QDate> ende = std::nullopt)
    {
        Sprint s;
        s.id = QUuid::createUuid();
        s.name = name;
        s.nummer = nummer;
        s.abgeschlossen = zu;
        if (ende)
            s.ende = Date::fromDateTime(QDateTime(*ende, QTime(12, 0)));
        return s;
    }
    // No sprintId puts the task in the backlog. No pt means that it has no estimate, which is not
    // the same as an estimate of 0.
    static ProjektAufgabe aufgabe(const QString& titel, std::optional<QUuid> sprintId, std::optional<double> pt,
                                  Status status = Status::geplant, Art art = Art::task)
    {
        ProjektAufgabe a = eintrag(titel, art, std::nullopt, status);
        a.sprintId = sprintId;
        a.aufwandPT = pt;
        return a;
    }
    // The tab follows the store at most once per event-loop turn.
    QStringList kachel(const QString& titel)
    {
        const auto k = view->kacheln()->kachel(titel);
        // Value and subtitle of the tile; a tile without a subtitle gives an empty second entry.
        // The list itself is empty when there is no such tile, and value(0) on it then gives an
        // empty string, which is how a missing forecast is recognised.
        return k ? QStringList{k->wert, k->sub.value_or(QString())} : QStringList{};
    }
    QStringList sprintNamenAufPlatte()
    {
        QStringList r;
        // Joins name and number, as in "Sprint 3#3", so that one comparison covers both along with
        // the stored order.
        for (const auto& v : aufPlatte().value(QStringLiteral("sprints")).toArray())
            r << v.toObject().value(QStringLiteral("name")).toString() + u'#'
                    + QString::number(v.toObject().value(QStringLiteral("nummer")).toInteger());
        return r;
    }
    void loeschen(SprintKarte* karte)
    {
        // The question is asked during the click, so the answer has to be waiting before it.
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
        karte->loeschKnopf()->click();
    }

    std::unique_ptr<SprintSection> view;
    std::vector<QUuid> geoeffnet;
};

// Of the three entries without a sprint just "Offen" makes the backlog: "Fertig" is accepted and
// "Termin" is an appointment. With no closed sprint the velocity tile stays and shows a dash,
// while the forecast tile is missing altogether.
TEST_F(SprintSectionTest, WithoutSprintsShowsTilesWithoutForecastAndTheBacklog)
{
    aendern([](Project& p) {
        p.aufgaben = {aufgabe(QStringLiteral("Offen"), std::nullopt, 3.0),
                      aufgabe(QStringLiteral("Fertig"), std::nullopt, 2.0, Status::abgenommen),
                      aufgabe(QStringLiteral("Termin"), std::nullopt, 1.0, Status::geplant, Art::termin)};
    });
    tab();
    EXPECT_EQ(kachel(QStringLiteral("Sprints")), (QStringList{QStringLiteral("0"), QStringLiteral("0 abgeschlossen")}));
    EXPECT_EQ(kachel(QStringLiteral("Ø Velocity")), (QStringList{QStringLiteral("—"), QStringLiteral("letzte 3 Sprints")}));
    EXPECT_EQ(kachel(QStringLiteral("Backlog")), (QStringList{QStringLiteral("1"), QStringLiteral("offene Einträge")}));
    EXPECT_TRUE(kachel(QStringLiteral("Forecast")).isEmpty());
    EXPECT_TRUE(view->karten().empty());
    ASSERT_EQ(view->backlog()->modell().rowCount(), 1);
    EXPECT_EQ(view->backlog()->modell().aufgabe(0)->titel, QStringLiteral("Offen"));
    EXPECT_FALSE(view->backlogLeer());
}

TEST_F(SprintSectionTest, NewSprintsAreNumberedPastTheHighest)
{
    struct Fall {
        int geloescht; // 1-based number deleted before the fourth sprint
        QStringList erwartet;
    };
    // The next number is the highest one left plus one. With 2 deleted, 1 and 3 remain and the new
    // sprint gets 4, so the gap is not filled. With 3 deleted, the highest is 2 and 3 is given out
    // again.
    const std::vector<Fall> faelle{
        {2, {QStringLiteral("Sprint 1#1"), QStringLiteral("Sprint 3#3"), QStringLiteral("Sprint 4#4")}},
        {3, {QStringLiteral("Sprint 1#1"), QStringLiteral("Sprint 2#2"), QStringLiteral("Sprint 3#3")}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.geloescht);
        aendern([](Project& p) { p.sprints.clear(); });
        tab();
        for (int i = 0; i < 3; ++i)
            view->anlegenChip()->click();
        // The three clicks store their sprints at once, but the cards needed for the deletion
        // appear later.
        ASSERT_TRUE(warteBis([&] { return view->karten().size() == 3; }));
        EXPECT_EQ(view->karten()[0]->titel(), QStringLiteral("Sprint 1"));
        loeschen(view->karten()[std::size_t(fall.geloescht - 1)]);
        ASSERT_TRUE(ModalQuestion::lastQuestion());
        // The name stands between U+2068 and U+2069, invisible Unicode isolates that keep a name
        // in right-to-left script from reordering the sentence around it. The expected text must
        // contain them or the comparison fails.
        EXPECT_EQ(ModalQuestion::lastQuestion()->text,
                  QStringLiteral("„\u2068Sprint %1\u2069“ wird entfernt. Die Aufgaben wandern zurück ins Backlog.").arg(fall.geloescht));
        view->anlegenChip()->click();
        // The new sprint is read from the file, so no wait for its card is needed.
        EXPECT_EQ(sprintNamenAufPlatte(), fall.erwartet);
    }
}

TEST_F(SprintSectionTest, TypingAfterAddNamesTheNewSprintAndAddsNoSecond)
{
    aendern([](Project& p) { p.sprints.clear(); });
    SprintSection& t = tab();
    // This first sprint is there so that typing could go to the wrong one: its name must still be
    // "Sprint 1" at the end.
    t.anlegenChip()->click();
    QCoreApplication::processEvents();
    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    // A mouse click goes through Qt's focus handling on the button, which click() skips. That
    // matters here, because the test is about where the focus ends up.
    QTest::mouseClick(t.anlegenChip(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    // The keys go to whatever has the focus and not to a field looked up by the test. The name
    // comes out right if that is the new sprint's name field with its default selected; without
    // the selection the letters would be added to the default.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rohbau Nord"));
    QCoreApplication::processEvents();
    std::vector<QString> namen;
    for (const Sprint& s : projekt().sprints)
        namen.push_back(s.name);
    EXPECT_EQ(namen, (std::vector<QString>{QStringLiteral("Sprint 1"), QStringLiteral("Rohbau Nord")}))
        << "the numbered default is typed over, the sprint before stays";
}

TEST_F(SprintSectionTest, NewSprintEndsFourteenCalendarDaysLaterAcrossTheClockChange)
{
    // Berlin moves its clocks forward on 29 March 2026.
    const QDateTime jetzt(QDate(2026, 3, 20), QTime(9, 30));
    Clock::setFixed(jetzt);
    tab().anlegenChip()->click();
    const Sprint& s = projekt().sprints.at(0);
    EXPECT_EQ(s.name, QStringLiteral("Sprint 1"));
    EXPECT_EQ(s.nummer, 1);
    EXPECT_FALSE(s.abgeschlossen);
    EXPECT_EQ(s.start->toDateTime(), jetzt);
    EXPECT_EQ(s.ende->toDateTime(), QDateTime(QDate(2026, 4, 3), QTime(9, 30)));
    // 14 × 86400 = 1209600 seconds, less the 3600 of the hour that is skipped, makes 1206000. The
    // end is counted in calendar days and keeps 9:30 on the clock; adding fixed seconds would end
    // at 10:30.
    EXPECT_EQ(s.ende->secondsSince2001 - s.start->secondsSince2001, 14 * 86400 - 3600);
}

TEST_F(SprintSectionTest, MeanVelocityOfTheLastThreeClosedAndTheForecast)
{
    // Closed sprints ending in March, January, April and February with 10, 20, 30 and 40 PT accepted.
    const std::vector<std::pair<int, double>> sprints{{3, 10}, {1, 20}, {4, 30}, {2, 40}};
    // The dated sprints are stored out of date order on purpose. Taking the last three of them as
    // listed would give (20 + 30 + 40) / 3 = 30, so the expected 26,7 shows that they are sorted
    // by their end.
    aendern([&](Project& p) {
        for (const auto& [monat, pt] : sprints) {
            p.sprints.push_back(sprint(QStringLiteral("M%1").arg(monat), monat, true, QDate(2026, monat, 10)));
            p.aufgaben.push_back(aufgabe(QStringLiteral("A%1").arg(monat), p.sprints.back().id, pt, Status::abgenommen));
        }
        // Undated and closed: sorts first and drops out.
        p.sprints.push_back(sprint(QStringLiteral("ohne Ende"), 5, true));
        p.aufgaben.push_back(aufgabe(QStringLiteral("Groß"), p.sprints.back().id, 500, Status::abgenommen));
        // 80 PT open in the backlog; an accepted backlog task and one in an open sprint do not count.
        p.aufgaben.push_back(aufgabe(QStringLiteral("B1"), std::nullopt, 80));
        // Has no estimate: it counts as a backlog entry but adds nothing to the 80 PT.
        p.aufgaben.push_back(aufgabe(QStringLiteral("B2"), std::nullopt, std::nullopt));
        p.aufgaben.push_back(aufgabe(QStringLiteral("B3"), std::nullopt, 50, Status::abgenommen));
        p.sprints.push_back(sprint(QStringLiteral("Offen"), 6));
        p.aufgaben.push_back(aufgabe(QStringLiteral("S1"), p.sprints.back().id, 70));
    });
    tab();
    // Four dated sprints, the undated one and the open one make 6; all but the open one are
    // closed.
    EXPECT_EQ(kachel(QStringLiteral("Sprints")), (QStringList{QStringLiteral("6"), QStringLiteral("5 abgeschlossen")}));
    // The last three by end are February, March and April: (40 + 10 + 30) / 3 = 26.7. January is
    // the fourth from the end and drops out, as does the undated sprint, whose 500 would swamp the
    // mean.
    EXPECT_EQ(kachel(QStringLiteral("Ø Velocity")).value(0), QStringLiteral("26,7 PT"));
    // 80 PT of open backlog divided by 26.67 gives 3.0.
    EXPECT_EQ(kachel(QStringLiteral("Forecast")), (QStringList{QStringLiteral("3,0 Sprints"), QStringLiteral("Backlog ÷ Velocity")}));
    EXPECT_EQ(kachel(QStringLiteral("Backlog")).value(0), QStringLiteral("2"));
}

TEST_F(SprintSectionTest, ForecastIsAFractionZeroOrAbsent)
{
    struct Fall {
        std::vector<double> geschlossen; // velocity of each closed sprint
        std::optional<double> backlogPT;
        QString velocity;
        std::optional<QString> forecast;
    };
    // 10 / 4 = 2.5 sprints. An empty backlog still has a forecast, 0 / 4 = 0. A velocity of 0
    // can't be divided by, so the tile goes. In the last case the sprint with nothing accepted
    // counts in the mean: (6 + 0) / 2 = 3, and 6 / 3 = 2.
    const std::vector<Fall> faelle{
        {{4.0}, 10.0, QStringLiteral("4,0 PT"), QStringLiteral("2,5 Sprints")},
        {{4.0}, std::nullopt, QStringLiteral("4,0 PT"), QStringLiteral("0,0 Sprints")},
        {{0.0}, 10.0, QStringLiteral("0,0 PT"), std::nullopt},
        {{6.0, 0.0}, 6.0, QStringLiteral("3,0 PT"), QStringLiteral("2,0 Sprints")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.velocity.toStdString());
        aendern([&](Project& p) {
            p.sprints.clear();
            p.aufgaben.clear();
            int i = 0;
            for (double v : fall.geschlossen) {
                ++i;
                p.sprints.push_back(sprint(QStringLiteral("S"), i, true, QDate(2026, 1, i)));
                // A velocity of 0 is set up as a closed sprint without any task.
                if (v > 0)
                    p.aufgaben.push_back(aufgabe(QStringLiteral("A"), p.sprints.back().id, v, Status::abgenommen));
            }
            if (fall.backlogPT)
                p.aufgaben.push_back(aufgabe(QStringLiteral("B"), std::nullopt, fall.backlogPT));
        });
        tab();
        EXPECT_EQ(kachel(QStringLiteral("Ø Velocity")).value(0), fall.velocity);
        EXPECT_EQ(kachel(QStringLiteral("Forecast")).value(0), fall.forecast.value_or(QString()));
    }
}

TEST_F(SprintSectionTest, StoryPointRowsAreWholeWhileFiguresCarryADecimal)
{
    QUuid sprintId;
    aendern([&](Project& p) {
        p.schaetzEinheit = Schaetzeinheit::storyPoints;
        p.sprints.push_back(sprint(QStringLiteral("S"), 1));
        sprintId = p.sprints.back().id;
        ProjektAufgabe mitSP = aufgabe(QStringLiteral("Fünf"), sprintId, 3.0);
        mitSP.storyPoints = 5;
        p.aufgaben.push_back(mitSP);
        p.aufgaben.push_back(aufgabe(QStringLiteral("Nur PT"), sprintId, 3.0));
    });
    tab();
    const Project& p = projekt();
    EXPECT_EQ(SprintPlanung::schaetzText(p, p.aufgaben[0]), QStringLiteral("5 SP"));
    // The task has 3 PT but no story points. Nothing is converted between the units, so its row
    // shows a dash.
    EXPECT_EQ(SprintPlanung::schaetzText(p, p.aufgaben[1]), QStringLiteral("— SP"));
    // Estimated, accepted, and accepted tasks out of all. The task without story points adds
    // nothing to the 5 but is still one of the two counted.
    EXPECT_EQ(view->karte(sprintId)->figuren(), (QStringList{QStringLiteral("5,0 SP"), QStringLiteral("0,0 SP"), QStringLiteral("0/2")}));
    aendern([](Project& x) { x.schaetzEinheit = Schaetzeinheit::pt; });
    EXPECT_EQ(SprintPlanung::schaetzText(projekt(), projekt().aufgaben[1]), QStringLiteral("3,0 PT"));
}

// A row paints its estimate in the project's unit: when the unit or the
// factor changes while the task stays, the row is redrawn and reads anew, in
// a sprint card and in the backlog.
TEST_F(SprintSectionTest, RowsRedrawWhenTheProjectChangesTheirEstimate)
{
    struct Fall {
        const char* name;
        std::function<void(Project&)> aendern;
        QString schaetzung;
    };
    const std::vector<Fall> faelle = {
        {"unit to person-days", [](Project& p) { p.schaetzEinheit = Schaetzeinheit::pt; }, u"3,0 PT"_s},
        {"unit to story points", [](Project& p) { p.schaetzEinheit = Schaetzeinheit::storyPoints; }, u"5 SP"_s},
    };
    QUuid sprintId;
    aendern([&](Project& p) {
        p.schaetzEinheit = Schaetzeinheit::storyPoints;
        p.sprints.push_back(sprint(QStringLiteral("S"), 1));
        sprintId = p.sprints.back().id;
        // The same task goes once into the sprint and once into the backlog, with 3 PT and 5 story
        // points both set, so the unit alone decides which figure a row shows.
        for (const std::optional<QUuid>& wo : {std::optional(sprintId), std::optional<QUuid>()}) {
            ProjektAufgabe a = aufgabe(QStringLiteral("Fünf"), wo, 3.0);
            a.storyPoints = 5;
            p.aufgaben.push_back(a);
        }
    });
    tab();
    // Fetched once and used for all cases: a change of unit must leave the card and both lists in
    // place.
    const std::vector<AufgabenListe*> listen = {view->karte(sprintId)->liste(), view->backlog()};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::vector<std::unique_ptr<QSignalSpy>> neuGemalt;
        for (AufgabenListe* liste : listen) {
            ASSERT_EQ(liste->modell().rowCount(), 1);
            // A new spy for every case starts at zero, so a redraw from the case before can't pass
            // for one of this case. It has to be listening before the change is made.
            neuGemalt.push_back(std::make_unique<QSignalSpy>(&liste->modell(), &QAbstractItemModel::dataChanged));
        }
        aendern(fall.aendern);
        for (std::size_t i = 0; i < listen.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "in a sprint" : "in the backlog");
            EXPECT_GT(neuGemalt[i]->count(), 0) << "the row keeps what it painted before";
            // The accessible text is built from status, title and estimate, as in "geplant, Fünf,
            // 3,0 PT", which makes the painted estimate readable without comparing pixels.
            EXPECT_EQ(listen[i]->modell().index(0).data(Qt::AccessibleTextRole).toString(), u"geplant, Fünf, "_s + fall.schaetzung);
        }
    }
}

TEST_F(SprintSectionTest, ProgressBarShowsTheAcceptedShare)
{
    QUuid sprintId;
    QUuid offen;
    aendern([&](Project& p) {
        p.sprints.push_back(sprint(QStringLiteral("S"), 1));
        sprintId = p.sprints.back().id;
        p.aufgaben.push_back(aufgabe(QStringLiteral("ohne"), sprintId, std::nullopt));
    });
    tab();
    SprintKarte* karte = view->karte(sprintId);
    EXPECT_EQ(karte->figuren(), (QStringList{QStringLiteral("0,0 PT"), QStringLiteral("0,0 PT"), QStringLiteral("0/1")}));
    // With no estimate in the sprint there is no total to take a share of, so the bar is hidden;
    // the count 0/1 still includes the task.
    EXPECT_TRUE(karte->balken()->isHidden());

    aendern([&](Project& p) {
        p.aufgaben.push_back(aufgabe(QStringLiteral("offen"), sprintId, 6.0));
        offen = p.aufgaben.back().id;
        p.aufgaben.push_back(aufgabe(QStringLiteral("fertig"), sprintId, 2.0, Status::abgenommen));
    });
    ASSERT_TRUE(warteBis([&] { return !karte->balken()->isHidden(); }));
    // 2 of 8 PT are accepted. The share goes by effort and not by tasks, which would give one in
    // three; the unestimated task appears in the count below but not here.
    EXPECT_DOUBLE_EQ(karte->balken()->anteil(), 0.25);
    EXPECT_EQ(karte->figuren(), (QStringList{QStringLiteral("8,0 PT"), QStringLiteral("2,0 PT"), QStringLiteral("1/3")}));
    view->show();
    // The filled part is rounded to a whole pixel: a bar 302 wide is filled for 75.5, so 76.
    EXPECT_EQ(karte->balken()->fuellBreite(), int(std::lround(karte->balken()->width() * 0.25)));

    aendern([&](Project& p) { p.setStatus(offen, Status::abgenommen, QString(), QStringLiteral("test")); });
    // Now 8 of 8 PT are accepted. Equal numbers divide to exactly 1.0, so comparing with == is
    // sound here.
    ASSERT_TRUE(warteBis([&] { return karte->balken()->anteil() == 1.0; }));
}

TEST_F(SprintSectionTest, DeletingASprintReturnsOpenTasksAndFreesAppointments)
{
    QUuid sprintId;
    aendern([&](Project& p) {
        p.sprints.push_back(sprint(QStringLiteral("Weg"), 1));
        sprintId = p.sprints.back().id;
        p.aufgaben = {aufgabe(QStringLiteral("Offen"), sprintId, 2.0),
                      aufgabe(QStringLiteral("Fertig"), sprintId, 2.0, Status::abgenommen),
                      aufgabe(QStringLiteral("Termin"), sprintId, std::nullopt, Status::geplant, Art::termin)};
    });
    tab();
    SprintKarte* karte = view->karte(sprintId);
    ASSERT_EQ(karte->liste()->modell().rowCount(), 2); // appointments never show
    EXPECT_TRUE(view->backlogLeer());

    // Cancelling comes first: the sprint has to survive it, and the same card is then used for the
    // real deletion.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    karte->loeschKnopf()->click();
    EXPECT_EQ(projekt().sprints.size(), 1u);

    loeschen(karte);
    ASSERT_TRUE(warteBis([&] { return view->karten().empty(); }));
    // All three tasks have lost their sprint, but the backlog lists open tasks: "Fertig" is
    // accepted and "Termin" is an appointment, so one row remains.
    ASSERT_EQ(view->backlog()->modell().rowCount(), 1);
    EXPECT_EQ(view->backlog()->modell().aufgabe(0)->titel, QStringLiteral("Offen"));
    EXPECT_TRUE(aufPlatte().value(QStringLiteral("sprints")).toArray().isEmpty());
    // Checked for the accepted task and the appointment too, although no list shows them now; a
    // sprintId left behind would point to a sprint that no longer exists.
    for (const ProjektAufgabe& a : projekt().aufgaben) {
        SCOPED_TRACE(a.titel.toStdString());
        EXPECT_FALSE(aufgabeAufPlatte(a.id).contains(QStringLiteral("sprintId")));
    }
}

TEST_F(SprintSectionTest, StatusCapsuleChangesThroughTheWorkflow)
{
    QUuid sprintId;
    aendern([&](Project& p) {
        p.sprints.push_back(sprint(QStringLiteral("S"), 1));
        sprintId = p.sprints.back().id;
        p.aufgaben = {aufgabe(QStringLiteral("Prüfen"), sprintId, 2.0, Status::zurAbnahme)};
    });
    tab();
    const QUuid id = projekt().aufgaben[0].id;
    std::unique_ptr<QMenu> menu = view->karte(sprintId)->liste()->statusMenu(0);
    ASSERT_TRUE(menu);
    QAction* abnehmen = nullptr;
    // Found by label, so the test does not depend on the order of the menu.
    for (QAction* a : menu->actions())
        if (a->text() == uiLabel(Status::abgenommen))
            abnehmen = a;
    ASSERT_TRUE(abnehmen);
    abnehmen->trigger();
    const QJsonObject gespeichert = aufgabeAufPlatte(id);
    // The file has its own word for this status: Status::abgenommen is stored as "erledigt".
    EXPECT_EQ(gespeichert.value(QStringLiteral("status")).toString(), QStringLiteral("erledigt"));
    EXPECT_TRUE(gespeichert.contains(QStringLiteral("erledigtAm")));
    ASSERT_FALSE(projekt().rueckmeldungen.empty());
    EXPECT_EQ(projekt().rueckmeldungen.back().quelle, QStringLiteral("manuell"));
    // Accepted, it stays in its sprint and counts there.
    ASSERT_TRUE(warteBis([&] { return view->karte(sprintId)->figuren().value(1) == QStringLiteral("2,0 PT"); }));
    EXPECT_EQ(view->karte(sprintId)->liste()->modell().rowCount(), 1);
}

TEST_F(SprintSectionTest, AssignmentMenuMarksTheSprintAndAlwaysSaves)
{
    QUuid a;
    QUuid b;
    aendern([&](Project& p) {
        p.sprints = {sprint(QStringLiteral("Alpha & Beta"), 1), sprint(QString(), 2, true)};
        a = p.sprints[0].id;
        b = p.sprints[1].id;
        p.aufgaben = {aufgabe(QStringLiteral("Wandert"), std::nullopt, 1.0),
                      aufgabe(QStringLiteral("Verwaist"), QUuid::createUuid(), 1.0)};
    });
    tab();
    EXPECT_EQ(view->karte(b)->titel(), QStringLiteral("(Sprint)"));
    // The orphan carries a sprint id that matches no sprint. As it has an id, it does not count as
    // backlog either.
    ASSERT_EQ(view->backlog()->modell().rowCount(), 1); // the orphan is listed nowhere
    EXPECT_EQ(view->backlog()->zuordnenHilfe(), QStringLiteral("Einem Sprint zuordnen"));

    std::unique_ptr<QMenu> menu = view->backlog()->zuordnenMenu(0);
    ASSERT_TRUE(menu);
    QStringList eintraege;
    for (QAction* act : menu->actions())
        eintraege << act->text() + (act->isChecked() ? QStringLiteral(" ✓") : QString());
    // A single & in a menu text would mark a shortcut letter and vanish, so the one in the name is
    // doubled. The nameless sprint gets the same replacement title as on its card, and closed
    // sprints are offered too.
    EXPECT_EQ(eintraege, (QStringList{QStringLiteral("Product-Backlog ✓"), QStringLiteral("Alpha && Beta"), QStringLiteral("(Sprint)")}));

    const qint64 vorher = projects->changeCounter();
    menu->actions()[0]->trigger(); // already marked: saves again
    // Choosing the current place is not skipped as a change without effect: it counts as one save.
    EXPECT_EQ(projects->changeCounter(), vorher + 1);

    // Entry 0 is the backlog and the sprints follow in project order, so entry 2 is b.
    menu->actions()[2]->trigger(); // into the closed sprint
    EXPECT_EQ(QUuid::fromString(aufgabeAufPlatte(projekt().aufgaben[0].id).value(QStringLiteral("sprintId")).toString()), b);
    ASSERT_TRUE(warteBis([&] { return view->karte(b)->liste()->modell().rowCount() == 1; }));
    EXPECT_TRUE(view->backlogLeer());
    EXPECT_EQ(view->karte(b)->liste()->zuordnenHilfe(), QStringLiteral("Sprint wechseln / zurück ins Backlog"));
}

TEST_F(SprintSectionTest, ClosingAndReopeningFlipsOnlyTheFlag)
{
    QUuid sprintId;
    aendern([&](Project& p) {
        p.sprints.push_back(sprint(QStringLiteral("S"), 1));
        sprintId = p.sprints.back().id;
    });
    tab();
    // A copy, so that the changes below don't reach it and it can be compared at the end.
    const Sprint vorher = projekt().sprints[0];
    // The chip is made of parts; the count looks at the text of each and passes if at least one
    // matches.
    EXPECT_TRUE(std::ranges::count(view->karte(sprintId)->schliessenChip()->teile(), QStringLiteral("abschließen"), &Kapsel::Teil::text));
    view->karte(sprintId)->schliessenChip()->click();
    EXPECT_TRUE(aufPlatte().value(QStringLiteral("sprints")).toArray()[0].toObject().value(QStringLiteral("abgeschlossen")).toBool());
    // The card is looked up again on every try and checked for null, so the wait also holds should
    // the card be replaced.
    ASSERT_TRUE(warteBis([&] { return view->karte(sprintId) && view->karte(sprintId)->abgeschlossen(); }));
    EXPECT_TRUE(std::ranges::count(view->karte(sprintId)->schliessenChip()->teile(), QStringLiteral("wieder öffnen"), &Kapsel::Teil::text));
    view->karte(sprintId)->schliessenChip()->click();
    Sprint nachher = projekt().sprints[0];
    // Compares the sprints as a whole, so a date or name touched by closing or reopening would
    // fail here as well.
    EXPECT_EQ(nachher, vorher);
}

TEST_F(SprintSectionTest, TypingANameWritesEveryKeystrokeAndKeepsTheField)
{
    QUuid sprintId;
    aendern([&](Project& p) {
        p.sprints.push_back(sprint(QStringLiteral("S"), 1));
        sprintId = p.sprints.back().id;
    });
    tab().show();
    QLineEdit* name = view->karte(sprintId)->nameFeld();
    name->setFocus();
    // Moves the cursor to the end without selecting, so the keys continue the "S" to "Sprint" and
    // don't replace it.
    name->end(false);
    const qint64 vorher = projects->changeCounter();
    QTest::keyClicks(name, QStringLiteral("print"));
    // Five letters, five stored changes: nothing is held back until the field is left.
    EXPECT_EQ(projects->changeCounter(), vorher + 5);
    ASSERT_TRUE(warteBis([&] { return view->karte(sprintId)->titel() == QStringLiteral("Sprint"); }));
    EXPECT_EQ(view->karte(sprintId), view->karten()[0]);
    // Read through the pointer taken before typing. The refresh after each keystroke therefore has
    // to keep the card and its field; a rebuilt card would leave this pointer dangling and break
    // off the typing.
    EXPECT_EQ(name->text(), QStringLiteral("Sprint"));
    EXPECT_EQ(name->cursorPosition(), 6);
    EXPECT_EQ(aufPlatte().value(QStringLiteral("sprints")).toArray()[0].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Sprint"));

    QTest::keyClicks(view->karte(sprintId)->zielFeld(), QStringLiteral("Ziel"));
    EXPECT_EQ(projekt().sprints[0].ziel, QStringLiteral("Ziel"));
}

TEST_F(SprintSectionTest, DatePickersShowTodayAndWriteOnlyAChoice)
{
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
    QUuid sprintId;
    aendern([&](Project& p) {
        p.sprints.push_back(sprint(QStringLiteral("S"), 1));
        sprintId = p.sprints.back().id;
        p.aufgaben = {aufgabe(QStringLiteral("A"), std::nullopt, 1.0)};
    });
    tab();
    SprintKarte* karte = view->karte(sprintId);
    // The sprint has no dates. The pickers still have to show one and take the pinned today, which
    // must not be mistaken for a stored date.
    EXPECT_EQ(karte->startFeld()->date(), QDate(2026, 5, 4));
    EXPECT_EQ(karte->endeFeld()->date(), QDate(2026, 5, 4));
    // Refreshes of the tab never write a date.
    const qint64 vorher = projects->changeCounter();
    aendern([](Project& p) { p.aufgaben[0].titel = QStringLiteral("B"); });
    ASSERT_TRUE(warteBis([&] { return view->backlog()->modell().aufgabe(0)->titel == QStringLiteral("B"); }));
    // The one change is the new title. A picker that wrote the date it was given by the refresh
    // would raise the counter further.
    EXPECT_EQ(projects->changeCounter(), vorher + 1);
    EXPECT_FALSE(projekt().sprints[0].start);
    EXPECT_FALSE(aufPlatte().value(QStringLiteral("sprints")).toArray()[0].toObject().contains(QStringLiteral("start")));

    // An end before the start is stored as chosen.
    karte->startFeld()->setDate(QDate(2026, 5, 20));
    karte->endeFeld()->setDate(QDate(2026, 5, 10));
    // A picker yields just a day; the stored start carries the pinned clock's time, 15:00.
    EXPECT_EQ(projekt().sprints[0].start->toDateTime(), QDateTime(QDate(2026, 5, 20), QTime(15, 0)));
    EXPECT_EQ(projekt().sprints[0].ende->toDateTime().date(), QDate(2026, 5, 10));
}

// Digits typed over a whole date field (Ctrl+A) are taken from its first part
// on, and the date is stored once, whole, when the field is left: a half-typed
// day is never stored on the way.
TEST_F(SprintSectionTest, ADateTypedOverTheWholeFieldIsStoredWholeWhenLeft)
{
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
    QUuid sprintId;
    aendern([&](Project& p) {
        p.sprints.push_back(sprint(u"S"_s, 1));
        sprintId = p.sprints.back().id;
        ProjektGate g = gate(u"G1"_s);
        g.zieldatum = Date::fromDateTime(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        p.gates = {g};
    });
    tab();
    // The gate's date field belongs to another view, so that one is opened as a second window on
    // the same project.
    ProjectTasksView board(*projects, *personen, projektId, [](const QUuid&) {});
    board.show();
    QCoreApplication::processEvents();

    // Cuts a stored date down to its calendar day, as the time is of no interest here, and keeps
    // "no date" apart from any day.
    const auto tag = [](const std::optional<Date>& d) { return d ? std::optional(d->toDateTime().date()) : std::nullopt; };
    // Field and stored date are functions and not values, so that both are looked up at the moment
    // of use, before and after the store has changed.
    struct Fall {
        const char* name;
        std::function<QDateEdit*()> feld;
        std::function<std::optional<QDate>()> gespeichert;
    };
    const std::vector<Fall> faelle = {
        {"sprint start", [&] { return view->karte(sprintId)->startFeld(); }, [&] { return tag(projekt().sprints[0].start); }},
        {"sprint end", [&] { return view->karte(sprintId)->endeFeld(); }, [&] { return tag(projekt().sprints[0].ende); }},
        {"gate target", [&] { return board.findChild<QDateEdit*>(u"zieldatum"_s); },
         [&] { return tag(projekt().gates[0].zieldatum); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDateEdit* feld = f.feld();
        ASSERT_NE(feld, nullptr);
        // Two windows are open, and keyboard focus takes effect in the active one, so the field's
        // own window is brought forward for each case.
        feld->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(feld->window()));
        feld->setFocus();
        const std::optional<QDate> vorher = f.gespeichert();
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        // Day 13 and month 11. With the old year this already makes a full date, which is the
        // tempting moment to store too early, so the check comes exactly here.
        QTest::keyClicks(feld, u"1311"_s);
        EXPECT_EQ(f.gespeichert(), vorher) << "nothing is stored while typing";
        // The year 26 completes it to 13 November 2026; leaving the field with Tab then stores it.
        QTest::keyClicks(feld, u"26"_s);
        QTest::keyClick(feld, Qt::Key_Tab);
        EXPECT_FALSE(f.feld()->hasFocus());
        EXPECT_EQ(f.gespeichert(), QDate(2026, 11, 13));
    }
}

TEST_F(SprintSectionTest, ATitleClickOpensTheTaskAndAMissingProjectShowsTheNote)
{
    aendern([](Project& p) { p.aufgaben = {aufgabe(QString(), std::nullopt, 1.0)}; });
    tab().show();
    EXPECT_EQ(view->backlog()->modell().data(view->backlog()->modell().index(0), Qt::DisplayRole).toString(),
              QStringLiteral("(ohne Titel)"));
    const QRect titel = view->backlog()->teilRect(0, AufgabenDelegate::Teil::titel);
    QTest::mouseClick(view->backlog()->viewport(), Qt::LeftButton, {}, titel.center());
    EXPECT_EQ(geoeffnet, std::vector<QUuid>{projekt().aufgaben[0].id});

    // The tab stays open while its project is taken from the store, so it has to swap its content
    // for the note by itself, which happens in a later turn of the event loop.
    projects->remove(projekt(), *sessions);
    ASSERT_TRUE(warteBis([&] { return view->nichtGefunden(); }));
    // With an id that was never in the store the note is there straight after construction,
    // without a wait.
    SprintSection fremd(*projects, QStringLiteral("gibt-es-nicht"), [](const QUuid&) {});
    EXPECT_TRUE(fremd.nichtGefunden());
}

} // namespace
} // namespace kx::test
