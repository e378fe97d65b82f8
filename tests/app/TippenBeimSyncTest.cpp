/*
 * Opens real screens over one set of project and people stores and drives them with key events, to
 * check who wins when a field in use and a change from outside meet in the same value. The fixture
 * fills the stores and builds the outside changes as functions that carry a snapshot of a store.
 * The first test goes through a table of fields: take the snapshot, type, apply it along with a
 * day change, leave the field. The second does the same without typing. The cases of a test share
 * stores and screens, so what one case stores is where the next one starts.
 */
#include "ai/KI.h"
#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "base/UserDefaults.h"
#include "support/AppFixture.h"
#include "support/Warten.h"
#include "ui/board/ProjectRisksView.h"
#include "ui/board/ProjectTasksView.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/inspector/ChecklisteBlock.h"
#include "ui/inspector/InspektorKopf.h"
#include "ui/inspector/NotizenBlock.h"
#include "ui/inspector/PunktListe.h"
#include "ui/kit/SegmentWahl.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/overview/RaciKarte.h"
#include "ui/overview/RaciSection.h"
#include "ui/overview/SystemwissenSection.h"
#include "ui/people/PersonSkillsSection.h"
#include "ui/rules/FlowEditorView.h"
#include "ui/settings/KISection.h"
#include "ui/sprints/KanbanFluss.h"
#include "ui/sprints/KanbanSection.h"
#include "ui/sprints/KanbanSpalte.h"
#include "ui/team/FirmaSection.h"
#include "ui/team/ProjectTeamView.h"
#include "ui/workspace/LoseAufgabeEditor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// A sync that arrives while the user types in a field: the field keeps what
// is typed, and that is stored when the field is left, over the sync's older
// value of the same field; the rest of the sync stays.
class TippenBeimSyncTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The first test's day changes start from this date: its first case moves the clock to the
        // 18th, the next one back to the 17th.
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        stores();
        Project p = projects->create(u"Neubau"_s);
        // The start values differ from what the sync sends and from what is typed, so a check can
        // tell the three apart. The gate's date is 10 January here, 16 January in the sync and 19
        // January once typed; its budget is 4 here, 12 typed in the first test and 7 from the sync
        // in the second.
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = u"Rohbau"_s;
        g.zieldatum = Date::fromDateTime(QDateTime(QDate(2027, 1, 10), QTime(9, 0)));
        g.budgetPT = 4;
        p.gates = {g};
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = u"Statik"_s;
        a.faellig = Date::fromDateTime(QDateTime(QDate(2027, 1, 12), QTime(9, 0)));
        a.aufwandPT = 3;
        a.checkliste = {ChecklistenPunkt{QUuid::createUuid(), u"Lasten"_s, false}};
        p.aufgaben = {a};
        p.raci = {RACIEintrag{QUuid::createUuid(), u"Tragwerk"_s, u"Pia"_s, u"Tom"_s, {}, {}}};
        p.firmen = {ProjektFirma{QUuid::createUuid(), u"Nordbau"_s, ProjektFirma::Rolle::partner, {}}};
        Flow regel;
        regel.id = QUuid::createUuid();
        regel.name = u"Abnahme"_s;
        // The cases that press Down step on from the entry chosen here, so their expected result
        // depends on it: from externStill one step down is taskOhneOwner. Changing the start value
        // means changing the expectation too.
        regel.trigger = Flow::Trigger::externStill;
        regel.schwelle = 3;
        regel.modus = Flow::Modus::direkt;
        p.flows = {regel};
        ProjektRisiko risiko;
        risiko.id = QUuid::createUuid();
        risiko.titel = u"Baugrund"_s;
        risiko.wahrscheinlichkeit = 2;
        p.risiken = {risiko};
        // p is a local copy; the gates, tasks, flows and the rest reach the store only with this
        // call.
        projects->update(p);
        projektId = p.id;
        aufgabeId = a.id;

        LoseAufgabe todo = LoseAufgabe::neu();
        todo.titel = u"Angebot"_s;
        todo.faellig = Date::fromDateTime(QDateTime(QDate(2026, 12, 23), QTime(8, 0)));
        todo.aufwandPT = 1;
        personen->setLoseAufgaben({todo});
        Skill statik{QUuid::createUuid(), u"Statik"_s};
        personen->setSkills({statik});
        Person planer;
        planer.id = QUuid::createUuid();
        planer.name = u"Pia Planer"_s;
        // The level points to its skill by id, so this has to be the id of the skill put into the
        // pool above.
        planer.skills = {SkillLevel{statik.id, 2}};
        personen->update(planer);
        personen->save();
        personId = planer.id;
        todoId = todo.id;
    }
    void TearDown() override
    {
        // The fixed time is not a member of the fixture: without the reset it would still hold
        // when the next test starts.
        Clock::reset();
        AppFixture::TearDown();
    }

    // These look the entry up again at each call, so a check that runs after a sync or a store
    // sees the state of that moment. front() relies on SetUp having made one entry of each kind.
    const Project& projekt() const { return *projects->project(projektId); }
    const ProjektGate& gate() const { return projekt().gates.front(); }
    const ProjektAufgabe& aufgabe() const { return projekt().aufgaben.front(); }
    const LoseAufgabe& todo() const { return personen->loseAufgaben().front(); }
    const Flow& regel() const { return projekt().flows.front(); }

    // What the server sends: the state before the typing, with a rename and
    // dates of its own.
    std::function<void()> projektSync()
    {
        // A full copy taken when this function is called, not when the returned function runs.
        // Called before the typing, it therefore holds the older value of the field being typed
        // in, and applying it later tries to put that value back.
        Project vomServer = projekt();
        vomServer.gates.front().name = u"Rohbau per Sync"_s;
        vomServer.gates.front().zieldatum = Date::fromDateTime(QDateTime(QDate(2027, 1, 16), QTime(9, 0)));
        vomServer.aufgaben.front().titel = u"Statik per Sync"_s;
        vomServer.aufgaben.front().faellig = Date::fromDateTime(QDateTime(QDate(2027, 1, 14), QTime(9, 0)));
        // Captured by value, as the local copy is gone by the time the sync is applied.
        return [this, vomServer] { projects->applyFromSync(vomServer); };
    }
    std::function<void()> poolSync()
    {
        // Copies the whole pool, not just the to-do: in the skill case the snapshot still says
        // level 2 while the user has already chosen 5.
        PersonStore::Datei vomServer = personen->datei();
        vomServer.loseAufgaben.front().titel = u"Angebot per Sync"_s;
        vomServer.loseAufgaben.front().faellig = Date::fromDateTime(QDateTime(QDate(2026, 12, 22), QTime(8, 0)));
        return [this, vomServer] { personen->uebernimm(vomServer, 7); };
    }

    QString projektId;
    QUuid aufgabeId;
    QUuid todoId;
    QUuid personId;
};

