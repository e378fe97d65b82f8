/*
 * Tests the inbox of a project's unassigned hours together with real stores. Entries go into the
 * project through the store; the view lists, sorts and sums them, and edits, assignments and
 * discards travel back the same way. Results are checked in the view's widgets, in the store's
 * memory and in the file, which a second store reads after a flush, while the change counter shows
 * that one action makes one change. The view follows the store while it is open, so row pointers
 * should be fetched again after each change.
 */
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/time/ZeitAnsichtFixture.h"
#include "ui/time/ZeitEingangView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

// A part of the sheet, by its object name.
template<class T> T* teil(QWidget& sheet, const char* name)
{
    // EXPECT_NE records the failure with the missing name but does not stop the test, so the null
    // pointer still reaches the caller.
    T* w = sheet.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

using namespace test;

class EingangTest : public ZeitAnsichtFixture {
protected:
    void SetUp() override
    {
        ZeitAnsichtFixture::SetUp();
        ModalQuestion::reset();
        // Needs the stores, so the base SetUp() has to come first. web stays a copy from this
        // moment; the tests mostly use its id and read the current state through gespeichert() or
        // aufPlatte().
        web = projekt(QStringLiteral("Website"), "2026-07-02 09:00");
    }
    void TearDown() override
    {
        ModalQuestion::reset();
        ZeitAnsichtFixture::TearDown();
    }

    ZeitEingangView::Quellen quellen() { return {*projekte, *personen, *sync}; }

    // Person and billing type stay unset; tests that need them fill them in before storing the
    // entry.
    static Taetigkeit notiert(double stunden, const char* datum, const QString& notiz, bool fakturierbar = true)
    {
        Taetigkeit t = eintrag(stunden, ortszeit(datum));
        t.notiz = notiz;
        t.fakturierbar = fakturierbar;
        return t;
    }

    // Reads the note fields in row order and not the store, so it shows both the sorting and what
    // each row really displays.
    static QStringList notizen(const ZeitEingangView& v)
    {
        QStringList out;
        for (const TaetigkeitZeile* z : v.zeilen())
            out.append(kind<QPlainTextEdit>(z, "notizFeld")->toPlainText());
        return out;
    }

    static QStringList menue(const TaetigkeitZeile* z)
    {
        QStringList out;
        for (const QAction* a : ZeitEingangView::zuordnenMenu(z)->actions())
            out.append(a->text());
        return out;
    }

    // The project as projects.json holds it, read by a store of its own.
    Project aufPlatte(const QString& id)
    {
        // Changes may still be waiting in memory; without the flush the second store could read an
        // older file.
        projekte->flush();
        // The temporary store lives until the end of this statement, long enough for the project
        // to be copied out.
        return *ProjectStore().project(id);
    }

    Project web;
};

TEST_F(EingangTest, EmptyInboxShowsPlaceholderUntilTimeIsAddedThenSumsFollowTheFlags)
{
    ZeitEingangView v(quellen(), web.id);
    // The view is never shown in this test, so isVisible() would be false for every part.
    // isHidden() tells whether a part was hidden on its own.
    EXPECT_FALSE(teil<EmptyState>(v, "platzhalter")->isHidden());
    EXPECT_EQ(teil<EmptyState>(v, "platzhalter")->title(), "Nichts offen");
    EXPECT_TRUE(teil<QWidget>(v, "summenZeile")->isHidden());
    EXPECT_TRUE(teil<QScrollArea>(v, "eingangListe")->isHidden());

    // The added entry has 0 hours. The placeholder goes because an entry exists, whatever the sum,
    // while the two partial sums stay hidden at 0.
    teil<QPushButton>(v, "nachtragenKnopf")->click();
    EXPECT_TRUE(teil<EmptyState>(v, "platzhalter")->isHidden());
    EXPECT_FALSE(teil<QWidget>(v, "summenZeile")->isHidden());
    EXPECT_EQ(teil<QLabel>(v, "offenText")->text(), "0,00 h offen");
    EXPECT_TRUE(teil<QLabel>(v, "fakturierbarText")->isHidden());
    EXPECT_TRUE(teil<QLabel>(v, "internText")->isHidden());
    ASSERT_EQ(v.zeilen().size(), 1u);

    // The store is changed with the view left open and nothing is called on the view, so the sums
    // below also prove that it listens to the store.
    EXPECT_TRUE(projekte->aendern(web.id, [](Project& p) { p.zeitEingang.clear(); }));
    imEingang(web.id, notiert(0.5, "2026-05-03 10:00", QStringLiteral("intern"), false));
    EXPECT_EQ(teil<QLabel>(v, "offenText")->text(), "0,50 h offen");
    EXPECT_TRUE(teil<QLabel>(v, "fakturierbarText")->isHidden()) << "only internal hours";
    EXPECT_EQ(teil<QLabel>(v, "internText")->text(), "0,50 h intern");

    // 0.5 h internal and 2.0 h billable make 2.50 h open. The billable sum appears now that it is
    // above 0.
    imEingang(web.id, notiert(2.0, "2026-05-04 10:00", QStringLiteral("fakt")));
    EXPECT_EQ(teil<QLabel>(v, "offenText")->text(), "2,50 h offen");
    EXPECT_FALSE(teil<QLabel>(v, "fakturierbarText")->isHidden());
    EXPECT_EQ(teil<QLabel>(v, "fakturierbarText")->text(), "2,00 h fakturierbar");
    EXPECT_EQ(teil<QLabel>(v, "internText")->text(), "0,50 h intern");
}

TEST_F(EingangTest, ListsNewestFirstAndEqualDatesKeepTheirStoredOrder)
{
    // The two entries of 5 May have the same time and are stored a before b with another one
    // between them. Sorting upwards and then reversing the list would put b first.
    for (const auto& [datum, notiz] : std::vector<std::pair<const char*, const char*>>{
             {"2026-05-03 10:00", "3. Mai"}, {"2026-05-05 10:00", "5. Mai a"}, {"2026-05-04 10:00", "4. Mai"},
             {"2026-05-05 10:00", "5. Mai b"}})
        imEingang(web.id, notiert(1, datum, QString::fromUtf8(notiz)));
    ZeitEingangView v(quellen(), web.id);
    EXPECT_EQ(notizen(v), (QStringList{"5. Mai a", "5. Mai b", "4. Mai", "3. Mai"}));
    // Only the display is sorted.
    EXPECT_EQ(gespeichert(web.id).zeitEingang.front().notiz, "3. Mai");
}

TEST_F(EingangTest, OffersTasksAndMilestonesOpenOnesFirstByCharacterCode)
{
    aufgabe(web, QStringLiteral("beta"), ProjektAufgabe::Art::task, ProjektAufgabe::Status::inBearbeitung);
    aufgabe(web, QStringLiteral("Alpha"), ProjektAufgabe::Art::milestone);
    aufgabe(web, QStringLiteral("aaa"), ProjektAufgabe::Art::task, ProjektAufgabe::Status::abgenommen);
    aufgabe(web, QStringLiteral("Thema"), ProjektAufgabe::Art::topic);
    aufgabe(web, QStringLiteral("Termin"), ProjektAufgabe::Art::termin);
    aufgabe(web, QStringLiteral("alpha"));
    aufgabe(web, QStringLiteral("Zulu"));
    aufgabe(web, QStringLiteral("Ärger"));
    aufgabe(web, QStringLiteral("Support & Wartung"));
    imEingang(web.id, notiert(1, "2026-07-28 10:00", QStringLiteral("x")));

    ZeitEingangView v(quellen(), web.id);
    ASSERT_EQ(v.zeilen().size(), 1u);
    // Topic and appointment are left out. The open ones follow their character codes: capitals A,
    // S, Z, then a and b, then "Ä", which lies beyond them. "aaa" would come before "alpha" but is
    // already accepted, so it goes last.
    EXPECT_EQ(menue(v.zeilen()[0]),
              (QStringList{"Alpha", "Support && Wartung", "Zulu", "alpha", "beta", "Ärger", "aaa"}));
    EXPECT_TRUE(ZeitEingangView::zuordnenChip(v.zeilen()[0])->isEnabled());
    EXPECT_TRUE(ZeitEingangView::keineAufgabenText(v.zeilen()[0])->isHidden());

    // Without task or milestone the menu is off on every row.
    Project leer = projekt(QStringLiteral("Leer"), "2026-07-03 09:00");
    // A topic cannot take hours, so a project with nothing else counts as having no target: the
    // chip is off and the hint is shown instead.
    aufgabe(leer, QStringLiteral("Nur ein Thema"), ProjektAufgabe::Art::topic);
    imEingang(leer.id, notiert(1, "2026-07-28 10:00", QStringLiteral("a")));
    imEingang(leer.id, notiert(1, "2026-07-27 10:00", QStringLiteral("b")));
    ZeitEingangView ohne(quellen(), leer.id);
    ASSERT_EQ(ohne.zeilen().size(), 2u);
    for (const TaetigkeitZeile* z : ohne.zeilen()) {
        EXPECT_FALSE(ZeitEingangView::zuordnenChip(z)->isEnabled());
        EXPECT_FALSE(ZeitEingangView::keineAufgabenText(z)->isHidden());
        EXPECT_EQ(ZeitEingangView::keineAufgabenText(z)->text(), "Keine offenen Aufgaben im Projekt.");
    }
}

TEST_F(EingangTest, AssigningMovesTheEntryWithEveryFieldAndEachActionCountsOnce)
{
    const ProjektAufgabe konzept = aufgabe(web, QStringLiteral("Konzept"));
    const Person ben = fremd(QStringLiteral("Ben Kurz"));
    Taetigkeit t = notiert(1.5, "2026-07-28 10:00", QStringLiteral("Entwurf"), false);
    t.personId = ben.id;
    // Person, billing type, note and the internal flag all differ from a bare entry, so the
    // comparison of whole entries below would notice a field lost in the move.
    t.abrechnungsartId = Abrechnungsart::idIntern;
    imEingang(web.id, t);
    imEingang(web.id, notiert(0.5, "2026-07-27 10:00", QStringLiteral("bleibt")));

    ZeitEingangView v(quellen(), web.id);
    ASSERT_EQ(notizen(v), (QStringList{"Entwurf", "bleibt"}));
    // Taken once the view is built. Each check below raises the expected value by one, so an
    // action that makes two changes, or none, fails at its own step.
    qint64 zaehler = projekte->changeCounter();
    // Row 0 is the entry of 28 July, the newer one, and "Konzept" is the only task in its menu.
    ZeitEingangView::zuordnenMenu(v.zeilen()[0])->actions().front()->trigger();
    EXPECT_EQ(projekte->changeCounter(), ++zaehler);
    const Project platte = aufPlatte(web.id);
    ASSERT_EQ(platte.aufgaben.front().id, konzept.id);
    ASSERT_EQ(platte.aufgaben.front().taetigkeiten.size(), 1u);
    EXPECT_EQ(platte.aufgaben.front().taetigkeiten[0], t) << "moved unchanged";
    ASSERT_EQ(platte.zeitEingang.size(), 1u);
    EXPECT_EQ(notizen(v), QStringList{"bleibt"});
    EXPECT_EQ(teil<QLabel>(v, "offenText")->text(), "0,50 h offen");

    // An edit through the row and a discard each count once.
    kind<QPlainTextEdit>(v.zeilen()[0], "notizFeld")->setPlainText(QStringLiteral("geändert"));
    EXPECT_EQ(projekte->changeCounter(), ++zaehler);
    EXPECT_EQ(aufPlatte(web.id).zeitEingang[0].notiz, "geändert");
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    kind<QToolButton>(v.zeilen()[0], "loeschKnopf")->click();
    EXPECT_EQ(projekte->changeCounter(), ++zaehler);
    EXPECT_TRUE(aufPlatte(web.id).zeitEingang.empty());
    EXPECT_FALSE(teil<EmptyState>(v, "platzhalter")->isHidden()) << "the last entry gone";
    EXPECT_TRUE(v.zeilen().empty());
}

// Assigning moves the entry as stored; hours typed in its row that do not
// read hold the chip, by mouse or key, until they are corrected.
TEST_F(EingangTest, AssigningWaitsForTypedHoursThatDoNotRead)
{
    aufgabe(web, QStringLiteral("Konzept"));
    imEingang(web.id, notiert(1, "2026-07-28 10:00", QStringLiteral("Entwurf")));
    QPointer<ZeitEingangView> v = ZeitEingangView::oeffnen(nullptr, quellen(), web.id);
    v->activateWindow();
    // The test depends on where the focus goes, and that needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    ASSERT_EQ(v->zeilen().size(), 1u);
    QLineEdit* feld = v->zeilen()[0]->stundenFeld();
    AktionsChip* chip = ZeitEingangView::zuordnenChip(v->zeilen()[0]);
    QMenu* menu = ZeitEingangView::zuordnenMenu(v->zeilen()[0]);
    feld->setFocus();
    feld->selectAll();
    // The field expects a decimal comma, so "1.5" does not read as a number although it looks like
    // one.
    QTest::keyClicks(feld, QStringLiteral("1.5"));

    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    // The refused click must leave the focus in the field and the text as typed, so that the hours
    // can be corrected on the spot.
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(feld->text(), "1.5");
    EXPECT_EQ(FeldHinweis::text(feld), QStringLiteral("„1.5“ ist hier keine Zahl — schreibe 1,5"));
    // The chip gets the focus first, as it would when reached by keyboard. The space key must then
    // be held back just like the click.
    chip->setFocus();
    QTest::keyClick(chip, Qt::Key_Space);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(aufPlatte(web.id).zeitEingang.at(0).stunden, 1.0);

    feld->selectAll();
    QTest::keyClicks(feld, QStringLiteral("1,5"));
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    // The typed hours must be stored by now. If the move came first, the task would receive the
    // old 1 h instead of 1.5 h.
    menu->actions().front()->trigger();
    const Project platte = aufPlatte(web.id);
    EXPECT_TRUE(platte.zeitEingang.empty());
    ASSERT_EQ(platte.aufgaben.front().taetigkeiten.size(), 1u);
    EXPECT_EQ(platte.aufgaben.front().taetigkeiten[0].stunden, 1.5);
    v->close();
}

// Hours typed into a row and not yet confirmed are kept however the inbox
// closes, also when its window's focus change comes late or not at all.
TEST_F(EingangTest, TypedHoursAreStoredWhenTheInboxCloses)
{
    struct Weg {
        const char* name;
        // If false, the test neither activates the window nor waits for it, so storing cannot
        // depend on the field losing the focus.
        bool aktiv;
        std::function<void(ZeitEingangView&)> schliessen;
    };
    const std::vector<Weg> wege{
        {"Escape", true, [](ZeitEingangView& v) { QTest::keyClick(&v, Qt::Key_Escape); }},
        {"close control, window not active", false, [](ZeitEingangView& v) { v.close(); }},
    };
    imEingang(web.id, notiert(1, "2026-07-28 10:00", QStringLiteral("Entwurf")));
    // Each way of closing types its own number, 2 and then 3, over a stored 1. A value left from
    // the round before cannot pass for the new one.
    double stunden = 2;
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.name);
        QPointer<ZeitEingangView> v = ZeitEingangView::oeffnen(nullptr, quellen(), web.id);
        if (weg.aktiv) {
            v->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        }
        ASSERT_EQ(v->zeilen().size(), 1u);
        QLineEdit* feld = v->zeilen()[0]->stundenFeld();
        feld->setFocus();
        feld->selectAll();
        // A whole number is printed without a decimal sign, so it reads the same with comma or
        // point.
        QTest::keyClicks(feld, QString::number(stunden));
        weg.schliessen(*v);
        // Checked straight after closing, before the pending deletion runs, so the hours must be
        // stored by the closing itself.
        EXPECT_EQ(aufPlatte(web.id).zeitEingang.at(0).stunden, stunden);
        // The closed view is deleted later through a posted event, which has to be delivered here
        // for the QPointer to become null. It also removes the old view before the next round
        // opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(v);
        ++stunden;
    }
}

