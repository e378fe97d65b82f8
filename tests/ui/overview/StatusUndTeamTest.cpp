/*
 * Exercises the widgets of a project's status and team overview against live stores: the rollup
 * card with its gates, the status tab, the decision log and the governance editor. A typical case
 * creates a project, builds the widget from umgebung(id), changes the project through
 * projects->aendern and lets the event loop run before it looks at child widgets by object name.
 * Pointers kept from before a change show whether a row was updated in place or built again, and
 * running counters show how much work a change caused. The expected texts are German unless a case
 * switches the language, and the cases about dates fix the clock first so that the numbers hold on
 * every day.
 */
#include "base/Clock.h"
#include "planning/Arbeitspool.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/UmbruchText.h"
#include "ui/overview/EntscheidungsListe.h"
#include "ui/overview/EntscheidungsLog.h"
#include "ui/overview/GovernanceSection.h"
#include "ui/overview/ProjektRollup.h"
#include "ui/overview/ProjektStatusView.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"
#include "ui/project/ProjectDetail.h"
#include "sync/ServerKonto.h"

#include "UebersichtFixture.h"
#include "support/Sprache.h"
#include "support/Warten.h"

#include <QCoreApplication>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using Status = ProjektAufgabeStatus;

class StatusUndTeamTest : public UebersichtFixture {
protected:
    // The prepared answer and the last question are static, so they would outlive the test that
    // set them. Without the reset a later test could find a question it never caused.
    void TearDown() override
    {
        ModalQuestion::reset();
        UebersichtFixture::TearDown();
    }
};

TEST_F(StatusUndTeamTest, RollupCountsOnlyAcceptedAsGreenAndNeverTopics)
{
    // The topic is accepted on purpose: if topics were counted, the first text would read 1/1 and
    // not 0/0.
    ProjektAufgabe topic = aufgabe(u"Thema"_s, Status::abgenommen);
    topic.art = ProjektAufgabe::Art::topic;
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.aufgaben = {topic};
    });
    ProjektRollup rollup(umgebung(id));
    rollup.show();
    // Looks the label up on every call, because a change of the project may replace the label and
    // a kept pointer could then dangle.
    const auto text = [&] { return rollup.findChild<QLabel*>(u"abnahmeText"_s)->text(); };
    EXPECT_EQ(text(), u"0/0 abgenommen"_s);
    // With nothing to count the share would be 0 divided by 0; the bar has to stand at 0 then.
    EXPECT_EQ(rollup.findChild<QProgressBar*>(u"abnahmeBalken"_s)->value(), 0);
    EXPECT_FALSE(rollup.findChild<QLabel*>(u"wartend"_s));
    EXPECT_EQ(rollup.findChild<SectionCard*>()->titel(), u"Projekt-Rollup"_s);

    EXPECT_FALSE(rollup.findChild<QToolButton*>(u"zeitOhneAufgabe"_s)) << "no unassigned hours, no line";

    ProjektAufgabe meilenstein = aufgabe(u"M"_s, Status::abgenommen);
    meilenstein.art = ProjektAufgabe::Art::milestone;
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        // The milestone counts like a task, the topic still does not: one accepted out of
        // milestone, a and b gives 1/3. The tasks in zurAbnahme and inTest are the two that wait.
        p.aufgaben = {topic, meilenstein, aufgabe(u"a"_s, Status::zurAbnahme), aufgabe(u"b"_s, Status::inTest)};
        // 1.5 and 1.0 hours add up to the 2,50 h in the line below, which exists only while there
        // are unassigned hours.
        p.zeitEingang = {Taetigkeit{.stunden = 1.5}, Taetigkeit{.stunden = 1.0}};
    }));
    // The card follows a change through the event loop, not inside aendern, so the new texts can
    // be read only after this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), u"1/3 abgenommen"_s);
    EXPECT_EQ(rollup.findChild<QLabel*>(u"wartend"_s)->text(), u"2 Aufgaben warten auf Test/Abnahme."_s);
    EXPECT_EQ(rollup.findChild<QToolButton*>(u"zeitOhneAufgabe"_s)->text(),
              u"2,50 h erfasste Zeit ohne Aufgabe — zählt noch nicht in die Planung"_s);
}

