#include "app/PaletteView.h"
#include "app/SearchView.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "base/Tageswechsel.h"
#include "planning/Kalendertag.h"
#include "selftest/DemoSeed.h"
#include "time/ZeitTracker.h"
#include "ui/admin/ProjektVerlaufView.h"
#include "ui/kit/ProjectTab.h"
#include "ui/main/DetailStapel.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/NameFixView.h"
#include "ui/meeting/RecordingCard.h"
#include "ui/overview/DokumentRow.h"
#include "ui/planning/MeldenView.h"
#include "ui/project/ProjectDetail.h"
#include "ui/steering/SteuerungView.h"
#include "ui/steering/SteuerungsRechner.h"
#include "ui/time/ZeitNachtragenView.h"
#include "ui/time/ZeitnachweisView.h"

#include "ProjektFixture.h"
#include "support/BisZumEnde.h"
#include "support/SichtbareTexte.h"
#include "support/Sprache.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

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
    // Besides the sync's change, records come and go, change their status
    // and person and move between the groups the screen shows.
    bool umbauen = false;
    // True once work the screen started off the UI thread has come back.
    std::function<bool(QWidget&)> ruhig = [](QWidget&) { return true; };
    // Done on the followed screen before the change: an action whose save
    // fails, its file writable again before the change is saved.
    std::function<void(QWidget&, FolgenWieFrischTest&)> vorher = {};
};

void PrintTo(const Ort& ort, std::ostream* os)
{
    *os << ort.name;
}

// The lines where two readings part, with a little context, for the failure message.
std::string unterschied(const QStringList& gefolgt, const QStringList& frisch)
{
    qsizetype vorn = 0;
    while (vorn < gefolgt.size() && vorn < frisch.size() && gefolgt[vorn] == frisch[vorn])
        ++vorn;
    qsizetype hinten = 0;
    while (hinten < gefolgt.size() - vorn && hinten < frisch.size() - vorn
           && gefolgt[gefolgt.size() - 1 - hinten] == frisch[frisch.size() - 1 - hinten])
        ++hinten;
    const auto stueck = [&](const QStringList& l) {
        const qsizetype von = std::max<qsizetype>(0, vorn - 2);
        const qsizetype bis = std::min(l.size(), l.size() - hinten + 2);
        return l.mid(von, bis - von).join(u'\n').toStdString();
    };
    return "followed:\n" + stueck(gefolgt) + "\n--- fresh:\n" + stueck(frisch);
}

