#include "planning/PoolEintrag.h"
#include "ui/board/EintragListe.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/kit/ProjectTab.h"
#include "ui/planning/PoolModell.h"
#include "ui/steering/TenantPoolDelegate.h"

#include "ProjektFixture.h"
#include "support/TextFang.h"
#include "support/Warten.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class RestaufwandTest : public ProjektFixture {
protected:
    // The "… PT" text the Board paints in the task's row; empty when none.
    static QString boardRest(ProjectDetail& s)
    {
        for (EintragListe* liste : s.tabInhalt()->findChildren<EintragListe*>()) {
            if (liste->model()->rowCount() == 0)
                continue;
            QStyleOptionViewItem option;
            option.initFrom(liste);
            option.rect = QRect(0, 0, 1100, 40);
            TextFang fang;
            QPainter maler(&fang);
            liste->itemDelegate()->paint(&maler, option, liste->model()->index(0, 0));
            maler.end();
            for (const TextFang::Text& t : fang.texte)
                if (t.text.endsWith(u" PT"_s))
                    return t.text;
        }
        return {};
    }
};

// The Board row, the pool rows and the inspector show one remaining effort
// for a task: once time is booked against an estimate, the booked days count
// against it, whatever rest was typed before the bookings.
TEST_F(RestaufwandTest, BoardPoolAndInspectorShowOneRemainingEffort)
{
    struct Fall {
        const char* name;
        std::optional<double> aufwand;
        std::optional<double> rest;
        std::vector<double> stunden;
        QString erwartet; // as the Board and the pools write it
        QString inspektor; // the same figure, where the inspector shows it as text
        std::vector<std::optional<double>> subtasks = {}; // the rest of each open sub-task
    };
    const std::vector<Fall> faelle = {
        {"booked against the estimate", 3.0, 2.0, {4}, u"2,5 PT"_s, u"2,5 PT"_s},
        {"no bookings: the typed rest", 3.0, 2.0, {}, u"2,0 PT"_s, {}},
        {"booked without estimate: the typed rest", std::nullopt, 2.0, {4}, u"2,0 PT"_s, u"2,0 PT"_s},
        {"written with one decimal", 3.0, std::nullopt, {1.5}, u"2,8 PT"_s, u"2,8 PT"_s},
        {"booked past the estimate", 1.0, 2.0, {12}, {}, u"0,0 PT"_s},
        // Sub-tasks decide over the typed rest (one without its own counts half a day).
        {"open sub-tasks", 3.0, 2.0, {}, u"1,5 PT"_s, u"1,5 PT"_s, {1.0, std::nullopt}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Project p = projects->create(u"Neubau"_s);
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = u"Statik"_s;
        a.aufwandPT = f.aufwand;
        a.restaufwandPT = f.rest;
        for (double h : f.stunden) {
            Taetigkeit t;
            t.id = QUuid::createUuid();
            t.stunden = h;
            a.taetigkeiten.push_back(t);
        }
        for (const std::optional<double>& rest : f.subtasks)
            a.subtasks.push_back(SubAufgabe{.id = QUuid::createUuid(), .restaufwandPT = rest});
        EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.aufgaben = {a}; }));
        p = *projects->project(p.id);

        ProjectDetail& s = oeffnen(p);
        s.show();
        s.setTab(ProjectTab::board);
        QCoreApplication::processEvents();
        EXPECT_EQ(boardRest(s), f.erwartet);

        const PoolZeile pool = PoolZeile::von(Arbeitspool::PoolEintrag{.aufgabe = a}, p);
        EXPECT_EQ(pool.rest, f.erwartet);
        EXPECT_EQ(TenantPoolDelegate::aufwandText(a, p).value_or(QString()), f.erwartet);

        s.openTask(a.id);
        QCoreApplication::processEvents();
        auto* inspektor = s.findChild<AufgabenInspektor*>();
        ASSERT_TRUE(inspektor);
        QLabel* wert = inspektor->planung()->restWert();
        EXPECT_EQ(wert->isVisibleTo(inspektor) ? wert->text() : QString(), f.inspektor);
        EXPECT_EQ(inspektor->planung()->rest()->isVisibleTo(inspektor), f.inspektor.isEmpty())
            << "a typed rest that counts for nothing is not offered";
        if (!f.subtasks.empty())
            EXPECT_EQ(inspektor->planung()->restHerkunft()->text(), u"aus Subtasks"_s);
        screen.reset();
    }
}

} // namespace
} // namespace kx::test
