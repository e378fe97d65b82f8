/*
 * Checks the task inspector by driving its real widgets and reading the store back. A test fills
 * projekt, opens the panel with oeffnen, then triggers menu entries, clicks or types, and compares
 * both the saved record and what the widgets show. Changes from outside go through the project and
 * person stores, and the panel follows them on a later turn of the event loop, so processEvents or
 * a short qWait stands between such a change and a look at the widgets. Edits to projekt itself
 * come before the panel is opened; afterwards the store holds the state that counts.
 */
#include "InspektorFixture.h"

#include "model/Person.h"
#include "model/Skill.h"
#include "support/GanzSichtbar.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/inspector/ChecklisteBlock.h"
#include "ui/inspector/DokumenteBlock.h"
#include "ui/inspector/KontextBlock.h"
#include "ui/inspector/NotizenBlock.h"
#include "ui/inspector/RueckmeldungenBlock.h"
#include "ui/inspector/InspektorKopf.h"
#include "ui/inspector/InspektorSektion.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/inspector/PunktListe.h"
#include "ui/inspector/StatusStepper.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/PersonDropdown.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/ZeilenListe.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx::test {
namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabeStatus;
using Zeile = PlanungsBlock::Zeile;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class AufgabenInspektorTest : public InspektorFixture {};

// The order counts: the expected lists are cut from this one and compared as whole lists with what
// the panel shows, so a section that moves on screen has to move here too.
const QStringList alleSektionen{"Statusmodell", "Planung", "Tätigkeiten", "Arbeitskontext — Rüstkasten", "Dokumente",
                                "Checkliste / DoD", "Notizen", "Rückmeldungen", "Melden"};

// Works on its own copy and keeps the order of what is left. A name that does not occur in the
// list removes nothing and raises no error, so a misspelt one shows up as a section too many in
// the expectation.
QStringList ohne(QStringList liste, const QStringList& weg)
{
    for (const QString& w : weg)
        liste.removeAll(w);
    return liste;
}

// Switches one open task through the four kinds and compares sections, saved kind and budget row
// after each switch. The panel is not reopened in between, so sections left over from the previous
// kind would be caught.
TEST_F(AufgabenInspektorTest, SectionsFollowTheKindAlsoRightAfterAKindChange)
{
    const ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    AufgabenInspektor& i = oeffnen(a.id);
    struct Fall {
        Art art;
        QString menuText;
        QStringList erwartet;
    };
    // Task stands last on purpose: it is the one kind here that keeps "Statusmodell", and the
    // status change after the loop reads the stepper of that section.
    const Fall faelle[] = {
        {Art::termin, "Termin", ohne(alleSektionen, {"Statusmodell", "Tätigkeiten", "Rückmeldungen"})},
        {Art::milestone, "Milestone", ohne(alleSektionen, {"Statusmodell", "Rückmeldungen"})},
        {Art::topic, "Topic", ohne(alleSektionen, {"Statusmodell", "Tätigkeiten", "Rückmeldungen"})},
        {Art::task, "Aufgabe", ohne(alleSektionen, {"Rückmeldungen"})},
    };
    // The menu has an order of its own, which differs from the order of the cases above; the loop
    // finds its entries by text, not by position.
    EXPECT_EQ(texte(i.kopf()->artMenu()), (QStringList{"Aufgabe", "Termin", "Milestone", "Topic"}));
    for (const Fall& f : faelle) {
        eintrag(i.kopf()->artMenu(), f.menuText)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(i.sichtbareSektionen(), f.erwartet) << f.menuText.toStdString();
        EXPECT_EQ(gespeichert(a.id).art, f.art);
        // Checked in both directions: the budget row has to appear for the milestone and go away
        // again for the topic that follows it.
        EXPECT_EQ(i.planung()->zeigt(Zeile::budget), f.art == Art::milestone);
    }
    // A status change writes feedback, which brings its block.
    i.kopf()->status()->wechselMenu()->actions().front()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(i.sichtbareSektionen().contains(QStringLiteral("Rückmeldungen")));
    // The first entry of the status menu leads a new task into the pool. The stepper and the store
    // are asked separately, since the panel could show one status and save another.
    EXPECT_EQ(i.stepper()->status(), Status::imPool);
    EXPECT_EQ(gespeichert(a.id).status, Status::imPool);
}

// "TÄTIGKEITEN", "RÜCKMELDUNGEN": the marks over the capitals of a head show
// in every font size, not cut by the head's top edge.
TEST_F(AufgabenInspektorTest, SectionHeadsShowTheMarksOverTheirCapitals)
{
    const ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    // The application font is shared by the whole process, so the old one is kept for the end of
    // the test.
    const QFont vorher = QApplication::font();
    for (const qreal punkte : {8.0, 9.0, 10.0, 11.0}) {
        QFont schrift = vorher;
        schrift.setPointSizeF(punkte);
        QApplication::setFont(schrift);
        // The panel is opened anew for each size, so its heads are built and measured under the
        // font just set.
        AufgabenInspektor& i = oeffnen(a.id);
        QCoreApplication::processEvents();
        int koepfe = 0;
        for (InspektorSektion* sektion : i.findChildren<InspektorSektion*>()) {
            // The titles are stored in mixed case, as in "Tätigkeiten", while the head shows
            // capitals. Matching without regard to case therefore finds the "ä" that is drawn as
            // "Ä".
            if (!sektion->isVisible() || !sektion->titel().contains(QRegularExpression(QStringLiteral("[ÄÖÜ]"), QRegularExpression::CaseInsensitiveOption)))
                continue;
            // The empty name matches a label of any name, and the search stops at direct children,
            // so a label deeper in the section's content is not taken for its head.
            auto* kopf = sektion->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_TRUE(kopf) << sektion->titel().toStdString();
            ++koepfe;
            // The helper's result is empty when nothing is cut. Comparing it as a string makes a
            // failure print what was cut, together with the font size.
            EXPECT_EQ(zeichenAbgeschnitten(*kopf).toStdString(), "") << punkte << " pt";
        }
        // Keeps the loop from passing without having measured anything. A task without feedback
        // still has two such heads, "Tätigkeiten" and "Arbeitskontext — Rüstkasten".
        EXPECT_GE(koepfe, 2) << "Tätigkeiten and Rückmeldungen or Arbeitskontext — Rüstkasten";
    }
    // The loop leaves 11 pt set; tests that run later and measure text would otherwise do so in
    // that size.
    QApplication::setFont(vorher);
}

