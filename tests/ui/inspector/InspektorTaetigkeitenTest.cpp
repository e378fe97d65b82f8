/*
 * Tests the parts of the task inspector that record work: bookings, attachments, notes, checklist,
 * feedback history and the report buttons. Most tests build the project, open the inspector, act
 * on its widgets or on the store, let the event loop turn and compare the stored task with the
 * rows shown. Two helpers tie the two sides together, as each booking row carries its entry's id
 * in its object name. Several tests change the store as another writer would, to check that rows,
 * focus and half-typed text survive. The clock and the answers to questions are set by the tests
 * and put back after each one.
 */
#include "InspektorFixture.h"

#include "ai/KI.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "model/InspektorRegeln.h"
#include "support/Kind.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/inspector/ChecklisteBlock.h"
#include "ui/inspector/DokumenteBlock.h"
#include "ui/inspector/InspektorKopf.h"
#include "ui/inspector/PunktListe.h"
#include "ui/inspector/MeldenBlock.h"
#include "ui/inspector/NotizenBlock.h"
#include "ui/inspector/RueckmeldungenBlock.h"
#include "ui/inspector/TaetigkeitenBlock.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/time/TaetigkeitZeile.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using Paare = std::vector<std::pair<QString, QString>>;

// The rows of the block in the order shown, by entry id.
std::vector<QUuid> zeilenIds(const TaetigkeitenBlock* block)
{
    // Reads the ids back from the object names. The literal is 12 characters long with its
    // terminating zero, so one is subtracted and mid(11) leaves the id. The list named
    // "taetigkeiten" must exist in the block, as it is used without a check.
    std::vector<QUuid> ids;
    for (const QWidget* z : block->findChild<ZeilenListe*>(u"taetigkeiten"_s)->zeilen())
        ids.push_back(ZeilenListe::idVon(z->objectName().mid(qsizetype(std::size("taetigkeit-") - 1))));
    return ids;
}

TaetigkeitZeile* zeileVon(const TaetigkeitenBlock* block, const QUuid& id)
{
    // The name is built without braces and has to match the one the row was given. Returns null
    // when the entry has no row, which a caller should rule out before using it.
    for (QWidget* z : block->findChild<ZeilenListe*>(u"taetigkeiten"_s)->zeilen())
        if (z->objectName() == u"taetigkeit-"_s + id.toString(QUuid::WithoutBraces))
            return qobject_cast<TaetigkeitZeile*>(z);
    return nullptr;
}

class InspektorTaetigkeitenTest : public InspektorFixture {
protected:
    void TearDown() override
    {
        // The fixed clock, the prepared answer and the AI switch are set outside the fixture's own
        // objects, so each is put back before the next test.
        Clock::reset();
        ModalQuestion::reset();
        KI::aktivDefault.write(UserDefaults::shared(), true);
        InspektorFixture::TearDown();
    }
    static Taetigkeit itBuchung(double stunden, QDate tag)
    {
        // A booking at 9:00 on the given day, created at that same moment. Tests that need a
        // certain order in the list get it from the day.
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.stunden = stunden;
        t.datum = Date::fromDateTime(QDateTime(tag, QTime(9, 0)));
        t.erstelltAm = t.datum;
        return t;
    }
};