TEST_F(EingangTest, AddedTimeCarriesTheOwnPersonOnlyWhenOneIsLinked)
{
    imEingang(web.id, notiert(1, "2026-07-28 10:00", QStringLiteral("alt")));
    ZeitEingangView v(quellen(), web.id);
    const qint64 zaehler = projekte->changeCounter();
    v.nachtragen();
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    // New time goes to the front of the stored list, whereas imEingang() appends, so front() is
    // the entry just added.
    Taetigkeit neu = aufPlatte(web.id).zeitEingang.front();
    EXPECT_FALSE(neu.personId) << "no account";
    EXPECT_EQ(neu.stunden, 0.0);
    EXPECT_TRUE(neu.fakturierbar);
    // An exact match is possible only because the fixture holds the clock still.
    EXPECT_EQ(neu.datum, Date::now());
    EXPECT_EQ(notizen(v), (QStringList{"", "alt"})) << "today's entry on top";

    // Signing in happens with the view already open, so the own person must be looked up when time
    // is added and not once when the view is built.
    const Person ich = anmelden();
    v.nachtragen();
    neu = aufPlatte(web.id).zeitEingang.front();
    EXPECT_EQ(neu.personId, ich.id);
    // Both added entries carry the same time. The later one is stored in front and equal dates
    // keep their stored order, so it is row 0.
    EXPECT_EQ(v.zeilen()[0]->personText(), "Anna Berg");
}