// Runs the assignment picker from three starting statuses. Assigning lifts a planned task into the
// pool and clearing takes it back, each with a feedback entry; a task already in progress changes
// its assignee only, with no status change and no entry.
TEST_F(AufgabenInspektorTest, AssigningMovesOnlyBetweenPlannedAndPoolAndSaves)
{
    const Beteiligter anna = beteiligter(QStringLiteral("Anna"));
    struct Fall {
        Status vorher;
        QString wahl; // "Niemand" clears
        Status nachher;
        QString rueckmeldung;
    };
    const Fall faelle[] = {
        {Status::geplant, "Anna", Status::imPool, "zugewiesen"},
        {Status::imPool, "Niemand", Status::geplant, "Zuweisung entfernt"},
        {Status::inBearbeitung, "Anna", Status::inBearbeitung, {}},
        {Status::inBearbeitung, "Niemand", Status::inBearbeitung, {}},
    };
    for (const Fall& f : faelle) {
        // The cases share one projekt. Without this the second case would find the first case's
        // task at aufgaben[0] and its feedback still in the list.
        projekt.aufgaben.clear();
        projekt.rueckmeldungen.clear();
        ProjektAufgabe a = neueAufgabe(QStringLiteral("Statik"), Art::task, f.vorher);
        // Clearing needs someone to clear, so Anna is assigned beforehand. This goes into projekt
        // and not into a, which is only a copy of the task.
        if (f.wahl == u"Niemand")
            projekt.aufgaben.back().zugewiesenId = anna.id;
        AufgabenInspektor& i = oeffnen(a.id);
        eintrag(i.planung()->zugewiesen()->menu().release(), f.wahl)->trigger();
        const Project p = gespeichert();
        EXPECT_EQ(p.aufgaben[0].status, f.nachher) << f.wahl.toStdString();
        // Holds for all four cases: the assignee is saved even where the status stays. "Niemand"
        // has to leave no id at all, not an id of zeros.
        EXPECT_EQ(p.aufgaben[0].zugewiesenId, f.wahl == u"Anna" ? std::optional(anna.id) : std::nullopt);
        // The empty text in the last two cases stands for "no feedback expected", so this line
        // also fails when a task in progress gets an entry.
        EXPECT_EQ(p.rueckmeldungen.empty(), f.rueckmeldung.isEmpty());
        if (!p.rueckmeldungen.empty()) {
            EXPECT_EQ(p.rueckmeldungen.back().text, f.rueckmeldung);
            EXPECT_EQ(p.rueckmeldungen.back().quelle, QStringLiteral("manuell"));
        }
    }
}

// A person created in the pool while the task is open is offered at once by
// both person pickers; no field of the project has to change first.
TEST_F(AufgabenInspektorTest, APersonAddedToThePoolIsOfferedWhileTheTaskIsOpen)
{
    const ProjektAufgabe a = neueAufgabe(QStringLiteral("Statik"));
    AufgabenInspektor& i = oeffnen(a.id);
    // Makes sure the name is not offered from the start; otherwise the check after the update
    // would prove nothing.
    EXPECT_FALSE(eintrag(i.planung()->zugewiesen()->menu().get(), QStringLiteral("Nora Neu")));

    Person nora;
    nora.id = QUuid::createUuid();
    nora.name = QStringLiteral("Nora Neu");
    personen->update(nora);
    QCoreApplication::processEvents();
    for (PersonDropdown* d : {i.planung()->zugewiesen(), i.planung()->verantwortlich()}) {
        // The menu is asked for after the update, since one fetched earlier would belong to the
        // old pool. The caller owns it, and m keeps it alive while its entry is looked up.
        std::unique_ptr<QMenu> m = d->menu();
        EXPECT_TRUE(eintrag(m.get(), nora.name)) << d->objectName().toStdString();
    }
}

// Eva exists twice at first: as a person in the pool and as a participant linked to her by
// personId. Choosing her must lead to that participant and not add a second one; with no
// participant left, choosing her twice must add exactly one.
TEST_F(AufgabenInspektorTest, PoolAdoptionReusesTheLinkedParticipant)
{
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = QStringLiteral("Eva Pool");
    eva.email = QStringLiteral("eva@example.org");
    personen->setPersonen({eva});
    Beteiligter verknuepft = beteiligter(QStringLiteral("Eva (Team)"));
    // The link is set in the project's own entry. The copy in verknuepft does not get it, which
    // does no harm, as only its id and name are used below.
    projekt.beteiligte.back().personId = eva.id;
    const ProjektAufgabe a = neueAufgabe(QStringLiteral("Statik"));
    AufgabenInspektor& i = oeffnen(a.id);

    // Chooses Eva in one picker. She may be listed under her pool name or under the participant's
    // name, and the test accepts either, because it is about who ends up in the project and not
    // about the wording of the menu.
    const auto poolEintrag = [&](PersonDropdown* d) {
        // The entry found belongs to this menu, so m has to live until the entry has been
        // triggered.
        std::unique_ptr<QMenu> m = d->menu();
        QAction* x = eintrag(m.get(), eva.name);
        if (!x)
            x = eintrag(m.get(), verknuepft.name);
        EXPECT_TRUE(x);
        if (x)
            x->trigger();
        QCoreApplication::processEvents();
    };
    poolEintrag(i.planung()->verantwortlich());
    poolEintrag(i.planung()->zugewiesen());
    const Project p = gespeichert();
    // Two pickers were used and one participant remains, so both choices ended at the linked
    // entry; the ids below confirm it.
    EXPECT_EQ(p.beteiligte.size(), 1u);
    EXPECT_EQ(p.aufgaben[0].verantwortlichId, verknuepft.id);
    EXPECT_EQ(p.aufgaben[0].zugewiesenId, verknuepft.id);
    EXPECT_EQ(p.aufgaben[0].status, Status::imPool);

    // Without a linked participant the pool person comes in once, with mail and phone from the pool.
    EXPECT_TRUE(projects->aendern(projekt.id, [](Project& x) {
        x.beteiligte.clear();
        return true;
    }));
    QCoreApplication::processEvents();
    // The first round brings Eva in from the pool. The second must recognise her as already
    // present, otherwise the list would hold two entries.
    for (int mal = 0; mal < 2; ++mal) {
        std::unique_ptr<QMenu> m = i.planung()->zugewiesen()->menu();
        QAction* x = eintrag(m.get(), eva.name);
        ASSERT_TRUE(x) << mal;
        x->trigger();
        QCoreApplication::processEvents();
    }
    const Project q = gespeichert();
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(q.beteiligte.size(), 1u);
    EXPECT_EQ(q.beteiligte[0].personId, eva.id);
    EXPECT_EQ(q.beteiligte[0].email, eva.email);
    EXPECT_EQ(q.aufgaben[0].zugewiesenId, q.beteiligte[0].id);
}