class FolgenWieFrischTest : public ProjektFixture, public ::testing::WithParamInterface<Ort> {
public:
    using AppFixture::personen;
    using AppFixture::projects;
    using AppFixture::sessions;
    using AppFixture::sync;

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
        window.reset();
        zeit.reset();
        Clock::reset();
        ProjektFixture::TearDown();
    }

    // What the demo lacks for some tabs: a risk, a knowledge entry, notes,
    // an open task with bookings (its remaining effort reads the hours per day).
    static void ergaenzen(Project& p)
    {
        for (ProjektAufgabe& a : p.aufgaben)
            if (a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabeStatus::abgenommen && a.aufwandPT
                && a.taetigkeiten.empty()) {
                a.taetigkeiten.push_back({.id = QUuid::createUuid(), .datum = a.createdAt, .stunden = 6, .notiz = u"Umsetzung"_s});
                break;
            }
        for (const QString& text : {u"Rückruf Bauherr: Fassade Muster B"_s, u"Telefonat Statik"_s}) {
            Notiz n;
            n.id = QUuid::createUuid();
            n.projektId = p.id;
            n.zustand = Notiz::Zustand::offen;
            n.erstelltAm = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
            n.fassungen = {NotizFassung::neu(1, text, std::nullopt)};
            p.notizen.push_back(n);
        }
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
            if (!a.kategorie.isEmpty())
                a.kategorie += u" neu"_s;
            if (a.faellig)
                a.faellig = a.faellig->addSeconds(86400);
            if (!a.verantwortlich.isEmpty())
                a.verantwortlich += u"-Berg"_s;
        }
    }
    // Later syncs change one project setting each, which screens derive what
    // they show from: the records stay, what their rows read from them not.
    static inline const std::vector<std::function<void(Project&)>> einstellungen = {
        [](Project& p) { p.stundenProTag = p.stundenProTag.value_or(8.0) / 2; },
        [](Project& p) {
            p.schaetzEinheit = p.schaetzEinheit == Schaetzeinheit::pt ? Schaetzeinheit::storyPoints : Schaetzeinheit::pt;
        },
        [](Project& p) { p.kuerzel += u"K"_s; },
        [](Project& p) {
            if (p.methode == Projektmethode::wasserfall || p.methode == Projektmethode::scrum)
                p.methode = Projektmethode::hybrid;
        },
    };
    void einstellungVeraendern(const std::function<void(Project&)>& einstellung)
    {
        for (const Project& alt : projects->projects()) {
            Project p = alt;
            einstellung(p);
            projects->applyFromSync(p);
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
        for (Skill& k : pool.skills)
            k.name += u" neu"_s;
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

    // Records come and go, change status and person, move between groups:
    // in the open project, its bookings and notes, the people pool with its
    // teams, loose to-dos and process templates.
    void umbauen()
    {
        Project p = *projects->project(projektId);
        ASSERT_GE(p.aufgaben.size(), 3u);
        ASSERT_GE(p.beteiligte.size(), 2u);
        std::vector<ProjektAufgabe*> mitPerson;
        for (ProjektAufgabe& a : p.aufgaben)
            if (a.art == ProjektAufgabe::Art::task && a.verantwortlichId)
                mitPerson.push_back(&a);
        ASSERT_GE(mitPerson.size(), 2u);
        mitPerson[0]->status = ProjektAufgabeStatus::abgenommen;
        mitPerson[0]->erledigtAm = Date::fromDateTime(Clock::now());
        mitPerson[0]->fortschritt = 100;
        const Beteiligter& andere = *std::ranges::find_if(
            p.beteiligte, [&](const Beteiligter& b) { return b.id != *mitPerson[1]->verantwortlichId; });
        mitPerson[1]->verantwortlichId = andere.id;
        mitPerson[1]->verantwortlich = andere.name;
        mitPerson[1]->status = ProjektAufgabeStatus::inBearbeitung;
        for (ProjektAufgabe& a : p.aufgaben)
            if (!a.taetigkeiten.empty()) {
                a.taetigkeiten.erase(a.taetigkeiten.begin());
                break;
            }
        mitPerson[1]->taetigkeiten.push_back({.id = QUuid::createUuid(),
                                              .datum = Date::fromDateTime(Clock::now()),
                                              .stunden = 2.5,
                                              .notiz = u"Abstimmung Gerüst"_s,
                                              .personId = personen->personen().front().id});
        p.aufgaben.pop_back();
        ProjektAufgabe neu;
        neu.id = QUuid::createUuid();
        neu.titel = u"Gerüst abbauen"_s;
        neu.status = ProjektAufgabeStatus::geplant;
        neu.faellig = Date::fromDateTime(Clock::now().addDays(1));
        neu.verantwortlichId = p.beteiligte.front().id;
        neu.verantwortlich = p.beteiligte.front().name;
        neu.aufwandPT = 2;
        p.aufgaben.push_back(neu);
        if (!p.notizen.empty())
            p.notizen.erase(p.notizen.begin());
        Notiz notiz;
        notiz.id = QUuid::createUuid();
        notiz.projektId = p.id;
        notiz.zustand = Notiz::Zustand::offen;
        notiz.erstelltAm = Date::fromDateTime(Clock::now());
        notiz.fassungen = {NotizFassung::neu(1, u"Gespräch Gerüstbauer"_s, std::nullopt)};
        p.notizen.push_back(notiz);
        projects->applyFromSync(p);

        PersonStore::Datei pool = personen->datei();
        ASSERT_GE(pool.teams.size(), 2u);
        ASSERT_GE(pool.personen.size(), 6u);
        ASSERT_GE(pool.loseAufgaben.size(), 3u);
        ASSERT_GE(pool.prozessvorlagen.size(), 2u);
        Person nora = pool.personen.front();
        nora.id = QUuid::createUuid();
        nora.name = u"Nora Neumann"_s;
        nora.teamId = pool.teams.back().id;
        pool.personen.push_back(nora);
        pool.personen.erase(pool.personen.begin() + 5);
        Person& wechsel = pool.personen[1];
        wechsel.teamId = wechsel.teamId == pool.teams.front().id ? pool.teams.back().id : pool.teams.front().id;
        pool.teams.front().leadPersonId = pool.personen[2].id;
        LoseAufgabe& erledigt = pool.loseAufgaben.front();
        erledigt.erledigt = true;
        erledigt.erledigtAm = Date::fromDateTime(Clock::now());
        pool.loseAufgaben[1].faellig = Date::fromDateTime(Clock::now());
        pool.loseAufgaben[1].verantwortlichId = pool.personen[2].id;
        pool.loseAufgaben.pop_back();
        LoseAufgabe lose = LoseAufgabe::neu();
        lose.titel = u"Schlüssel zurückgeben"_s;
        lose.faellig = Date::fromDateTime(Clock::now());
        pool.loseAufgaben.push_back(lose);
        pool.prozessvorlagen.front().name += u" (überarbeitet)"_s;
        pool.prozessvorlagen.pop_back();
        Prozessvorlage vorlage = pool.prozessvorlagen.front();
        vorlage.id = QUuid::createUuid();
        vorlage.name = u"Baustellenabnahme"_s;
        vorlage.nummer = 0;
        pool.prozessvorlagen.push_back(vorlage);
        personen->uebernimm(pool, 3);
    }

    // Lets the screen settle: a turn, then what it computes off the UI thread.
    static void beruhigen(QWidget& w, const Ort& ort)
    {
        runde();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ort.ruhig(w); }, 5000));
        runde();
    }

    // One turn of the event loop, and the deletions it posted.
    static void runde()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Runs the action while the store's file cannot be written (a folder in
    // its place fails every write, also for root) until the screen says so;
    // then the file is writable again, and the failure is over with the next save.
    template<class S> void scheitern(S& store, const std::function<void()>& aktion, const std::function<bool()>& gemeldet)
    {
        store.flush();
        const QString datei = store.filePath();
        ASSERT_TRUE(QFile::rename(datei, datei + u".weg"_s));
        ASSERT_TRUE(QDir().mkpath(datei + u"/drin"_s));
        aktion();
        EXPECT_TRUE(QTest::qWaitFor(gemeldet, 10000)) << "the failure shows";
        store.flush();
        ASSERT_TRUE(QDir(datei).removeRecursively());
        ASSERT_TRUE(QFile::rename(datei + u".weg"_s, datei));
        ASSERT_TRUE(store.speicherFehler());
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
    std::unique_ptr<ZeitTracker> zeit;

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

// An area of the main window: its sidebar list beside its page.
Ort aufgaben(const char* name, TodoFilter filter)
{
    return {name,
            [filter](MainWindow& w, FolgenWieFrischTest&) -> QWidget* {
                w.showArea(SidebarMode::aufgaben);
                w.setAufgabenFilter(filter);
                return w.centralWidget();
            },
            true};
}

Ort planung(const char* name, PlanungBereich bereich)
{
    return {name,
            [bereich](MainWindow& w, FolgenWieFrischTest&) -> QWidget* {
                w.showArea(SidebarMode::planung);
                w.setPlanungBereich(bereich);
                return w.centralWidget();
            },
            true, [](QWidget& w) {
                const SteuerungView* s = w.findChild<SteuerungView*>();
                return !s || !s->isVisible() || !s->rechner().veraltet();
            }};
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
    // A failed save said on a screen is said only while saving fails.
    {"MeetingNachSpeicherfehler",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         w.openMeeting(f.meetingId);
         return w.detailStapel();
     },
     false, [](QWidget&) { return true; },
     [](QWidget& seite, FolgenWieFrischTest& f) {
         auto* hinweis = seite.findChild<QLabel*>(u"freieHinweis"_s);
         f.scheitern(
             *f.personen, [&] { seite.findChild<QPushButton*>(u"freieKnopf"_s)->click(); },
             [&] { return hinweis->text().startsWith(u"⚠ Nicht gespeichert"_s); });
     }},
    {"DokumenteNachSpeicherfehler",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         // Word minutes of the meeting, written before there was a register.
         QDir().mkpath(Paths::dataDir() + u'/' + f.meetingId);
         QFile datei(Paths::dataDir() + u'/' + f.meetingId + u"/protokoll.docx"_s);
         if (!datei.open(QIODevice::WriteOnly) || datei.write("Protokoll") != 9)
             return nullptr;
         datei.close();
         return projektTab(w, f.projektId, ProjectTab::akten);
     },
     false, [](QWidget&) { return true; },
     [](QWidget& seite, FolgenWieFrischTest& f) {
         auto* fehler = seite.findChild<QLabel*>(u"docError"_s);
         f.scheitern(
             *f.projects, [&] { seite.findChild<QPushButton*>(u"nachtragAblegen"_s)->click(); },
             [&] { return fehler->text().startsWith(u"Nicht gespeichert"_s); });
     }},
    // The sheets that show the project they were opened for.
    {"Uebernahme",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         w.openMeeting(f.meetingId);
         auto* sheet = new MeetingUebernahmeView(f.meetingId, *f.sessions, *f.projects, &w);
         sheet->setAttribute(Qt::WA_DeleteOnClose);
         sheet->show();
         return sheet;
     }},
    {"Namenskorrektur",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         w.openMeeting(f.meetingId);
         auto* sheet = new NameFixView(f.meetingId, *f.sessions, *f.projects, &w);
         sheet->setAttribute(Qt::WA_DeleteOnClose);
         sheet->show();
         return sheet;
     }},
    {"Rueckmeldung",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         QWidget* s = projektTab(w, f.projektId, ProjectTab::board);
         const ProjektAufgabe& a = f.projects->project(f.projektId)->aufgaben.front();
         return s ? MeldenView::oeffnen(f.projektId, a.id, a.titel, MeldenView::StartModus::erledigt, *f.projects, s) : nullptr;
     }},
    {"Versionsverlauf",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         QWidget* s = projektTab(w, f.projektId, ProjectTab::uebersicht);
         return s ? ProjektVerlaufView::oeffnen(*f.sync, *f.projects, f.projektId, f.projects->project(f.projektId)->name, s)
                  : nullptr;
     },
     false, [](QWidget& w) { return !static_cast<ProjektVerlaufView&>(w).laedt(); }},
    aufgaben("AufgabenOffen", TodoFilter::zeit(TodoFilter::Art::offen)),
    aufgaben("AufgabenHeute", TodoFilter::zeit(TodoFilter::Art::heute)),
    aufgaben("AufgabenErledigt", TodoFilter::zeit(TodoFilter::Art::erledigt)),
    planung("Auslastung", PlanungBereich::auslastung),
    planung("Reporting", PlanungBereich::reporting),
    planung("AuswertungAllerProjekte", PlanungBereich::auswertung),
    planung("Pool", PlanungBereich::pool),
    planung("Zeiten", PlanungBereich::zeiten),
    planung("Notizen", PlanungBereich::notizen),
    planung("Teams", PlanungBereich::teams),
    planung("Prozessvorlagen", PlanungBereich::prozesse),
    {"Suche",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         auto* suche = new SearchView(*f.sessions, *f.projects, {.initialScope = SearchScope::global()}, &w);
         suche->setAttribute(Qt::WA_DeleteOnClose);
         suche->show();
         QSignalSpy geliefert(suche, &SearchView::trefferGeliefert);
         suche->findChild<QLineEdit*>(u"suchFeld"_s)->setText(u"Relaunch"_s);
         if (!geliefert.wait(5000))
             return nullptr;
         return suche;
     },
     true, [](QWidget& w) { return !static_cast<SearchView&>(w).sucht(); }},
    {"Palette",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         auto* palette = new PaletteView(*f.projects, *f.personen, {}, &w);
         palette->setAttribute(Qt::WA_DeleteOnClose);
         palette->show();
         palette->findChild<QLineEdit*>(u"suchFeld"_s)->setText(u"an"_s);
         return palette;
     },
     true},
};