TEST(RollupAmpelHilfe, NamesRestRatioAndUnestimatedItemsInTheInterfaceLanguage)
{
    // A default-constructed QLocale holds the current default. That default belongs to the whole
    // process, so it is put back at the end; the loop uses EXPECT and not ASSERT, so a failing
    // case still reaches that line.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German));
    struct Fall {
        double rest;
        std::optional<double> ratio;
        int gepflegt, gesamt;
        QString erwartet;
    };
    // Each part of the text has its own condition. The first case has 5 - 3 = 2 tasks without
    // effort, so all three parts appear; an empty ratio drops the middle part, and equal counts
    // drop the last. 1.25 checks the rounding to one decimal, 1,3.
    const Fall faelle[] = {
        {12.5, 0.8, 3, 5, u"Rest 12,5 PT · Ratio 0,80 · 2 Aufgaben ohne Aufwand"_s},
        {3, std::nullopt, 2, 2, u"Rest 3,0 PT"_s},
        {0, std::nullopt, 0, 0, u"Rest 0,0 PT"_s},
        {1.25, 2.0, 4, 4, u"Rest 1,3 PT · Ratio 2,00"_s},
    };
    for (const Fall& f : faelle) {
        Arbeitspool::GateKritikalitaet k;
        k.restPT = f.rest;
        k.ratio = f.ratio;
        k.gepflegt = f.gepflegt;
        k.gesamt = f.gesamt;
        EXPECT_EQ(ProjektRollup::ampelHilfe(k), f.erwartet);
    }
    QLocale::setDefault(vorher);
}

// English counts its tasks as one or many as German does.
TEST_F(StatusUndTeamTest, RollupCountsTasksAsOneOrManyInEnglish)
{
    const QString id = projekt([&](Project& p) { p.aufgaben = {aufgabe(u"a"_s, Status::zurAbnahme)}; });
    // Has to stand before the rollup, which builds its texts when it is created. Locals are
    // destroyed in reverse order, so the rollup is gone before the language object is.
    const Englisch englisch;
    ProjektRollup rollup(umgebung(id));
    rollup.show();
    EXPECT_EQ(rollup.findChild<QLabel*>(u"wartend"_s)->text(), u"1 task waiting for test/acceptance."_s);
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) { p.aufgaben = {aufgabe(u"a"_s, Status::zurAbnahme), aufgabe(u"b"_s, Status::inTest)}; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rollup.findChild<QLabel*>(u"wartend"_s)->text(), u"2 tasks waiting for test/acceptance."_s);

    for (const auto& [ohneAufwand, ende] : {std::pair{1, u" · 1 task without effort"_s}, std::pair{3, u" · 3 tasks without effort"_s}}) {
        Arbeitspool::GateKritikalitaet k;
        k.gesamt = 4;
        // The text reports gesamt minus gepflegt: 4 - 3 gives the singular, 4 - 1 gives "3 tasks".
        // Only the end is compared, as the rest in front of it is not the subject here.
        k.gepflegt = 4 - ohneAufwand;
        EXPECT_TRUE(ProjektRollup::ampelHilfe(k).endsWith(ende)) << ProjektRollup::ampelHilfe(k).toStdString();
    }
}