QDate tag(const std::optional<Date>& d)
{
    // No date becomes a null QDate, which equals none of the expected dates, so a date that got
    // lost fails the comparison instead of crashing it.
    return d ? d->toDateTime().date() : QDate();
}

// What a text field shows, where its cursor stands and whether it can undo the typing.
QString gezeigt(const QWidget* f)
{
    // QPlainTextEdit has no "text" property; read the other way it would look empty.
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(f))
        return t->toPlainText();
    // Reads line edits, date edits and buttons alike. A widget without this property, such as a
    // plain QComboBox, gives an empty string, and the first test then skips comparing the text.
    return f->property("text").toString();
}
std::optional<int> schreibmarke(const QWidget* f)
{
    if (const auto* z = qobject_cast<const QLineEdit*>(f))
        return z->cursorPosition();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(f))
        return t->textCursor().position();
    // Neither kind of text field, so there is no cursor to read. A QDateEdit lands here too, as
    // its line edit is a child and not the widget itself; before and after the sync both give
    // nullopt and compare equal.
    return std::nullopt;
}
bool rueckgaengigMoeglich(const QWidget* f)
{
    if (const auto* z = qobject_cast<const QLineEdit*>(f))
        return z->isUndoAvailable();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(f))
        return t->document()->isUndoAvailable();
    return false;
}