TEST_P(FolgenWieFrischTest, ShowsWhatAFreshScreenShows)
{
    MainWindow& gefolgt = fenster();
    gefolgt.resize(1600, 1000);
    gefolgt.show();
    const Ort& ort = GetParam();
    QWidget* vorher = ort.oeffnen(gefolgt, *this);
    ASSERT_TRUE(vorher);
    beruhigen(*vorher, ort);
    if (ort.vorher) {
        ort.vorher(*vorher, *this);
        beruhigen(*vorher, ort);
    }
    const QStringList zuvor = sichtbareTexte(*vorher);

    alleVeraendern();
    if (ort.umbauen)
        umbauen();
    // What the change wrote is on disk, and the stores have said so.
    for (Store* store : std::initializer_list<Store*>{projects.get(), sessions.get(), personen.get()})
        store->flush();
    beruhigen(*vorher, ort);
    for (const auto& einstellung : einstellungen) {
        einstellungVeraendern(einstellung);
        beruhigen(*vorher, ort);
    }

    frisch = neuesFenster();
    QWidget* neu = ort.oeffnen(*frisch, *this);
    ASSERT_TRUE(neu);
    beruhigen(*neu, ort);
    beruhigen(*vorher, ort);
    // Every row as far as the user can scroll, so lists built ahead by
    // different amounts compare alike and a followed list must reach its end.
    bisZumEnde(vorher);
    bisZumEnde(neu);
    const QStringList gefolgteTexte = sichtbareTexte(*vorher);
    const QStringList frischeTexte = sichtbareTexte(*neu);
    EXPECT_GT(frischeTexte.size(), 3);
    EXPECT_FALSE(zuvor == frischeTexte) << "the change shows on the screen:\n" << zuvor.join(u'\n').toStdString();
    EXPECT_TRUE(gefolgteTexte == frischeTexte) << unterschied(gefolgteTexte, frischeTexte);
}

