/*
 * Checks the board of a project from the gate cards down to single painted rows. A test writes the
 * project with aendern(), opens a view with board() and then compares widgets, row models and
 * stored records; ids of entries the board opens collect in geoeffnet. With gates present, entries
 * sit in the card of their gate or in the group "ohne-gate"; without gates they are grouped by
 * type under names such as "art-task". A list shows its open rows first, then a header for the
 * finished ones. Later changes must reach the open board without building it anew.
 */
#include "BoardFixture.h"

#include "base/Clock.h"
#include "base/ZahlText.h"
#include "planning/Budget.h"
#include "stores/PersonStore.h"
#include "support/Kind.h"
#include "support/Sprache.h"
#include "support/TextFang.h"
#include "support/Zeichnungen.h"
#include "ui/board/EintragDelegate.h"
#include "ui/board/EintragListe.h"
#include "ui/board/EintragModell.h"
#include "ui/board/GateSection.h"
#include "ui/board/GruppenAbschnitt.h"
#include "ui/board/ProjectTasksView.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/ZeilenListe.h"

#include <QApplication>
#include <QDateEdit>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <optional>

namespace kx::test {
namespace {

using Art = ProjektAufgabe::Art;
using namespace Qt::StringLiterals;
using Status = ProjektAufgabe::Status;

class ProjectTasksViewTest : public BoardFixture {
protected:
    ProjectTasksView& board()
    {
        // The former board is destroyed by this assignment, so pointers and references taken from
        // it are void after another call. Tests that loop over cases rely on this to start each
        // one with a fresh view.
        view = std::make_unique<ProjectTasksView>(*projects, *personen, projektId, [this](const QUuid& id) { geoeffnet.push_back(id); });
        view->resize(1200, 900);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
    // The gate cards in their order, and one by its gate.
    std::vector<GateSection*> karten() const
    {
        std::vector<GateSection*> out;
        for (QWidget* k : view->findChild<ZeilenListe*>(u"gateKarten"_s)->zeilen())
            out.push_back(static_cast<GateSection*>(k));
        return out;
    }
    // Searches anew on each call, so it is right after cards were added, removed or moved; null
    // when the gate has no card.
    GateSection* karte(const QUuid& gateId) const
    {
        for (GateSection* k : karten())
            if (k->gateId() == gateId)
                return k;
        return nullptr;
    }
    void TearDown() override
    {
        // The view's callback writes into geoeffnet, which is declared after it and would be
        // destroyed before it. Resetting here makes the view go while that list and the stores
        // still exist.
        view.reset();
        BoardFixture::TearDown();
    }

    // Counts the rows before the first header. Two open entries and a folded group of finished
    // ones give three rows and the result 2; without a header the result is the row count.
    static int offeneZeilen(const EintragListe& liste)
    {
        int n = 0;
        while (n < liste.modell().rowCount() && !liste.modell().istKopf(n))
            ++n;
        return n;
    }

    std::unique_ptr<ProjectTasksView> view;
    std::vector<QUuid> geoeffnet;
};

TEST_F(ProjectTasksViewTest, RightsAndMethodDecideReleaseRemovalAndNewGates)
{
    // A missing role stands for a project without a server role, which has the same rights as an
    // admin. The method decides just whether new gates are offered: under scrum or kanban an
    // existing gate can still be released.
    struct Fall {
        std::optional<QString> rolle;
        Projektmethode methode;
        bool hinzufuegen;
        bool freigabe;
        QString hilfe;
    };
    const std::vector<Fall> faelle{
        {std::nullopt, Projektmethode::wasserfall, true, true, QStringLiteral("Gate offen")},
        {QStringLiteral("projekt_admin"), Projektmethode::hybrid, true, true, QStringLiteral("Gate offen")},
        {QStringLiteral("projekt_user"), Projektmethode::wasserfall, false, false, QStringLiteral("Gate-Freigabe nur für Projekt-Admins")},
        {std::nullopt, Projektmethode::scrum, false, true, QStringLiteral("Gate offen")},
        {std::nullopt, Projektmethode::kanban, false, true, QStringLiteral("Gate offen")},
    };
    // One gate for all cases; each case assigns the whole gate list, so nothing piles up in the
    // project.
    const ProjektGate g = gate(QStringLiteral("Planung"));
    for (const Fall& f : faelle) {
        aendern([&](Project& p) {
            p.serverRolle = f.rolle;
            p.methode = f.methode;
            p.gates = {g};
        });
        ProjectTasksView& b = board();
        SCOPED_TRACE(f.hilfe.toStdString() + " " + std::to_string(int(f.methode)));
        // Asked relative to the board, so the answer does not depend on whether the window itself
        // is on screen.
        EXPECT_EQ(b.findChild<AktionsChip*>(QStringLiteral("gateHinzufuegen"))->isVisibleTo(&b), f.hinzufuegen);
        auto* freigabe = karte(g.id)->findChild<QToolButton*>(QStringLiteral("gateFreigabe"));
        EXPECT_EQ(freigabe->isEnabled(), f.freigabe);
        EXPECT_EQ(freigabe->toolTip(), f.hilfe);
        // Removing a gate is a structure decision like its release; renaming is not.
        EXPECT_EQ(karte(g.id)->findChild<LoeschKnopf*>(QStringLiteral("gateLoeschen"))->isEnabled(), f.freigabe);
        EXPECT_TRUE(karte(g.id)->findChild<QLineEdit*>(QStringLiteral("gateName"))->isEnabled());
    }
    // A role that changes while the Board is open is followed.
    aendern([](Project& p) { p.serverRolle = QStringLiteral("projekt_user"); });
    // The board of the last case is still open here, and it was built with full rights.
    QCoreApplication::processEvents();
    EXPECT_FALSE(karte(g.id)->findChild<LoeschKnopf*>(QStringLiteral("gateLoeschen"))->isEnabled());
    EXPECT_EQ(karte(g.id)->findChild<LoeschKnopf*>(QStringLiteral("gateLoeschen"))->toolTip(),
              QStringLiteral("Gate löschen nur für Projekt-Admins"));
}

TEST_F(ProjectTasksViewTest, DeletingAGateKeepsItsEntriesWithoutGate)
{
    const ProjektGate weg = gate(QStringLiteral("Rohbau"), 0);
    const ProjektGate bleibt = gate(QStringLiteral("Ausbau"), 1);
    aendern([&](Project& p) {
        p.gates = {weg, bleibt};
        for (int i = 0; i < 3; ++i)
            p.aufgaben.push_back(eintrag(QStringLiteral("Wand %1").arg(i), Art::task, weg.id));
    });
    // Noted before the deletion, to show that the gate left behind keeps its number and does not
    // move up.
    const qint64 ausbauNummer = projekt().gates[1].nummer;
    ProjectTasksView& b = board();
    EXPECT_FALSE(b.findChild<GruppenAbschnitt*>(QStringLiteral("ohne-gate"))->isVisibleTo(&b));

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    karte(weg.id)->findChild<LoeschKnopf*>(QStringLiteral("gateLoeschen"))->click();
    QCoreApplication::processEvents();

    ASSERT_EQ(projekt().gates.size(), 1u);
    EXPECT_EQ(projekt().gates[0].nummer, ausbauNummer);
    EXPECT_EQ(projekt().aufgaben.size(), 3u);
    // The link is cleared in the stored entries themselves, so they do not go on naming a gate
    // that is gone.
    for (const ProjektAufgabe& a : projekt().aufgaben)
        EXPECT_FALSE(a.gateId);
    EXPECT_EQ(karten().size(), 1u);
    EXPECT_TRUE(b.findChild<GruppenAbschnitt*>(QStringLiteral("ohne-gate"))->isVisibleTo(&b));
    EXPECT_EQ(b.findChild<GruppenAbschnitt*>(QStringLiteral("ohne-gate"))->liste()->modell().rowCount(), 3);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              QStringLiteral("„\u2068Rohbau\u2069“ wird entfernt. Zugeordnete Aufgaben bleiben, verlieren aber ihr Gate."));
}

TEST_F(ProjectTasksViewTest, CapsuleAcceptanceMovesTheRowIntoTheDoneGroupAndSaves)
{
    const ProjektGate g = gate(QStringLiteral("Abnahme"));
    const ProjektAufgabe pruefen = eintrag(QStringLiteral("Prüfen"), Art::task, g.id, Status::zurAbnahme);
    aendern([&](Project& p) {
        p.gates = {g};
        // The entry to accept comes first, which makes it row 0, the row the status menu is asked
        // for below.
        p.aufgaben = {pruefen, eintrag(QStringLiteral("Weiter"), Art::task, g.id)};
    });
    board();
    EintragListe* liste = karte(g.id)->liste();
    ASSERT_EQ(offeneZeilen(*liste), 2);
    const qint64 vorher = projects->changeCounter();

    std::unique_ptr<QMenu> menu = liste->statusMenu(0);
    // The menu is not really opened here, so the signal that would announce it is sent by hand.
    Q_EMIT menu->aboutToShow();
    QStringList angeboten;
    for (QAction* a : menu->actions())
        angeboten << a->text();
    // From this status just two ways lead on: acceptance, or back into work. The first is
    // triggered below.
    EXPECT_EQ(angeboten, (QStringList{QStringLiteral("abgenommen"), QStringLiteral("in Bearbeitung")}));
    menu->actions().at(0)->trigger();
    QCoreApplication::processEvents();

    // Status and progress change together in one save, not in two.
    EXPECT_EQ(projects->changeCounter(), vorher + 1);
    EXPECT_EQ(offeneZeilen(*liste), 1);
    EXPECT_EQ(liste->modell().rowCount(), 2) << "one open row and the folded done header";
    EXPECT_EQ(liste->modell().data(liste->modell().index(1), Qt::DisplayRole).toString(), QStringLiteral("Abgeschlossen (1)"));
    const QJsonObject gespeichert = aufgabeAufPlatte(pruefen.id);
    // The menu's "abgenommen" is stored under the word "erledigt", and acceptance also sets the
    // progress to 100.
    EXPECT_EQ(gespeichert.value(QStringLiteral("status")).toString(), QStringLiteral("erledigt"));
    EXPECT_EQ(gespeichert.value(QStringLiteral("fortschritt")).toInt(), 100);
}

TEST_F(ProjectTasksViewTest, CardsOfUntouchedGatesReadTheNewRecordAndFollowProjectWideChanges)
{
    const ProjektGate a = gate(QStringLiteral("A"), 0);
    const ProjektGate b = gate(QStringLiteral("B"), 1);
    ProjektAufgabe inA = eintrag(QStringLiteral("in A"), Art::task, a.id, Status::zurAbnahme);
    ProjektAufgabe inB = eintrag(QStringLiteral("in B"), Art::task, b.id);
    // The only estimate in this test; the budget check at the end rests on it.
    inB.aufwandPT = 2.0;
    aendern([&](Project& p) {
        p.gates = {a, b};
        p.aufgaben = {inA, inB};
    });
    ProjectTasksView& v = board();
    EintragListe* listeB = karte(b.id)->liste();
    auto* euroB = karte(b.id)->findChild<QLabel*>(QStringLiteral("budgetEuro"));
    EXPECT_FALSE(euroB->isVisibleTo(&v)) << "no rate, no costs";

    // A change inside gate A: B's rows move to the new record, A follows.
    aendern([&](Project& p) { p.aufgaben[0].titel = QStringLiteral("neu in A"); });
    // Compares addresses, not contents. The rows point into the project's record, and a change can
    // replace that record, so even a card without changes of its own must take over the new
    // pointers.
    EXPECT_EQ(listeB->modell().eintrag(0), projekt().aufgabeMitId(inB.id));
    EintragListe* listeA = karte(a.id)->liste();
    EXPECT_EQ(listeA->modell().data(listeA->modell().index(0), Qt::DisplayRole).toString(), QStringLiteral("neu in A"));

    // An entry moving from A to B touches both cards.
    aendern([&](Project& p) { p.aufgaben[0].gateId = b.id; });
    EXPECT_EQ(listeA->modell().rowCount(), 0);
    // B's own entry and the one that moved in are both still open.
    EXPECT_EQ(offeneZeilen(*listeB), 2);

    // Not an entry but the day rate: every card's budget line follows.
    aendern([&](Project& p) { p.standardTagessatz = 1000.0; });
    EXPECT_TRUE(euroB->isVisibleTo(&v));
    // 2 PT at 1000 a day make 2000. The entry that came over from A has no estimate and adds
    // nothing.
    EXPECT_EQ(euroB->text(), QStringLiteral("· ") + ZahlText::euro(2000.0));
}

// The budget lines reckon with the day rates of the persons the entries are
// assigned to; a pool change of anyone else leaves the board as it is drawn.
TEST_F(ProjectTasksViewTest, APoolChangeRedrawsOnlyTheCardsReckoningWithThePerson)
{
    Person mia;
    mia.id = QUuid::createUuid();
    mia.name = QStringLiteral("Mia");
    mia.tagessatz = 800.0;
    // Copies the rate of 800 as well; the new id is what makes Olaf a person of his own.
    Person olaf = mia;
    olaf.id = QUuid::createUuid();
    olaf.name = QStringLiteral("Olaf");
    personen->update(mia);
    personen->update(olaf);
    Beteiligter b = beteiligter(QStringLiteral("Mia"));
    // An entry names the participant, and the participant names the person in the pool. The rate
    // is found by way of both steps, which is why the entry below gets b.id and not mia.id.
    b.personId = mia.id;
    const ProjektGate a = gate(QStringLiteral("A"), 0);
    const ProjektGate c = gate(QStringLiteral("C"), 1);
    ProjektAufgabe inA = eintrag(QStringLiteral("in A"), Art::task, a.id);
    inA.aufwandPT = 2.0;
    inA.verantwortlichId = b.id;
    ProjektAufgabe inC = eintrag(QStringLiteral("in C"), Art::task, c.id);
    // Nobody is responsible for this one, so the project's standard rate applies: 1 PT at 500.
    inC.aufwandPT = 1.0;
    aendern([&](Project& p) {
        p.gates = {a, c};
        p.aufgaben = {inA, inC};
        p.beteiligte = {b};
        p.standardTagessatz = 500.0;
    });
    ProjectTasksView& v = board();
    auto* euroA = karte(a.id)->findChild<QLabel*>(QStringLiteral("budgetEuro"));
    auto* euroC = karte(c.id)->findChild<QLabel*>(QStringLiteral("budgetEuro"));
    // 2 PT at Mia's 800, not at the standard rate of 500, which would give 1000.
    ASSERT_EQ(euroA->text(), QStringLiteral("· ") + ZahlText::euro(1600.0));
    Zeichnungen gemalt(&v);
    // Lets the painting from opening the board die down first; otherwise it would be counted
    // against Olaf's changes.
    gemalt.ruhigWerden(50);

    const int vorher = gemalt.anzahl();
    // Olaf is in the pool but takes no part in the project, so neither his rate nor his name may
    // cause a redraw.
    EXPECT_TRUE(personen->aendern(olaf.id, [](Person& x) { x.tagessatz = 950.0; }));
    EXPECT_TRUE(personen->aendern(olaf.id, [](Person& x) { x.name = QStringLiteral("Olaf B"); }));
    EXPECT_EQ(gemalt.imLeerlauf(50), 0);
    EXPECT_EQ(gemalt.anzahl(), vorher);

    EXPECT_TRUE(personen->aendern(mia.id, [](Person& x) { x.tagessatz = 1000.0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(euroA->text(), QStringLiteral("· ") + ZahlText::euro(2000.0));
    // C reckons with the standard rate and keeps its 500 while Mia's card goes from 1600 to 2000.
    EXPECT_EQ(euroC->text(), QStringLiteral("· ") + ZahlText::euro(500.0));
}

// A row paints its code, person and remaining effort from the project (its
// short code, participants and hours per day): when those change while the
// entry stays, the row is still redrawn and reads anew, in gate cards and in
// the groups of a project without gates.
TEST_F(ProjectTasksViewTest, RowsRedrawWhenTheProjectChangesWhatTheyPaint)
{
    struct Fall {
        const char* name;
        std::function<void(Project&)> aendern;
        QString zeile;
    };
    // 3 PT estimated, 1,5 h booked: 2,8125 PT at 8 h a day, 2,625 at 4 h.
    const std::vector<Fall> faelle = {
        {"short code", [](Project& p) { p.kuerzel = QStringLiteral("NEU"); }, u"NEU-4, geplant, Statik, Eva Rot, 2,8 PT"_s},
        {"participant renamed", [](Project& p) { p.beteiligte[0].name = QStringLiteral("Eva Roth"); },
         u"KPR-4, geplant, Statik, Eva Roth, 2,8 PT"_s},
        {"hours per day", [](Project& p) { p.stundenProTag = 4; }, u"KPR-4, geplant, Statik, Eva Rot, 2,6 PT"_s},
    };
    // With a gate the row sits in a gate card, without one in the group of its type. These are two
    // ways through the view, so each change is tried on both.
    for (const bool mitGate : {true, false})
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + (mitGate ? " in a gate" : " without gates"));
            const ProjektGate g = gate(QStringLiteral("A"));
            Beteiligter eva = beteiligter(QStringLiteral("Eva Rot"));
            ProjektAufgabe a = eintrag(QStringLiteral("Statik"), Art::task, mitGate ? std::optional(g.id) : std::nullopt);
            a.nummer = 4;
            a.verantwortlichId = eva.id;
            a.aufwandPT = 3;
            // Set to a value that differs from the expected one: the row reads 2,8, which is 3
            // less 1,5 / 8, and not this 2.
            a.restaufwandPT = 2;
            a.taetigkeiten = {{.id = QUuid::createUuid(), .datum = Date::now(), .stunden = 1.5}};
            // Restores what the previous case changed. Short code and hours per day live in the
            // shared project and would otherwise leak into the next expected line.
            aendern([&](Project& p) {
                p.kuerzel = QStringLiteral("KPR");
                p.stundenProTag.reset();
                p.gates = mitGate ? std::vector{g} : std::vector<ProjektGate>{};
                p.beteiligte = {eva};
                p.aufgaben = {a};
            });
            ProjectTasksView& v = board();
            EintragListe* liste = nullptr;
            // Takes the list that has rows, as the single entry can be in a gate card or in a
            // group.
            for (EintragListe* l : v.findChildren<EintragListe*>())
                if (l->modell().rowCount() > 0)
                    liste = l;
            ASSERT_TRUE(liste);
            // Attached after the board is built, so just the signals of the change under test are
            // counted.
            QSignalSpy neuGemalt(&liste->modell(), &QAbstractItemModel::dataChanged);
            QSignalSpy neuGesetzt(&liste->modell(), &QAbstractItemModel::modelReset);

            aendern(fall.aendern);
            ASSERT_EQ(liste->modell().rowCount(), 1);
            // Either way of telling the list is enough: a reset of the whole model, or a data
            // change whose range starts at row 0.
            EXPECT_TRUE(neuGesetzt.count() > 0 || (neuGemalt.count() > 0 && neuGemalt.last().at(0).toModelIndex().row() == 0))
                << "the row keeps what it painted before";
            EXPECT_EQ(liste->modell().index(0).data(Qt::AccessibleTextRole).toString(), fall.zeile);
            // Closed before the next case rewrites the project, so the old board does not follow
            // that change.
            view.reset();
        }
}

TEST_F(ProjectTasksViewTest, CriteriaLinesFollowTheGateAndSurplusLinesGo)
{
    ProjektGate g = gate(QStringLiteral("A"));
    g.kriterien = {QStringLiteral("Lastenheft"), QStringLiteral("Budget"), QStringLiteral("Termin")};
    aendern([&](Project& p) { p.gates = {g}; });
    board();
    // Collects the criteria afresh on each call. They are known by their tick, and hidden labels
    // are left out, because a surplus line may be hidden instead of deleted.
    const auto zeilen = [&] {
        QStringList out;
        for (const QLabel* l : karte(g.id)->findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("✓ ")) && l->isVisibleTo(karte(g.id)))
                out.append(l->text());
        return out;
    };
    EXPECT_EQ(zeilen(), (QStringList{QStringLiteral("✓ Lastenheft"), QStringLiteral("✓ Budget"), QStringLiteral("✓ Termin")}));

    aendern([&](Project& p) { p.gates[0].kriterien = {QStringLiteral("Abnahme")}; });
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("✓ Abnahme")});
}

