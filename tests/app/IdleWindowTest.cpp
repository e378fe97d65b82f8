#include "base/Clock.h"
#include "support/AppFixture.h"
#include "support/Zeichnungen.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SidebarMode.h"

#include <QTest>

namespace kx {
namespace {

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
        ModalQuestion::reset();
        stores();
        Project p = projects->create(QStringLiteral("Ährental & Co"));
        for (int tage : {-3, 0, 4}) {
            ProjektAufgabe t;
            t.id = QUuid::createUuid();
            t.titel = QStringLiteral("Aufgabe %1").arg(tage);
            t.faellig = Date::fromDateTime(jetzt.addDays(tage));
            p.aufgaben.push_back(t);
        }
        projects->update(p);
        projektId = p.id;
        LoseAufgabe lose = LoseAufgabe::neu();
        lose.titel = QStringLiteral("Angebot nachfassen");
        lose.faellig = Date::fromDateTime(jetzt.addDays(-1));
        personen->setLoseAufgaben({lose});
        personen->save();
    }

    QString projektId;
};

TEST_F(IdleWindowTest, ScreensWithDueDatesPaintNothingWhileIdle)
{
    MainWindow& w = fenster();
    w.resize(1600, 1000);
    w.show();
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
        EXPECT_EQ(zeichnungen.imLeerlauf(), 0) << fall.name << " repaints itself while idle";
    }
}

} // namespace
} // namespace kx