// A record may hold the same id twice. Switching such an entry off has to remove both copies in
// one go, as removing only one would leave the entry ticked after a click.
TEST_F(AufgabenInspektorTest, SkillAndDependencyTogglesDropADoubledIdAtOnce)
{
    Skill statik{QUuid::createUuid(), QStringLiteral("Statik")};
    Skill cad{QUuid::createUuid(), QStringLiteral("CAD")};
    personen->setSkills({statik, cad});
    const ProjektAufgabe andere = neueAufgabe(QStringLiteral("Fundament"));
    // Here only to be left out: a milestone does not belong in the dependency menu, and neither
    // does the open task itself.
    neueAufgabe(QStringLiteral("Abnahme"), Art::milestone);
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    projekt.aufgaben.back().skillIds = {statik.id, statik.id};
    projekt.aufgaben.back().abhaengigkeiten = {andere.id, andere.id};
    AufgabenInspektor& i = oeffnen(a.id);
    // The caption counts the stored ids, doubled or not: two ids of the one task "Fundament" read
    // as "2 Aufgaben".
    EXPECT_EQ(i.planung()->abhaengigkeiten()->sichtbarerText(), QStringLiteral("2 Aufgaben"));
    EXPECT_EQ(texte(i.planung()->abhaengigkeitsMenu()), (QStringList{"Fundament"})) << "only other tasks of kind task";

    eintrag(i.planung()->skillMenu(), QStringLiteral("Statik"))->trigger();
    QCoreApplication::processEvents();
    // The skill change has been taken up before this second menu is used, so the two toggles are
    // saved one after the other on the current record.
    eintrag(i.planung()->abhaengigkeitsMenu(), QStringLiteral("Fundament"))->trigger();
    QCoreApplication::processEvents();
    ProjektAufgabe g = gespeichert(a.id);
    EXPECT_TRUE(g.skillIds.empty());
    EXPECT_TRUE(g.abhaengigkeiten.empty());
    // With no skill left the field goes back to its prompt instead of showing an empty text.
    EXPECT_EQ(i.planung()->skills()->sichtbarerText(), QStringLiteral("wählen …"));

    eintrag(i.planung()->skillMenu(), QStringLiteral("CAD"))->trigger();
    QCoreApplication::processEvents();
    eintrag(i.planung()->skillMenu(), QStringLiteral("Statik"))->trigger();
    QCoreApplication::processEvents();
    // The comparison respects order: a skill switched on goes to the end, so CAD, chosen first,
    // stands before Statik.
    EXPECT_EQ(gespeichert(a.id).skillIds, (std::vector<QUuid>{cad.id, statik.id}));
    EXPECT_EQ(i.planung()->skills()->sichtbarerText(), QStringLiteral("CAD, Statik"));
}

TEST_F(AufgabenInspektorTest, GatesWithEqualOrderKeepTheirStoredOrder)
{
    // Stored as G2, G1a, G1b with the orders 2, 1, 1. Sorting has to move G2 to the end, which
    // shows that it takes place, and must leave G1a before G1b, which a sort that is not stable
    // could swap.
    for (auto [name, rf] : {std::pair{"G2", 2}, {"G1a", 1}, {"G1b", 1}}) {
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = QString::fromLatin1(name);
        g.reihenfolge = rf;
        projekt.gates.push_back(g);
    }
    const ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"), Art::topic);
    AufgabenInspektor& i = oeffnen(a.id);
    EXPECT_EQ(texte(i.planung()->gateMenu()), (QStringList{"Kein Gate", "G1a", "G1b", "G2"}));
    eintrag(i.planung()->gateMenu(), QStringLiteral("G1b"))->trigger();
    QCoreApplication::processEvents();
    // Index 2 is G1b in stored order, while in the menu it is the third entry after "Kein Gate"
    // and G1a. Comparing ids shows that the choice is not saved by menu position.
    EXPECT_EQ(gespeichert(a.id).gateId, projekt.gates[2].id);
    EXPECT_EQ(i.planung()->gate()->sichtbarerText(), QStringLiteral("G1b"));
}