TEST_F(ProjectTasksViewTest, RowClickOpensTheEntryButACapsuleClickOpensOnlyItsMenu)
{
    const ProjektAufgabe a = eintrag(QStringLiteral("Fenster bestellen"));
    aendern([&](Project& p) { p.aufgaben = {a}; });
    ProjectTasksView& b = board();
    b.show();
    EintragListe* liste = b.findChild<GruppenAbschnitt*>(QStringLiteral("art-task"))->liste();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    const QRect kapsel = liste->kapselRect(0);
    ASSERT_TRUE(kapsel.isValid());

    bool menuOffen = false;
    // Queued before the click, because the open menu holds up the click until it is closed. The
    // timer fires inside the menu, notes it and closes it; without a menu the flag stays false.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuOffen = true;
            popup->close();
        }
    });
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, kapsel.center());
    EXPECT_TRUE(menuOffen);
    EXPECT_TRUE(geoeffnet.empty());

    // The middle of the row at the same height lies outside the capsule, so this click counts for
    // the row.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(liste->viewport()->width() / 2, kapsel.center().y()));
    EXPECT_EQ(geoeffnet, std::vector<QUuid>{a.id});
}

// The tooltips met from the capsule rightwards along a row, each once, in order.
QStringList markenTipps(EintragListe& liste)
{
    const QRect kapsel = liste.kapselRect(0);
    // The row's own tooltip shows wherever no mark is hit, so it has to be known to be left out.
    const QString zeile = liste.modell().data(liste.modell().index(0), Qt::ToolTipRole).toString();
    QStringList tipps;
    // Steps of two pixels are fine enough to meet each mark; starting right of the capsule keeps
    // its own tooltip out.
    for (int x = kapsel.right() + 1; x < liste.viewport()->width(); x += 2) {
        // Clears the tip of the last point. Otherwise a point without a tip would still report its
        // neighbour's.
        QToolTip::hideText();
        const QPoint punkt(x, kapsel.center().y());
        // Sent straight to the viewport, which spares the wait for the hover delay.
        QHelpEvent hilfe(QEvent::ToolTip, punkt, liste.viewport()->mapToGlobal(punkt));
        QApplication::sendEvent(liste.viewport(), &hilfe);
        const QString tipp = QToolTip::isVisible() ? QToolTip::text() : QString();
        // A mark is several steps wide and gives the same text at each of them; comparing with the
        // last one found keeps it once.
        if (!tipp.isEmpty() && tipp != zeile && (tipps.isEmpty() || tipps.back() != tipp))
            tipps.append(tipp);
    }
    QToolTip::hideText();
    return tipps;
}

