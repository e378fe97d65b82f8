#include "base/Fadenpool.h"
#include "base/Nebenbei.h"
#include "model/ProjektTeam.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"

#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kx {
namespace {

// What one call of a store's change path did, seen from outside.
struct Beobachtung {
    explicit Beobachtung(Store& store)
        : store(store), gezaehlt(&store, &Store::changeCounterChanged), geaendert(&store, &Store::recordsChanged),
          eingefuegt(&store, &Store::recordsInserted)
    {
    }
    qint64 geschrieben()
    {
        store.flush();
        return store.writer().finishedCount();
    }
    Store& store;
    QSignalSpy gezaehlt;
    QSignalSpy geaendert;
    QSignalSpy eingefuegt;
};

class AendernTest : public test::IsolatedTest {};

TEST_F(AendernTest, ProjectChangeWorksOnTheStoredStateSavesOnceAndTellsOnce)
{
    ProjectStore store;
    const QString id = store.create(QStringLiteral("Neubau")).id;
    store.flush();
    Beobachtung b(store);
    const qint64 vorher = b.geschrieben();

    // Two edits that each know only their own field: both survive.
    EXPECT_TRUE(store.aendern(id, [](Project& p) { p.gruppe = QStringLiteral("Arbeit"); }));
    EXPECT_EQ(b.geschrieben() - vorher, 1);
    EXPECT_TRUE(store.aendern(id, [](Project& p) {
        EXPECT_EQ(p.gruppe, "Arbeit");
        p.name = QStringLiteral("Neubau Schule Nord");
        p.id = QStringLiteral("anders"); // not the way to move a record
    }));

    const Project* p = store.project(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "Neubau Schule Nord");
    EXPECT_EQ(p->gruppe, "Arbeit");
    EXPECT_EQ(p->kuerzel, "NEUB"); // numbered on the way in; a rename keeps the short name
    EXPECT_TRUE(p->syncDirty);
    EXPECT_EQ(store.project(QStringLiteral("anders")), nullptr);
    EXPECT_EQ(b.gezaehlt.count(), 2);
    ASSERT_EQ(b.geaendert.count(), 2);
    EXPECT_EQ(b.geaendert.at(1).at(0).toStringList(), QStringList{id});
    EXPECT_EQ(b.geschrieben() - vorher, 2);

    // The id may be the stored record's own, which the change replaces.
    ASSERT_TRUE(store.aendern(store.project(id)->id, [](Project& p) { p.gruppe = QStringLiteral("Privat"); }));
    EXPECT_EQ(b.geaendert.at(2).at(0).toStringList(), QStringList{id});
    EXPECT_EQ(store.project(id)->gruppe, "Privat");
    EXPECT_TRUE(store.aendern(id, [](Project& p) { p.gruppe = QStringLiteral("Arbeit"); }));

    // The file is written off the UI thread: read it once the write is done.
    store.flush();
    ProjectStore gelesen;
    ASSERT_NE(gelesen.project(id), nullptr);
    EXPECT_EQ(gelesen.project(id)->gruppe, "Arbeit");
}

TEST_F(AendernTest, EveryProjectChangeStartsFromTheStateStoredNowWhateverWasCopiedAhead)
{
    ProjectStore store;
    const QString id = store.create(QStringLiteral("Neubau")).id;
    const auto ruhig = [&] {
        // The copy for the next change is made on a worker: let it finish.
        Fadenpool::allgemein().warten();
        store.flush();
    };
    ASSERT_TRUE(store.aendern(id, [](Project& p) { p.gruppe = QStringLiteral("Arbeit"); }));
    ruhig();
    Beobachtung b(store);
    const qint64 vorher = b.geschrieben();

    // A refused change that had already written into its copy leaves no trace, now or later.
    EXPECT_FALSE(store.aendern(id, [](Project& p) {
        p.name = QStringLiteral("verworfen");
        p.aufgaben.emplace_back();
        return false;
    }));
    EXPECT_EQ(store.project(id)->name, "Neubau");
    EXPECT_EQ(b.geaendert.count(), 0);
    EXPECT_EQ(b.gezaehlt.count(), 0);
    EXPECT_EQ(b.geschrieben(), vorher);
    ASSERT_TRUE(store.aendern(id, [](Project& p) {
        EXPECT_EQ(p.name, "Neubau");
        EXPECT_TRUE(p.aufgaben.empty());
        p.notes = QStringLiteral("eins");
    }));
    ruhig();

    // The stored record replaced by other paths: the change sees that state, not the one copied before.
    Project ersetzt = *store.project(id);
    ersetzt.gruppe = QStringLiteral("Privat");
    store.update(ersetzt);
    ASSERT_TRUE(store.aendern(id, [](Project& p) {
        EXPECT_EQ(p.gruppe, "Privat");
        EXPECT_EQ(p.notes, "eins");
        p.notes = QStringLiteral("zwei");
    }));
    ruhig();
    Project vomServer = *store.project(id);
    vomServer.name = QStringLiteral("Neubau (Server)");
    store.applyFromSync(vomServer);
    ASSERT_TRUE(store.aendern(id, [](Project& p) { EXPECT_EQ(p.name, "Neubau (Server)"); }));

    // Two changes in one go, before the worker could copy: each builds on the last.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store.aendern(id, [](Project& p) { p.notes += u'+'; }));
    EXPECT_EQ(store.project(id)->notes, "zwei+++");
    EXPECT_EQ(b.geaendert.count(), 8);
    for (const QList<QVariant>& signal : b.geaendert)
        EXPECT_EQ(signal.at(0).toStringList(), QStringList{id});
}

TEST_F(AendernTest, AChangeCopiedOverAReplacedRecordSeesExactlyItsOwnProject)
{
    ProjectStore store;
    const QString klein = store.create(QStringLiteral("Klein")).id;
    const QString gross = store.create(QStringLiteral("Groß")).id;
    const auto ruhig = [&] {
        Fadenpool::allgemein().warten();
        store.flush();
        nebenbeiPool().warten();
    };
    // Replaced records of the large project come back to carry later copies,
    // of this project and of the other one, of other sizes.
    for (int runde = 0; runde < 3; ++runde) {
        ASSERT_TRUE(store.aendern(gross, [&](Project& p) {
            EXPECT_EQ(p.aufgaben.size(), std::size_t(runde * 20));
            for (int i = 0; i < 20; ++i) {
                ProjektAufgabe& a = p.aufgaben.emplace_back();
                a.id = QUuid::createUuid();
                a.titel = QString::number(i);
            }
        }));
        ruhig();
    }
    ASSERT_TRUE(store.aendern(klein, [](Project& p) {
        EXPECT_EQ(p.name, "Klein");
        EXPECT_TRUE(p.aufgaben.empty());
        p.notes = QStringLiteral("eins");
    }));
    ruhig();
    ASSERT_TRUE(store.aendern(gross, [](Project& p) {
        EXPECT_EQ(p.name, "Groß");
        EXPECT_EQ(p.aufgaben.size(), 60u);
        EXPECT_TRUE(p.notes.isEmpty());
        p.aufgaben.resize(5);
    }));
    ruhig();
    ASSERT_TRUE(store.aendern(gross, [](Project& p) { EXPECT_EQ(p.aufgaben.size(), 5u); }));
    EXPECT_EQ(store.project(klein)->notes, "eins");
    EXPECT_TRUE(store.project(klein)->aufgaben.empty());
}

TEST_F(AendernTest, AGoneRecordIsReportedAndNeverRecreated)
{
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    const Project weg = projects.create(QStringLiteral("Weg"));
    projects.remove(weg, sessions);
    projects.flush();
    sessions.flush();
    personen.flush();

    Beobachtung bp(projects);
    Beobachtung bs(sessions);
    Beobachtung bm(personen);
    const qint64 geschriebenVorher = bp.geschrieben() + bs.geschrieben() + bm.geschrieben();
    bool aufgerufen = false;
    EXPECT_FALSE(projects.aendern(weg.id, [&](Project&) { aufgerufen = true; }));
    EXPECT_FALSE(sessions.aendern(QStringLiteral("20260301-100000"), [&](Session&) { aufgerufen = true; }));
    EXPECT_FALSE(personen.aendern(QUuid::createUuid(), [&](Person&) { aufgerufen = true; }));

    EXPECT_FALSE(aufgerufen);
    EXPECT_TRUE(projects.projects().empty());
    EXPECT_TRUE(sessions.sessions().empty());
    EXPECT_TRUE(personen.personen().empty());
    for (Beobachtung* b : {&bp, &bs, &bm}) {
        EXPECT_EQ(b->gezaehlt.count(), 0);
        EXPECT_EQ(b->geaendert.count(), 0);
        EXPECT_EQ(b->eingefuegt.count(), 0);
    }
    EXPECT_EQ(bp.geschrieben() + bs.geschrieben() + bm.geschrieben(), geschriebenVorher);
}

TEST_F(AendernTest, MeetingAndPersonChangesKeepWhatOthersChangedMeanwhile)
{
    SessionStore sessions;
    Session s;
    s.id = QStringLiteral("20260301-100000");
    s.title = QStringLiteral("Alt");
    sessions.add(s);
    Session veraltet = *sessions.session(s.id); // a copy taken before the next change
    ASSERT_TRUE(sessions.aendern(s.id, [](Session& x) { x.notes = QStringLiteral("Notiz"); }));
    Beobachtung bs(sessions);
    ASSERT_TRUE(sessions.aendern(s.id, [](Session& x) { x.title = QStringLiteral("Neu"); }));
    EXPECT_EQ(sessions.session(s.id)->title, "Neu");
    EXPECT_EQ(sessions.session(s.id)->notes, "Notiz");
    EXPECT_TRUE(sessions.session(s.id)->syncDirty);
    EXPECT_EQ(bs.geaendert.count(), 1);
    EXPECT_EQ(bs.gezaehlt.count(), 1);
    EXPECT_TRUE(veraltet.notes.isEmpty());
    // A change that declines saves and tells nothing.
    EXPECT_FALSE(sessions.aendern(s.id, [](Session& x) {
        x.title = QStringLiteral("verworfen");
        return false;
    }));
    EXPECT_EQ(sessions.session(s.id)->title, "Neu");
    EXPECT_EQ(bs.geaendert.count(), 1);
    EXPECT_EQ(bs.gezaehlt.count(), 1);

    PersonStore personen;
    Person p;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("Anna");
    personen.update(p);
    ASSERT_TRUE(personen.aendern(p.id, [](Person& x) { x.email = QStringLiteral("anna@example.org"); }));
    Beobachtung bm(personen);
    const Skill skill = personen.addSkill(QStringLiteral("Statik"));
    ASSERT_TRUE(personen.aendern(p.id, [](Person& x) { x.name = QStringLiteral("Anna B."); }));
    ASSERT_EQ(personen.personen().size(), 1u);
    EXPECT_EQ(personen.personen()[0].name, "Anna B.");
    EXPECT_EQ(personen.personen()[0].email, "anna@example.org");
    EXPECT_TRUE(personen.skill(skill.id)); // the pool's other lists are untouched
    ASSERT_EQ(bm.geaendert.count(), 1);
    EXPECT_EQ(bm.geaendert.at(0).at(0).toStringList(), QStringList{PersonStore::idText(p.id)});
    EXPECT_EQ(bm.eingefuegt.count(), 0);
}

// One number that is not finite would make the whole projects file
// unwritable, and every later edit of every project would be lost at quit:
// the change path refuses it and says why; the others save as before.
TEST_F(AendernTest, AChangeThatCouldNotBeWrittenIsRefusedAndEveryOtherProjectStaysSaved)
{
    QString neubau, altbau;
    {
        ProjectStore store;
        neubau = store.create(QStringLiteral("Neubau")).id;
        altbau = store.create(QStringLiteral("Altbau")).id;
        store.flush();
        Beobachtung b(store);
        QSignalSpy abgelehnt(&store, &Store::abgelehntChanged);
        for (const double wert : {qQNaN(), qInf(), -qInf()}) {
            EXPECT_FALSE(store.aendern(neubau, [&](Project& p) { p.budgetPT = wert; }));
            Project ganz = *store.project(neubau);
            ganz.stundenProTag = wert;
            store.update(ganz);
            EXPECT_FALSE(store.project(neubau)->budgetPT);
            EXPECT_FALSE(store.project(neubau)->stundenProTag);
        }
        EXPECT_EQ(b.gezaehlt.count(), 0);
        EXPECT_EQ(b.geaendert.count(), 0);
        ASSERT_TRUE(store.abgelehnt());
        EXPECT_EQ(*store.abgelehnt(), QStringLiteral("Änderung an Projekt „Neubau“ nicht übernommen — sie ließe sich nicht "
                                                     "speichern (Zahl ist nicht endlich (-inf)). Alles andere bleibt gespeichert."));
        EXPECT_GE(abgelehnt.count(), 1);

        // The next change is taken, saved, and ends the message.
        EXPECT_TRUE(store.aendern(altbau, [](Project& p) { p.notes = QStringLiteral("nach der Ablehnung"); }));
        EXPECT_TRUE(store.aendern(neubau, [](Project& p) { p.budgetPT = 12.5; }));
        EXPECT_FALSE(store.abgelehnt());
        store.flush();
        EXPECT_FALSE(store.speicherFehler());
    }
    ProjectStore wieder;
    EXPECT_EQ(wieder.project(altbau)->notes, "nach der Ablehnung");
    EXPECT_EQ(wieder.project(neubau)->budgetPT, 12.5);
}

// A record moved between two projects is in exactly one of them, in memory
// and on disk: the change of both is refused whole when either result could
// not be written, and taken whole in one save otherwise.
TEST_F(AendernTest, AChangeOfTwoProjectsIsTakenWholeOrNotAtAll)
{
    QString von, nach;
    Notiz n;
    n.id = QUuid::createUuid();
    const auto umziehen = [&](const std::function<void(Project&)>& auchNoch) {
        return [&n, auchNoch](Project& a, Project& b) {
            std::erase_if(a.notizen, [&](const Notiz& x) { return x.id == n.id; });
            b.notizen.push_back(n);
            auchNoch(b);
            return true;
        };
    };
    {
        ProjectStore store;
        von = store.create(QStringLiteral("Halle")).id;
        nach = store.create(QStringLiteral("Neubau")).id;
        ASSERT_TRUE(store.aendern(von, [&](Project& p) { p.notizen.push_back(n); }));
        Beobachtung b(store);

        EXPECT_FALSE(store.aendernBeide(von, nach, umziehen([](Project& p) { p.budgetPT = qQNaN(); })));
        EXPECT_FALSE(store.aendernBeide(von, von, umziehen([](Project&) {})));
        EXPECT_FALSE(store.aendernBeide(von, QStringLiteral("weg"), umziehen([](Project&) {})));
        EXPECT_EQ(store.project(von)->notizen.size(), 1u);
        EXPECT_TRUE(store.project(nach)->notizen.empty());
        EXPECT_TRUE(store.abgelehnt());
        EXPECT_EQ(b.gezaehlt.count(), 0);

        const qint64 vorher = b.geschrieben();
        EXPECT_TRUE(store.aendernBeide(von, nach, umziehen([](Project&) {})));
        EXPECT_EQ(b.geschrieben(), vorher + 1);
        EXPECT_EQ(b.gezaehlt.count(), 1);
        EXPECT_TRUE(store.project(nach)->syncDirty);
        EXPECT_TRUE(store.project(von)->syncDirty);
        store.flush();
    }
    ProjectStore wieder;
    EXPECT_TRUE(wieder.project(von)->notizen.empty());
    EXPECT_EQ(wieder.project(nach)->notizen.size(), 1u);
}

// The check before a change skips what cannot fail (ids, texts, links):
// a number that is not finite is found wherever a double sits in the
// project, as a plain number, an optional, a date, and nested in lists.
TEST_F(AendernTest, ANonFiniteNumberDeepInsideAProjectIsRefused)
{
    ProjectStore store;
    const QString id = store.create(QStringLiteral("Neubau")).id;
    // One element in each nested list, so that every place below exists.
    ASSERT_TRUE(store.aendern(id, [](Project& p) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.subtasks.emplace_back();
        a.taetigkeiten.emplace_back();
        a.dokumente.emplace_back();
        a.dokumente[0].ausgechecktAm = Date{1.0};
        p.aufgaben.push_back(a);
        p.sprints.emplace_back();
        p.gates.emplace_back();
        p.prozesse.emplace_back();
        p.prozesse[0].punkte.emplace_back();
        p.flows.emplace_back();
        p.zeitEingang.emplace_back();
    }));
    const Project vorher = *store.project(id);
    const double nan = qQNaN(), inf = qInf();
    const std::vector<std::pair<const char*, std::function<void(Project&)>>> orte = {
        {"the project's date", [&](Project& p) { p.createdAt = Date{nan}; }},
        {"a plain number", [&](Project& p) { p.eskalationsSchwelle = inf; }},
        {"a task's optional number", [&](Project& p) { p.aufgaben[0].restaufwandPT = -inf; }},
        {"a task's optional date", [&](Project& p) { p.aufgaben[0].faellig = Date{inf}; }},
        {"a booking in a task", [&](Project& p) { p.aufgaben[0].taetigkeiten[0].stunden = nan; }},
        {"a booking's date in a task", [&](Project& p) { p.aufgaben[0].taetigkeiten[0].datum = Date{-inf}; }},
        {"a subtask", [&](Project& p) { p.aufgaben[0].subtasks[0].restaufwandPT = nan; }},
        {"a document of a task", [&](Project& p) { p.aufgaben[0].dokumente[0].ausgechecktAm = Date{nan}; }},
        {"a sprint's end", [&](Project& p) { p.sprints[0].ende = Date{inf}; }},
        {"a gate's budget", [&](Project& p) { p.gates[0].budgetPT = inf; }},
        {"a process step's due date", [&](Project& p) { p.prozesse[0].punkte[0].faellig = Date{nan}; }},
        {"a rule's threshold", [&](Project& p) { p.flows[0].schwelle = -inf; }},
        {"an incoming booking", [&](Project& p) { p.zeitEingang[0].stunden = inf; }},
    };
    for (const auto& [ort, setzen] : orte) {
        SCOPED_TRACE(ort);
        EXPECT_FALSE(store.aendern(id, setzen));
        Project ganz = vorher;
        setzen(ganz);
        store.update(ganz);
        EXPECT_TRUE(*store.project(id) == vorher);
        EXPECT_TRUE(store.abgelehnt());
    }
}

