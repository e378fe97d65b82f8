/*
 * Checks that a task's remaining effort reads the same in the Board row, the pool rows and the
 * inspector. Each case stores a project with a single task, opens its page on the Board, reads the
 * figure there and then opens the task in the inspector. The first test compares with figures
 * written out in its table, which pins the calculation itself. The second takes its target from
 * Aufwand::restaufwandPT and so checks that the inspector agrees with that function and offers the
 * input field only where it should.
 */
#include "base/ZahlText.h"
#include "planning/Aufwand.h"
#include "planning/PoolEintrag.h"
#include "ui/board/EintragListe.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/inspector/TaetigkeitenBlock.h"
#include "ui/kit/ZahlFeld.h"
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
        // Only the first row of each list is painted, which is enough because the projects here
        // hold one task. Empty lists are skipped, as they have no index to paint.
        for (EintragListe* liste : s.tabInhalt()->findChildren<EintragListe*>()) {
            if (liste->model()->rowCount() == 0)
                continue;
            QStyleOptionViewItem option;
            option.initFrom(liste);
            // A fixed, wide row makes the result independent of the size the list has on the
            // screen.
            option.rect = QRect(0, 0, 1100, 40);
            TextFang fang;
            QPainter maler(&fang);
            // The delegate paints onto a device that records texts, so the test sees what a user
            // would read and not what the model holds.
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
    // Eight booked hours make a day: 3 days less 4 hours leave 2,5, and 3 less 1.5 hours leave
    // 2.8125, written as 2,8. An estimate of 1 with 12 hours booked would give -0.5; it stops at
    // zero, which the inspector shows as "0,0 PT" while Board and pools show nothing. The open
    // sub-tasks add up to 1.0 + 0.5 = 1,5.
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
        // Read again because p was copied before the task was added, and the page and the pool
        // functions take the project as an argument.
        p = *projects->project(p.id);

        ProjectDetail& s = oeffnen(p);
        s.show();
        s.setTab(ProjectTab::board);
        QCoreApplication::processEvents();
        EXPECT_EQ(boardRest(s), f.erwartet);

        const PoolZeile pool = PoolZeile::von(Arbeitspool::PoolEintrag{.aufgabe = a}, p);
        EXPECT_EQ(pool.rest, f.erwartet);
        // No value becomes an empty string, so it can be compared with the same empty expectation
        // as the Board.
        EXPECT_EQ(TenantPoolDelegate::aufwandText(a, p).value_or(QString()), f.erwartet);

        s.openTask(a.id);
        QCoreApplication::processEvents();
        auto* inspektor = s.findChild<AufgabenInspektor*>();
        ASSERT_TRUE(inspektor);
        QLabel* wert = inspektor->planung()->restWert();
        // An empty expectation means that the label is hidden. The next check then wants the input
        // field in its place, so exactly one of the two is visible.
        EXPECT_EQ(wert->isVisibleTo(inspektor) ? wert->text() : QString(), f.inspektor);
        EXPECT_EQ(inspektor->planung()->rest()->isVisibleTo(inspektor), f.inspektor.isEmpty())
            << "a typed rest that counts for nothing is not offered";
        if (!f.subtasks.empty())
            EXPECT_EQ(inspektor->planung()->restHerkunft()->text(), u"aus Subtasks"_s);
        // Closes the page before the next case creates and changes its project, so no old page
        // reacts to those changes.
        screen.reset();
    }
}