TEST_F(InspektorTaetigkeitenTest, TotalsShowPersonDaysAgainstPlanAndTheHoursPerDay)
{
    struct Fall {
        const char* name;
        std::optional<double> stundenProTag;
        std::vector<double> stunden;
        std::optional<double> aufwand;
        std::optional<double> rest;
        Paare summen;
        QString tag;
    };
    // Person-days are hours divided by hours per day, where an unset or zero day counts as 8: 12 /
    // 8 = 1.50 and 12 / 6 = 2.00. Plan and rest appear when they are set. The rest is not simply
    // the stored value: 0.5 with 2.00 days worked reads 0,0, while 2.5 with nothing worked reads
    // 2,5.
    const Fall faelle[] = {
        // The sum of hours with one decimal, the person-days it gives with two, plan and rest with one.
        {"unset day", std::nullopt, {5, 7}, std::nullopt, std::nullopt, {{"Geleistet", "12,0 h"}, {"=", "1,50 PT"}}, "8,0"},
        {"0 day", 0.0, {5, 7}, std::nullopt, std::nullopt, {{"Geleistet", "12,0 h"}, {"=", "1,50 PT"}}, "8,0"},
        {"6 day", 6.0, {5, 7}, std::nullopt, std::nullopt, {{"Geleistet", "12,0 h"}, {"=", "2,00 PT"}}, "6,0"},
        {"7.5 day", 7.5, {15}, 1.0, 0.5, {{"Geleistet", "15,0 h"}, {"=", "2,00 PT"}, {"Plan", "1,0 PT"}, {"Rest", "0,0 PT"}}, "7,5"},
        {"no entries", std::nullopt, {}, 3.0, 2.5, {{"Geleistet", "0,0 h"}, {"=", "0,00 PT"}, {"Plan", "3,0 PT"}, {"Rest", "2,5 PT"}}, "8,0"},
    };
    for (const Fall& f : faelle) {
        // Each case starts with a single new task, so nothing adds up across the cases.
        projekt.aufgaben.clear();
        projekt.stundenProTag = f.stundenProTag;
        ProjektAufgabe a = neueAufgabe(u"Statik"_s);
        // `a` is a copy that serves for its id. The bookings and the plan have to go into the
        // project's own element, and before the inspector opens.
        ProjektAufgabe& gespeichertA = projekt.aufgaben.back();
        for (double h : f.stunden)
            gespeichertA.taetigkeiten.push_back(itBuchung(h, QDate(2026, 3, 2)));
        gespeichertA.aufwandPT = f.aufwand;
        gespeichertA.restaufwandPT = f.rest;
        TaetigkeitenBlock* block = oeffnen(a.id).taetigkeiten();
        EXPECT_EQ(block->summen(), f.summen) << f.name;
        // The separator shows exactly when there is at least one booking, so the case without
        // entries expects it hidden.
        EXPECT_EQ(!block->findChild<QFrame*>(u"taetigkeitenTrenner"_s)->isHidden(), !f.stunden.empty()) << f.name;
        EXPECT_EQ(block->findChild<QLabel*>(u"stundenProTag"_s)->text(), u"Std/Tag: "_s + f.tag + u" — Summe der Stunden ergibt die genutzten PT."_s)
            << f.name;
    }
}

TEST_F(InspektorTaetigkeitenTest, BookingEditingAndDiscardingGoToTheSavedTask)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    const Taetigkeit gestern = itBuchung(2, QDate(2026, 3, 1));
    projekt.aufgaben.back().taetigkeiten.push_back(gestern);
    AufgabenInspektor& i = oeffnen(a.id);
    TaetigkeitenBlock* block = i.taetigkeiten();

    // The two bookings are made five minutes apart on a fixed clock. Without distinct times their
    // order in the list could not be told from the order of the clicks.
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    block->findChild<QPushButton*>(u"taetigkeitErfassen"_s)->click();
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 5)));
    block->findChild<QPushButton*>(u"taetigkeitErfassen"_s)->click();
    QCoreApplication::processEvents();
    // The store appends, so the indices run from old to new: yesterday's entry, the one from
    // 10:00, the one from 10:05. The panel shows them the other way round.
    const ProjektAufgabe nachher = gespeichert(a.id);
    ASSERT_EQ(nachher.taetigkeiten.size(), 3u);
    const Taetigkeit& erste = nachher.taetigkeiten[1];
    const Taetigkeit& zweite = nachher.taetigkeiten[2];
    for (const Taetigkeit* t : {&erste, &zweite}) {
        EXPECT_EQ(t->stunden, 0);
        EXPECT_TRUE(t->fakturierbar);
        EXPECT_FALSE(t->personId || t->abrechnungsartId);
        EXPECT_TRUE(t->notiz.isEmpty() && t->dokumente.empty());
    }
    EXPECT_EQ(erste.datum, Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0))));
    EXPECT_EQ(zeilenIds(block), (std::vector<QUuid>{zweite.id, erste.id, gestern.id})) << "newest first, yesterday last";

    // Typing hours in a row writes that entry only.
    TaetigkeitZeile* zeile = zeileVon(block, erste.id);
    ASSERT_NE(zeile, nullptr);
    // setText() does not emit editingFinished(), so the signal is sent by hand to stand for
    // leaving the field. The number is written in the current locale, because the field expects
    // that decimal separator.
    zeile->stundenFeld()->setText(QLocale().toString(1.5));
    Q_EMIT zeile->stundenFeld()->editingFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert(a.id).taetigkeiten[1].stunden, 1.5);
    EXPECT_EQ(gespeichert(a.id).taetigkeiten[2].stunden, 0);
    // The total adds yesterday's 2 hours, the 1.5 just typed and the 0 of the second new entry.
    EXPECT_EQ(block->summen().front().second, u"3,5 h"_s);

    // Discarding asks first; a cancel keeps the entry.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    kind<QToolButton>(zeile, "loeschKnopf")->click();
    EXPECT_EQ(gespeichert(a.id).taetigkeiten.size(), 3u);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    kind<QToolButton>(zeile, "loeschKnopf")->click();
    QCoreApplication::processEvents();
    // The middle entry is gone and its neighbours keep their stored order, which the display again
    // reverses.
    const auto rest = gespeichert(a.id).taetigkeiten;
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].id, gestern.id);
    EXPECT_EQ(rest[1].id, zweite.id);
    EXPECT_EQ(zeilenIds(block), (std::vector<QUuid>{zweite.id, gestern.id}));
}