// A change of one part gets that part alone: one that would reach the
// project through it does not compile.
template<class Teil, class F>
concept AenderbarDurch = requires(ProjectStore& s, const QString& id, Teil teil, F f) { s.aendernTeil(id, teil, f); };
static_assert(AenderbarDurch<ProjektTeil::Kopf, void (*)(Kopfdaten&)>);
static_assert(AenderbarDurch<ProjektTeil::Aufgabe, void (*)(ProjektAufgabe&)>);
static_assert(!AenderbarDurch<ProjektTeil::Kopf, void (*)(Project&)>);
static_assert(!AenderbarDurch<ProjektTeil::Aufgabe, void (*)(Project&)>);

// A key in a task's field, or in one of the project's own fields, checks that
// part alone, not the whole project. It still refuses what the writer
// refuses, in whichever task or field, and reads the whole project once where
// the stored state came in unchecked, since one bad number anywhere fails the file.
TEST_F(AendernTest, AChangeOfOnePartChecksThatPartAndStillRefusesWhatCouldNotBeWritten)
{
    ProjectStore store;
    const QString id = store.create(QStringLiteral("Neubau")).id;
    QUuid a, b;
    ASSERT_TRUE(store.aendern(id, [&](Project& p) {
        for (QUuid* neu : {&a, &b}) {
            ProjektAufgabe t;
            t.id = *neu = QUuid::createUuid();
            t.taetigkeiten.emplace_back();
            p.aufgaben.push_back(t);
        }
    }));
    Beobachtung beob(store);
    ASSERT_TRUE(store.aendernTeil(id, ProjektTeil::Aufgabe{a}, [](ProjektAufgabe& t) { t.titel = QStringLiteral("Statik"); }));
    EXPECT_EQ(store.project(id)->aufgabeMitId(a)->titel, "Statik");
    EXPECT_EQ(beob.gezaehlt.count(), 1);
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::Aufgabe{QUuid::createUuid()}, [](ProjektAufgabe& t) { t.titel = QStringLiteral("weg"); }));
    EXPECT_FALSE(store.abgelehnt());

    const Project vorher = *store.project(id);
    const double nan = qQNaN(), inf = qInf();
    const std::vector<std::pair<const char*, std::function<bool()>>> faelle = {
        {"the task changed last",
         [&] { return store.aendernTeil(id, ProjektTeil::Aufgabe{a}, [&](ProjektAufgabe& t) { t.aufwandPT = nan; }); }},
        {"another task than the one changed last",
         [&] { return store.aendernTeil(id, ProjektTeil::Aufgabe{b}, [&](ProjektAufgabe& t) { t.taetigkeiten[0].stunden = inf; }); }},
        {"an unchanged task, through the whole project",
         [&] { return store.aendern(id, [&](Project& p) { p.aufgabeMitId(b)->faellig = Date{-inf}; }); }},
        {"the project's budget", [&] { return store.aendernTeil(id, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { k.budgetPT = inf; }); }},
        {"the project's day rate",
         [&] { return store.aendernTeil(id, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { k.standardTagessatz = nan; }); }},
        {"the project's hours per day",
         [&] { return store.aendernTeil(id, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { k.stundenProTag = -inf; }); }},
        {"the project's days per story point",
         [&] { return store.aendernTeil(id, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { k.ptProStoryPoint = nan; }); }},
        {"the project's escalation threshold",
         [&] { return store.aendernTeil(id, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { k.eskalationsSchwelle = inf; }); }},
    };
    for (const auto& [fall, aendern] : faelle) {
        SCOPED_TRACE(fall);
        EXPECT_FALSE(aendern());
        EXPECT_TRUE(*store.project(id) == vorher);
        EXPECT_TRUE(store.abgelehnt());
    }
    EXPECT_EQ(beob.gezaehlt.count(), 1);

    // A state that came in from elsewhere with a bad number in task b: a
    // good change of task a finds it, as the writer would.
    Project eingang = vorher;
    eingang.aufgabeMitId(b)->restaufwandPT = nan;
    store.applyFromSync(eingang);
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::Aufgabe{a}, [](ProjektAufgabe& t) { t.titel = QStringLiteral("Statik Nord"); }));
    EXPECT_EQ(store.project(id)->aufgabeMitId(a)->titel, "Statik");
    EXPECT_TRUE(store.abgelehnt());
    store.applyFromSync(eingang);
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::Kopf{}, [](Kopfdaten& k) { k.notes = QStringLiteral("Notiz"); }));
    EXPECT_TRUE(store.project(id)->notes.isEmpty());

    // Mended, the changes of the task and of the notes are taken and written.
    ASSERT_TRUE(store.aendern(id, [&](Project& p) { p.aufgabeMitId(b)->restaufwandPT = 2.0; }));
    ASSERT_TRUE(store.aendernTeil(id, ProjektTeil::Aufgabe{a}, [](ProjektAufgabe& t) { t.titel = QStringLiteral("Statik Nord"); }));
    ASSERT_TRUE(store.aendernTeil(id, ProjektTeil::Kopf{}, [](Kopfdaten& k) { k.notes = QStringLiteral("Notiz"); }));
    EXPECT_FALSE(store.abgelehnt());
    store.flush();
    EXPECT_FALSE(store.speicherFehler());
    ProjectStore gelesen;
    ASSERT_NE(gelesen.project(id), nullptr);
    EXPECT_EQ(gelesen.project(id)->aufgabeMitId(a)->titel, "Statik Nord");
    EXPECT_EQ(gelesen.project(id)->aufgabeMitId(b)->restaufwandPT, 2.0);
    EXPECT_EQ(gelesen.project(id)->notes, "Notiz");
}