INSTANTIATE_TEST_SUITE_P(Orte, FolgenWieFrischTest, ::testing::ValuesIn(orte),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The day turns while a screen is open: the window is built at 23:59:57, the
// clock reads 00:00:02 when the day change is told. A screen that shows a
// date relative to today, a count by today or today's list must then show
// what the same screen built fresh shows, and a painted part whose picture
// the new day changes must have been painted again.
class UeberMitternacht : public FolgenWieFrischTest {
protected:
    // A Monday: the week stays.
    QDate abend{2026, 3, 9};

    // What turns at midnight besides the demo's dates: a meeting and
    // bookings of the evening.
    void abendEinrichten()
    {
        Session s = *sessions->session(meetingId);
        s.id = u"m-abend"_s;
        s.title = u"Abendabstimmung"_s;
        s.createdAt = Date::fromDateTime(QDateTime(abend, QTime(23, 56)));
        sessions->add(s);
        Project p = *projects->project(projektId);
        for (ProjektAufgabe& a : p.aufgaben)
            if (a.art == ProjektAufgabe::Art::task) {
                a.taetigkeiten.push_back({.id = QUuid::createUuid(),
                                          .datum = Date::fromDateTime(QDateTime(abend, QTime(18, 0))),
                                          .stunden = 4,
                                          .notiz = u"Abendschicht"_s});
                break;
            }
        ProjektDokument d;
        d.id = QUuid::createUuid();
        d.name = u"Abendnotiz.txt"_s;
        d.text = u"Gerüst steht."_s;
        d.addedAt = Date::fromDateTime(QDateTime(abend, QTime(22, 15)));
        p.dokumente.push_back(d);
        // A file someone else checked out in the evening.
        d.id = QUuid::createUuid();
        d.name = u"Abendplan.docx"_s;
        d.dateiBase64 = QByteArray("UEsDBA==");
        d.ausgechecktVon = u"Max Muster"_s;
        d.ausgechecktAm = Date::fromDateTime(QDateTime(abend, QTime(23, 50)));
        p.dokumente.push_back(d);
        p.lastAnalyzedAt = Date::fromDateTime(QDateTime(abend, QTime(21, 0)));
        // Stored as a day, at midnight: the header's "seit heute" without a time turns to "seit gestern".
        p.createdAt = Date::fromDateTime(QDateTime(abend, QTime(0, 0)));
        projects->applyFromSync(p);
        // Tasks due the evening's day and the next, in both projects the rows open.
        for (const QString& id : {projektId, sprintProjektId}) {
            Project q = *projects->project(id);
            int n = 0;
            for (ProjektAufgabe& a : q.aufgaben)
                if (a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabeStatus::abgenommen && n < 4)
                    a.faellig = Kalendertag::beginn(abend.addDays(n++ % 2));
            projects->applyFromSync(q);
        }
        // A meeting dated by its day alone, at the day's start.
        s.id = u"m-mitternacht"_s;
        s.title = u"Tagesrunde"_s;
        s.createdAt = Date::fromDateTime(QDateTime(abend, QTime(0, 0)));
        sessions->add(s);
        // A meeting still recording since the evening.
        s.id = u"m-aufnahme"_s;
        s.title = u"Abendaufnahme"_s;
        s.status = SessionStatus::recording;
        s.analysis.reset();
        sessions->add(s);
        for (Store* store : std::initializer_list<Store*>{projects.get(), sessions.get()})
            store->flush();
    }

public:
    // When the screen is built, and when the day change is told.
    virtual QDateTime bauZeit() const { return QDateTime(abend, QTime(23, 59, 57)); }
    virtual QDateTime folgeZeit() const { return QDateTime(abend.addDays(1), QTime(0, 0, 2)); }

    // Builds the screen in the evening, turns the day and compares it with the screen built fresh.
    void zeigtWasFrischGebautZeigt();

    // The evening's file as another computer's lock leaves it, or freed.
    void abendplanSperren(bool gesperrt)
    {
        Project p = *projects->project(projektId);
        for (ProjektDokument& d : p.dokumente)
            if (d.name == u"Abendplan.docx"_s) {
                d.ausgechecktVon = gesperrt ? std::optional(u"Max Muster"_s) : std::nullopt;
                d.ausgechecktAm = gesperrt ? std::optional(Date::fromDateTime(QDateTime(abend, QTime(23, 50)))) : std::nullopt;
            }
        projects->applyFromSync(p);
    }
};

// Every part that paints itself: the widgets without shown children and the
// viewports of item views, with the picture each shows now.
struct Bilder {
    std::vector<std::pair<QPointer<QWidget>, QImage>> teile;
};

Bilder bilderVon(QWidget& wurzel)
{
    Bilder b;
    QList<QWidget*> alle = wurzel.findChildren<QWidget*>();
    alle.prepend(&wurzel);
    for (QWidget* w : alle) {
        if (!w->isVisible() || (w->isWindow() && w != &wurzel))
            continue;
        bool blatt = true;
        for (const QObject* o : w->children())
            if (const auto* k = qobject_cast<const QWidget*>(o); k && k->isVisible() && !k->isWindow())
                blatt = false;
        const bool viewport = qobject_cast<QAbstractItemView*>(w->parentWidget())
            && static_cast<QAbstractItemView*>(w->parentWidget())->viewport() == w;
        if (blatt || viewport)
            b.teile.emplace_back(w, w->grab().toImage());
    }
    return b;
}

// Counts the paint events each widget gets while it is switched on.
class Maler : public QObject {
public:
    bool an = false;
    std::map<const QObject*, int> gemalt;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (an && e->type() == QEvent::Paint)
            ++gemalt[o];
        return false;
    }
};