TEST_F(InspektorTaetigkeitenTest, ARowsAttachmentGoesToItsEntryAndToTheTaskOnceTheEntryIsGone)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(u"Rapport.txt"_s);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("Beton") == 5);
    // Closed before the import, so that the five bytes have reached the file when it is read.
    f.close();
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    const Taetigkeit t = itBuchung(3, QDate(2026, 3, 1));
    projekt.aufgaben.back().taetigkeiten.push_back(t);
    AufgabenInspektor& i = oeffnen(a.id);
    int gewaehlt = 0;
    // Replaces the file dialog. The counter shows that the row's attachment button goes through
    // the same file import as the documents section.
    i.dokumente()->setDateiWahl([&] {
        ++gewaehlt;
        return QStringList{datei};
    });

    kind<QToolButton>(zeileVon(i.taetigkeiten(), t.id), "anhangKnopf")->click();
    // The import runs on after the click, so the store is read only once it reports that it has
    // finished.
    ASSERT_TRUE(warteBis([&] { return !i.dokumente()->importLaeuft(); }));
    EXPECT_EQ(gewaehlt, 1) << "the row opens the file import";
    ProjektAufgabe nachher = gespeichert(a.id);
    ASSERT_EQ(nachher.taetigkeiten[0].dokumente.size(), 1u);
    EXPECT_EQ(nachher.taetigkeiten[0].dokumente[0].name, u"Rapport.txt"_s);
    EXPECT_TRUE(nachher.dokumente.empty());

    // The entry goes while the files are chosen: they land on the task.
    i.dokumente()->setDateiWahl([&] {
        EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgabeMitId(a.id)->taetigkeiten.clear(); }));
        return QStringList{datei};
    });
    kind<QToolButton>(zeileVon(i.taetigkeiten(), t.id), "anhangKnopf")->click();
    ASSERT_TRUE(warteBis([&] { return !i.dokumente()->importLaeuft(); }));
    nachher = gespeichert(a.id);
    EXPECT_TRUE(nachher.taetigkeiten.empty());
    ASSERT_EQ(nachher.dokumente.size(), 1u);
    // The stored text is the content of the file, so the import read it and did not just note its
    // name.
    EXPECT_EQ(nachher.dokumente[0].text, u"Beton"_s);
}

