#include "base/Clock.h"
#include "selftest/DemoSeed.h"
#include "ui/kit/ProjectTab.h"
#include "ui/main/DetailStapel.h"
#include "ui/project/ProjectDetail.h"

#include "ProjektFixture.h"
#include "support/SichtbareTexte.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Every screen that follows a record, whether it follows through the record
// watcher or keeps its rows by id, must show after a change from outside
// what the same screen shows when built fresh on the new state. The change
// is the sync's kind: records replaced whole, their texts, names, codes and
// dates new, their lists as long as before and their ids the same.
class FolgenWieFrischTest;

struct Ort {
    const char* name;
    // Opens the place in a window and answers the screen to read there.
    std::function<QWidget*(MainWindow&, FolgenWieFrischTest&)> oeffnen;
};

class FolgenWieFrischTest : public ProjektFixture, public ::testing::WithParamInterface<Ort> {
public:
    using AppFixture::personen;
    using AppFixture::projects;

    void SetUp() override
    {
        ProjektFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        DemoSeed::Arbeitsplatz demo = DemoSeed::bauen(QDate(2026, 3, 9));
        personen->uebernimm(demo.pool, 1);
        for (Project& p : demo.projekte) {
            ergaenzen(p);
            projects->applyFromSync(p);
        }
        projektId = demo.projekte.front().id;
        for (const Project& p : demo.projekte)
            if (p.sprints.size() > projects->project(projektId)->sprints.size())
                sprintProjektId = p.id;
        meetingId = u"m-1"_s;
        Session s;
        s.id = meetingId;
        s.title = u"Baubesprechung"_s;
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
        s.status = SessionStatus::analyzed;
        s.projectId = projektId;
        Analysis a;
        a.summary = u"Fassade besprochen."_s;
        a.teilnehmer = {u"Eva Rot"_s};
        a.entscheidungen = {u"Muster B"_s};
        Thema t;
        t.id = QUuid::createUuid();
        t.titel = u"Fassade"_s;
        t.punkte = {u"Muster liegt vor"_s};
        t.ergebnis = u"freigegeben"_s;
        a.themen = {t};
        Todo todo;
        todo.id = QUuid::createUuid();
        todo.aufgabe = u"Angebot einholen"_s;
        todo.owner = u"Eva Rot"_s;
        todo.frist = u"bis Freitag"_s;
        a.todos = {todo};
        s.analysis = a;
        sessions->add(s);
    }
    void TearDown() override
    {
        frisch.reset();
        Clock::reset();
        ProjektFixture::TearDown();
    }

    // What the demo lacks for some tabs: a risk, a knowledge entry.
    static void ergaenzen(Project& p)
    {
        ProjektRisiko r;
        r.id = QUuid::createUuid();
        r.titel = u"Lieferverzug Fassade"_s;
        p.risiken.push_back(r);
        WissensEintrag w;
        w.id = QUuid::createUuid();
        w.name = u"Ablageplan"_s;
        p.wissen.push_back(w);
    }

    // The sync's change: every text a screen shows from the record is new.
    static void veraendern(Project& p)
    {
        p.name += u" (neu)"_s;
        p.kuerzel = p.kuerzel.isEmpty() ? u"NEU"_s : p.kuerzel + u"X"_s;
        p.notes += u" Nachtrag."_s;
        for (Beteiligter& b : p.beteiligte)
            b.name += u"-Berg"_s;
        for (ProjektGate& g : p.gates)
            g.name += u" neu"_s;
        for (Sprint& s : p.sprints)
            s.name += u" neu"_s;
        for (ProjektRisiko& r : p.risiken)
            r.titel += u" neu"_s;
        for (WissensEintrag& w : p.wissen)
            w.name += u" neu"_s;
        for (ProzessInstanz& i : p.prozesse)
            i.name += u" neu"_s;
        for (ProjektAufgabe& a : p.aufgaben) {
            a.titel += u" neu"_s;
            if (a.faellig)
                a.faellig = a.faellig->addSeconds(86400);
            if (!a.verantwortlich.isEmpty())
                a.verantwortlich += u"-Berg"_s;
        }
    }
    void alleVeraendern()
    {
        for (const Project& alt : projects->projects()) {
            Project p = alt;
            veraendern(p);
            projects->applyFromSync(p);
        }
        PersonStore::Datei pool = personen->datei();
        for (Person& x : pool.personen)
            x.name += u"-Berg"_s;
        for (Team& t : pool.teams)
            t.name += u" neu"_s;
        personen->uebernimm(pool, 2);
        Session s = *sessions->session(meetingId);
        s.title += u" (neu)"_s;
        Analysis& a = *s.analysis;
        a.summary += u" Nachtrag."_s;
        a.teilnehmer[0] = u"Eva Roth"_s;
        a.entscheidungen[0] += u" gilt"_s;
        a.themen[0].titel += u" Nord"_s;
        a.themen[0].punkte[0] += u" seit Montag"_s;
        a.themen[0].ergebnis += u" mit Auflage"_s;
        a.todos[0].aufgabe += u" bis Freitag"_s;
        a.todos[0].owner = u"Eva Roth"_s;
        a.todos[0].frist = u"bis Montag"_s;
        sessions->applyFromSync(s);
    }