TEST_F(StatusUndTeamTest, GateRowsShowSealBarLightBufferAndTheRightButton)
{
    // 3 March 2025 is a Monday and the third gate's date, 10 March, the Monday after. That makes
    // the five working days expected further down.
    Clock::setFixed(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    const ProjektGate frei{.id = QUuid::createUuid(), .name = u"G1 Start"_s, .freigegeben = true, .reihenfolge = 1};
    ProjektGate offen{.id = QUuid::createUuid(), .name = u"G2 Konzept"_s, .reihenfolge = 2};
    const ProjektGate nurThemen{.id = QUuid::createUuid(), .name = u"G3 Themen"_s,
                                .zieldatum = Date::fromDateTime(QDateTime(QDate(2025, 3, 10), QTime(12, 0))), .reihenfolge = 3};
    // The second gate gets one accepted and one planned task, hence 1/2 below. Its tooltip expects
    // a rest of 1,0 PT and one task without effort, so the accepted task is not reported as
    // lacking effort.
    ProjektAufgabe fertig = aufgabe(u"fertig"_s, Status::abgenommen);
    fertig.gateId = offen.id;
    ProjektAufgabe ohneAufwand = aufgabe(u"offen"_s, Status::geplant);
    ohneAufwand.gateId = offen.id;
    ProjektAufgabe thema = aufgabe(u"Thema"_s);
    thema.art = ProjektAufgabe::Art::topic;
    thema.gateId = nurThemen.id;
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.gates = {frei, offen, nurThemen};
        p.aufgaben = {fertig, ohneAufwand, thema};
        // The role decides the wording of the gate button: this one gives "Prüfen …", and the
        // change to projekt_admin at the end gives "Abschließen …".
        p.serverRolle = u"projekt_user"_s;
    });
    ProjektRollup rollup(umgebung(id));
    rollup.show();
    const auto zeilen = rollup.findChildren<QWidget*>(u"rollupGate"_s);
    // ASSERT, because the lines below index into the list and must not run with fewer rows.
    ASSERT_EQ(zeilen.size(), 3);

    EXPECT_TRUE(zeilen[0]->findChild<QLabel*>(u"siegelFrei"_s));
    EXPECT_FALSE(zeilen[0]->findChild<QToolButton*>(u"gateKnopf"_s)) << "a released gate has nothing to close";
    // Neither this gate nor the second has a target date, yet a released one is rated as on plan
    // while the open one cannot be rated.
    EXPECT_EQ(zeilen[0]->findChild<QLabel*>(u"gateAmpel"_s)->accessibleName(), u"im Plan"_s);

    // Open items, no target date: gray, no buffer, help without ratio; the gate counts its own items only.
    EXPECT_TRUE(zeilen[1]->findChild<QLabel*>(u"siegelOffen"_s));
    EXPECT_EQ(zeilen[1]->findChild<QLabel*>(u"gateZahl"_s)->text(), u"1/2"_s);
    EXPECT_EQ(zeilen[1]->findChild<QProgressBar*>(u"gateBalken"_s)->width(), 90);
    const QLabel* licht = zeilen[1]->findChild<QLabel*>(u"gateAmpel"_s);
    EXPECT_EQ(licht->accessibleName(), u"nicht bewertbar"_s);
    EXPECT_EQ(licht->toolTip(), u"nicht bewertbar · Rest 1,0 PT · 1 Aufgabe ohne Aufwand"_s);
    EXPECT_FALSE(zeilen[1]->findChild<QLabel*>(u"gatePuffer"_s));
    QToolButton* knopf = zeilen[1]->findChild<QToolButton*>(u"gateKnopf"_s);
    EXPECT_EQ(knopf->text(), u"Prüfen …"_s);
    knopf->click();
    // The click must hand on the id of its own row's gate, once, and not that of a neighbour.
    EXPECT_EQ(gateAbschluesse, QList<QUuid>{offen.id});

    // Only topics: no bar; a target date gives the working days left.
    EXPECT_FALSE(zeilen[2]->findChild<QProgressBar*>(u"gateBalken"_s));
    EXPECT_EQ(zeilen[2]->findChild<QLabel*>(u"gatePuffer"_s)->text(), u"5 AT"_s);

    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.serverRolle = u"projekt_admin"_s; }));
    QCoreApplication::processEvents();
    // Row and button are searched for again after the change, so the check does not depend on
    // whether the rollup kept the old button.
    EXPECT_EQ(rollup.findChildren<QWidget*>(u"rollupGate"_s)[1]->findChild<QToolButton*>(u"gateKnopf"_s)->text(),
              u"Abschließen …"_s);
}