TEST_F(TippenBeimSyncTest, EveryFieldAStoreRefreshesKeepsAndStoresWhatIsTypedThroughASync)
{
    // The screens work on the fixture's stores, so a sync applied to a store reaches them the way
    // it does in the program. As locals they are gone before TearDown runs.
    ProjectTasksView board(*projects, *personen, projektId, [](const QUuid&) {});
    AufgabenInspektor inspektor({*projects, *personen, *sync, *sessions, [](const QString&) {}, [](const QUrl&, const FehlerZeile::Melder&) {}},
                                projektId, aufgabeId, [] {});
    inspektor.resize(420, 900);
    LoseAufgabeEditor editor(todoId, *personen);
    KanbanSection kanban(*projects, projektId, [](const QUuid&) {}, {ProjektAufgabe::Status::inBearbeitung});
    // With the switch off the fields after it are off too: a field of its own to leave it for.
    QWidget einstellungen;
    // The layout makes einstellungen the parent of both widgets, which deletes them with it; that
    // is why they are created with new and not deleted here.
    auto* spalte = new QVBoxLayout(&einstellungen);
    auto* ki = new KISection(UserDefaults::shared());
    spalte->addWidget(ki);
    spalte->addWidget(new QLineEdit);
    ProjectRisksView risiken(*projects, projektId);
    PersonSkillsSection skills(*personen, personId);
    // For buttons found by their accessible name. Both returns are cast to QWidget* because a
    // lambda's return type must be deduced the same from each; null for no match is reported by
    // the case's first assertion.
    const auto knopf = [](QWidget& w, const QString& name) {
        for (auto* b : w.findChildren<QAbstractButton*>())
            if (b->accessibleName() == name)
                return static_cast<QWidget*>(b);
        return static_cast<QWidget*>(nullptr);
    };
    FlowEditorView flow(*projects, projektId, regel().id);
    // Once shown, a modal dialog would block input to the other windows, and the cases move from
    // one window to the next.
    flow.setModal(false);
    SystemwissenSection wissen({.projects = *projects, .personen = *personen, .sessions = *sessions, .sync = *sync,
                                .projectId = projektId});
    RaciSection raci({.projects = *projects, .personen = *personen, .sessions = *sessions, .sync = *sync, .projectId = projektId},
                     [] {});
    ProjectTeamView team({*projects, *personen, *sync, projektId});
    QCoreApplication::processEvents(); // the team tab makes its firms' sections as it follows the store
    // Looks the field up by object name, null if there is none. The pointer is kept for the whole
    // test, so a screen has to keep the same widget through the syncs of the cases before; one
    // that made its fields anew would leave it dangling.
    const auto feld = [](QWidget& w, const char* name) { return w.findChild<QWidget*>(QString::fromLatin1(name)); };

    // What comes from outside while the user is in the field: a sync of the
    // project or of the people pool, or a setting changed in another window.
    enum class Quelle { projekt, pool, kiEinstellung, kiUmgeschaltet };
    // One row of the table. The field and the typing are fixed when the table is built, while
    // gespeichert and syncBleibt are functions because they must read the stores after the field
    // was left.
    struct Fall {
        const char* name;
        QWidget* feld;
        std::function<void(QWidget*)> tippen;
        Quelle quelle;
        std::function<bool()> gespeichert;
        // Whether the sync's own change stays: the rename of another field.
        std::function<bool()> syncBleibt;
    };
    const auto ganzTippen = [](const QString& text) {
        return [text](QWidget* f) {
            // Selects what is there, so the first key replaces it. In a date field the digits fill
            // day, then month: "1901" over a date in 2027 gives 19 January 2027, the year staying
            // as it was.
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            // Typed by a person: the screens follow each key before the next.
            for (const QChar c : text) {
                QTest::keyClicks(f, QString(c));
                QTest::qWait(5);
            }
        };
    };
    // For fields that are chosen rather than typed: Space presses a button or switch, Down moves a
    // list on by one, End goes to its last entry.
    const auto taste = [](Qt::Key k) {
        return [k](QWidget* f) {
            QTest::keyClick(f, k);
            QTest::qWait(5);
        };
    };
    // The project sync renames both the gate and the task, so a case can check a rename it does
    // not type over. Most look at the gate; the gate name's own case looks at the task. The pool
    // sync renames just the to-do, so the to-do title's case has no other rename to check and
    // returns true.
    const auto gateUmbenannt = [this] { return gate().name == u"Rohbau per Sync"_s; };
    const auto aufgabeUmbenannt = [this] { return aufgabe().titel == u"Statik per Sync"_s; };
    const auto todoUmbenannt = [this] { return todo().titel == u"Angebot per Sync"_s; };
    PlanungsBlock* planung = inspektor.planung();
    // value(0) gives null for an empty list, where front() would be undefined. The table passes
    // that null on, so a missing card fails as a named case.
    RaciKarte* raciKarte = raci.karten().value(0);
    const auto raciZeile = [this] { return projekt().raci.front(); };
    // The order counts, as the cases build on each other. The last one needs the AI switch case
    // before it: that one leaves AI off, so the last one chooses from the actions offered without
    // AI and then sees AI come on.
    const std::vector<Fall> faelle = {
        {"task title", inspektor.kopf()->findChild<QLineEdit*>(), ganzTippen(u"Bewehrung"_s), Quelle::projekt,
         [&] { return aufgabe().titel == u"Bewehrung"_s; }, gateUmbenannt},
        {"task notes", inspektor.notizen(), ganzTippen(u"Worum"_s), Quelle::projekt, [&] { return aufgabe().notizen == u"Worum"_s; },
         gateUmbenannt},
        {"checklist item", inspektor.checkliste()->liste()->feld(aufgabe().checkliste.front().id), ganzTippen(u"Pruefen"_s),
         Quelle::projekt, [&] { return aufgabe().checkliste.front().text == u"Pruefen"_s; }, gateUmbenannt},
        {"RACI deliverable", raciKarte ? raciKarte->aufgabe() : nullptr, ganzTippen(u"Statik"_s), Quelle::projekt,
         [&] { return raciZeile().aufgabe == u"Statik"_s; }, gateUmbenannt},
        {"RACI accountable", raciKarte ? raciKarte->zelle(1) : nullptr, ganzTippen(u"Ute"_s), Quelle::projekt,
         [&] { return raciZeile().accountable == u"Ute"_s; }, gateUmbenannt},
        {"firm name", feld(team, "firmaName"), ganzTippen(u"Suedbau"_s), Quelle::projekt,
         [&] { return projekt().firmen.front().name == u"Suedbau"_s; }, gateUmbenannt},
        {"gate target date", feld(board, "zieldatum"), ganzTippen(u"1901"_s), Quelle::projekt,
         [&] { return tag(gate().zieldatum) == QDate(2027, 1, 19); }, gateUmbenannt},
        {"gate name", feld(board, "gateName"), ganzTippen(u"Ausbau"_s), Quelle::projekt, [&] { return gate().name == u"Ausbau"_s; },
         aufgabeUmbenannt},
        {"gate budget", feld(board, "gateBudget"), ganzTippen(u"12"_s), Quelle::projekt, [&] { return gate().budgetPT == 12.0; },
         gateUmbenannt},
        {"task due date", planung->frist(), ganzTippen(u"2001"_s), Quelle::projekt,
         [&] { return tag(aufgabe().faellig) == QDate(2027, 1, 20); }, gateUmbenannt},
        {"task category", planung->kategorie(), ganzTippen(u"Review"_s), Quelle::projekt,
         [&] { return aufgabe().kategorie == u"Review"_s; }, gateUmbenannt},
        {"task effort", planung->aufwand(), ganzTippen(u"5"_s), Quelle::projekt, [&] { return aufgabe().aufwandPT == 5.0; },
         gateUmbenannt},
        {"task remaining effort", planung->rest(), ganzTippen(u"2"_s), Quelle::projekt,
         [&] { return aufgabe().restaufwandPT == 2.0; }, gateUmbenannt},
        {"to-do due date", feld(editor, "fristDatum"), ganzTippen(u"2612"_s), Quelle::pool,
         [&] { return tag(todo().faellig) == QDate(2026, 12, 26); }, todoUmbenannt},
        {"to-do title", feld(editor, "titelFeld"), ganzTippen(u"Rechnung"_s), Quelle::pool,
         [&] { return todo().titel == u"Rechnung"_s; }, [] { return true; }},
        {"to-do effort", feld(editor, "aufwandFeld"), ganzTippen(u"4"_s), Quelle::pool, [&] { return todo().aufwandPT == 4.0; },
         todoUmbenannt},
        {"to-do description", feld(editor, "beschreibungFeld"), ganzTippen(u"Worum"_s), Quelle::pool,
         [&] { return todo().notiz == u"Worum"_s; }, todoUmbenannt},
        {"to-do context", feld(editor, "kontextAuswahl"), taste(Qt::Key_Down), Quelle::pool,
         [&] { return todo().kontext == AufgabenKontext::akquise; }, todoUmbenannt},
        {"to-do due switch", feld(editor, "fristSchalter"), taste(Qt::Key_Space), Quelle::pool,
         [&] { return !todo().faellig; }, todoUmbenannt},
        {"kanban WIP limit", kanban.spalte(ProjektAufgabe::Status::inBearbeitung)->wipFeld(), ganzTippen(u"7"_s), Quelle::projekt,
         [&] { return KanbanFluss::gespeichert(projekt(), ProjektAufgabe::Status::inBearbeitung) == 7; }, gateUmbenannt},
        {"system knowledge", feld(wissen, "systemwissenText"), ganzTippen(u"Zugang"_s), Quelle::projekt,
         [&] { return projekt().systemwissen.trimmed() == u"Zugang"_s; } /* Tab is typed into it */, gateUmbenannt},
        {"risk probability", knopf(risiken, u"Wahrscheinlichkeit 3"_s), taste(Qt::Key_Space), Quelle::projekt,
         [&] { return projekt().risiken.front().wahrscheinlichkeit == 3; }, gateUmbenannt},
        {"skill level", knopf(skills, u"Level 5"_s), taste(Qt::Key_Space), Quelle::pool,
         [&] { return personen->personen().front().skills.front().level == 5; }, todoUmbenannt},
        {"flow name", feld(flow, "flowName"), ganzTippen(u"Freigabe"_s), Quelle::projekt,
         [&] { return regel().name == u"Freigabe"_s; }, gateUmbenannt},
        {"flow threshold", feld(flow, "schwelleFeld"), ganzTippen(u"9"_s), Quelle::projekt,
         [&] { return regel().schwelle == 9.0; }, gateUmbenannt},
        {"flow trigger", feld(flow, "flowTrigger"), taste(Qt::Key_Down), Quelle::projekt,
         [&] { return regel().trigger == Flow::Trigger::taskOhneOwner; }, gateUmbenannt},
        {"flow action", feld(flow, "flowAktion"), taste(Qt::Key_Down), Quelle::projekt,
         [&] { return regel().aktion == Flow::Aktion::nachfassEntwurf; }, gateUmbenannt},
        {"flow mode", flow.findChild<SegmentWahl*>(u"modusWahl"_s)->knopf(1), taste(Qt::Key_Space), Quelle::projekt,
         [&] { return regel().modus == Flow::Modus::viaPLDialog; }, gateUmbenannt},
        {"AI functions switch", feld(*ki, "schalter"), taste(Qt::Key_Space), Quelle::kiEinstellung,
         [] { return !KI::aktiv(); }, [] { return true; }},
        // The offered actions change with the AI switch, and the list is built anew.
        {"flow action with AI switched", feld(flow, "flowAktion"), taste(Qt::Key_End), Quelle::kiUmgeschaltet,
         [&] { return regel().aktion == Flow::Aktion::statusVorschlag; }, [] { return true; }},
    };
    // The other screens come up with their rows, each window on its own turn.
    for (QWidget* w : std::initializer_list<QWidget*>{&board, &inspektor, &editor})
        w->show();
    QCoreApplication::processEvents();

    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The lookups above return null for a field they cannot find; stopping here names the case
        // before the pointer is used.
        ASSERT_NE(f.feld, nullptr);
        // Three windows are already open; the others are first shown when their case comes.
        f.feld->window()->show();
        ASSERT_TRUE(f.feld->isVisible());
        // Qt gives the keyboard focus to a widget only in the active window, so the window has to
        // be active before setFocus can take effect.
        f.feld->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.feld->window()));
        f.feld->setFocus();
        ASSERT_TRUE(warteBis([&] { return f.feld->hasFocus(); }));
        // Has to come before the typing, since projektSync() and poolSync() copy the store here.
        // Taken afterwards, the copy could already hold the typed value, and the sync would have
        // nothing older to bring. The two AI cases just write the setting when called: the first
        // writes true against a switch the user has just turned off, the second turns over
        // whatever holds then. The name hides the fixture's sync for the rest of the loop.
        const std::function<void()> sync = f.quelle == Quelle::projekt         ? projektSync()
                                           : f.quelle == Quelle::pool          ? poolSync()
                                           : f.quelle == Quelle::kiEinstellung ? [] { KI::aktivDefault.write(UserDefaults::shared(), true); }
                                                                               : [] { KI::aktivDefault.write(UserDefaults::shared(), !KI::aktiv()); };
        f.tippen(f.feld);
        // Text, cursor and undo are noted after the typing and before the sync, so what is
        // compared below is the sync's effect alone.
        const QString getippt = gezeigt(f.feld);
        const std::optional<int> marke = schreibmarke(f.feld);
        const bool rueckgaengig = rueckgaengigMoeglich(f.feld);

        sync();
        // A day change in the middle of typing refreshes the screens too.
        Clock::setFixed(QDateTime(QDate(2026, 12, (&f - faelle.data()) % 2 == 0 ? 18 : 17), QTime(0, 0, 2)));
        // The day follows the case's index, 18 December for even and 17 for odd, two seconds past
        // midnight. Each case thus has a different day from the one before, and the check finds a
        // change every time.
        Tageswechsel::programm().pruefen();
        QTest::qWait(20); // the screens follow their stores once per turn
        // A screen that built its rows anew would have taken the focus away with the old field.
        EXPECT_TRUE(f.feld->hasFocus());
        if (!getippt.isEmpty())
            EXPECT_EQ(gezeigt(f.feld).toStdString(), getippt.toStdString()) << "the sync leaves the field being typed in alone";
        // Catches a refresh that writes the same text back: the text comparison passes, but
        // setText() on a line edit moves the cursor to the end.
        EXPECT_EQ(schreibmarke(f.feld), marke) << "and its cursor";
        // Setting the text from code also clears the undo history of a line edit or plain text
        // edit, so this fails even where the cursor already stood at the end.
        EXPECT_EQ(rueckgaengigMoeglich(f.feld), rueckgaengig) << "and what undo takes back";

        QTest::keyClick(f.feld, Qt::Key_Tab);
        // Waits instead of checking at once, so a field that stores a moment after it is left
        // passes too.
        EXPECT_TRUE(warteBis([&] { return f.gespeichert(); }, 2000)) << "what was typed is stored when the field is left";
        // Leaving the field may write its own value and nothing else. A screen that stored its
        // whole older copy of the project or to-do would undo the rename here.
        EXPECT_TRUE(f.syncBleibt()) << "the sync's own change stays";
        // Gives the screens another turn to follow the store, so a late refresh that brings the
        // older value back is caught by the second check.
        QTest::qWait(20);
        EXPECT_TRUE(f.gespeichert()) << "and stays stored";
    }
}