std::string name(const QWidget& w)
{
    QString text = QString::fromLatin1(w.metaObject()->className());
    for (const QWidget* p = &w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            text += u" in "_s + p->objectName();
            break;
        }
    return text.toStdString();
}

void UeberMitternacht::zeigtWasFrischGebautZeigt()
{
    abendEinrichten();
    Clock::setFixed(bauZeit());
    Tageswechsel::programm().pruefen();
    zeit = std::make_unique<ZeitTracker>(*projects);
    MainWindow& gefolgt = fenster();
    gefolgt.resize(1600, 1000);
    gefolgt.show();
    const Ort& ort = GetParam();
    QWidget* vorher = ort.oeffnen(gefolgt, *this);
    ASSERT_TRUE(vorher);
    beruhigen(*vorher, ort);
    const QStringList zuvor = sichtbareTexte(*vorher);
    Bilder bilder = bilderVon(*vorher);
    Maler maler;
    for (const auto& [w, bild] : bilder.teile)
        w->installEventFilter(&maler);

    Clock::setFixed(folgeZeit());
    maler.an = true;
    Tageswechsel::programm().pruefen();
    beruhigen(*vorher, ort);
    maler.an = false;

    // A part scrolled out of view is painted when it comes back into it.
    for (const auto& [w, bild] : bilder.teile)
        if (w && w->isVisible() && !w->visibleRegion().isEmpty() && !maler.gemalt.contains(w.data()))
            EXPECT_TRUE(w->grab().toImage() == bild) << name(*w) << " shows another picture on the new day, unpainted";

    frisch = neuesFenster();
    QWidget* neu = ort.oeffnen(*frisch, *this);
    ASSERT_TRUE(neu);
    beruhigen(*neu, ort);
    beruhigen(*vorher, ort);
    bisZumEnde(vorher);
    bisZumEnde(neu);
    const QStringList gefolgteTexte = sichtbareTexte(*vorher);
    const QStringList frischeTexte = sichtbareTexte(*neu);
    EXPECT_FALSE(zuvor == frischeTexte) << "the new day shows on the screen:\n" << zuvor.join(u'\n').toStdString();
    EXPECT_TRUE(gefolgteTexte == frischeTexte) << unterschied(gefolgteTexte, frischeTexte);
}