TEST_F(StatusUndTeamTest, RollupIsNotRecomputedForAnotherProjectsChange)
{
    const QString id = projekt([](Project& p) { p.planungAktiv = true; });
    const QString anderes = projects->create(u"Anderes"_s).id;
    ProjektRollup rollup(umgebung(id));
    rollup.show();
    // A QPointer turns null when its label is deleted. Together with isAncestorOf below it also
    // notices a label that still exists but was taken out of the card.
    QPointer<QLabel> text = rollup.findChild<QLabel*>(u"abnahmeText"_s);
    EXPECT_TRUE(projects->aendern(anderes, [](Project& p) { p.governance = u"x"_s; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(text && rollup.isAncestorOf(text)) << "another project's change left the card as it was";
    // The counter-check: a card that had stopped listening altogether would pass the first half as
    // well.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.aufgaben = {aufgabe(u"a"_s, Status::abgenommen)}; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rollup.findChild<QLabel*>(u"abnahmeText"_s)->text(), u"1/1 abgenommen"_s);
}

TEST_F(StatusUndTeamTest, TheRollupReadsEachTaskOnceAndItsWrappedTextsKeepTheirHeights)
{
    constexpr int gates = 12;
    constexpr int aufgaben = 240;
    const QString id = projekt([](Project& p) {
        p.planungAktiv = true;
        // List order and gate order run against each other: G1 gets reihenfolge 12 and G12 gets 1.
        // A result that merely followed the list would fail the checks at the end.
        for (int g = 0; g < gates; ++g)
            p.gates.push_back({.id = QUuid::createUuid(), .name = u"G%1"_s.arg(g + 1),
                               .zieldatum = Date::fromDateTime(Clock::now().addDays(3 * (g + 1))), .reihenfolge = gates - g});
        for (int i = 0; i < aufgaben; ++i) {
            ProjektAufgabe a = aufgabe(u"a%1"_s.arg(i));
            // 240 tasks over 12 gates give each gate 20. The rest effort changes with every round
            // of 12, so a gate has ten tasks of 3 PT and ten of 1 PT: 40 PT, or 2 PT per task on
            // average.
            a.gateId = p.gates[std::size_t(i % gates)].id;
            a.restaufwandPT = (i / gates) % 2 ? 1.0 : 3.0;
            p.aufgaben.push_back(a);
        }
    });
    // The counter runs on for the whole process, so only the difference to this value belongs to
    // the rollup.
    const qint64 vorher = Arbeitspool::aufgabenGelesen();
    ProjektRollup rollup(umgebung(id));
    rollup.show();
    QCoreApplication::processEvents();
    // Reading the tasks anew for each gate would give up to 12 * 240 = 2880 here and not 240.
    EXPECT_EQ(Arbeitspool::aufgabenGelesen() - vorher, aufgaben) << "one follow, one read of each task for every gate's light";
    // The escalation sentences and the card's note wrap; the tab's layouts ask each for its height many times.
    int umbrochen = 0;
    for (const QLabel* l : rollup.findChildren<QLabel*>()) {
        if (!l->wordWrap())
            continue;
        ++umbrochen;
        EXPECT_TRUE(qobject_cast<const UmbruchText*>(l)) << l->text().toStdString();
    }
    // Keeps the loop above from passing simply because it met no wrapping label.
    EXPECT_GT(umbrochen, gates / 2);
    // Each gate counts its own open tasks and those of the gates before it (the last in the list comes first).
    const auto k = Arbeitspool::kritikalitaet(*projects->project(id), personen->personen(), Date::now());
    ASSERT_EQ(k.size(), std::size_t(gates));
    for (int g = 0; g < gates; ++g) {
        EXPECT_EQ(k[std::size_t(g)].gate.name, u"G%1"_s.arg(gates - g));
        // The first entry is G12 with its own 20 tasks and 40 PT; the last is G1, which sums up
        // all twelve gates to 240 tasks and 480 PT.
        EXPECT_EQ(k[std::size_t(g)].gesamt, (g + 1) * aufgaben / gates);
        EXPECT_DOUBLE_EQ(k[std::size_t(g)].restPT, 2.0 * (g + 1) * aufgaben / gates);
    }
}

TEST_F(StatusUndTeamTest, AChangeOfOneGateRebuildsNoOtherRowOfTheRollup)
{
    Clock::setFixed(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    // Two gates past their date: each has an escalation sentence of its own.
    const auto gate = [](const QString& name, int tag, int reihenfolge) {
        return ProjektGate{.id = QUuid::createUuid(), .name = name,
                           .zieldatum = Date::fromDateTime(QDateTime(QDate(2025, 2, tag), QTime(12, 0))), .reihenfolge = reihenfolge};
    };
    // 10, 20 and 25 February all lie before the fixed 3 March, and each gate has an open task with
    // 2 PT left, so three sentences are expected.
    const std::vector<ProjektGate> gates = {gate(u"Konzept"_s, 10, 1), gate(u"Bau"_s, 20, 2), gate(u"Abnahme"_s, 25, 3)};
    std::vector<ProjektAufgabe> aufgaben;
    for (const ProjektGate& g : gates) {
        ProjektAufgabe a = aufgabe(u"an "_s + g.name);
        a.gateId = g.id;
        a.restaufwandPT = 2;
        aufgaben.push_back(a);
    }
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.gates = gates;
        p.aufgaben = aufgaben;
    });
    ProjektRollup rollup(umgebung(id));
    rollup.show();
    // Takes only rows that would be visible within the rollup, so a row that was hidden but not
    // yet deleted does not count. The QPointers turn null if a later change destroys a row.
    const auto gateZeilen = [&] {
        QList<QPointer<QWidget>> out;
        for (QWidget* z : rollup.findChildren<QWidget*>(u"rollupGate"_s))
            if (z->isVisibleTo(&rollup))
                out.append(z);
        return out;
    };
    // The text serves as the key. That works because each sentence names its gate, so no two of
    // them are equal here.
    const auto saetze = [&] {
        QMap<QString, QPointer<QLabel>> out;
        for (QLabel* l : rollup.findChildren<QLabel*>(u"rollupEskalation"_s))
            if (l->isVisibleTo(&rollup))
                out.insert(l->text(), l);
        return out;
    };
    const auto vorher = gateZeilen();
    ASSERT_EQ(vorher.size(), 3);
    const auto saetzeVorher = saetze();
    ASSERT_EQ(saetzeVorher.size(), 3);
    const QPointer<QLabel> bauName = vorher[1]->findChild<QLabel*>(u"gateName"_s);

    // One gate renamed, one task of another accepted, a gate added.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        // Three kinds of change arrive in one step: index 1 is the gate Bau, task 2 belongs to the
        // gate Abnahme, and the new gate has neither date nor task.
        p.gates[1].name = u"Rohbau"_s;
        p.aufgaben[2].status = Status::abgenommen;
        p.gates.push_back({.id = QUuid::createUuid(), .name = u"Übergabe"_s, .reihenfolge = 4});
    }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // The pointers are compared, not the contents: a row built again would have a new address, and
    // the QPointer to the destroyed one would be null.
    const auto nachher = gateZeilen();
    ASSERT_EQ(nachher.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nachher[i], vorher[i]) << "gate row " << i << " was built again";
    // The name label is the same object with a new text, so the rename went into the existing row.
    EXPECT_EQ(vorher[1]->findChild<QLabel*>(u"gateName"_s), bauName);
    EXPECT_EQ(vorher[1]->findChild<GekuerzteZeile*>(u"gateName"_s)->voll(), u"Rohbau"_s);
    EXPECT_EQ(vorher[2]->findChild<QLabel*>(u"gateZahl"_s)->text(), u"1/1"_s);
    EXPECT_EQ(nachher[3]->findChild<GekuerzteZeile*>(u"gateName"_s)->voll(), u"Übergabe"_s);

    // Only the renamed gate's sentence is new; the others kept their rows.
    const auto saetzeNachher = saetze();
    // The sentence about Bau is left out because its text, and so its key, changes with the name;
    // the lines below check it separately.
    for (const QString& satz : saetzeVorher.keys())
        if (!satz.contains(u"„Bau“"_s))
            EXPECT_EQ(saetzeNachher.value(satz), saetzeVorher.value(satz)) << satz.toStdString();
    const QString bau = u"Gate „Bau“ ist kritisch (überfällig oder Puffer reicht nicht)."_s;
    EXPECT_TRUE(saetzeVorher.contains(bau));
    EXPECT_FALSE(saetzeNachher.contains(bau));
    EXPECT_TRUE(saetzeNachher.contains(u"Gate „Rohbau“ ist kritisch (überfällig oder Puffer reicht nicht)."_s));

    // A gate taken out takes only its own row along.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.gates.erase(p.gates.begin()); }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const auto danach = gateZeilen();
    ASSERT_EQ(danach.size(), 3);
    EXPECT_EQ(danach[0], vorher[1]);
    EXPECT_EQ(danach[1], vorher[2]);
    EXPECT_EQ(danach[2], nachher[3]);
}

TEST_F(StatusUndTeamTest, StatusTabShowsItsBlocksInOrderAndLeavesEmptyOnesOut)
{
    const Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva Berg"_s};
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = false;
        p.beteiligte = {eva};
        // offeneTopics is filled so that its absence from the exact list of lines below means
        // something.
        p.analysis = ProjectAnalysis{.status = u"Eva Berg hält den Termin."_s, .summary = u"Alles gut."_s,
                                     .offeneTopics = {u"nie gezeigt"_s}, .struktur = {u"AP 1"_s, u"AP 2"_s}};
    });
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.setTab(ProjectTab::status);
    auto* view = s.tabInhalt()->findChild<ProjektStatusView*>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(s.tabInhalt()->findChild<ProjektRollup*>()) << "planning is off";
    // The structure comes between status and summary, unlike the order of the fields above.
    EXPECT_EQ(view->bloecke(), (QStringList{u"statusBox"_s, u"struktur"_s, u"zusammenfassung"_s}));
    QStringList zeilen;
    for (const VerlinkterText* t : view->findChildren<VerlinkterText*>())
        zeilen.append(t->text());
    EXPECT_EQ(zeilen, (QStringList{u"Eva Berg hält den Termin."_s, u"• AP 1"_s, u"• AP 2"_s, u"Alles gut."_s}));
    // The status sentence is the only one of these texts with Eva's name in it, so the link has to
    // come from there.
    EXPECT_FALSE(view->findChild<VerlinkterText*>()->verweise().empty()) << "the participant is a link";

    // A shown tab follows its project once per turn of the event loop; a
    // point of the structure keeps its line when others come before it.
    s.show();
    // Finds a line by its text among those not hidden, and returns null if there is none. A line
    // that was taken away may still exist as a hidden child and must not be found.
    const auto punkt = [&](const QString& text) -> VerlinkterText* {
        for (VerlinkterText* t : view->findChildren<VerlinkterText*>())
            if (t->text() == text && t->isVisibleTo(view))
                return t;
        return nullptr;
    };
    const QPointer<VerlinkterText> ap1 = punkt(u"• AP 1"_s);
    ASSERT_TRUE(ap1);
    // AP 1 moves from the first place to the second while AP 2 goes. Its widget can stay the same
    // only if lines are matched by text and not by index.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.analysis->struktur = {u"AP 0"_s, u"AP 1"_s}; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(punkt(u"• AP 1"_s), ap1.data());
    EXPECT_TRUE(punkt(u"• AP 0"_s));
    EXPECT_FALSE(punkt(u"• AP 2"_s));
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        p.analysis->status.clear();
        p.analysis->summary.clear();
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->bloecke(), QStringList{u"struktur"_s});
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.analysis->struktur.clear(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->bloecke().isEmpty());
    // Unlike the rollup, the decision log exists in the tab even without content; it is merely
    // hidden.
    EXPECT_FALSE(s.tabInhalt()->findChild<EntscheidungsLog*>()->isVisibleTo(s.tabInhalt())) << "no decisions, no card";
}

