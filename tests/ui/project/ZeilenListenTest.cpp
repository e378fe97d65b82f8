/*
 * Checks that the row lists on the project tabs have a row for every record once they are scrolled
 * to the end. A project is filled with 40 records of each kind, and the test goes through the
 * visible tabs for two project methods. On each tab the empty project is shown first, then the
 * full one replaces it in the store, so the lists have to grow while they are on the screen. After
 * the scrolling, the names of lists with gaps are collected, and there must be none.
 */
#include "ui/project/ProjektFixture.h"

#include "support/BisZumEnde.h"
#include "ui/kit/ProjectTab.h"

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// A project with many records of every kind a tab lists.
Project reichesProjekt(Project p, Projektmethode methode)
{
    constexpr int viele = 40;
    // The project comes in by value and is only added to, so it keeps the id of the stored one and
    // can take its place there.
    p.methode = methode;
    const auto id = [] { return QUuid::createUuid(); };
    for (int i = 0; i < viele; ++i) {
        const QString n = QString::number(i + 1);
        ProjektFirma firma{.id = id(), .name = u"Firma "_s + n};
        p.firmen.push_back(firma);
        Beteiligter b{.id = id(), .name = u"Person "_s + n, .funktion = u"Rolle "_s + n};
        // Odd indexes get a company, so half of the 40 people have one and the other half have
        // none.
        if (i % 2)
            b.firmaId = firma.id;
        p.beteiligte.push_back(b);
        p.raci.push_back({.id = id(), .aufgabe = u"Leistung "_s + n, .responsible = b.name});
        ProjektGate gate{.id = id(), .name = u"Gate "_s + n};
        p.gates.push_back(gate);
        ProjektAufgabe aufgabe{.id = id(), .titel = u"Aufgabe "_s + n};
        aufgabe.verantwortlichId = b.id;
        // The first four tasks hang on a gate of their own and the other 36 on none, so both
        // groups occur.
        if (i < 4)
            aufgabe.gateId = gate.id;
        p.aufgaben.push_back(aufgabe);
        p.risiken.push_back({.id = id(), .titel = u"Risiko "_s + n});
        p.rueckmeldungen.push_back({.id = id(), .aufgabeId = aufgabe.id, .text = u"Rückmeldung "_s + n});
        p.wissen.push_back({.id = id(), .name = u"System "_s + n});
        p.sprints.push_back({.id = id(), .name = u"Sprint "_s + n});
        p.dokumente.push_back({.id = id(), .name = u"Dokument "_s + n + u".pdf"_s});
        p.aktenplan.push_back({.id = id(), .name = u"Ordner "_s + n});
    }
    // Three processes with 40 steps each, the first four of them done, give long lists inside the
    // cards of a tab too.
    for (int lauf = 0; lauf < 3; ++lauf) {
        ProzessInstanz prozess{.id = id(), .name = u"Ablauf "_s + QString::number(lauf + 1)};
        for (int i = 0; i < viele; ++i)
            prozess.punkte.push_back({.id = id(), .titel = u"Punkt "_s + QString::number(i + 1), .erledigt = i < 4});
        p.prozesse.push_back(prozess);
    }
    return p;
}

class ZeilenListenTest : public ProjektFixture {};

// Each tab, at the end of its page and in the cards on it: scrolled to the
// end, every record of every row list has its row.
TEST_F(ZeilenListenTest, EveryRowListOfEveryTabReachesItsLastRecord)
{
    for (const Projektmethode methode : {Projektmethode::hybrid, Projektmethode::kanban}) {
        const Project neu = projects->create(u"Neubau"_s);
        EXPECT_TRUE(projects->aendern(neu.id, [&](Project& x) { x.methode = methode; }));
        // Copied after the method was set, so going back to this state for each tab removes the
        // records but keeps the method.
        const Project leer = *projects->project(neu.id);
        const Project reich = reichesProjekt(leer, methode);
        for (const ProjectTab tab : sichtbareTabs(&reich)) {
            SCOPED_TRACE(label(tab).toStdString());
            // The tab is shown on the empty project, then its records come, as from a sync.
            EXPECT_TRUE(projects->aendern(neu.id, [&](Project& x) { x = leer; }));
            ProjectDetail& s = oeffnen(*projects->project(neu.id));
            s.setTab(tab);
            s.show();
            QApplication::processEvents();
            EXPECT_TRUE(projects->aendern(neu.id, [&](Project& x) { x = reich; }));
            bisZumEnde(&s);
            // Comparing with an empty list makes a failure print which lists have gaps.
            EXPECT_EQ(listenMitLuecken(&s), QStringList());
        }
    }
}

} // namespace
} // namespace kx::test