// Follows the figures from typing to the store: story points are converted for display, unreadable
// input is refused, an emptied field clears the value, and booked time turns the remaining effort
// into a computed one.
TEST_F(AufgabenInspektorTest, EffortFiguresStoryPointsAndBadNumbers)
{
    projekt.schaetzEinheit = Schaetzeinheit::storyPoints;
    projekt.ptProStoryPoint = 0.5;
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    AufgabenInspektor& i = oeffnen(a.id);
    // The project estimates in story points, yet the effort row keeps its caption in PT.
    EXPECT_EQ(i.planung()->beschriftung(Zeile::aufwand), QStringLiteral("Aufwand (PT) / Rest"));
    ZahlFeld* sp = i.planung()->storyPoints();
    // Fixes the decimal comma for this field, so that "2,5" is read the same way whatever the
    // locale of the machine.
    sp->setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Replaces the whole content as a user would: select all, type, confirm with Return. Typing an
    // empty text sends no key at all, so that case needs the Backspace to delete the selection.
    const auto tippen = [&](const QString& text) {
        sp->setFocus();
        sp->selectAll();
        if (text.isEmpty())
            QTest::keyClick(sp, Qt::Key_Backspace);
        QTest::keyClicks(sp, text);
        QTest::keyClick(sp, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    tippen(QStringLiteral("3"));
    EXPECT_EQ(gespeichert(a.id).storyPoints, 3.0);
    // 3 story points at 0,5 PT each make 1,5 PT.
    EXPECT_EQ(i.planung()->storyPointsPT()->text(), QStringLiteral("= 1,5 PT"));

    // Only finite numbers are stored; an emptied field stores none.
    for (const QString& schlecht : {QStringLiteral("inf"), QStringLiteral("nan"), QStringLiteral("1x")}) {
        tippen(schlecht);
        EXPECT_EQ(gespeichert(a.id).storyPoints, 3.0) << schlecht.toStdString();
    }
    tippen(QStringLiteral("2,5"));
    EXPECT_EQ(gespeichert(a.id).storyPoints, 2.5);
    tippen(QString());
    // Emptying must leave no value rather than 0, because "not estimated" and "estimated at
    // nothing" are different things in the record.
    EXPECT_EQ(gespeichert(a.id).storyPoints, std::nullopt);

    // Once time is booked, the remaining effort is computed from it.
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
        ProjektAufgabe* x = p.aufgabeMitId(a.id);
        x->aufwandPT = 3;
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.stunden = 12;
        x->taetigkeiten = {t};
        return true;
    }));
    QCoreApplication::processEvents();
    // The input field gives way to a plain label. isHidden asks whether the field itself was
    // hidden, whereas isVisible would also be false when just a parent is not on screen.
    EXPECT_TRUE(i.planung()->rest()->isHidden());
    // An effort of 3 PT less 12 booked hours, which count as 1,5 PT, leaves 1,5 PT.
    EXPECT_EQ(i.planung()->restWert()->text(), QStringLiteral("1,5 PT"));
    EXPECT_EQ(i.planung()->aufwand()->text(), QStringLiteral("3"));
}

// In a narrow inspector the effort row wraps: its label stays whole on one
// line, and the "/" goes along with the remaining effort it introduces.
TEST_F(AufgabenInspektorTest, ANarrowEffortRowNeverLeavesTheSlashAtALineEnd)
{
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    AufgabenInspektor& i = oeffnen(a.id);
    PlanungsBlock* planung = i.planung();
    QLabel* trenner = nullptr;
    QLabel* label = nullptr;
    // The two labels are found by what they show: the slash by its text, the caption by the
    // wording the block reports for the effort row.
    for (QLabel* l : planung->findChildren<QLabel*>()) {
        if (l->text() == u"/")
            trenner = l;
        if (l->text() == planung->beschriftung(Zeile::aufwand))
            label = l;
    }
    ASSERT_TRUE(trenner && label);
    // Gives the middle of a widget in the coordinates of the block. Widgets with different parents
    // have y values that cannot be compared directly; two on the same line have the same middle
    // here even if their heights differ.
    const auto mitte = [&](QWidget* w) { return w->mapTo(planung, w->rect().center()).y(); };
    for (const QString& text : {QStringLiteral("Aufwand / Rest"), QStringLiteral("Aufwand (PT) / Rest"), QStringLiteral("Effort (PD) / remaining")}) {
        label->setText(text);
        for (const bool gebucht : {false, true}) {
            // The store keeps its state from one round to the next, so the booked time is cleared
            // first and added only where the round asks for it.
            EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
                ProjektAufgabe* x = p.aufgabeMitId(a.id);
                x->aufwandPT = 6;
                x->taetigkeiten.clear();
                if (gebucht)
                    x->taetigkeiten.push_back(Taetigkeit{.id = QUuid::createUuid(), .stunden = 12});
                return true;
            }));
            // The remaining effort is a field while nothing is booked and a label afterwards. The
            // cast gives both branches the common type the conditional needs.
            QWidget* rest = gebucht ? static_cast<QWidget*>(planung->restWert()) : planung->rest();
            for (const int breite : {200, 220, 240, 280, 420}) {
                SCOPED_TRACE(testing::Message() << text.toStdString() << ", booked " << gebucht << ", " << breite << " px");
                i.resize(breite, 900);
                QCoreApplication::processEvents();
                // Without this a hidden widget would be measured at an outdated position and the
                // comparison below would say nothing.
                ASSERT_TRUE(rest->isVisibleTo(planung));
                EXPECT_EQ(mitte(trenner), mitte(rest)) << "the slash sits on the line of the remaining effort";
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << "the label is whole";
                // Width and height belong together: a wrapped label could be wide enough and still
                // take two lines, and a label of one line could be cut off at the side.
                EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << "the label is one line";
            }
        }
    }
}

// An empty number field says what it takes: its hint is whole in English
// too ("Remaining" where German has "Rest").
TEST_F(AufgabenInspektorTest, InEnglishEveryEmptyNumberFieldShowsItsWholeHint)
{
    // Comes before the panel is opened, so that its texts are created in English.
    const Englisch englisch;
    AufgabenInspektor& i = oeffnen(neueAufgabe(QStringLiteral("Kran")).id);
    PlanungsBlock* p = i.planung();
    for (ZahlFeld* feld : {p->budget(), p->storyPoints(), p->aufwand(), p->rest()}) {
        // Inside the frame, two pixels of margin on each side.
        const int platz = feld->width() - 2 * feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, feld) - 4;
        // With a field 60 px wide and a frame of 2 px, 60 − 4 − 4 = 52 px are left, and the hint
        // may be no wider than that.
        EXPECT_GE(platz, feld->fontMetrics().horizontalAdvance(feld->placeholderText())) << feld->placeholderText().toStdString();
    }
    // Shows that the English texts were really in use; with the shorter German "Rest" the check
    // above would be easier to pass.
    EXPECT_EQ(p->rest()->placeholderText(), QStringLiteral("Remaining"));
}