TEST_F(InspektorTaetigkeitenTest, AnotherEntrysChangeKeepsEveryRowAndTheFocusStaysWithItsEntry)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    const Taetigkeit alt = itBuchung(1, QDate(2026, 3, 1));
    const Taetigkeit mitte = itBuchung(2, QDate(2026, 3, 2));
    const Taetigkeit neu = itBuchung(3, QDate(2026, 3, 3));
    projekt.aufgaben.back().taetigkeiten = {alt, mitte, neu};
    AufgabenInspektor& i = oeffnen(a.id);
    // Keyboard focus needs an active window. Without this wait the focus checks below could fail
    // for reasons that have nothing to do with the rows.
    i.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&i));
    TaetigkeitenBlock* block = i.taetigkeiten();
    ASSERT_EQ(zeilenIds(block), (std::vector<QUuid>{neu.id, mitte.id, alt.id}));
    // The row pointers are kept to compare identity later: a row that was rebuilt would show the
    // same values but lose its focus and its unsaved text.
    TaetigkeitZeile* zeileAlt = zeileVon(block, alt.id);
    TaetigkeitZeile* zeileMitte = zeileVon(block, mitte.id);
    TaetigkeitZeile* zeileNeu = zeileVon(block, neu.id);
    zeileAlt->stundenFeld()->setFocus();
    // The field reads 1. With the cursor at the end, the key 5 makes it 15, which is not yet
    // saved.
    QTest::keyClick(zeileAlt->stundenFeld(), Qt::Key_End);
    QTest::keyClicks(zeileAlt->stundenFeld(), u"5"_s);

    // Another writer moves the oldest entry to the top and changes the middle one.
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
        // Changes two entries in one step: the oldest moves from 1 to 4 March and so to the top,
        // and the middle one goes from 2 to 6 hours. The expected order becomes alt, neu, mitte.
        for (Taetigkeit& t : p.aufgabeMitId(a.id)->taetigkeiten) {
            if (t.id == alt.id)
                t.datum = Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
            if (t.id == mitte.id)
                t.stunden = 6;
        }
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(zeilenIds(block), (std::vector<QUuid>{alt.id, neu.id, mitte.id}));
    EXPECT_EQ(zeileVon(block, alt.id), zeileAlt);
    EXPECT_EQ(zeileVon(block, mitte.id), zeileMitte);
    EXPECT_EQ(zeileVon(block, neu.id), zeileNeu);
    EXPECT_EQ(zeileMitte->stundenFeld()->text(), QLocale().toString(6));
    EXPECT_TRUE(zeileAlt->stundenFeld()->hasFocus()) << "the focus stays with the entry, not the place";
    EXPECT_EQ(zeileAlt->stundenFeld()->text(), u"15"_s) << "the text being typed survives";

    // Leaving the field saves what was typed, without Return.
    kind<QPlainTextEdit>(zeileNeu, "notizFeld")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert(a.id).taetigkeiten[0].stunden, 15);
}

// Counts the layout requests a widget receives: each is a pass that measures
// every row's texts again.
class Auslegungen : public QObject {
public:
    explicit Auslegungen(QWidget* w) { w->installEventFilter(this); }
    int anzahl = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The comparison adds 1 for a layout request and 0 for any other event. Returning false
        // passes the event on, so the widget still lays itself out as usual.
        anzahl += e->type() == QEvent::LayoutRequest;
        return false;
    }
};

// Each key in the title reaches the store and comes back to the panel; the
// booking and checklist rows, whose entries it did not touch, are neither
// refreshed nor laid out again. A change of their own entries still shows.
TEST_F(InspektorTaetigkeitenTest, AKeyInTheTitleLeavesTheRowsOfUntouchedEntriesAsTheyAre)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    const Taetigkeit eins = itBuchung(1, QDate(2026, 3, 1));
    const Taetigkeit zwei = itBuchung(2, QDate(2026, 3, 2));
    const QUuid punkt = QUuid::createUuid();
    projekt.aufgaben.back().taetigkeiten = {eins, zwei};
    projekt.aufgaben.back().checkliste = {{punkt, u"Abnahme"_s, false}};
    AufgabenInspektor& i = oeffnen(a.id);
    QCoreApplication::processEvents();
    auto* buchungen = i.taetigkeiten()->findChild<ZeilenListe*>(u"taetigkeiten"_s);
    auto* punkte = i.checkliste()->liste()->findChild<ZeilenListe*>();
    ASSERT_TRUE(buchungen && punkte);
    Auslegungen buchungenAusgelegt(buchungen), punkteAusgelegt(punkte);
    // What the opening left for the idle turns is done first.
    QCoreApplication::processEvents();
    // Opening the panel causes layout requests of its own. Counting starts only after they have
    // been handled, so what is counted from here on comes from the typing.
    buchungenAusgelegt.anzahl = punkteAusgelegt.anzahl = 0;

    QLineEdit* titel = i.kopf()->titel();
    titel->setFocus();
    // Puts the cursor at the end without selecting, so the keys extend "Statik" instead of
    // replacing it.
    titel->end(false);
    // One key at a time with a turn of the event loop after each, so every letter makes the full
    // trip to the store and back. Five keys sent together could be merged into a single refresh
    // and hide the cost.
    for (const QChar c : u"-Nord"_s) {
        QTest::keyClicks(titel, QString(c));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(projects->project(projekt.id)->aufgabeMitId(a.id)->titel, u"Statik-Nord"_s);
    EXPECT_EQ(buchungenAusgelegt.anzahl, 0);
    EXPECT_EQ(punkteAusgelegt.anzahl, 0);

    // The counterpart to the zero counts: when the entries themselves change, both lists must
    // follow. A panel that never refreshed its rows would pass the checks above but fail here. The
    // title typed before has to stay.
    ASSERT_TRUE(projects->aendernTeil(projekt.id, ProjektTeil::Aufgabe{a.id}, [&](ProjektAufgabe& t) {
        t.taetigkeiten[1].stunden = 6;
        t.checkliste[0].text = u"Abnahme Statik"_s;
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(zeileVon(i.taetigkeiten(), zwei.id)->stundenFeld()->text(), QLocale().toString(6));
    EXPECT_EQ(i.checkliste()->liste()->feld(punkt)->text(), u"Abnahme Statik"_s);
    EXPECT_EQ(titel->text(), u"Statik-Nord"_s);
}

TEST_F(InspektorTaetigkeitenTest, NotesSaveOnEveryChange)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    // The counter is compared before and after four keys. A rise of exactly 4 means that each key
    // is saved by itself, without waiting for the editor to lose the focus.
    const qint64 vorher = projects->changeCounter();
    i.notizen()->setFocus();
    QTest::keyClicks(i.notizen(), u"Kran"_s);
    EXPECT_EQ(projects->changeCounter(), vorher + 4);
    EXPECT_EQ(gespeichert(a.id).notizen, u"Kran"_s);
    // Another writer's text shows; the editor does not write it back.
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgabeMitId(a.id)->notizen = u"von außen"_s; }));
    QCoreApplication::processEvents();
    const qint64 danach = projects->changeCounter();
    EXPECT_EQ(i.notizen()->toPlainText(), u"von außen"_s);
    EXPECT_EQ(projects->changeCounter(), danach);
}