TEST_F(StatusUndTeamTest, AChangeElsewhereInTheProjectLaysOutNoLinkedTextAgain)
{
    const Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva Berg"_s};
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = false;
        p.beteiligte = {eva};
        p.analysis = ProjectAnalysis{.status = u"Eva Berg hält den Termin, solange die Schnittstellen geprüft sind."_s,
                                     .summary = u"Eva Berg und das Team liefern."_s, .struktur = {u"AP 1: Eva Berg"_s}};
    });
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.setTab(ProjectTab::status);
    s.show();
    QCoreApplication::processEvents();
    // Taken after the tab was shown and its events ran, so the layouts of the first display are
    // already counted.
    const qint64 layouts = VerlinkterText::textLayouts();
    // The new entry changes the project, which the tab follows, but none of the linked texts, so
    // the count must stand still.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.raci.push_back({.id = QUuid::createUuid(), .aufgabe = u"Abnahme"_s}); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(VerlinkterText::textLayouts(), layouts);
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.analysis->status += u" Neu."_s; }));
    QCoreApplication::processEvents();
    EXPECT_GT(VerlinkterText::textLayouts(), layouts) << "the changed text is laid out for its new height";
}

TEST_F(StatusUndTeamTest, DecisionLogNewestFirstEqualDatesInMeetingOrder)
{
    const QString id = projekt([](Project&) {});
    const QDateTime gleich(QDate(2025, 3, 4), QTime(9, 0));
    // Creates a meeting in the project and gives it an analysis with these decisions. Calls for
    // the same start time also fix the order of the rows, because the store puts later meetings
    // first.
    const auto mitEntscheidungen = [&](const QString& sid, const QDateTime& start, std::vector<QString> e) {
        meeting(sid, id, start);
        EXPECT_TRUE(sessions->aendern(sid, [&](Session& x) {
            x.analysis.emplace();
            x.analysis->entscheidungen = e;
        }));
    };
    mitEntscheidungen(u"a"_s, gleich, {u"A1"_s, u"A2"_s});
    mitEntscheidungen(u"alt"_s, QDateTime(QDate(2025, 2, 1), QTime(9, 0)), {u"Alt"_s});
    mitEntscheidungen(u"b"_s, gleich, {u"B1"_s});
    // The newest meeting of the project has no analysis. It must add no row and not upset the
    // list.
    meeting(u"ohne"_s, id, QDateTime(QDate(2025, 3, 9), QTime(9, 0)));
    // Created in this project and then moved to another. With its late date the decision would
    // head the log if the project were not checked.
    mitEntscheidungen(u"fremd"_s, QDateTime(QDate(2025, 3, 9), QTime(9, 0)), {u"Fremd"_s});
    EXPECT_TRUE(sessions->aendern(u"fremd"_s, [](Session& x) { x.projectId = u"anderes"_s; }));

    EntscheidungsLog log(umgebung(id));
    EXPECT_FALSE(log.isHidden());
    const auto zeilen = log.sichtbareZeilen();
    // Equal starts keep the meeting list's order (the store's: the later added first), then the stored order.
    ASSERT_EQ(sessions->sessions()[0].id, u"fremd"_s);
    // b was added after a, so B1 comes before A1 and A2, which keep their stored order. Alt was
    // added before b but is a month older and comes last.
    EXPECT_EQ(zeilen, (QList<std::pair<QString, QString>>{{u"04.03."_s, u"B1"_s}, {u"04.03."_s, u"A1"_s},
                                                         {u"04.03."_s, u"A2"_s}, {u"01.02."_s, u"Alt"_s}}));
    EXPECT_EQ(log.findChild<SectionCard*>()->untertitel(), u"Aus allen Meetings · neueste zuerst"_s);
}