TEST_F(ProjectTasksViewTest, RowMarksSayWhatTheyMean)
{
    struct Fall {
        Art art;
        bool pruefung;
        bool notiz;
        QStringList tipps;
    };
    // The row marks its type except for a plain task, so the last case expects nothing at all. A
    // task that checks another entry gets a mark of its own, and notes add one behind it.
    const Fall faelle[] = {
        {Art::milestone, false, false, {u"Milestone"_s}},
        {Art::topic, false, true, {u"Topic"_s, u"Mit Notizen"_s}},
        {Art::termin, false, false, {u"Termin"_s}},
        {Art::task, true, true, {u"Prüfaufgabe"_s, u"Mit Notizen"_s}},
        {Art::task, false, false, {}},
    };
    for (const Fall& f : faelle) {
        ProjektAufgabe a = eintrag(u"Fassade"_s, f.art);
        if (f.pruefung)
            a.prueftFuerId = QUuid::createUuid();
        if (f.notiz)
            a.notizen = u"Rückfrage beim Statiker"_s;
        aendern([&](Project& p) { p.aufgaben = {a}; });
        ProjectTasksView& b = board();
        b.resize(900, 600);
        b.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
        // The groups are named after the stored text of the type, so the name is built from the
        // same table that the coding uses.
        const auto text = std::ranges::find(EnumCoding<Art>::values, f.art, &std::pair<Art, std::string_view>::first)->second;
        auto* abschnitt = b.findChild<GruppenAbschnitt*>(u"art-"_s + QString::fromUtf8(text.data(), qsizetype(text.size())));
        ASSERT_TRUE(abschnitt);
        EintragListe* liste = abschnitt->liste();
        SCOPED_TRACE(f.tipps.join(u'+').toStdString());
        EXPECT_EQ(markenTipps(*liste), f.tipps);
    }
}