TEST_F(InspektorTaetigkeitenTest, FeedbackShowsTheNewestEightOfTheTaskOnly)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    // R0 to R10 lie on 1 to 11 March, so each later number is newer, until the next step gives R10
    // the day of R9.
    for (int k = 0; k < 11; ++k) {
        Rueckmeldung r = Rueckmeldung::neu(a.id, Rueckmeldung::Typ::thema, u"R"_s + QString::number(k), u"manuell"_s);
        r.datum = Date::fromDateTime(QDateTime(QDate(2026, 3, 1 + k), QTime(9, 0)));
        projekt.rueckmeldungen.push_back(r);
    }
    projekt.rueckmeldungen[10].datum = projekt.rueckmeldungen[9].datum;
    // R9 has a full pair of states and shows three lines: date with source, the change of state,
    // and the text. R8 has an old state but no new one and its text is cleared, so only the first
    // line remains.
    projekt.rueckmeldungen[9].statusAlt = ProjektAufgabeStatus::geplant;
    projekt.rueckmeldungen[9].statusNeu = ProjektAufgabeStatus::imPool;
    projekt.rueckmeldungen[8].statusAlt = ProjektAufgabeStatus::geplant; // without a new status: no status line
    projekt.rueckmeldungen[8].text.clear();
    // Belongs to another task but shares the newest date. If the list were cut to eight before it
    // was filtered by task, this entry would take up a place.
    Rueckmeldung fremd = Rueckmeldung::neu(QUuid::createUuid(), Rueckmeldung::Typ::thema, u"fremd"_s, u"manuell"_s);
    fremd.datum = projekt.rueckmeldungen[10].datum;
    projekt.rueckmeldungen.push_back(fremd);
    AufgabenInspektor& i = oeffnen(a.id);

    // Expected are R9, R10, R8, R7, R6, R5, R4 and R3. R9 and R10 share their time and keep the
    // stored order, so R9 comes first although its number is lower. R0 to R2 fall off the end.
    const auto eintraege = i.rueckmeldungen()->eintraege();
    ASSERT_EQ(eintraege.size(), 8u);
    EXPECT_EQ(eintraege[0].size(), 3);
    EXPECT_TRUE(eintraege[0][0].endsWith(u" · manuell"_s)) << eintraege[0][0].toStdString();
    EXPECT_EQ(eintraege[0][1], kurzLabel(ProjektAufgabeStatus::geplant) + u" → "_s + kurzLabel(ProjektAufgabeStatus::imPool));
    EXPECT_EQ(eintraege[0][2], u"R9"_s);
    EXPECT_EQ(eintraege[1].last(), u"R10"_s) << "same day: stored order";
    EXPECT_EQ(eintraege[2].size(), 1) << "neither status pair nor text";
    EXPECT_EQ(eintraege[7].last(), u"R3"_s);
}