// The planning figures read with the unit each field shows after the number.
TEST_F(AufgabenInspektorTest, PlanningFiguresReadWithTheirUnit)
{
    const ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    AufgabenInspektor& i = oeffnen(a.id);
    PlanungsBlock* p = i.planung();
    // The pointer to member lets one loop read a different figure of the saved task in each case.
    // The order matters for the last two: "2 SP" is refused, so the 2.0 it expects is the value
    // saved by "2 PT" just before.
    const struct {
        ZahlFeld* feld;
        const char* text;
        std::optional<double> ProjektAufgabe::*wert;
        std::optional<double> gespeichert;
    } faelle[] = {
        {p->budget(), "12 PT", &ProjektAufgabe::budgetPT, 12.0},
        {p->storyPoints(), "5 SP", &ProjektAufgabe::storyPoints, 5.0},
        {p->aufwand(), "3,5PT", &ProjektAufgabe::aufwandPT, 3.5},
        {p->rest(), "2 PT", &ProjektAufgabe::restaufwandPT, 2.0},
        {p->rest(), "2 SP", &ProjektAufgabe::restaufwandPT, 2.0}, // not its unit: refused, the value stays
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        // setText does not emit textEdited, which Qt keeps for input by the user. Both signals are
        // therefore sent by hand, in the order in which typing and leaving the field would send
        // them.
        f.feld->setText(QString::fromUtf8(f.text));
        Q_EMIT f.feld->textEdited(f.feld->text());
        Q_EMIT f.feld->editingFinished();
        EXPECT_EQ(gespeichert(a.id).*f.wert, f.gespeichert);
    }
    // The refused text is not lost: the field still hands it out as unread, while the record keeps
    // its 2 PT.
    EXPECT_EQ(p->rest()->ungelesen(), QStringLiteral("2 SP"));
}

// The title is saved while it is typed, so the panel reacts to its own changes all the time. The
// test makes sure this moves neither cursor nor focus, and that a title changed from outside
// neither disturbs the typing nor wins over it.
TEST_F(AufgabenInspektorTest, TypingTheTitleSavesEachKeyAndKeepsTheCursor)
{
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    AufgabenInspektor& i = oeffnen(a.id);
    i.show();
    i.activateWindow();
    // Keyboard focus exists only in an active window; without the wait hasFocus could still be
    // false.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&i));
    QLineEdit* titel = i.kopf()->titel();
    titel->setFocus();
    ASSERT_TRUE(titel->hasFocus());
    // Between "Kr" and "an", so that a field whose text is set anew gives itself away by a cursor
    // that jumps to the end.
    titel->setCursorPosition(2);
    const qint64 vorher = projects->changeCounter();
    QTest::keyClicks(titel, QStringLiteral("XY"));
    // Two keys, two changes: each key is saved, and no save sets off another.
    EXPECT_EQ(projects->changeCounter(), vorher + 2);
    EXPECT_EQ(gespeichert(a.id).titel, QStringLiteral("KrXYan"));
    EXPECT_EQ(titel->cursorPosition(), 4);
    // An edit elsewhere leaves the field being typed in alone.
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgabeMitId(a.id)->notizen = QStringLiteral("n"); return true; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(titel->cursorPosition(), 4);
    EXPECT_TRUE(titel->hasFocus());
    // A change of the title from outside waits while it is typed in; leaving keeps what was typed.
    const auto umbenennen = [&] {
        EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgabeMitId(a.id)->titel = QStringLiteral("Neu"); return true; }));
        QTest::qWait(20); // the panel follows its project once per turn
    };
    umbenennen();
    EXPECT_EQ(titel->text(), QStringLiteral("KrXYan"));
    EXPECT_EQ(titel->cursorPosition(), 4);
    // Leaving the field settles the conflict: the store holds "Neu" from outside by now, and the
    // typed "KrXYan" has to replace it.
    titel->clearFocus();
    QTest::qWait(20);
    EXPECT_EQ(gespeichert(a.id).titel, QStringLiteral("KrXYan"));
    // Once the field is left, a change from outside shows.
    umbenennen();
    EXPECT_EQ(titel->text(), QStringLiteral("Neu"));
    // The expected identifier is worked out from the store as it stands after the rename.
    EXPECT_EQ(i.kopf()->kennung()->sichtbarerText(), projects->project(projekt.id)->kennung(*projects->project(projekt.id)->aufgabeMitId(a.id)));
}

// A sync that deletes the task while the user types in its inspector: what
// was typed is named as not kept, in place of the bare "not found".
TEST_F(AufgabenInspektorTest, ATaskDeletedWhileTypedInNamesWhatWasNotKept)
{
    // The field is given as a function because the panel is opened anew for each case, and its
    // widgets do not exist yet when the table is filled.
    struct Fall {
        const char* name;
        std::function<QWidget*(AufgabenInspektor&)> feld;
        QString tippen;
    };
    const Fall faelle[] = {
        {"title", [](AufgabenInspektor& i) { return static_cast<QWidget*>(i.kopf()->titel()); }, QStringLiteral("Kranbahn")},
        {"effort", [](AufgabenInspektor& i) { return static_cast<QWidget*>(i.planung()->aufwand()); }, QStringLiteral("4,5")},
        {"notes", [](AufgabenInspektor& i) { return static_cast<QWidget*>(i.notizen()); }, QStringLiteral("Statik fragen")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
        AufgabenInspektor& i = oeffnen(a.id);
        i.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&i));
        QWidget* feld = f.feld(i);
        feld->setFocus();
        ASSERT_TRUE(feld->hasFocus());
        // Selects what is there, so the typed text replaces it and can be found in the message
        // word for word.
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, f.tippen);

        // The copy is taken after the typing, so it contains what has been saved up to then and
        // differs from the store only by the missing task.
        Project vomServer = *projects->project(projekt.id);
        std::erase_if(vomServer.aufgaben, [&](const ProjektAufgabe& x) { return x.id == a.id; });
        projects->applyFromSync(vomServer);
        QTest::qWait(20);
        ASSERT_TRUE(i.nichtGefunden());
        const QString text = i.findChild<QLabel*>(QStringLiteral("nichtGefunden"))->text();
        // The message must contain both the typed text and the statement that it was not saved;
        // either one alone would leave the user guessing.
        EXPECT_TRUE(text.contains(f.tippen) && text.contains(QStringLiteral("nicht gespeichert"))) << text.toStdString();
    }
}