static_assert(AenderbarDurch<ProjektTeil::Risiko, void (*)(ProjektRisiko&)>);
static_assert(AenderbarDurch<ProjektTeil::Firma, void (*)(Firmendaten&)>);
static_assert(!AenderbarDurch<ProjektTeil::Gate, void (*)(Project&)>);
static_assert(!AenderbarDurch<ProjektTeil::RaciZeile, void (*)(ProjektRisiko&)>);

// A key in one entry of a list (a risk, a gate, a RACI row, a participant, a
// firm, a rule, a sprint, a knowledge entry, an unassigned booking) checks
// that entry alone and is saved; it is refused with what the writer would
// refuse, and a bad number synced into another entry is still found.
TEST_F(AendernTest, AChangeOfOneListEntryChecksThatEntryAndStillRefusesWhatCouldNotBeWritten)
{
    ProjectStore store;
    const QString id = store.create(QStringLiteral("Neubau")).id;
    const QUuid risiko = QUuid::createUuid(), gate = QUuid::createUuid(), raci = QUuid::createUuid(),
                person = QUuid::createUuid(), firma = QUuid::createUuid(), regel = QUuid::createUuid(),
                sprint = QUuid::createUuid(), wissen = QUuid::createUuid(), eingang = QUuid::createUuid();
    ASSERT_TRUE(store.aendern(id, [&](Project& p) {
        p.risiken.push_back({.id = risiko});
        p.gates.push_back({.id = gate});
        p.raci.push_back({.id = raci});
        p.firmen.push_back({.id = firma});
        p.beteiligte.push_back({.id = person, .firmaId = firma});
        p.flows.push_back({.id = regel});
        p.sprints.push_back({.id = sprint});
        p.wissen.push_back({.id = wissen});
        p.zeitEingang.push_back({.id = eingang});
    }));

    const Project vorher = *store.project(id);
    const double nan = qQNaN(), inf = qInf();
    const std::vector<std::pair<const char*, std::function<bool()>>> abgelehnt = {
        {"a gate's budget", [&] { return store.aendernTeil(id, ProjektTeil::Gate{gate}, [&](ProjektGate& g) { g.budgetPT = nan; }); }},
        {"a gate's date", [&] { return store.aendernTeil(id, ProjektTeil::Gate{gate}, [&](ProjektGate& g) { g.zieldatum = Date{inf}; }); }},
        {"a rule's threshold", [&] { return store.aendernTeil(id, ProjektTeil::Regel{regel}, [&](Flow& f) { f.schwelle = -inf; }); }},
        {"a sprint's start", [&] { return store.aendernTeil(id, ProjektTeil::Sprint{sprint}, [&](Sprint& s) { s.start = Date{nan}; }); }},
        {"a booking's hours", [&] { return store.aendernTeil(id, ProjektTeil::Eingang{eingang}, [&](Taetigkeit& t) { t.stunden = inf; }); }},
    };
    for (const auto& [fall, aendern] : abgelehnt) {
        SCOPED_TRACE(fall);
        EXPECT_FALSE(aendern());
        EXPECT_TRUE(*store.project(id) == vorher);
        EXPECT_TRUE(store.abgelehnt());
    }

    Beobachtung beob(store);
    const auto text = QStringLiteral("Statik & Co");
    const std::vector<std::pair<const char*, std::function<bool()>>> genommen = {
        {"a risk", [&] { return store.aendernTeil(id, ProjektTeil::Risiko{risiko}, [&](ProjektRisiko& r) { r.titel = text; }); }},
        {"a gate", [&] { return store.aendernTeil(id, ProjektTeil::Gate{gate}, [&](ProjektGate& g) { g.budgetPT = 2.5; }); }},
        {"a RACI row", [&] { return store.aendernTeil(id, ProjektTeil::RaciZeile{raci}, [&](RACIEintrag& r) { r.responsible = text; }); }},
        {"a participant", [&] { return store.aendernTeil(id, ProjektTeil::Beteiligter{person}, [&](Beteiligter& b) { b.funktion = text; }); }},
        {"a firm", [&] { return store.aendernTeil(id, ProjektTeil::Firma{firma}, [&](Firmendaten& f) { ProjektTeam::firmaUmbenennen(f, text); }); }},
        {"a rule", [&] { return store.aendernTeil(id, ProjektTeil::Regel{regel}, [&](Flow& f) { f.schwelle = 3.0; }); }},
        {"a sprint", [&] { return store.aendernTeil(id, ProjektTeil::Sprint{sprint}, [&](Sprint& s) { s.ziel = text; }); }},
        {"a knowledge entry", [&] { return store.aendernTeil(id, ProjektTeil::Wissen{wissen}, [&](WissensEintrag& w) { w.name = text; }); }},
        {"a booking", [&] { return store.aendernTeil(id, ProjektTeil::Eingang{eingang}, [&](Taetigkeit& t) { t.stunden = 1.5; }); }},
    };
    for (const auto& [fall, aendern] : genommen) {
        SCOPED_TRACE(fall);
        EXPECT_TRUE(aendern());
        EXPECT_FALSE(store.abgelehnt());
    }
    EXPECT_EQ(beob.gezaehlt.count(), qsizetype(genommen.size()));

    // Taken from the file again, every change is there.
    store.flush();
    EXPECT_FALSE(store.speicherFehler());
    ProjectStore gelesen;
    const Project* p = gelesen.project(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->risiken[0].titel, text);
    EXPECT_EQ(p->gates[0].budgetPT, 2.5);
    EXPECT_EQ(p->raci[0].responsible, text);
    EXPECT_EQ(p->beteiligte[0].funktion, text);
    EXPECT_EQ(p->beteiligte[0].organisation, text);
    EXPECT_EQ(p->firmen[0].name, text);
    EXPECT_EQ(p->flows[0].schwelle, 3.0);
    EXPECT_EQ(p->sprints[0].ziel, text);
    EXPECT_EQ(p->wissen[0].name, text);
    EXPECT_EQ(p->zeitEingang[0].stunden, 1.5);

    // A bad number synced into the gate: a good key in the risk finds it, as
    // the writer would, and so does one in the gate itself.
    Project eingegangen = *store.project(id);
    eingegangen.gates[0].budgetPT = inf;
    store.applyFromSync(eingegangen);
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::Risiko{risiko}, [](ProjektRisiko& r) { r.gegenmassnahme = QStringLiteral("Prüfen"); }));
    EXPECT_TRUE(store.abgelehnt());
    EXPECT_TRUE(store.project(id)->risiken[0].gegenmassnahme.isEmpty());
    store.applyFromSync(eingegangen);
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::RaciZeile{raci}, [](RACIEintrag& r) { r.informed = QStringLiteral("Ina"); }));
    EXPECT_TRUE(store.project(id)->raci[0].informed.isEmpty());
}