TEST_F(EingangTest, ProjectGoneLeavesHeaderOnlyAndAddsNothing)
{
    imEingang(web.id, notiert(1, "2026-07-28 10:00", QStringLiteral("x")));
    ZeitEingangView v(quellen(), web.id);
    SessionStore sitzungen;
    projekte->remove(*projekte->project(web.id), sitzungen);
    EXPECT_TRUE(teil<QScrollArea>(v, "eingangListe")->isHidden());
    // The placeholder stays hidden too: "Nichts offen" would be a statement about a project that
    // no longer exists.
    EXPECT_TRUE(teil<EmptyState>(v, "platzhalter")->isHidden());
    EXPECT_TRUE(teil<QWidget>(v, "summenZeile")->isHidden());
    const qint64 zaehler = projekte->changeCounter();
    v.nachtragen();
    // The unchanged counter shows that nothing was written, not even an empty change.
    EXPECT_EQ(projekte->changeCounter(), zaehler);
    EXPECT_FALSE(projekte->project(web.id)) << "never re-created";
}

TEST_F(EingangTest, SyncedOddEntriesShowWithoutHarmAndADuplicatedIdActsOnTheFirst)
{
    // 1e308 is close to the largest double, and the years 1 and 9999 lie far outside normal use.
    // The exact sum is of no interest, so only the end of its text is checked below.
    Taetigkeit gross = notiert(1e308, "0001-01-01 10:00", QStringLiteral("riesig"));
    Taetigkeit negativ = notiert(-2, "9999-12-31 10:00", QStringLiteral("negativ"), false);
    negativ.abrechnungsartId = QUuid::createUuid(); // names no type
    Taetigkeit erst = notiert(1, "2026-07-28 10:00", QStringLiteral("erst"));
    // The copy keeps the id of erst, so two stored entries share it and differ only in their
    // notes.
    Taetigkeit zweit = erst;
    zweit.notiz = QStringLiteral("zweit");
    for (const Taetigkeit& t : {gross, negativ, erst, zweit})
        imEingang(web.id, t);

    ZeitEingangView v(quellen(), web.id);
    ASSERT_EQ(v.zeilen().size(), 4u);
    EXPECT_EQ(notizen(v), (QStringList{"negativ", "erst", "erst", "riesig"})) << "both rows read the first of the id";
    // The internal sum is -2, from negativ alone; the other three entries are billable.
    EXPECT_TRUE(teil<QLabel>(v, "internText")->isHidden()) << "negative internal hours are not above 0";
    EXPECT_EQ(v.zeilen()[0]->abrechnungText(), "intern");
    EXPECT_TRUE(teil<QLabel>(v, "offenText")->text().endsWith(" h offen"));

    // Row 2 belongs to the second twin, but the edit finds its entry by id. It therefore lands at
    // index 2, where erst is stored, and zweit at index 3 keeps its note.
    kind<QPlainTextEdit>(v.zeilen()[2], "notizFeld")->setPlainText(QStringLiteral("neu"));
    const auto& eingang = gespeichert(web.id).zeitEingang;
    EXPECT_EQ(eingang[2].notiz, "neu");
    EXPECT_EQ(eingang[3].notiz, "zweit");
}

} // namespace
} // namespace kx