// A row is read for its title: in a narrow column the person's name gets
// shorter (and shows whole under the mouse), and what does not fit beside
// the title stays out, before the title is cut away or drawn over.
TEST_F(ProjectTasksViewTest, ANarrowRowShortensTheNameBeforeTheTitle)
{
    const QString titel = u"Zielarchitektur entwerfen und mit dem Betrieb abstimmen"_s;
    Beteiligter henrik = beteiligter(u"Henrik Möllering"_s);
    ProjektAufgabe a = eintrag(titel);
    a.zugewiesenId = henrik.id;
    a.faellig = Date::now();
    a.aufwandPT = 5;
    aendern([&](Project& p) {
        p.beteiligte = {henrik};
        p.aufgaben = {a};
    });
    ProjectTasksView& b = board();
    auto* abschnitt = b.findChild<GruppenAbschnitt*>(u"art-task"_s);
    ASSERT_TRUE(abschnitt);
    EintragListe* liste = abschnitt->liste();
    // Painted directly through the delegate, so each width can be set exactly without resizing a
    // window.
    auto* delegate = static_cast<EintragDelegate*>(liste->itemDelegate());
    const QModelIndex zeile = liste->model()->index(0, 0);
    // At 300 the name stays out, at 380 it shows as initials, at 1100 whole.
    for (const auto& [breite, kurzerName] : {std::pair{300, false}, {380, true}, {1100, false}}) {
        SCOPED_TRACE(breite);
        QStyleOptionViewItem option;
        option.initFrom(liste);
        option.rect = QRect(0, 0, breite, EintragDelegate::zeilenHoehe);
        // Records the texts and pictures drawn instead of showing them, so the test can ask what
        // was painted and where.
        TextFang fang;
        QPainter maler(&fang);
        delegate->paint(&maler, option, zeile);
        maler.end();
        // Finds the title by its first four letters, because it may be drawn shortened.
        const auto gezeigt = std::ranges::find_if(fang.texte, [&](const TextFang::Text& t) { return titel.startsWith(t.text.left(4)); });
        ASSERT_NE(gezeigt, fang.texte.end()) << "the title is drawn";
        // At least the first word; all of it where the row is wide.
        EXPECT_TRUE(gezeigt->text.startsWith(u"Zielarchitektur"_s)) << gezeigt->text.toStdString();
        if (breite == 1100)
            EXPECT_EQ(gezeigt->text, titel);
        // Feels along the row for a mark that answers with the full name. At 300 the name is not
        // drawn and at 1100 it is not shortened, so in both cases none may do so.
        bool ganzerName = false;
        for (int x = 0; x < breite; x += 2)
            ganzerName = ganzerName || delegate->markenTipp(option, zeile, QPoint(x, option.rect.center().y())) == henrik.name;
        EXPECT_EQ(ganzerName, kurzerName) << "a shortened name shows whole under the mouse";
        // Nothing drawn over another: the pictures (capsule, chips) lie side by side.
        std::vector<QRectF> teile;
        // Pictures of half the row's width or more are left out, so the overlap check compares
        // just the small ones.
        std::ranges::copy_if(fang.bilder, std::back_inserter(teile), [&](const QRectF& b) { return b.width() < breite / 2; });
        for (std::size_t i = 0; i < teile.size(); ++i)
            for (std::size_t j = i + 1; j < teile.size(); ++j)
                EXPECT_FALSE(teile[i].intersects(teile[j])) << i << " " << j;
    }
}