TEST_F(StatusUndTeamTest, DecisionLogNamesOpenTheirPersonByMouseAndKeyboard)
{
    const Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva Berg"_s, .funktion = u"Statikerin"_s};
    const QString id = projekt([&](Project& p) { p.beteiligte = {eva}; });
    meeting(u"m"_s, id, QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
    EXPECT_TRUE(sessions->aendern(u"m"_s, [](Session& x) {
        x.analysis.emplace();
        // The name sits on the second line of a decision with a line break of its own.
        x.analysis->entscheidungen = {u"Termin bleibt."_s, u"Zuerst die Statik,\ndann prüft Eva Berg die Pläne."_s};
    }));
    QWidget fenster;
    auto* stapel = new QVBoxLayout(&fenster);
    // Adding the log to the layout makes the window its parent, so the window on the stack deletes
    // it; nothing here may delete it a second time.
    auto* log = new EntscheidungsLog(umgebung(id));
    stapel->addWidget(log);
    fenster.resize(700, 400);
    fenster.show();
    // Positions of names are reliable only when the window has been shown and laid out; the clicks
    // below depend on them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EntscheidungsListe* liste = log->findChild<EntscheidungsListe*>();
    ASSERT_EQ(liste->anzahl(), 2u);
    ASSERT_TRUE(liste->verweise(0).empty());
    ASSERT_EQ(liste->verweise(1).size(), 1u);

    // The rectangle is in the coordinates of the list, the widget that receives the clicks.
    const QRect name = liste->verweisFlaeche(1, 0);
    ASSERT_FALSE(name.isEmpty());
    // One line for the first decision and one for "Zuerst die Statik," lie above the name, so it
    // starts at least two line heights down.
    EXPECT_GE(name.top(), 2 * liste->fontMetrics().height()) << "below the first row and the second's first line";
    // Beside the name and on the other row nothing opens.
    QTest::mouseClick(liste, Qt::LeftButton, {}, QPoint(name.right() + 40, name.center().y()));
    // Same horizontal position as the name, but four pixels from the top and so in the first
    // decision, which has no link.
    QTest::mouseClick(liste, Qt::LeftButton, {}, QPoint(name.center().x(), 4));
    EXPECT_EQ(liste->karte(), nullptr);

    QTest::mouseClick(liste, Qt::LeftButton, {}, name.center());
    ASSERT_NE(liste->karte(), nullptr);
    ASSERT_TRUE(liste->karte()->target().beteiligter);
    EXPECT_EQ(liste->karte()->target().beteiligter->id, eva.id);
    const QPointer<PersonQuickView> erste = liste->karte();
    erste->close();
    // A closed card may be deleted or just hidden; either ends the wait. Only then does the
    // keyboard part show a card of its own.
    ASSERT_TRUE(test::warteBis([&] { return !erste || !erste->isVisible(); }));

    // Tab reaches the name, Return opens it.
    liste->setFocus(Qt::TabFocusReason);
    QTest::keyClick(liste, Qt::Key_Return);
    ASSERT_NE(liste->karte(), nullptr);
    EXPECT_NE(liste->karte(), erste.data());
    EXPECT_TRUE(liste->karte()->isVisible());
    EXPECT_EQ(liste->karte()->target().beteiligter->id, eva.id);
    liste->karte()->close();
}

TEST_F(StatusUndTeamTest, TemplateReplacesOnlyAfterConfirmationThatNamesTheHistory)
{
    // Line breaks count as text: a text of empty lines asks first.
    const QString id = projekt([](Project& p) { p.governance = u"\n\n"_s; });
    GovernanceSection g(umgebung(id));
    // Answers the coming question in advance, so that no dialog waits for a user.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    g.vorlageKnopf()->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(projects->project(id)->governance, u"\n\n"_s);
    // Clears the recorded question; otherwise the check that the next click asks nothing would
    // find this one.
    ModalQuestion::reset();

    // Blanks and tabs only take the template at once, without a question.
    g.editor()->setPlainText(u" \t "_s);
    // Read after the editor was filled, since that already writes to the project. The click may
    // then add exactly one: setting the template in the editor must not cause a second write.
    const qint64 vorher = projects->changeCounter();
    g.vorlageKnopf()->click();
    EXPECT_FALSE(ModalQuestion::lastQuestion());
    EXPECT_EQ(projects->project(id)->governance, GovernanceSection::standardVorlage());
    EXPECT_EQ(g.editor()->toPlainText(), GovernanceSection::standardVorlage());
    EXPECT_EQ(projects->changeCounter(), vorher + 1);

    g.editor()->setPlainText(u"Eigene Regeln"_s);
    EXPECT_EQ(projects->project(id)->governance, u"Eigene Regeln"_s) << "every change is written at once";

    // Now there is real text, so the question must come, and cancelling must leave the text alone.
    // Without an account it has to warn that the old text is lost.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    g.vorlageKnopf()->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Governance ersetzen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Durch Vorlage ersetzen"_s);
    EXPECT_TRUE(ModalQuestion::lastQuestion()->destructive);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"Der vorhandene Governance-Text wird durch die Standard-Vorlage ersetzt. "
              u"Ohne Server-Anmeldung gibt es keinen Verlauf — der bisherige Stand ist danach weg."_s);
    EXPECT_EQ(projects->project(id)->governance, u"Eigene Regeln"_s);

    // Signed in and on the server: the old text stays in the history.
    sync->setKonto(ServerKonto{.url = u"http://127.0.0.1:1"_s, .tenant = u"t"_s, .username = u"anna"_s, .token = u"x"_s});
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        p.serverVersion = 3;
        // Cleared so that the check at the end can show that replacing the text marks the project
        // as changed again.
        p.syncDirty = false;
    }));
    const qint64 vorErsetzen = projects->changeCounter();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    g.vorlageKnopf()->click();
    // The account is needed only while the click composes the question. The recorded question
    // keeps its text, so the account can go before the checks.
    sync->setKonto(std::nullopt);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"Der vorhandene Governance-Text wird durch die Standard-Vorlage ersetzt. "
              u"Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen."_s);
    EXPECT_EQ(projects->project(id)->governance, GovernanceSection::standardVorlage());
    EXPECT_TRUE(projects->project(id)->syncDirty);
    EXPECT_EQ(projects->changeCounter(), vorErsetzen + 1);
}

} // namespace
} // namespace kx::test