// Wherever the inspector shows a remaining effort it is the one value of
// the shared function, for every kind of entry; a typed rest is offered only
// where it is what counts.
TEST_F(RestaufwandTest, TheInspectorShowsTheOneRemainingEffortOfEveryEntry)
{
    using Art = ProjektAufgabe::Art;
    using Status = ProjektAufgabeStatus;
    struct Fall {
        const char* name;
        Art art;
        Status status;
        std::optional<double> rest;
        // Whether the input field for the rest is visible.
        bool eingebbar;
        std::vector<Status> subtasks = {}; // each with a rest of 1
        std::vector<double> stunden = {};
    };
    // Only the two open tasks without sub-tasks or bookings let the rest be typed. A finished
    // task, an appointment or a sub-task takes the field away, even where a rest of 2.0 had been
    // typed before.
    const std::vector<Fall> faelle = {
        {"open, typed", Art::task, Status::inBearbeitung, 2.0, true},
        {"open, nothing typed: the estimate", Art::task, Status::inBearbeitung, std::nullopt, true},
        {"done, typed", Art::task, Status::abgenommen, 2.0, false},
        {"done, booked", Art::task, Status::abgenommen, 2.0, false, {}, {4}},
        {"done with an open sub-task", Art::task, Status::abgenommen, 2.0, false, {Status::inBearbeitung, Status::abgenommen}},
        {"open with sub-tasks", Art::task, Status::inBearbeitung, 2.0, false, {Status::geplant}},
        {"appointment, typed", Art::termin, Status::geplant, 2.0, false},
        {"appointment, booked", Art::termin, Status::geplant, 2.0, false, {}, {4}},
        {"appointment with a sub-task", Art::termin, Status::geplant, 2.0, false, {Status::geplant}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Project p = projects->create(u"Neubau"_s);
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = u"Statik"_s;
        a.art = f.art;
        a.status = f.status;
        // Estimate 3, typed rest 2 and sub-task rest 1 all differ, so a figure taken from the
        // wrong source does not match by chance.
        a.aufwandPT = 3.0;
        a.restaufwandPT = f.rest;
        for (Status s : f.subtasks)
            a.subtasks.push_back(SubAufgabe{.id = QUuid::createUuid(), .status = s, .restaufwandPT = 1.0});
        for (double h : f.stunden)
            a.taetigkeiten.push_back(Taetigkeit{.id = QUuid::createUuid(), .stunden = h});
        ASSERT_TRUE(projects->aendern(p.id, [&](Project& x) { x.aufgaben = {a}; }));
        p = *projects->project(p.id);
        // The target comes from the shared function, and no value counts as 0. It is worked out
        // from the project as stored, sub-tasks and bookings included.
        const double soll = Aufwand::restaufwandPT(a, p).value_or(0);

        ProjectDetail& s = oeffnen(p);
        s.show();
        s.setTab(ProjectTab::board);
        QCoreApplication::processEvents();
        s.openTask(a.id);
        QCoreApplication::processEvents();
        auto* inspektor = s.findChild<AufgabenInspektor*>();
        ASSERT_TRUE(inspektor);
        PlanungsBlock& planung = *inspektor->planung();
        ZahlFeld* feld = planung.rest();
        EXPECT_EQ(feld->isVisibleTo(inspektor), f.eingebbar);
        if (feld->isVisibleTo(inspektor)) {
            // With nothing typed the field is empty and shows the effort as its placeholder, so
            // that is read instead. Comparing numbers keeps the check free of how the field writes
            // them.
            const QString gezeigt = feld->text().isEmpty() ? feld->placeholderText() : feld->text();
            EXPECT_EQ(ZahlText::lesen(gezeigt).wert, soll) << gezeigt.toStdString();
        }
        // Compared only where the label is visible; the table fixes the visibility of the input
        // field alone.
        if (planung.restWert()->isVisibleTo(inspektor))
            EXPECT_EQ(planung.restWert()->text(), ZahlText::personentage(soll));
        // The totals of the booked work can carry a "Rest" of their own, which has to be the same
        // value; entries with other labels are passed over.
        for (const auto& [label, wert] : inspektor->taetigkeiten()->summen())
            if (label == u"Rest"_s)
                EXPECT_EQ(wert, ZahlText::personentage(soll));
        screen.reset();
    }
}

} // namespace
} // namespace kx::test