// The notes the program writes into a task's history are German on disk and
// English on an English screen; a typed note stays as typed.
TEST_F(InspektorTaetigkeitenTest, FeedbackTheProgramWroteReadsInEnglish)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    // The assignment writes its own history entry, in German and before the language is switched.
    // The check on the stored text below pins that down.
    InspektorRegeln::zuweisen(projekt, a.id, beteiligter(u"Nora"_s));
    // Begins with the same word the program uses but goes on, so it must not be translated, not
    // even in part. Its source, a meeting id, stays as it is too.
    Rueckmeldung eigen = Rueckmeldung::neu(a.id, Rueckmeldung::Typ::thema, u"zugewiesen, aber krank"_s, u"meeting:20260305-143000"_s);
    // A minute later than the entry written by the assignment, so the typed note is surely listed
    // first.
    eigen.datum = Date::now().addSeconds(60);
    projekt.rueckmeldungen.push_back(eigen);
    ASSERT_EQ(projekt.rueckmeldungen.size(), 2u);
    EXPECT_EQ(projekt.rueckmeldungen[0].text, u"zugewiesen"_s);

    // Created after both entries were written and before the panel opens, so the switch affects
    // how they are shown and not what was stored.
    const Englisch englisch;
    AufgabenInspektor& i = oeffnen(a.id);
    const auto eintraege = i.rueckmeldungen()->eintraege();
    ASSERT_EQ(eintraege.size(), 2u);
    EXPECT_TRUE(eintraege[0][0].endsWith(u" · meeting:20260305-143000"_s)) << eintraege[0][0].toStdString();
    EXPECT_EQ(eintraege[0].last(), u"zugewiesen, aber krank"_s);
    EXPECT_TRUE(eintraege[1][0].endsWith(u" · manual"_s)) << eintraege[1][0].toStdString();
    EXPECT_EQ(eintraege[1].last(), u"assigned"_s);
}

TEST_F(InspektorTaetigkeitenTest, ReportButtonsOpenTheSheetInTheirModeAndChangeNothing)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    i.show();
    using M = MeldenView::StartModus;
    // Opens the sheet once per button. The change counter is read anew in each round, so a write
    // caused by opening one mode is pinned to that mode.
    for (const M modus : {M::erledigt, M::verzoegerung, M::thema, M::freitext}) {
        const qint64 vorher = projects->changeCounter();
        i.melden()->knopf(modus)->click();
        MeldenView* sheet = i.melden()->sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->modus(), modus);
        EXPECT_EQ(projects->changeCounter(), vorher);
        sheet->reject();
        // A rejected sheet is deleted through a deferred event, which has to be delivered here
        // explicitly. After that `sheet` no longer points to a live object, and the block must
        // have forgotten it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(i.melden()->sheet(), nullptr) << "each opening is a fresh sheet";
    }

    // With AI switched off the free-text button disappears, while reporting a topic remains
    // possible. The change reaches the open panel by itself, so the test waits for it.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    EXPECT_TRUE(warteBis([&] { return i.melden()->knopf(M::freitext)->isHidden(); }));
    EXPECT_FALSE(i.melden()->knopf(M::thema)->isHidden());
}

// In a narrow inspector the report buttons stand one a row, each with its
// whole text; with room they stand two a row.
TEST_F(InspektorTaetigkeitenTest, ReportButtonsKeepTheirWholeTextInANarrowInspector)
{
    AufgabenInspektor& i = oeffnen(neueAufgabe(u"Statik"_s).id);
    i.show();
    using M = MeldenView::StartModus;
    // Widths from narrow to wide. At each one a button must be at least as wide as its size hint,
    // which is the room its text asks for.
    for (const int breite : {220, 300, 480}) {
        i.resize(breite, 900);
        QCoreApplication::processEvents();
        for (const M modus : {M::erledigt, M::verzoegerung, M::thema, M::freitext}) {
            const QPushButton* b = i.melden()->knopf(modus);
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << " at " << breite << " px";
        }
    }
    // The loop ended at 480 pixels, so this looks at the wide layout: an equal y means that the
    // first two buttons share a row.
    EXPECT_EQ(i.melden()->knopf(M::erledigt)->y(), i.melden()->knopf(M::verzoegerung)->y()) << "two a row with room";
}

} // namespace
} // namespace kx::test