// A sync that deletes the checklist item or sub-task being typed in names
// what was typed below its list, until the user types there again; an item
// deleted untouched, or while the keyboard is elsewhere, names nothing.
TEST_F(AufgabenInspektorTest, AnItemDeletedWhileTypedInNamesWhatWasNotKept)
{
    struct Fall {
        const char* name;
        std::function<PunktListe*(AufgabenInspektor&)> liste;
        std::function<void(ProjektAufgabe&, const QUuid&)> loeschen;
        QString wort;
        std::function<QWidget*(AufgabenInspektor&)> nachbar; // a field of the block around the list, made if need be
    };
    const Fall faelle[] = {
        {"checklist", [](AufgabenInspektor& i) { return i.checkliste()->liste(); },
         [](ProjektAufgabe& a, const QUuid& id) { std::erase_if(a.checkliste, [&](const ChecklistenPunkt& p) { return p.id == id; }); },
         QStringLiteral("Punkt"), [](AufgabenInspektor& i) { return static_cast<QWidget*>(i.checkliste()->neuerPunkt()); }},
        {"sub-task", [](AufgabenInspektor& i) { return i.planung()->subtasks(); },
         [](ProjektAufgabe& a, const QUuid& id) { std::erase_if(a.subtasks, [&](const SubAufgabe& s) { return s.id == id; }); },
         QStringLiteral("Subtask"),
         [](AufgabenInspektor& i) {
             // The block keeps no other field: a new sub-task is typed in.
             i.planung()->subtaskHinzufuegen()->click();
             // The row of the new sub-task appears once the panel has followed the store. The loop
             // below has deleted both earlier ones by then, so the first id is the new one.
             QCoreApplication::processEvents();
             return static_cast<QWidget*>(i.planung()->subtasks()->feld(i.planung()->subtasks()->ids().front()));
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
        // Both lists of the task use the same two ids, so the body of the loop works unchanged for
        // either case.
        const QUuid eins = QUuid::createUuid(), zwei = QUuid::createUuid();
        projekt.aufgaben.back().checkliste = {{eins, QStringLiteral("Statik"), false}, {zwei, QStringLiteral("Abnahme"), false}};
        projekt.aufgaben.back().subtasks = {{eins, QStringLiteral("Statik"), Status::geplant, {}},
                                            {zwei, QStringLiteral("Abnahme"), Status::geplant, {}}};
        AufgabenInspektor& i = oeffnen(a.id);
        i.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&i));
        PunktListe* liste = f.liste(i);
        // Plays the part of the server: takes the current project, removes one item, and hands the
        // result in as a sync. The wait gives the panel time to rebuild its list.
        const auto syncLoescht = [&](const QUuid& id) {
            Project vomServer = *projects->project(projekt.id);
            f.loeschen(*vomServer.aufgabeMitId(a.id), id);
            projects->applyFromSync(vomServer);
            QTest::qWait(20);
        };

        // Untouched while it goes: nothing was typed, nothing is named.
        liste->feld(zwei)->setFocus();
        syncLoescht(zwei);
        EXPECT_FALSE(liste->verloren()->isVisibleTo(&i));

        liste->feld(eins)->setFocus();
        // Puts the cursor at the end without selecting, so that " Kran" is added to "Statik" and
        // does not replace it.
        liste->feld(eins)->end(false);
        QTest::keyClicks(liste->feld(eins), QStringLiteral(" Kran"));
        syncLoescht(eins);
        // The list is empty now, so the message has to stay visible without a row beside it.
        ASSERT_EQ(liste->ids().size(), 0u);
        ASSERT_TRUE(liste->verloren()->isVisibleTo(&i));
        EXPECT_EQ(liste->verloren()->text(), QStringLiteral("Der %1 wurde gelöscht, während du ihn bearbeitet hast: „Statik Kran“ ist nicht "
                                                            "gespeichert.").arg(f.wort));
        // Typing elsewhere in the panel leaves it; typing in the list's block takes it away.
        QTest::keyClicks(i.notizen(), QStringLiteral("x"));
        EXPECT_TRUE(liste->verloren()->isVisibleTo(&i));
        // Fetched only now, because for sub-tasks the call itself adds a new row; made earlier,
        // that row would change the list under test.
        QWidget* nachbar = f.nachbar(i);
        ASSERT_TRUE(nachbar);
        nachbar->setFocus();
        QTest::keyClicks(nachbar, QStringLiteral("1"));
        EXPECT_FALSE(liste->verloren()->isVisibleTo(&i));
    }
}