// An entry a sync removed while its card was still open takes no change,
// and neither does the entry that now stands where it stood: the change
// answers false, saves nothing and refuses nothing.
TEST_F(AendernTest, AChangeOfAnEntryGoneMeanwhileReachesNoOtherEntry)
{
    ProjectStore store;
    const QString id = store.create(QStringLiteral("Neubau")).id;
    const QUuid weg = QUuid::createUuid(), bleibt = QUuid::createUuid();
    ASSERT_TRUE(store.aendern(id, [&](Project& p) {
        p.risiken = {{.id = weg, .titel = QStringLiteral("A")}, {.id = bleibt, .titel = QStringLiteral("B")}};
        p.raci = {{.id = weg, .aufgabe = QStringLiteral("A")}, {.id = bleibt, .aufgabe = QStringLiteral("B")}};
        p.beteiligte = {{.id = weg, .name = QStringLiteral("A")}, {.id = bleibt, .name = QStringLiteral("B")}};
    }));
    Project eingegangen = *store.project(id);
    eingegangen.risiken.erase(eingegangen.risiken.begin());
    eingegangen.raci.erase(eingegangen.raci.begin());
    eingegangen.beteiligte.erase(eingegangen.beteiligte.begin());
    store.applyFromSync(eingegangen);
    store.flush();
    Beobachtung beob(store);
    const qint64 geschrieben = beob.geschrieben();

    bool gerufen = false;
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::Risiko{weg}, [&](ProjektRisiko& r) { gerufen = true; r.titel = QStringLiteral("X"); }));
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::RaciZeile{weg}, [&](RACIEintrag& r) { gerufen = true; r.aufgabe = QStringLiteral("X"); }));
    EXPECT_FALSE(store.aendernTeil(id, ProjektTeil::Beteiligter{weg}, [&](Beteiligter& b) { gerufen = true; b.name = QStringLiteral("X"); }));
    EXPECT_FALSE(gerufen);
    EXPECT_FALSE(store.abgelehnt());
    EXPECT_TRUE(*store.project(id) == eingegangen);
    EXPECT_EQ(beob.geschrieben(), geschrieben);
    EXPECT_EQ(beob.gezaehlt.count(), 0);
}