// Typing a gate's new name keeps its delete button; the question names the gate as it is called now.
TEST_F(ProjectTasksViewTest, RenamingAGateKeepsItsDeleteButtonAndItsQuestionFollows)
{
    const ProjektGate g = gate(u"Rohbau"_s);
    aendern([&](Project& p) { p.gates = {g}; });
    board();
    auto* knopf = kind<LoeschKnopf>(karte(g.id), "gateLoeschen");
    auto* name = kind<QLineEdit>(karte(g.id), "gateName");
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, u" Nord"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(projekt().gates[0].name, u"Rohbau Nord"_s);
    EXPECT_EQ(kind<LoeschKnopf>(karte(g.id), "gateLoeschen"), knopf);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    knopf->click();
    // Checks the beginning alone, as a gate's question goes on about its assigned entries.
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.startsWith(u"„\u2068Rohbau Nord\u2069“ wird entfernt."_s));
    EXPECT_EQ(projekt().gates.size(), 1u);
}

// A gate's name too long for its field shows its start, not its end.
TEST_F(ProjectTasksViewTest, ALongGateNameShowsItsStart)
{
    const ProjektGate g = gate(u"Produktivmigration abgeschlossen und an den Betrieb übergeben"_s);
    aendern([&](Project& p) { p.gates = {g}; });
    ProjectTasksView& b = board();
    b.resize(420, 600);
    QCoreApplication::processEvents();
    auto* name = kind<GekuerztesFeld>(karte(g.id), "gateName");
    // The premise of the test: only a field narrower than the name has anything to cut off.
    ASSERT_LT(name->width(), name->fontMetrics().horizontalAdvance(g.name));
    EXPECT_TRUE(name->sichtbarerText().startsWith(u"Produktiv"_s)) << name->sichtbarerText().toStdString();
}