// A field the user only passes through stores nothing: the value a sync
// brought meanwhile is shown when the field is left, not overwritten by the
// older one it showed.
TEST_F(TippenBeimSyncTest, AFieldLeftUntouchedShowsTheSyncsValueAndStoresNothing)
{
    ProjectTasksView board(*projects, *personen, projektId, [](const QUuid&) {});
    board.show();
    LoseAufgabeEditor editor(todoId, *personen);
    editor.show();
    FlowEditorView flow(*projects, projektId, projekt().flows.front().id);
    // Not modal for the same reason as in the first test: the other two windows need the focus in
    // their cases.
    flow.setModal(false);
    flow.show();
    QCoreApplication::processEvents();

    // Each row checks two things: gezeigt is the text the field must show once it is left,
    // syncGespeichert whether the store still holds the sync's value.
    struct Fall {
        const char* name;
        QWidget* feld;
        std::function<void()> sync;
        std::function<bool()> syncGespeichert;
        QString gezeigt;
    };
    Project anders = projekt();
    anders.gates.front().zieldatum = Date::fromDateTime(QDateTime(QDate(2027, 2, 3), QTime(9, 0)));
    anders.gates.front().budgetPT = 7;
    // Built on anders, so that applying it for the flow's name keeps the gate's date and budget
    // from the cases before.
    Project regelAnders = anders;
    regelAnders.flows.front().name = u"Abnahme per Sync"_s;
    PersonStore::Datei pool = personen->datei();
    pool.loseAufgaben.front().aufwandPT = 6;
    pool.loseAufgaben.front().titel = u"Angebot per Sync"_s;
    // The gate budget traced: the field shows 4, the sync sets 7, and after leaving the field must
    // show "7" and the store hold 7.0. If passing through counted as an edit, the 4 would be
    // written back and the last check would fail.
    const std::vector<Fall> faelle = {
        {"gate target date", board.findChild<QWidget*>(u"zieldatum"_s), [&] { projects->applyFromSync(anders); },
         [&] { return tag(gate().zieldatum) == QDate(2027, 2, 3); }, u"03.02.27"_s},
        {"gate budget", board.findChild<QWidget*>(u"gateBudget"_s), [&] { projects->applyFromSync(anders); },
         [&] { return gate().budgetPT == 7.0; }, u"7"_s},
        {"flow name", flow.findChild<QWidget*>(u"flowName"_s), [&] { projects->applyFromSync(regelAnders); },
         [&] { return projekt().flows.front().name == u"Abnahme per Sync"_s; }, u"Abnahme per Sync"_s},
        {"to-do effort", editor.findChild<QWidget*>(u"aufwandFeld"_s), [&] { personen->uebernimm(pool, 7); },
         [&] { return todo().aufwandPT == 6.0; }, u"6"_s},
        {"to-do title", editor.findChild<QWidget*>(u"titelFeld"_s), [&] { personen->uebernimm(pool, 8); },
         [&] { return todo().titel == u"Angebot per Sync"_s; }, u"Angebot per Sync"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.feld, nullptr);
        f.feld->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.feld->window()));
        f.feld->setFocus();
        ASSERT_TRUE(warteBis([&] { return f.feld->hasFocus(); }));
        // Applied while the field has the focus, so it may go on showing the older value until it
        // is left; what it shows in between is not checked.
        f.sync();
        QTest::qWait(20);
        f.feld->clearFocus(); // Tab would only step to a date's next part

        EXPECT_TRUE(warteBis([&] { return f.feld->property("text").toString() == f.gezeigt; }, 2000))
            << f.feld->property("text").toString().toStdString();
        // Checked after the field shows the new value, so a store set off by leaving it would
        // already have replaced the sync's value.
        EXPECT_TRUE(f.syncGespeichert());
    }
}

} // namespace
} // namespace kx::test