// An entry just added has no title: opened beside the board, its title takes
// the keyboard so typing names it; a named entry leaves the keyboard alone.
TEST_F(AufgabenInspektorTest, OpenedOnAnUntitledEntryTheTitleTakesTheTyping)
{
    struct Fall {
        QString titel;
        bool fokus;
        QString danach;
    };
    for (const Fall& f : {Fall{QString(), true, QStringLiteral("Kran stellen")}, Fall{QStringLiteral("Kran"), false, QStringLiteral("Kran")}}) {
        SCOPED_TRACE(f.titel.toStdString());
        const ProjektAufgabe a = neueAufgabe(f.titel);
        // This test builds the panel itself and does not use oeffnen, so the project has to be put
        // into the store by hand first.
        projects->update(projekt);
        // The window lives for one round. Adding the panel to its layout makes it a child of the
        // window, which deletes it at the end of the round.
        QWidget fenster;
        auto* spalte = new QVBoxLayout(&fenster);
        fenster.resize(420, 900);
        fenster.show();
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        // As the project screen opens it: into a pane already on screen.
        auto* panel = new AufgabenInspektor({*projects, *personen, *sync, *sessions, [](const QString&) {}, [](const QUrl&, const FehlerZeile::Melder&) {}},
                                            projekt.id, a.id, [] {});
        spalte->addWidget(panel);
        // The focus is looked at only after a turn of the event loop, once the panel has been
        // shown in its window.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget() == panel->kopf()->titel(), f.fokus);
        // Types wherever the keyboard happens to be. For the named entry this must not reach the
        // title, so its record still reads "Kran" afterwards; with no focus at all there is
        // nothing to type into.
        if (QWidget* fokus = QApplication::focusWidget())
            QTest::keyClicks(fokus, QStringLiteral("Kran stellen"));
        EXPECT_EQ(gespeichert(a.id).titel, f.danach);
    }
}

TEST_F(AufgabenInspektorTest, IdentifierChipCopiesAndTurnsBackAfterAMoment)
{
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    AufgabenInspektor& i = oeffnen(a.id);
    const QString kennung = gespeichert().kennung(gespeichert(a.id));
    // With an empty identifier the comparison with the clipboard could succeed without anything
    // having been copied.
    ASSERT_FALSE(kennung.isEmpty());
    EXPECT_FALSE(i.kopf()->kennung()->isHidden());
    i.kopf()->kennung()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), kennung);
    EXPECT_TRUE(i.kopf()->kennungKopiert());
    EXPECT_TRUE(warteBis([&] { return !i.kopf()->kennungKopiert(); }, 5000));
}

// Closing the inspector does not look like removing something: its button
// beside the title wears another picture than the buttons that remove a due date.
TEST_F(AufgabenInspektorTest, TheCloseButtonDoesNotLookLikeARemoveButton)
{
    neueAufgabe(QStringLiteral("Kran"));
    // The due date is what makes a button for removing it appear, and the comparison needs that
    // button.
    projekt.aufgaben.back().faellig = Date::now();
    AufgabenInspektor& i = oeffnen(projekt.aufgaben.back().id);
    // Finds a button by its accessible name, the text a screen reader gets; returns null if there
    // is none, which the assertion below catches.
    const auto knopf = [&](const QString& name) -> QToolButton* {
        for (QToolButton* b : i.findChildren<QToolButton*>())
            if (b->accessibleName() == name)
                return b;
        return nullptr;
    };
    QToolButton* schliessen = knopf(QStringLiteral("Schließen"));
    QToolButton* entfernen = knopf(QStringLiteral("Frist entfernen"));
    ASSERT_TRUE(schliessen && entfernen);
    const QSize groesse(16, 16);
    // QIcon offers no comparison, so both are drawn at the same size and compared as images.
    EXPECT_NE(schliessen->icon().pixmap(groesse).toImage(), entfernen->icon().pixmap(groesse).toImage());
}

TEST_F(AufgabenInspektorTest, ChecklistTrimsBlanksAndSubtasksTickFromAnyOpenStatus)
{
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    projekt.aufgaben.back().subtasks = {{QUuid::createUuid(), QStringLiteral("Test"), Status::inTest, {}}};
    AufgabenInspektor& i = oeffnen(a.id);
    ChecklisteBlock* c = i.checkliste();
    // Blanks alone are no item: the button stays disabled and Return adds nothing, but the field
    // keeps its content, since nothing was taken over.
    QTest::keyClicks(c->neuerPunkt(), QStringLiteral("   "));
    EXPECT_FALSE(c->hinzufuegen()->isEnabled());
    QTest::keyClick(c->neuerPunkt(), Qt::Key_Return);
    EXPECT_TRUE(gespeichert(a.id).checkliste.empty());
    EXPECT_EQ(c->neuerPunkt()->text(), QStringLiteral("   "));
    c->neuerPunkt()->clear();
    QTest::keyClicks(c->neuerPunkt(), QStringLiteral("\t Abnahme  "));
    QTest::keyClick(c->neuerPunkt(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Read back for the id given to the new item, which is needed to find its tick box.
    ProjektAufgabe g = gespeichert(a.id);
    ASSERT_EQ(g.checkliste.size(), 1u);
    EXPECT_EQ(g.checkliste[0].text, QStringLiteral("Abnahme"));
    EXPECT_FALSE(g.checkliste[0].erledigt);
    EXPECT_TRUE(c->neuerPunkt()->text().isEmpty());
    c->liste()->haken(g.checkliste[0].id)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gespeichert(a.id).checkliste[0].erledigt);

    const QUuid sub = g.subtasks[0].id;
    PunktListe* s = i.planung()->subtasks();
    EXPECT_EQ(s->haken(sub)->property("symbol").toString(), QStringLiteral("circle"));
    // A tick leads straight from "in test" to accepted, with no steps in between.
    s->haken(sub)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert(a.id).subtasks[0].status, Status::abgenommen);
    EXPECT_EQ(s->haken(sub)->property("symbol").toString(), QStringLiteral("checkmark.circle.fill"));
    s->haken(sub)->click();
    QCoreApplication::processEvents();
    // Taking the tick away does not bring back the earlier status: the sub-task was in test and is
    // planned now.
    EXPECT_EQ(gespeichert(a.id).subtasks[0].status, Status::geplant);
    i.planung()->subtaskHinzufuegen()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert(a.id).subtasks.size(), 2u);
    EXPECT_EQ(s->ids().size(), 2u);
}

