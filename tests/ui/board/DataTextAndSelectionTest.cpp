/*
 * Checks two things that break quietly when project data reaches Qt widgets: a name with an
 * ampersand in a menu, and the current row of a list whose rows shift. Both tests write the
 * project through the store, let the view follow and then read the widgets as a user would meet
 * them. The cases of the second test share one view and build on each other, so their order
 * matters.
 */
#include "BoardFixture.h"

#include "ui/board/EintragListe.h"
#include "ui/board/EintragModell.h"
#include "ui/board/GateSection.h"
#include "ui/board/ProjectTasksView.h"
#include "ui/board/ZuordnenView.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;
using namespace Qt::StringLiterals;

class DataTextAndSelectionTest : public BoardFixture {};

// Every entry of a menu as Qt shows it: a lone "&" would mark a mnemonic and vanish.
QStringList sichtbar(QMenu& menu)
{
    Q_EMIT menu.aboutToShow();
    QStringList out;
    // iconText() drops single ampersands and turns a doubled one into one. An entry set as "R&&D"
    // therefore comes out as "R&D", while an unescaped "R&D" would come out as "RD" and fail the
    // check.
    for (QAction* a : menu.actions())
        out << a->iconText();
    return out;
}

TEST_F(DataTextAndSelectionTest, ParticipantNamesInTheAssignmentMenusShowTheirAmpersand)
{
    aendern([&](Project& p) {
        p.beteiligte = {beteiligter(u"R&D"_s)};
        p.aufgaben = {eintrag(u"Statik"_s)};
    });
    ZuordnenView view(*projects, projektId, [] {});
    view.show();
    QCoreApplication::processEvents();

    struct Fall {
        const char* wo;
        std::function<QMenu*()> menu;
    };
    // Owned here, because the table below takes just a plain pointer to it that must last through
    // the loop.
    std::unique_ptr<QMenu> zeilenMenu = view.zeilenMenu(0);
    const Fall faelle[] = {
        {"row menu", [&] { return zeilenMenu.get(); }},
        {"all on one", [&] { return view.findChild<QToolButton*>(u"alleAuf"_s)->menu(); }},
    };
    for (const Fall& fall : faelle) {
        QMenu* menu = fall.menu();
        ASSERT_NE(menu, nullptr) << fall.wo;
        const QStringList eintraege = sichtbar(*menu);
        EXPECT_TRUE(eintraege.contains(u"R&D"_s)) << fall.wo << ": " << eintraege.join(u" | "_s).toStdString();
    }
}

// The keyboard's row stays on its entry when another entry leaves the open
// rows or a new one comes before it; Enter then opens that entry.
TEST_F(DataTextAndSelectionTest, TheCurrentRowOfAGateListFollowsItsEntryWhenTheRowsChange)
{
    const ProjektGate g = gate(u"Rohbau"_s);
    const ProjektAufgabe a = eintrag(u"Aushub"_s, Art::task, g.id);
    const ProjektAufgabe b = eintrag(u"Bodenplatte"_s, Art::task, g.id);
    const ProjektAufgabe c = eintrag(u"Decke"_s, Art::task, g.id);
    aendern([&](Project& p) {
        p.gates = {g};
        p.aufgaben = {a, b, c};
    });
    std::vector<QUuid> geoeffnet;
    ProjectTasksView view(*projects, *personen, projektId, [&](const QUuid& id) { geoeffnet.push_back(id); });
    view.resize(1200, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    auto* karte = view.findChild<GateSection*>();
    ASSERT_NE(karte, nullptr);
    EintragListe* liste = karte->liste();
    liste->setFocus();
    // Decke sits at row 2 behind Aushub and Bodenplatte. Once Aushub is done it moves up to row 1,
    // and Vorab in front pushes it back to row 2, so a view that kept the bare row number would be
    // caught by the first case.
    liste->setCurrentIndex(liste->model()->index(2, 0));
    ASSERT_EQ(liste->modell().eintrag(2)->id, c.id);

    struct Fall {
        const char* aenderung;
        std::function<void(Project&)> f;
    };
    const Fall faelle[] = {
        {"the first entry is done", [&](Project& p) { p.aufgaben[0].status = Status::abgenommen; }},
        {"a new entry comes first", [&](Project& p) { p.aufgaben.insert(p.aufgaben.begin(), eintrag(u"Vorab"_s, Art::task, g.id)); }},
    };
    for (const Fall& fall : faelle) {
        aendern(fall.f);
        QCoreApplication::processEvents();
        const QModelIndex jetzt = liste->currentIndex();
        ASSERT_TRUE(jetzt.isValid()) << fall.aenderung << ": the current row is lost";
        const ProjektAufgabe* e = liste->modell().eintrag(jetzt.row());
        ASSERT_NE(e, nullptr) << fall.aenderung;
        EXPECT_EQ(e->titel, c.titel) << fall.aenderung;
        // Cleared for each case, so the comparison below also fails when Return opens more than
        // one entry.
        geoeffnet.clear();
        QTest::keyClick(liste, Qt::Key_Return);
        EXPECT_EQ(geoeffnet, std::vector<QUuid>{c.id}) << fall.aenderung;
    }
}

} // namespace
} // namespace kx::test