// In a narrow column the count, the date and the delete button make way for
// the gate's name on a line below it; in a wide one they sit beside it.
TEST_F(ProjectTasksViewTest, ANarrowGateCardGivesTheNameItsHeaderLine)
{
    const ProjektGate g = gate(u"Produktivmigration abgeschlossen"_s);
    aendern([&](Project& p) { p.gates = {g}; });
    ProjectTasksView& b = board();
    // The same board is narrowed, widened and narrowed again, so the header must be able to change
    // its layout both ways.
    for (const int breite : {360, 1200, 360}) {
        SCOPED_TRACE(breite);
        b.resize(breite, 600);
        QCoreApplication::processEvents();
        auto* name = kind<QLineEdit>(karte(g.id), "gateName");
        auto* loeschen = kind<LoeschKnopf>(karte(g.id), "gateLoeschen");
        // Both heights are measured in the coordinates of the card, as the two widgets can have
        // different parents.
        const int nameUnten = name->mapTo(karte(g.id), QPoint(0, name->height())).y();
        const int loeschenOben = loeschen->mapTo(karte(g.id), QPoint(0, 0)).y();
        if (breite < 400) {
            EXPECT_GE(loeschenOben, nameUnten) << "delete on the line below";
            // At least the first word must fit, which shows that the name gains the room the
            // others gave up.
            EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(u"Produktivmigration"_s));
        } else {
            EXPECT_LT(loeschenOben, nameUnten) << "delete beside the name";
        }
        EXPECT_TRUE(loeschen->isVisible());
    }
}