// Each list of the panel keeps the row of a record across a store change:
// changing the first record leaves the second's row the same widget, and
// the first row shows the new text.
TEST_F(AufgabenInspektorTest, AChangedRecordLeavesTheRowsOfTheOthersAlone)
{
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Kran"));
    // A reference into the task list, valid as long as no further task is added; the feedback
    // added below goes into another list.
    ProjektAufgabe& roh = projekt.aufgaben.back();
    roh.checkliste = {{QUuid::createUuid(), QStringLiteral("Punkt 1"), false}, {QUuid::createUuid(), QStringLiteral("Punkt 2"), false}};
    for (const QString& name : {QStringLiteral("Plan 1"), QStringLiteral("Plan 2")})
        roh.dokumente.push_back({.id = QUuid::createUuid(), .name = name});
    for (const QString& titel : {QStringLiteral("Link 1"), QStringLiteral("Link 2")})
        roh.kontext.push_back({.id = QUuid::createUuid(), .titel = titel, .url = QStringLiteral("https://example.org")});
    for (int n : {1, 2}) {
        // The newest first: "Meldung 1" on top.
        Rueckmeldung r = Rueckmeldung::neu(a.id, Rueckmeldung::Typ::thema, QStringLiteral("Meldung %1").arg(n), QStringLiteral("manuell"));
        // Meldung 1 gets 11:00 and Meldung 2 gets 10:00, so the order on screen matches the stored
        // order, and index 0 means the same record in both.
        r.datum = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12 - n, 0)));
        projekt.rueckmeldungen.push_back(r);
    }
    AufgabenInspektor& i = oeffnen(a.id);
    const ProjektAufgabe g = *projekt.aufgabeMitId(a.id);

    const auto rueckmeldung = [&](int n) { return i.rueckmeldungen()->findChild<ZeilenListe*>()->zeilen().at(std::size_t(n)); };
    // Row and text are functions, so they can be asked again after the change and return what the
    // panel shows at that moment.
    const struct Liste {
        const char* name;
        std::function<QWidget*(int)> zeile;
        std::function<QString(int)> text;
    } listen[] = {
        {"checklist", [&](int n) { return i.checkliste()->liste()->feld(g.checkliste[std::size_t(n)].id)->parentWidget(); },
         [&](int n) { return i.checkliste()->liste()->feld(g.checkliste[std::size_t(n)].id)->text(); }},
        {"documents", [&](int n) { return i.dokumente()->chips().at(n)->parentWidget(); },
         [&](int n) { return i.dokumente()->chips().at(n)->text(); }},
        {"context", [&](int n) { return i.kontext()->entfernenKnopf(g.kontext[std::size_t(n)].id)->parentWidget(); },
         [&](int n) { return i.kontext()->zeilen().at(std::size_t(n)).titel; }},
        {"feedback", rueckmeldung, [&](int n) { return i.rueckmeldungen()->eintraege().at(std::size_t(n)).back(); }},
    };
    // Guarded: a row deleted at once could leave its address to a new one.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> vorher;
    for (const Liste& l : listen)
        vorher.emplace_back(l.zeile(0), l.zeile(1));

    // The first record of all four lists changes in a single step, so one update of the panel has
    // to treat all the lists correctly.
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
        ProjektAufgabe& x = *p.aufgabeMitId(a.id);
        x.checkliste[0].text = QStringLiteral("Punkt A");
        x.dokumente[0].name = QStringLiteral("Plan A");
        x.kontext[0].titel = QStringLiteral("Link A");
        p.rueckmeldungen[0].text = QStringLiteral("Meldung A");
        return true;
    }));
    QCoreApplication::processEvents();
    // Same order as the lists above, as both are read with the same index.
    const QStringList neu{QStringLiteral("Punkt A"), QStringLiteral("Plan A"), QStringLiteral("Link A"), QStringLiteral("Meldung A")};
    for (std::size_t n = 0; n < std::size(listen); ++n) {
        SCOPED_TRACE(listen[n].name);
        // A QPointer turns null when its widget is deleted, so this already fails if a row was
        // replaced instead of kept.
        ASSERT_TRUE(vorher[n].first && vorher[n].second);
        EXPECT_EQ(listen[n].zeile(0), vorher[n].first.data());
        EXPECT_EQ(listen[n].zeile(1), vorher[n].second.data());
        EXPECT_EQ(listen[n].text(0), neu[qsizetype(n)]);
    }
}

// Goes through the delete question twice, first cancelled and then confirmed. Two other tasks
// point to the deleted one, one as a dependency and one as the task it checks for, and both
// references have to go with it.
TEST_F(AufgabenInspektorTest, DeleteAsksThenCleansReferencesAndCloses)
{
    ProjektAufgabe a = neueAufgabe(QStringLiteral("Statik & Prüfung"));
    ProjektAufgabe abh = neueAufgabe(QStringLiteral("Folge"));
    projekt.aufgaben.back().abhaengigkeiten = {a.id};
    ProjektAufgabe pruef = neueAufgabe(QStringLiteral("Prüfen"));
    projekt.aufgaben.back().prueftFuerId = a.id;
    AufgabenInspektor& i = oeffnen(a.id);

    // The answer is set before the click, so the question does not wait for a user.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    i.loeschKnopf()->click();
    // The title stands between the Unicode marks U+2068 and U+2069, which keep its writing
    // direction apart from the sentence around it. The "&" must appear once and as typed.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              QStringLiteral("„\u2068Statik & Prüfung\u2069“ wird entfernt; Verweise anderer Aufgaben werden bereinigt."));
    EXPECT_EQ(gespeichert().aufgaben.size(), 3u);
    // Counts the calls to close the panel: none after cancelling, one after confirming.
    EXPECT_EQ(geschlossen, 0);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    i.loeschKnopf()->click();
    const Project p = gespeichert();
    EXPECT_EQ(p.aufgaben.size(), 2u);
    EXPECT_TRUE(p.aufgabeMitId(abh.id)->abhaengigkeiten.empty());
    EXPECT_FALSE(p.aufgabeMitId(pruef.id)->prueftFuerId);
    EXPECT_EQ(geschlossen, 1);
    QCoreApplication::processEvents();
    // The panel still exists after asking to be closed, and must cope with its task being gone.
    EXPECT_TRUE(i.nichtGefunden());
    // Question and answer are kept for the whole process, so they are cleared for the tests that
    // follow.
    ModalQuestion::reset();
}

} // namespace
} // namespace kx::test