TEST_P(UeberMitternacht, ShowsWhatAFreshScreenShowsOfTheNewDay)
{
    zeigtWasFrischGebautZeigt();
}

Ort bereich(const char* name, SidebarMode modus)
{
    return {name, [modus](MainWindow& w, FolgenWieFrischTest&) -> QWidget* {
                w.showArea(modus);
                return w.centralWidget();
            }};
}

Ort ort(const char* name)
{
    return *std::ranges::find_if(orte, [&](const Ort& o) { return std::string_view(o.name) == name; });
}

// Every screen that reads today from the clock for what it shows.
const std::vector<Ort> tagesOrte = {
    bereich("Meetings", SidebarMode::meetings),
    {"Meeting",
     [](MainWindow& w, FolgenWieFrischTest&) -> QWidget* {
         w.openMeeting(u"m-abend"_s);
         return w.detailStapel();
     }},
    {"MeetingMitternacht",
     [](MainWindow& w, FolgenWieFrischTest&) -> QWidget* {
         w.openMeeting(u"m-mitternacht"_s);
         return w.detailStapel();
     }},
    {"Aufnahme",
     [](MainWindow& w, FolgenWieFrischTest&) -> QWidget* {
         w.openMeeting(u"m-aufnahme"_s);
         // The card's second tick stands still here, so that only the new day can move its clock.
         for (RecordingCard* karte : w.detailStapel()->findChildren<RecordingCard*>())
             for (QTimer* takt : karte->findChildren<QTimer*>())
                 takt->stop();
         return w.detailStapel();
     }},
    {"Tagesliste",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         auto* v = new ZeitNachtragenView({*f.projects, *f.personen, *f.sync, *f.zeit, UserDefaults::shared()}, true, &w);
         v->setWindowFlag(Qt::Window);
         v->resize(360, 700);
         v->show();
         return v;
     }},
    ort("Uebersicht"),
    ort("Arbeitspool"),
    ort("Board"),
    ort("Sprints"),
    ort("Fluss"),
    ort("Zeitplan"),
    ort("Budget"),
    ort("Auswertung"),
    ort("Regeln"),
    ort("Status"),
    ort("Team"),
    ort("Risiken"),
    ort("Dokumente"),
    // The lock came by sync after the row offered editing: the click says since when it is held.
    {"DokumentGesperrt",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         QWidget* s = ort("Dokumente").oeffnen(w, f);
         auto& nacht = static_cast<UeberMitternacht&>(f);
         nacht.abendplanSperren(false);
         QPushButton* bearbeiten = nullptr;
         EXPECT_TRUE(QTest::qWaitFor([&] {
             for (DokumentRow* zeile : s->findChildren<DokumentRow*>())
                 if (sichtbareTexte(*zeile).contains(u"Name: Abendplan.docx"_s))
                     bearbeiten = zeile->findChild<QPushButton*>(u"bearbeiten"_s);
             return bearbeiten != nullptr;
         }));
         nacht.abendplanSperren(true);
         if (bearbeiten)
             bearbeiten->click();
         return s;
     }},
    ort("Inspektor"),
    ort("AufgabenOffen"),
    ort("AufgabenHeute"),
    ort("Auslastung"),
    ort("Reporting"),
    ort("Pool"),
    {"ZeitenEinesTages",
     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
         UserDefaults::shared().setString(ZeitnachweisView::spanneSchluessel, u"tag"_s);
         return ort("Zeiten").oeffnen(w, f);
     }},
    ort("Notizen"),
    aufgaben("AufgabenWoche", TodoFilter::zeit(TodoFilter::Art::woche)),
    ort("AufgabenErledigt"),
};