// A gate's target date typed on the Board as a user does (Ctrl+A, the date
// with its separators, Return), in each language: stored as meant, or named
// at the field with the stored date kept.
TEST_F(ProjectTasksViewTest, AGateDateTypedWithSeparatorsIsStoredAsMeant)
{
    struct Zeile {
        const char* getippt;
        QDate tag; // invalid: refused
    };
    // Differs from each date typed below, so a refused entry cannot be mistaken for a stored one.
    const QDate vorher(2026, 11, 30);
    // The same day is typed in the order of each language: 5.1.27 in German and 1/5/27 in English
    // both mean 5 January 2027. Refused are a 31 February and a month 13.
    const struct {
        bool englisch;
        std::vector<Zeile> zeilen;
    } sprachen[] = {
        {false,
         {{"21.01.27", QDate(2027, 1, 21)},
          {"05.01.27", QDate(2027, 1, 5)},
          {"5.1.27", QDate(2027, 1, 5)},
          {"21.01.2027", QDate(2027, 1, 21)},
          {"210127", QDate(2027, 1, 21)},
          {"31.02.27", {}}}},
        {true, {{"01/21/27", QDate(2027, 1, 21)}, {"1/5/27", QDate(2027, 1, 5)}, {"13/01/27", {}}}},
    };
    // A fixed today keeps the result independent of the day the test runs on.
    Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    for (const auto& sprache : sprachen) {
        // Empty in the German round. In the English one it is filled before the boards are built
        // and ends with the round.
        std::optional<Englisch> englisch;
        if (sprache.englisch)
            englisch.emplace();
        for (const Zeile& z : sprache.zeilen) {
            SCOPED_TRACE(z.getippt);
            ProjektGate g = gate(u"Abnahme"_s);
            g.zieldatum = Date::fromDateTime(QDateTime(vorher, QTime(9, 0)));
            aendern([&](Project& p) { p.gates = {g}; });
            ProjectTasksView& b = board();
            b.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
            auto* feld = kind<QDateEdit>(karte(g.id), "zieldatum");
            feld->setFocus(Qt::MouseFocusReason);
            // Selects the shown date, so that the typed one replaces it and is not inserted into
            // it.
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(feld, QString::fromLatin1(z.getippt));
            QTest::keyClick(feld, Qt::Key_Return);
            const ProjektGate& gespeichert = projekt().gates.front();
            ASSERT_TRUE(gespeichert.zieldatum.has_value());
            // An invalid day in the table stands for refusal, and then the former date must still
            // be there.
            EXPECT_EQ(gespeichert.zieldatum->toDateTime().date(), z.tag.isValid() ? z.tag : vorher);
            // The hint is there exactly when the date was refused; an accepted one leaves the
            // field without a message.
            EXPECT_EQ(FeldHinweis::text(feld).isEmpty(), z.tag.isValid()) << FeldHinweis::text(feld).toStdString();
        }
    }
    Clock::reset();
}

