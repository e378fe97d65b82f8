/*
 * Tests the feed of hints beside a project in two layers. The card tests call the computation
 * directly: project, skills, meetings, a fixed moment and the AI switch go in, and the resulting
 * cards are compared as one-line texts. The panel tests put such data into the stores and check
 * which card views appear, which of them survive a change and what the panel asks its host to do.
 * Small builders make the records, with dates counted from one fixed day to which the panel's
 * clock is set as well. The panel follows its stores once per turn of the event loop, so a test
 * runs the loop between a store change and the check.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "rules/RegelTesting.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/TestEnvironment.h"
#include "support/OhneKIUmgebung.h"
#include "support/Sprache.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/review/FragDieKI.h"
#include "ui/review/KIFeedKarte.h"
#include "ui/review/KIFeedKarteView.h"
#include "ui/review/KIFeedPanel.h"
#include "ui/review/OrchestrierungView.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using namespace regel_test;
using Karte = KIFeedKarte;

// The dates of the builders below are counted from this day, and the panel fixture sets the clock
// to the same moment. What is overdue therefore does not depend on the day of the test run.
const QDate heute(2026, 3, 11);
const QDateTime jetzt(heute, QTime(10, 0));

// Takes the full moment and not just the day, because the tests need due times before and after
// 10:00 on the fixed day.
ProjektAufgabe faellig(const QString& titel, const QDateTime& wann, Status status = Status::geplant)
{
    ProjektAufgabe a = eintrag(titel, Art::task, status);
    a.faellig = Date::fromDateTime(wann);
    return a;
}

// One minute before midnight is the closest a task can come to today and still be overdue. At
// 10:00 it is late by only ten hours and one minute, so a rule that waited for 24 hours would miss
// it.
ProjektAufgabe gestern(const QString& titel, Status status = Status::geplant)
{
    return faellig(titel, QDateTime(heute.addDays(-1), QTime(23, 59)), status);
}

// The id in prueftFuerId makes this a review task. It is random and matches no task of the
// project, and the status decides whether the review still counts as open. There is no due date,
// so the task does not count as overdue.
ProjektAufgabe pruefung(Status status)
{
    ProjektAufgabe a = eintrag(u"Prüfen"_s, Art::task, status);
    a.prueftFuerId = QUuid::createUuid();
    return a;
}

// Id and state are enough, because the cards and the header look at whether a suggestion exists
// and whether it is open.
PLVorschlag vorschlag(PLVorschlag::Zustand zustand)
{
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.zustand = zustand;
    return v;
}

// Passing nullopt makes a meeting that belongs to no project. The title is built from the id, so
// the expected row texts can name the meeting: the id "neu" gives "Meeting neu".
Session sitzung(const QString& id, std::optional<QString> projekt, SessionStatus status = SessionStatus::analyzed)
{
    Session s;
    s.id = id;
    s.title = u"Meeting "_s + id;
    s.projectId = std::move(projekt);
    s.status = status;
    s.createdAt = Date::fromDateTime(jetzt.addDays(-2));
    return s;
}

// A planning project with a task that needs a skill nobody in the team has.
Project mitEskalation(const Skill& fehlt)
{
    Project p = projektMit({});
    ProjektAufgabe a = aufgabe(u"Schnittstelle"_s, 2.0);
    // The task holds just the id of the skill, so the caller must also pass the skill itself to
    // karten(), otherwise the card has no name to show.
    a.skillIds = {fehlt.id};
    p.aufgaben = {a};
    return p;
}

// Four overdue tasks and a gate whose work is all accepted: five direct
// hits, the gate hit last.
Project mitRegeln()
{
    Project p;
    p.id = u"p"_s;
    const ProjektGate g = gate(u"Rohbau"_s);
    p.gates = {g};
    for (int i = 1; i <= 4; ++i)
        p.aufgaben.push_back(gestern(u"T"_s + QString::number(i)));
    ProjektAufgabe fertig = aufgabeIn(g, u"Fundament"_s);
    fertig.status = Status::abgenommen;
    p.aufgaben.push_back(fertig);
    // The deadline rule comes first and gives four hits, and the gate rule gives the fifth. That
    // puts the gate hit beyond the three rows a card shows. Callers also remove the gate rule with
    // pop_back(), so it has to stay last.
    p.flows = {regel(Flow::Trigger::fristUeberschritten),
               regel(Flow::Trigger::gateKriterienErfuellt, std::nullopt, Flow::Aktion::wizardVorschlagen)};
    return p;
}

// "TYP|content|button, button|row; row": what a card says, in one line.
QString beschreibe(const Karte& k)
{
    QStringList knoepfe, zeilen;
    for (const Karte::Knopf& b : k.knoepfe)
        knoepfe.append(b.titel);
    for (const Karte::Zeile& z : k.zeilen)
        zeilen.append(z.text);
    // Empty parts keep their separators, so a card with a row but no button reads "FRISTEN|1
    // Aufgabe überfällig.||Abnahme Fassade". A missing button is thereby as visible as a wrong
    // one.
    return QStringList{k.typ, k.inhalt, knoepfe.join(u", "_s), zeilen.join(u"; "_s)}.join(u'|');
}

std::vector<Karte> karten(const Project& p, const std::vector<Session>& sessions = {}, bool ki = true,
                          const std::vector<Skill>& skills = {})
{
    // With no persons at all nobody can have a skill, so a skill that a planned task needs is
    // reported as missing.
    static const std::vector<Person> keine;
    const RecordList<Session> liste(sessions);
    return Karte::karten({.projekt = p, .personen = keine, .skills = skills, .sessions = liste,
                          .jetzt = Date::fromDateTime(jetzt), .kiAktiv = ki});
}

QStringList beschrieben(const std::vector<Karte>& karten)
{
    QStringList out;
    for (const Karte& k : karten)
        out.append(beschreibe(k));
    return out;
}

// The quiet hint has no type, no buttons and no rows, which gives the bar at the front and the two
// at the end.
const QString ruhig = u"|Ruhig hier — keine Hinweise. Das Planungs-Modul (Arbeitspool-Tab) liefert Eskalations- und "
                      u"Fristen-Karten.||"_s;
const QString orchestrierung = u"ORCHESTRIERUNG|Skill-Matching, Zuweisungs- und Maßnahmen-Vorschläge — du bestätigst "
                               u"jeden einzeln.|Vorschläge erzeugen|"_s;

TEST(KIFeedKarteTest, EachCardAppearsForItsCondition)
{
    const Skill cobol = skill(u"Cobol"_s);
    const QString eskalation = u"ESKALATION|Skill „Cobol“ wird gebraucht, hat aber keinen Träger im Team."_s;

    Project fristen;
    fristen.id = u"p"_s;
    // One of the three tasks counts. The first was due yesterday and still waits for acceptance;
    // the second was due at the start of today, which is past by the hour but not by the day; the
    // third is nine days late but already accepted.
    fristen.aufgaben = {gestern(u"Abnahme Fassade"_s, Status::zurAbnahme),
                        faellig(u"Heute fällig"_s, heute.startOfDay()),
                        faellig(u"Längst fertig"_s, jetzt.addDays(-9), Status::abgenommen)};

    Project pruef;
    pruef.id = u"p"_s;
    // The review in test is open and the accepted one is not, so the card counts one. The rejected
    // suggestion adds no card, but its presence keeps the quiet hint away.
    pruef.aufgaben = {pruefung(Status::inTest), pruefung(Status::abgenommen)};
    pruef.vorschlaege = {vorschlag(PLVorschlag::Zustand::abgelehnt)};

    Project meetings;
    meetings.id = u"p"_s;
    meetings.analyzedMeetingIds = {u"ausgewertet"_s};
    // Of the four meetings one is left to evaluate. "ausgewertet" is on the project's list of
    // analyzed meetings, "fremd" belongs to another project and "lose" to none. "laeuft" is still
    // recording and counts all the same.
    const std::vector<Session> sitzungen{sitzung(u"laeuft"_s, u"p"_s, SessionStatus::recording),
                                         sitzung(u"ausgewertet"_s, u"p"_s), sitzung(u"fremd"_s, u"q"_s),
                                         sitzung(u"lose"_s, std::nullopt)};

    // The same tasks as in the first case plus a rule that goes through the dialog. The expected
    // cards are the same too, because such a rule gives no rules card.
    Project viaDialog = fristen;
    viaDialog.flows = {regel(Flow::Trigger::fristUeberschritten, std::nullopt, Flow::Aktion::benachrichtigung,
                             Flow::Modus::viaPLDialog)};

    const struct {
        const char* name;
        Project projekt;
        std::vector<Session> sessions;
        bool ki;
        QStringList erwartet;
    } faelle[] = {
        {"überfällig heißt vor heute, auch zur Abnahme; mit Ruhe-Hinweis", fristen, {}, true,
         {u"FRISTEN|1 Aufgabe überfällig.||Abnahme Fassade"_s, ruhig}},
        {"offene Prüfaufgabe; ein entschiedener Vorschlag nimmt den Ruhe-Hinweis", pruef, {}, true,
         {u"ABNAHME|1 Prüfaufgabe wartet auf Entscheidung.|Zum Pool|"_s}},
        {"Planung an, KI aus: nur Zum Pool, keine Meetings", mitEskalation(cobol), sitzungen, false,
         {eskalation + u"|Zum Pool|"_s, orchestrierung}},
        {"Planung an, KI an", mitEskalation(cobol), {sitzung(u"neu"_s, u"p"_s)}, true,
         {eskalation + u"|Maßnahmen (KI), Zum Pool|"_s,
          u"MEETINGS|1 Meeting noch nicht ausgewertet — oben „KI: auswerten & strukturieren“ starten.||Meeting neu"_s,
          orchestrierung}},
        {"auch ein laufendes Meeting ist nicht ausgewertet", meetings, sitzungen, true,
         {u"MEETINGS|1 Meeting noch nicht ausgewertet — oben „KI: auswerten & strukturieren“ starten.||Meeting laeuft"_s,
          ruhig}},
        {"Regeln über den PL-Dialog zählen nicht", viaDialog, {}, true,
         {u"FRISTEN|1 Aufgabe überfällig.||Abnahme Fassade"_s, ruhig}},
    };
    // The computation is called anew for each row, and beschrieben() keeps the order of the cards,
    // so a card in the wrong place fails just like a missing one.
    for (const auto& fall : faelle)
        EXPECT_EQ(beschrieben(karten(fall.projekt, fall.sessions, fall.ki, {cobol})), fall.erwartet) << fall.name;
}

// English counts overdue tasks, reviews, rules and meetings as one or many
// where German writes "(n)" and "(s)".
TEST(KIFeedKarteTest, CardsCountAsOneOrManyInEnglish)
{
    // n overdue tasks that a rule picks up, n open reviews, n meetings not evaluated.
    const auto inhalte = [](int n) {
        Project p;
        p.id = u"p"_s;
        p.flows = {regel(Flow::Trigger::fristUeberschritten)};
        std::vector<Session> sitzungen;
        // Each round adds one overdue task, one open review and one meeting. The overdue task is
        // also one hit of the rule, so all four cards must count n.
        for (int i = 0; i < n; ++i) {
            p.aufgaben.push_back(gestern(u"T"_s + QString::number(i)));
            p.aufgaben.push_back(pruefung(Status::inTest));
            sitzungen.push_back(sitzung(QString::number(i), u"p"_s));
        }
        std::map<Karte::Art, QString> out;
        for (const Karte& k : karten(p, sitzungen))
            out[k.art] = k.inhalt;
        return out;
    };
    // In force before the loop below calls inhalte(), because the texts are made when the cards
    // are computed.
    const test::Englisch englisch;
    const struct {
        Karte::Art art;
        int n;
        QString text;
    } faelle[] = {
        {Karte::Art::fristen, 1, u"1 task overdue."_s},
        {Karte::Art::fristen, 3, u"3 tasks overdue."_s},
        {Karte::Art::abnahme, 1, u"1 review task awaiting a decision."_s},
        {Karte::Art::abnahme, 3, u"3 review tasks awaiting a decision."_s},
        {Karte::Art::regeln, 1, u"1 rule currently applies."_s},
        {Karte::Art::regeln, 3, u"3 rules currently apply."_s},
        {Karte::Art::meetings, 1, u"1 meeting not yet evaluated — start “AI: evaluate & structure” above."_s},
        {Karte::Art::meetings, 3, u"3 meetings not yet evaluated — start “AI: evaluate & structure” above."_s},
    };
    // Reading a missing card through operator[] gives an empty text, so the comparison fails
    // instead of skipping the card.
    for (const auto& f : faelle)
        EXPECT_EQ(inhalte(f.n)[f.art], f.text) << f.n;
}

TEST(KIFeedKarteTest, OverdueRowsAreTheThreeEarliestAndTiesKeepProjectOrder)
{
    Project p;
    p.id = u"p"_s;
    // The tasks are 1, 5, 9, 5 and 3 days late. Sorted by due date they give 9, 5, 5, 3, 1, and
    // the first three become rows. The two with equal dates stay in the order of the project, so
    // "gleich 1" comes before "gleich 2". The card still counts all five.
    p.aufgaben = {faellig(u"spät"_s, jetzt.addDays(-1)), faellig(u"gleich 1"_s, jetzt.addDays(-5)),
                  faellig(u"früh"_s, jetzt.addDays(-9)), faellig(u"gleich 2"_s, jetzt.addDays(-5)),
                  faellig(u"mittel"_s, jetzt.addDays(-3))};
    const auto k = karten(p);
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(beschreibe(k[0]), u"FRISTEN|5 Aufgaben überfällig.||früh; gleich 1; gleich 2"_s);
    // Row 1 is "gleich 1", which is also at index 1 in the project, so the row must carry the id
    // and due date of that very task and not just its title.
    EXPECT_EQ(k[0].zeilen[1].aufgabeId, p.aufgaben[1].id);
    EXPECT_EQ(k[0].zeilen[1].faellig, p.aufgaben[1].faellig);
}

TEST(KIFeedKarteTest, GateButtonFollowsTheFirstGateHitBeyondTheShownRowsAndTheRole)
{
    // Without a server role, and as the project's admin, the button offers to close the gate; a
    // plain user is offered to check it. The target is the gate in all three cases.
    const struct {
        std::optional<QString> rolle;
        QString knopf;
    } faelle[] = {{std::nullopt, u"Gate abschließen …"_s},
                  {u"projekt_admin"_s, u"Gate abschließen …"_s},
                  {u"projekt_user"_s, u"Gate prüfen …"_s}};
    for (const auto& fall : faelle) {
        Project p = mitRegeln();
        p.serverRolle = fall.rolle;
        const auto alle = karten(p);
        const auto regeln = std::ranges::find(alle, Karte::Art::regeln, &Karte::art);
        ASSERT_NE(regeln, alle.end());
        // Four overdue tasks and one gate make five hits, while three rows are shown.
        EXPECT_EQ(regeln->inhalt, u"5 Regeln greifen gerade."_s);
        ASSERT_EQ(regeln->zeilen.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(regeln->zeilen[i].text.startsWith(u"„T"_s + QString::number(i + 1) + u"“"_s)) << regeln->zeilen[i].text.toStdString();
        ASSERT_EQ(regeln->knoepfe.size(), 1u);
        EXPECT_EQ(regeln->knoepfe[0].titel, fall.knopf);
        EXPECT_EQ(regeln->knoepfe[0].ziel, Karte::Ziel::gate);
        // The gate hit is the fifth and has no row, so the button must have been taken from the
        // whole list of hits and not from the visible ones.
        EXPECT_EQ(regeln->knoepfe[0].gateId, p.gates[0].id);
    }

    // Without a wizard rule the card leads to the rules.
    Project ohne = mitRegeln();
    // Removes the gate rule, which mitRegeln() puts last. The four deadline hits are left, so the
    // card stays and only its button changes.
    ohne.flows.pop_back();
    const auto alle = karten(ohne);
    const auto regeln = std::ranges::find(alle, Karte::Art::regeln, &Karte::art);
    ASSERT_NE(regeln, alle.end());
    // Sections 1 and 2 are the content and the buttons. The type before them and the rows after
    // them are left out of the comparison.
    EXPECT_EQ(beschreibe(*regeln).section(u'|', 1, 2), u"4 Regeln greifen gerade.|Zu den Regeln"_s);
}

class KIFeedPanelTest : public test::IsolatedTest {
protected:
    // Clock and provider are set before a panel exists, so a panel opened by a test computes its
    // first cards with both in place.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Clock::setFixed(jetzt);
        kx::test::ohneKIUmgebung();
        // A provider that is filled in; no test here reaches it.
        ASSERT_TRUE(LLMEinstellungen::shared().speichern(eingerichtet));
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
        sessions = std::make_unique<SessionStore>();
    }
    void TearDown() override
    {
        // The panel was given references to the stores, so it is destroyed before them. A test may
        // also have opened none, and then this does nothing.
        panel.reset();
        sessions.reset();
        personen.reset();
        projects.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // Stores the project under a new id and opens the panel on it.
    KIFeedPanel& oeffne(Project p)
    {
        // The store gives out the id and the name. Both are copied into the prepared project,
        // which then replaces the empty one, so a test can fill a project without knowing its id
        // beforehand.
        const Project neu = projects->create(u"Neubau"_s);
        p.id = neu.id;
        p.name = neu.name;
        projects->update(p);
        projektId = p.id;
        return oeffne(p.id);
    }
    // Also takes an id that no project has. Opening again replaces the earlier panel, so card
    // views fetched from that one must not be used any more.
    KIFeedPanel& oeffne(const QString& id)
    {
        panel = std::make_unique<KIFeedPanel>(id, *projects, *personen, *sessions);
        panel->resize(320, 900);
        panel->show();
        return *panel;
    }
    QStringList typen() const
    {
        QStringList out;
        for (KIFeedKarteView* v : panel->kartenViews())
            out.append(v->karte().typ);
        return out;
    }
    // Returns null when no such card is shown. The pointer is looked up among the current views,
    // so a test that keeps it across a change can see whether the view was kept.
    KIFeedKarteView* karte(Karte::Art art) const
    {
        for (KIFeedKarteView* v : panel->kartenViews())
            if (v->karte().art == art)
                return v;
        return nullptr;
    }

    // The test that starts without a provider saves this again to bring it back.
    const LLMConfig eingerichtet{ProviderPreset::openai, u"http://127.0.0.1:9/v1"_s, u"m"_s, u"k"_s};
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<KIFeedPanel> panel;
    QString projektId;
};

TEST_F(KIFeedPanelTest, HeaderCountsOpenSuggestionsAndFollowsTheAISwitch)
{
    // A suggestion that was accepted or rejected is not counted, so one open and one rejected give
    // "1 Vorschlag". It does remove the quiet hint, which shows only while the project has no
    // suggestion at all.
    const struct {
        std::vector<PLVorschlag> vorschlaege;
        QString text;
        Kit::Role farbe;
        bool ruhigHinweis;
    } faelle[] = {
        {{}, u"PL-Dialog"_s, Kit::Role::secondary, true},
        {{vorschlag(PLVorschlag::Zustand::uebernommen)}, u"PL-Dialog"_s, Kit::Role::secondary, false},
        {{vorschlag(PLVorschlag::Zustand::offen), vorschlag(PLVorschlag::Zustand::abgelehnt)}, u"1 Vorschlag"_s,
         Kit::Role::purple, false},
    };
    for (const auto& fall : faelle) {
        Project p;
        p.vorschlaege = fall.vorschlaege;
        oeffne(p);
        EXPECT_EQ(panel->titel()->text(), u"KI-Feed"_s);
        ASSERT_TRUE(panel->inboxKnopf()->isVisible());
        const auto& teile = panel->inboxKnopf()->teile();
        // The capsule is made of parts, and the last of them holds the text and the colour that
        // change with the count.
        EXPECT_EQ(teile.back().text, fall.text);
        EXPECT_EQ(teile.back().role, fall.farbe);
        EXPECT_EQ(panel->inboxKnopf()->toolTip(), u"PL-Dialog: Vorschlags-Inbox (auch Backlog-Prüfung)"_s);
        EXPECT_EQ(panel->ruhigHinweis() != nullptr, fall.ruhigHinweis) << fall.text.toStdString();
        // The quiet hint is kept apart from the card views, so there are none even while it is
        // shown.
        EXPECT_TRUE(panel->kartenViews().empty());
    }

    // The panel of the last round is still open, so the new title must come from following the
    // switch and not from building a panel.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    QCoreApplication::processEvents(); // the panel follows once per turn
    EXPECT_EQ(panel->titel()->text(), u"Signale"_s);
}

// English counts open suggestions as one or many, as German does.
TEST_F(KIFeedPanelTest, HeaderCountsOpenSuggestionsAsOneOrManyInEnglish)
{
    const test::Englisch englisch;
    for (const auto& [anzahl, text] : {std::pair{1, u"1 suggestion"_s}, std::pair{3, u"3 suggestions"_s}}) {
        Project p;
        for (int i = 0; i < anzahl; ++i)
            p.vorschlaege.push_back(vorschlag(PLVorschlag::Zustand::offen));
        oeffne(p);
        EXPECT_EQ(panel->inboxKnopf()->teile().back().text, text);
    }
}

TEST_F(KIFeedPanelTest, UnknownProjectShowsOnlyTitleAndQuestionArea)
{
    // No project has this id, so nothing can be counted or computed, and the panel has to open
    // without one.
    oeffne(u"gibt-es-nicht"_s);
    EXPECT_FALSE(panel->inboxKnopf()->isVisible());
    EXPECT_TRUE(panel->kartenViews().empty());
    EXPECT_EQ(panel->ruhigHinweis(), nullptr);
    EXPECT_TRUE(panel->frage()->isVisible());
}

TEST_F(KIFeedPanelTest, CardsFollowTheStores)
{
    Project p;
    // The decided suggestion keeps the quiet hint away, so the panel starts with no card and no
    // hint.
    p.vorschlaege = {vorschlag(PLVorschlag::Zustand::abgelehnt)};
    oeffne(p);
    EXPECT_TRUE(typen().isEmpty());

    // A copy is changed and handed back through update(), so the store learns of the change and
    // can tell the panel.
    Project geaendert = *projects->project(projektId);
    geaendert.aufgaben.push_back(gestern(u"Angebot"_s));
    projects->update(geaendert);
    QCoreApplication::processEvents(); // the panel follows once per turn
    EXPECT_EQ(typen(), QStringList{u"FRISTEN"_s});
    KIFeedKarteView* fristen = karte(Karte::Art::fristen);
    ASSERT_EQ(fristen->zeilen().size(), 1u);
    EXPECT_EQ(fristen->zeilen()[0]->titel(), u"Angebot"_s);
    ASSERT_EQ(fristen->zeilen()[0]->findChildren<FristChip*>().size(), 1);
    EXPECT_TRUE(fristen->zeilen()[0]->findChildren<FristChip*>()[0]->ueberfaellig());

    // A meeting with a transcript but no evaluation adds the second card, though the project
    // record itself does not change.
    sessions->add(sitzung(u"20260310-090000"_s, projektId, SessionStatus::transcribed));
    QCoreApplication::processEvents(); // the panel follows once per turn
    EXPECT_EQ(typen(), (QStringList{u"FRISTEN"_s, u"MEETINGS"_s}));
    // Without AI nobody could evaluate the meeting from here, so that card goes. The overdue card
    // needs no AI and stays.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    QCoreApplication::processEvents(); // the panel follows once per turn
    EXPECT_EQ(typen(), QStringList{u"FRISTEN"_s});
}

TEST_F(KIFeedPanelTest, AChangedCardIsUpdatedInPlaceAndTheOthersStay)
{
    Project p;
    p.aufgaben = {gestern(u"Angebot"_s), pruefung(Status::inTest)};
    oeffne(p);
    ASSERT_EQ(typen(), (QStringList{u"FRISTEN"_s, u"ABNAHME"_s}));
    // Both pointers are taken before the change. Finding the same addresses afterwards shows that
    // the views were updated and not rebuilt, so their state, such as the focus, is not lost with
    // them.
    KIFeedKarteView* fristen = karte(Karte::Art::fristen);
    KIFeedKarteView* abnahme = karte(Karte::Art::abnahme);

    EXPECT_TRUE(projects->aendern(projektId, [](Project& x) { x.aufgaben[0].titel = u"Angebot B"_s; }));
    QCoreApplication::processEvents(); // the panel follows once per turn
    EXPECT_EQ(karte(Karte::Art::fristen), fristen);
    EXPECT_EQ(karte(Karte::Art::abnahme), abnahme);
    ASSERT_EQ(fristen->zeilen().size(), 1u);
    EXPECT_EQ(fristen->zeilen()[0]->titel(), u"Angebot B"_s);
}

// The cards come from the project, its linked internal persons, the skills,
// its meetings and the AI switch. "Now" passes a due date meanwhile, which
// only a new computation of the cards shows.
TEST_F(KIFeedPanelTest, OnlyAChangeOfWhatTheCardsComeFromComputesThemAgain)
{
    Person vera;
    vera.id = QUuid::createUuid();
    vera.name = u"Vera"_s;
    // Starts as a copy and then gets an id and a name of its own. The project links only the first
    // person, which makes this one the unrelated one.
    Person otto = vera;
    otto.id = QUuid::createUuid();
    otto.name = u"Otto"_s;
    personen->update(vera);
    personen->update(otto);
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = vera.name;
    b.personId = vera.id;
    Project p;
    p.beteiligte = {b};
    // Due at 18:00 today while the clock stands at 10:00, so there is no overdue card at first.
    p.aufgaben = {faellig(u"Angebot"_s, QDateTime(heute, QTime(18, 0)))};
    oeffne(p);
    const QString anderes = projects->create(u"Anderes"_s).id;
    // Handles the change from creating the other project while the clock still shows the old time.
    // Left pending, it could cause a computation after the clock has moved and bring up the card
    // too early.
    QCoreApplication::processEvents();
    ASSERT_TRUE(typen().isEmpty());
    // Two days on, the task is overdue, but moving the clock notifies nobody. The overdue card
    // therefore works as a detector: it appears as soon as the cards are computed again, for
    // whatever reason.
    Clock::setFixed(jetzt.addDays(2));

    // Four changes that have nothing to do with the shown project's cards. The list staying empty
    // after each one shows that none of them led to a computation.
    const std::pair<const char*, std::function<void()>> anderswo[] = {
        {"anderes Projekt", [&] { EXPECT_TRUE(projects->aendern(anderes, [](Project& x) { x.name = u"Umbenannt"_s; })); }},
        {"nicht verknüpfte Person", [&] { EXPECT_TRUE(personen->aendern(otto.id, [](Person& x) { x.name = u"Otto B"_s; })); }},
        {"Meeting eines anderen Projekts", [&] { sessions->add(sitzung(u"20260310-090000"_s, anderes, SessionStatus::transcribed)); }},
        {"andere Einstellung", [&] { UserDefaults::shared().setBool(u"etwasAnderes"_s, true); }},
    };
    for (const auto& [was, aendern] : anderswo) {
        aendern();
        QCoreApplication::processEvents();
        EXPECT_TRUE(typen().isEmpty()) << was;
    }

    // The linked person is an input of the cards, so renaming that person computes them again. The
    // card that appears is about the task, not the person, because the clock has moved in the
    // meantime.
    EXPECT_TRUE(personen->aendern(vera.id, [](Person& x) { x.name = u"Vera B"_s; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(typen(), QStringList{u"FRISTEN"_s});
}

TEST_F(KIFeedPanelTest, WithoutProviderTheAIButtonsAreOffAndSayWhy)
{
    const QString hinweis = u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s;
    // The skill is in the store but no person has it, which brings up the escalation card once
    // planning is active.
    const Skill cobol = personen->addSkill(u"Cobol"_s);
    Project p;
    p.planungAktiv = true;
    ProjektAufgabe braucht = aufgabe(u"Schnittstelle"_s, 2.0);
    braucht.skillIds = {cobol.id};
    p.aufgaben.push_back(braucht);
    // Empty settings are saved before the panel opens, so the cards are built without a provider.
    ASSERT_TRUE(LLMEinstellungen::shared().speichern({}));
    oeffne(p);
    ASSERT_NE(karte(Karte::Art::eskalation), nullptr);
    ASSERT_NE(karte(Karte::Art::orchestrierung), nullptr);

    struct Knopf {
        Karte::Art art;
        int stelle;
        QString text;
        bool ki;
    };
    const Knopf knoepfe[] = {{Karte::Art::eskalation, 0, u"Maßnahmen (KI)"_s, true},
                             {Karte::Art::eskalation, 1, u"Zum Pool"_s, false},
                             {Karte::Art::orchestrierung, 0, u"Vorschläge erzeugen"_s, true}};
    // The first round checks the panel as it was opened and the second saves the provider while it
    // is open. The buttons have to follow without a new panel.
    for (bool konfiguriert : {false, true}) {
        if (konfiguriert)
            ASSERT_TRUE(LLMEinstellungen::shared().speichern(eingerichtet));
        for (const Knopf& k : knoepfe) {
            SCOPED_TRACE(k.text.toStdString() + (konfiguriert ? " konfiguriert" : " ohne Anbieter"));
            QPushButton* knopf = karte(k.art)->knoepfe().at(k.stelle);
            EXPECT_EQ(knopf->text(), k.text);
            // Without a provider "Zum Pool" stays enabled, because it needs no AI, and the other
            // two are disabled. With one all three are enabled.
            EXPECT_EQ(knopf->isEnabled(), konfiguriert || !k.ki);
            // Must hold in both directions: the hint is there on a disabled AI button, and it is
            // gone from that button once a provider is set.
            EXPECT_EQ(knopf->toolTip() == hinweis, !konfiguriert && k.ki);
        }
    }
    // Comes after the round with a provider, because a disabled button would ignore the click.
    QTest::mouseClick(karte(Karte::Art::orchestrierung)->knoepfe().at(0), Qt::LeftButton);
    EXPECT_NE(panel->orchestrierung(), nullptr);
}

TEST_F(KIFeedPanelTest, RowsAndButtonsAskTheHost)
{
    const Skill cobol = personen->addSkill(u"Cobol"_s);
    // Put together so that all six kinds of card appear: the rules project brings the overdue and
    // rules cards, the task with the missing skill the escalation, the review its own card, and
    // the meeting is added to the store afterwards.
    Project p = mitRegeln();
    p.planungAktiv = true;
    ProjektAufgabe braucht = aufgabe(u"Schnittstelle"_s, 2.0);
    braucht.skillIds = {cobol.id};
    p.aufgaben.push_back(braucht);
    p.aufgaben.push_back(pruefung(Status::inTest));
    oeffne(p);
    sessions->add(sitzung(u"20260310-090000"_s, projektId, SessionStatus::transcribed));
    QCoreApplication::processEvents(); // the panel follows once per turn
    // Refers to the record inside the store, so the ids compared below are the stored ones. It is
    // copied before the project is changed near the end.
    const Project& gespeichert = *projects->project(projektId);
    ASSERT_EQ(typen(), (QStringList{u"ESKALATION"_s, u"FRISTEN"_s, u"ABNAHME"_s, u"REGELN"_s, u"MEETINGS"_s,
                                    u"ORCHESTRIERUNG"_s}));

    QSignalSpy tasks(panel.get(), &KIFeedPanel::openTask);
    QSignalSpy tabs(panel.get(), &KIFeedPanel::wechselTab);
    QSignalSpy meetings(panel.get(), &KIFeedPanel::openMeeting);
    QSignalSpy inbox(panel.get(), &KIFeedPanel::openVorschlaege);
    QSignalSpy gates(panel.get(), &KIFeedPanel::gateAbschluss);

    // Gives null when the card is missing, after reporting it, so that the lookup itself does not
    // crash. The index is the position among the card's buttons.
    auto knopf = [&](Karte::Art art, int i) {
        KIFeedKarteView* k = karte(art);
        EXPECT_NE(k, nullptr);
        return k ? k->knoepfe().at(i) : nullptr;
    };
    // Both staffing buttons open the staffing review sheet of this project, once.
    for (Karte::Art art : {Karte::Art::eskalation, Karte::Art::orchestrierung}) {
        // The first round opens the sheet from the escalation card and the second from the
        // orchestration card. The further click while it is open must not add another sheet, so
        // exactly one is found.
        QTest::mouseClick(knopf(art, 0), Qt::LeftButton);
        ASSERT_NE(panel->orchestrierung(), nullptr);
        EXPECT_TRUE(panel->orchestrierung()->isVisible());
        EXPECT_EQ(panel->orchestrierung()->project()->id, projektId);
        QTest::mouseClick(knopf(Karte::Art::orchestrierung, 0), Qt::LeftButton);
        EXPECT_EQ(panel->findChildren<OrchestrierungView*>().size(), 1);
        panel->orchestrierung()->close();
        // Closing leaves the deletion to a posted event, which is delivered here by hand. Without
        // it the old sheet would still exist in the next round, and the click there would not have
        // to open a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(panel->orchestrierung(), nullptr);
    }
    // Index 1 on the escalation card and index 0 on the review card are both "Zum Pool", so two
    // requests for the same tab are expected.
    QTest::mouseClick(knopf(Karte::Art::eskalation, 1), Qt::LeftButton);
    QTest::mouseClick(knopf(Karte::Art::abnahme, 0), Qt::LeftButton);
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0][0].value<ProjectTab>(), ProjectTab::pool);
    EXPECT_EQ(tabs[1][0].value<ProjectTab>(), ProjectTab::pool);
    QTest::mouseClick(knopf(Karte::Art::regeln, 0), Qt::LeftButton);
    ASSERT_EQ(gates.size(), 1);
    // The signal carries the id of the gate and not of the rule, so the host knows which gate to
    // close.
    EXPECT_EQ(gates[0][0].toUuid(), gespeichert.gates[0].id);

    // A task row takes the click anywhere, its due-date chip included.
    KIFeedZeile* zweite = karte(Karte::Art::fristen)->zeilen().at(1);
    // Clicks four pixels from the left edge at half height, near the border of the row. All four
    // overdue tasks have the same due time and keep the project's order, so row 1 belongs to the
    // task at index 1.
    QTest::mouseClick(zweite, Qt::LeftButton, {}, QPoint(4, zweite->height() / 2));
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0][0].toUuid(), gespeichert.aufgaben[1].id);
    // Rows are reached by keyboard too.
    KIFeedZeile* meeting = karte(Karte::Art::meetings)->zeilen().at(0);
    meeting->setFocus();
    QTest::keyClick(meeting, Qt::Key_Space);
    // value(0) gives an empty entry when no signal came, so a missing one fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(meetings.value(0).value(0).toString(), u"20260310-090000"_s);
    QTest::mouseClick(panel->inboxKnopf(), Qt::LeftButton);
    EXPECT_EQ(inbox.size(), 1);
    // Rule rows only inform.
    EXPECT_TRUE(karte(Karte::Art::regeln)->zeilen().empty());

    // Without a gate hit the rules card leads to the rules tab.
    Project ohneGate = gespeichert;
    // Drops the gate rule, which is the last one. The deadline rule still has its four hits, so
    // the card stays and its button now asks for the rules tab, as the third request after the two
    // for the pool.
    ohneGate.flows.pop_back();
    projects->update(ohneGate);
    QCoreApplication::processEvents(); // the panel follows once per turn
    QTest::mouseClick(knopf(Karte::Art::regeln, 0), Qt::LeftButton);
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[2][0].value<ProjectTab>(), ProjectTab::regeln);
}

} // namespace
} // namespace kx