TEST_F(AendernTest, PeopleAndMeetingsRefuseAChangeThatCouldNotBeWritten)
{
    PersonStore personen;
    Person p;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("Anna");
    personen.update(p);
    Person kaputt = p;
    kaputt.tagessatz = qInf();
    EXPECT_FALSE(personen.aendern(p.id, [](Person& x) { x.kapazitaetPT = qQNaN(); }));
    personen.update(kaputt);
    personen.setPersonen({kaputt});
    ASSERT_EQ(personen.personen().size(), 1u);
    EXPECT_FALSE(personen.personen()[0].kapazitaetPT);
    EXPECT_FALSE(personen.personen()[0].tagessatz);
    EXPECT_TRUE(personen.abgelehnt());

    SessionStore sessions;
    Session s;
    s.id = QStringLiteral("20260301-100000");
    s.duration = qQNaN();
    sessions.add(s);
    EXPECT_FALSE(sessions.session(s.id));
    s.duration = 60;
    sessions.add(s);
    EXPECT_FALSE(sessions.aendern(s.id, [](Session& x) { x.segments.push_back({0, qInf(), QStringLiteral("Hallo")}); }));
    EXPECT_TRUE(sessions.session(s.id)->segments.empty());
    EXPECT_TRUE(sessions.abgelehnt());

    personen.flush();
    sessions.flush();
    EXPECT_FALSE(personen.speicherFehler());
    EXPECT_FALSE(sessions.speicherFehler());
}

} // namespace
} // namespace kx