TEST_F(ProjectTasksViewTest, NewEntryFromAGateCarriesTheGateAndOpens)
{
    const ProjektGate g = gate(QStringLiteral("Planung"));
    aendern([&](Project& p) { p.gates = {g}; });
    board();
    QMenu* menu = karte(g.id)->findChild<AktionsChip*>(QStringLiteral("gateHinzufuegen"))->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    Q_EMIT menu->aboutToShow();
    // Guards the fixed position used next: with another number of entries, index 2 could be a
    // different type.
    ASSERT_EQ(menu->actions().size(), 4);
    menu->actions().at(2)->trigger(); // Milestone
    QCoreApplication::processEvents();

    ASSERT_EQ(projekt().aufgaben.size(), 1u);
    const ProjektAufgabe& neu = projekt().aufgaben[0];
    EXPECT_EQ(neu.art, Art::milestone);
    // The gate comes from the card whose menu was used; the user did not have to choose it.
    EXPECT_EQ(neu.gateId, g.id);
    EXPECT_EQ(neu.quelle, QStringLiteral("manuell"));
    EXPECT_GE(neu.nummer, 1);
    // Opened once, and with the id the store gave the new entry.
    EXPECT_EQ(geoeffnet, std::vector<QUuid>{neu.id});
    EXPECT_EQ(karte(g.id)->liste()->modell().rowCount(), 1);
}

TEST_F(ProjectTasksViewTest, EntriesOfAMissingGateShowWithoutGate)
{
    const ProjektGate g = gate(QStringLiteral("Planung"));
    aendern([&](Project& p) {
        p.gates = {g};
        // Points to a gate the project does not have. Without a place of its own the entry would
        // vanish from the board, though it still exists in the project.
        p.aufgaben = {eintrag(QStringLiteral("verwaist"), Art::task, QUuid::createUuid())};
    });
    ProjectTasksView& b = board();
    EXPECT_TRUE(b.findChild<GruppenAbschnitt*>(QStringLiteral("ohne-gate"))->isVisibleTo(&b));
    EXPECT_EQ(b.findChild<GruppenAbschnitt*>(QStringLiteral("ohne-gate"))->liste()->modell().rowCount(), 1);
}

TEST_F(ProjectTasksViewTest, ProgressAndAddedGateFollowTheStore)
{
    aendern([&](Project& p) {
        p.kuerzel = QStringLiteral("NH");
        p.aufgaben = {eintrag(QStringLiteral("a"), Art::task, std::nullopt, Status::abgenommen), eintrag(QStringLiteral("b")),
                      eintrag(QStringLiteral("t"), Art::topic)};
    });
    ProjectTasksView& b = board();
    // Of the two tasks one is accepted, hence 1/2. The topic is not part of that fraction and is
    // counted by itself.
    EXPECT_EQ(b.findChild<QLabel*>(QStringLiteral("fortschritt"))->text(), QStringLiteral("1/2 abgenommen · 1 Topic offen"));
    EXPECT_TRUE(b.findChild<GruppenAbschnitt*>(QStringLiteral("art-task"))->isVisibleTo(&b));

    // Gate cards carry a chip of the same name. As there is no gate yet, this can only be the
    // board's own.
    b.findChild<AktionsChip*>(QStringLiteral("gateHinzufuegen"))->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(projekt().gates.size(), 1u);
    EXPECT_EQ(projekt().gates[0].name, QStringLiteral("G1 – "));
    ASSERT_EQ(karten().size(), 1u);
    // With the first gate the board changes from groups by type to gate cards, so the task group
    // has to go.
    EXPECT_FALSE(b.findChild<GruppenAbschnitt*>(QStringLiteral("art-task"))->isVisibleTo(&b));
    EXPECT_EQ(karten()[0]->findChild<QLineEdit*>(QStringLiteral("gateName"))->text(), QStringLiteral("G1 – "));
    // Built from the number the store gave the gate, so the check does not rest on a fixed number.
    const QString code = QStringLiteral("NH-G%1").arg(projekt().gates[0].nummer);
    bool codeGezeigt = false;
    for (QLabel* l : karten()[0]->findChildren<QLabel*>())
        codeGezeigt = codeGezeigt || l->text() == code;
    EXPECT_TRUE(codeGezeigt) << code.toStdString();
}

} // namespace
} // namespace kx::test