// Besides, a sheet that follows the day as it follows records: once is enough.
std::vector<Ort> mitternachtsOrte()
{
    std::vector<Ort> liste = tagesOrte;
    // A meeting found is named with its time in words.
    liste.push_back({"SucheAbend",
                     [](MainWindow& w, FolgenWieFrischTest& f) -> QWidget* {
                         auto* suche = new SearchView(*f.sessions, *f.projects, {.initialScope = SearchScope::global()}, &w);
                         suche->setAttribute(Qt::WA_DeleteOnClose);
                         suche->show();
                         QSignalSpy geliefert(suche, &SearchView::trefferGeliefert);
                         suche->findChild<QLineEdit*>(u"suchFeld"_s)->setText(u"Abendabstimmung"_s);
                         if (!geliefert.wait(5000))
                             return nullptr;
                         return suche;
                     },
                     false, [](QWidget& w) { return !static_cast<SearchView&>(w).sucht(); }});
    return liste;
}

INSTANTIATE_TEST_SUITE_P(Orte, UeberMitternacht, ::testing::ValuesIn(mitternachtsOrte()),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

// Sunday night: the week turns with the day.
class UeberDieWochengrenze : public UeberMitternacht {
protected:
    UeberDieWochengrenze() { abend = QDate(2026, 3, 8); }
};

TEST_P(UeberDieWochengrenze, ShowsWhatAFreshScreenShowsOfTheNewWeek)
{
    zeigtWasFrischGebautZeigt();
}

// Besides the screens of the day, those that show a week.
std::vector<Ort> wochenOrte()
{
    std::vector<Ort> liste = tagesOrte;
    liste.push_back(ort("Zeiten"));
    return liste;
}

INSTANTIATE_TEST_SUITE_P(Orte, UeberDieWochengrenze, ::testing::ValuesIn(wochenOrte()),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

// The clock set back past midnight: a time zone crossed westward, a wrong clock corrected.
class ZurueckGestellt : public UeberMitternacht {
protected:
    QDateTime bauZeit() const override { return UeberMitternacht::folgeZeit(); }
    QDateTime folgeZeit() const override { return UeberMitternacht::bauZeit(); }
};

TEST_P(ZurueckGestellt, ShowsWhatAFreshScreenShowsOfTheDayBefore)
{
    zeigtWasFrischGebautZeigt();
}

INSTANTIATE_TEST_SUITE_P(Orte, ZurueckGestellt, ::testing::ValuesIn(tagesOrte),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

// A laptop closed in the evening and opened two days later.
class NachDemSchlaf : public UeberMitternacht {
protected:
    QDateTime folgeZeit() const override { return QDateTime(abend.addDays(2), QTime(9, 30)); }
};

TEST_P(NachDemSchlaf, ShowsWhatAFreshScreenShowsTwoDaysLater)
{
    zeigtWasFrischGebautZeigt();
}

INSTANTIATE_TEST_SUITE_P(Orte, NachDemSchlaf, ::testing::ValuesIn(tagesOrte),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

// The night the clocks go forward: the day change is seen after the jump.
class UeberDieZeitumstellung : public UeberMitternacht {
protected:
    UeberDieZeitumstellung() { abend = QDate(2026, 3, 28); }
    QDateTime folgeZeit() const override { return QDateTime(abend.addDays(1), QTime(3, 10)); }
};

TEST_P(UeberDieZeitumstellung, ShowsWhatAFreshScreenShowsAfterTheClocksWentForward)
{
    zeigtWasFrischGebautZeigt();
}

INSTANTIATE_TEST_SUITE_P(Orte, UeberDieZeitumstellung, ::testing::ValuesIn(tagesOrte),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

// The same night on an English screen, whose times read "11:56 PM".
class UeberMitternachtEnglisch : public UeberMitternacht {
protected:
    void SetUp() override
    {
        m_englisch.emplace();
        UeberMitternacht::SetUp();
    }
    void TearDown() override
    {
        UeberMitternacht::TearDown();
        m_englisch.reset();
    }

private:
    std::optional<Englisch> m_englisch;
};

TEST_P(UeberMitternachtEnglisch, ShowsWhatAFreshScreenShowsOfTheNewDay)
{
    zeigtWasFrischGebautZeigt();
}

INSTANTIATE_TEST_SUITE_P(Orte, UeberMitternachtEnglisch, ::testing::ValuesIn(tagesOrte),
                         [](const ::testing::TestParamInfo<Ort>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kx::test