    // One turn of the event loop, and the deletions it posted.
    static void runde()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<MainWindow> neuesFenster()
    {
        auto w = std::make_unique<MainWindow>(umgebung());
        w->resize(1600, 1000);
        w->show();
        return w;
    }

public:
    QString projektId;
    QString sprintProjektId;
    QString meetingId;

protected:
    std::unique_ptr<MainWindow> frisch;
};

QWidget* projektTab(MainWindow& w, const QString& id, ProjectTab tab)
{
    w.openProject(id);
    ProjectDetail* s = w.projectDetail();
    if (!s)
        return nullptr;
    s->setTab(tab);
    return s;
}

auto tab(ProjectTab t, bool sprints = false)
{
    return [t, sprints](MainWindow& w, FolgenWieFrischTest& f) {
        return projektTab(w, sprints ? f.sprintProjektId : f.projektId, t);
    };
}

// The project tabs with what they hold, the inspector, the meeting page and
// the person page: every screen that follows a record through the watcher
// or keeps rows by id stands on one of them.
const std::vector<Ort> orte = {
    {"Uebersicht", tab(ProjectTab::uebersicht)},
    {"Arbeitspool", tab(ProjectTab::pool)},
    {"Board", tab(ProjectTab::board)},
    {"Sprints", tab(ProjectTab::sprints, true)},
    {"Fluss", tab(ProjectTab::fluss, true)},
    {"Zeitplan", tab(ProjectTab::zeitplan)},
    {"Budget", tab(ProjectTab::budget)},
    {"Auswertung", tab(ProjectTab::auswertung)},
    {"Regeln", tab(ProjectTab::regeln)},
    {"Status", tab(ProjectTab::status)},
    {"Team", tab(ProjectTab::team)},
    {"Risiken", tab(ProjectTab::risiken)},
    {"Dokumente", tab(ProjectTab::akten)},
    {"Wissen", tab(ProjectTab::wissen)},
    {"Inspektor",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         QWidget* s = projektTab(w, f.projektId, ProjectTab::board);
         const Project* p = f.projects->project(f.projektId);
         if (!s || p->aufgaben.empty())
             return nullptr;
         w.projectDetail()->openTask(p->aufgaben.front().id);
         return s;
     }},
    {"Meeting",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         w.openMeeting(f.meetingId);
         return w.detailStapel();
     }},
    {"Person",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         w.openPerson(f.personen->personen().front().id);
         return w.detailStapel();
     }},
};

TEST_P(FolgenWieFrischTest, ShowsWhatAFreshScreenShows)
{
    MainWindow& gefolgt = fenster();
    gefolgt.resize(1600, 1000);
    gefolgt.show();
    QWidget* vorher = GetParam().oeffnen(gefolgt, *this);
    ASSERT_TRUE(vorher);
    runde();
    const QStringList zuvor = sichtbareTexte(*vorher);

    alleVeraendern();
    runde();

    frisch = neuesFenster();
    QWidget* neu = GetParam().oeffnen(*frisch, *this);
    ASSERT_TRUE(neu);
    runde();
    const QStringList gefolgteTexte = sichtbareTexte(*vorher);
    const QStringList frischeTexte = sichtbareTexte(*neu);
    EXPECT_GT(frischeTexte.size(), 3);
    EXPECT_NE(zuvor, frischeTexte) << "the change shows on the screen";
    EXPECT_EQ(gefolgteTexte.join(u'\n').toStdString(), frischeTexte.join(u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Orte, FolgenWieFrischTest, ::testing::ValuesIn(orte),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kx::test
