/*
 * Drives the booking form ZeitNachtragenView through its named child widgets and checks what
 * reaches the project store and what the form shows afterwards. A booking runs from the draft row
 * through the button "buchenKnopf" into the project's inbox or onto the chosen task, and then
 * appears in today's list. Some tests change the store behind an open view and expect the list to
 * follow. The tests at the end type real keys into the date and hours fields in German and
 * English, so they show the view and wait until its window is active.
 */
#include "base/Paths.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/Warten.h"
#include "support/Sprache.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/time/ZeitAnsichtFixture.h"
#include "ui/time/ZeitHinweis.h"
#include "ui/time/ZeitNachtragenView.h"
#include "ui/kit/ZeilenListe.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace test;

// Gives each test a project "Website" with the task "Konzept", created before any view exists, and
// helpers that type into the form or read today's list as plain values.
class NachtragenTest : public ZeitAnsichtFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, because projekt and aufgabe come from the base fixture and
        // work on what it has prepared.
        ZeitAnsichtFixture::SetUp();
        web = projekt(QStringLiteral("Website"), "2026-07-02 09:00");
        konzept = aufgabe(web, QStringLiteral("Konzept"));
    }

    // Enters hours in the draft row without a shown or focused window. QLineEdit::setText emits no
    // textEdited, which Qt reserves for edits by the user, so both signals are sent by hand in the
    // order real typing gives them: first the edit, then the end of editing.
    static void stundenTippen(ZeitNachtragenView& v, const QString& text)
    {
        QLineEdit* feld = kind<TaetigkeitZeile>(v, "entwurfsZeile")->stundenFeld();
        feld->setText(text);
        Q_EMIT feld->textEdited(text);
        Q_EMIT feld->editingFinished();
    }

    // Today's rows in list order.
    static std::vector<TaetigkeitZeile*> heuteZeilen(const ZeitNachtragenView& v)
    {
        std::vector<TaetigkeitZeile*> out;
        // The cast gives null for a widget of another type, so a foreign row would show up as a
        // null entry rather than be skipped.
        for (QWidget* z : v.findChild<ZeilenListe*>(QStringLiteral("heute"))->zeilen())
            out.push_back(qobject_cast<TaetigkeitZeile*>(z));
        return out;
    }

    // Gives one string per row of today's list: "tray " for a booking in the inbox or "folder "
    // for one on a task, then the origin, as in "folder Website · Konzept". A row counts as
    // "folder" when it has no label named "tray". The text comes from voll(), because the
    // displayed text may be cut with an ellipsis.
    static QStringList herkunft(const ZeitNachtragenView& v)
    {
        QStringList out;
        for (const TaetigkeitZeile* z : heuteZeilen(v)) {
            const QString symbol = z->findChild<QLabel*>(QStringLiteral("tray"))
                ? QStringLiteral("tray ") : QStringLiteral("folder ");
            out.append(symbol + z->findChild<GekuerzteZeile*>(QStringLiteral("herkunftText"))->voll());
        }
        return out;
    }

    // Types the text key by key over the field's whole text, as a user does, and presses Return.
    static void tippen(QWidget* feld, const QString& text)
    {
        feld->setFocus();
        // Selecting the whole text first makes the first typed key replace it; otherwise the new
        // text would be inserted into the old one.
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, text);
        // Return makes the field take its text while it keeps the focus. What happens when the
        // field is left is checked separately with clearFocus.
        QTest::keyClick(feld, Qt::Key_Return);
    }

    // Both are held by value as they were at setup. Later changes in the store do not reach them,
    // so tests use their ids and read the current state through gespeichert.
    Project web;
    ProjektAufgabe konzept;
};

// With a folder where projects.json belongs every write fails, also for root:
// "Heute gebucht" lists the booking and says that it is not saved, until a save succeeds.
TEST_F(NachtragenTest, TodaysListSaysWhenBookingsAreNotSaved)
{
    anmelden();
    ZeitNachtragenView v(umgebung(), true);
    v.waehleProjekt(web.id);
    // Saves still pending from the setup are written out first, so that none of them puts the file
    // back after it has been removed.
    projekte->flush();
    QFile::remove(Paths::projectsFile());
    // The inner folder makes projects.json a directory that is not empty, so a file can neither be
    // written there nor be renamed over it.
    ASSERT_TRUE(QDir().mkpath(Paths::projectsFile() + QStringLiteral("/drin")));
    stundenTippen(v, QStringLiteral("1,5"));
    kind<QPushButton>(v, "buchenKnopf")->click();
    ASSERT_EQ(v.heute().size(), 1u);
    // The booking is in the list right after the click, but the failed save is reported later,
    // hence the wait of up to ten seconds.
    ASSERT_TRUE(warteBis([&] { return !kind<QLabel>(v, "nichtGespeichert")->isHidden(); }, 10000));
    EXPECT_TRUE(kind<QLabel>(v, "nichtGespeichert")->text().startsWith(
        QStringLiteral("Nicht gespeichert — projects.json konnte nicht gespeichert werden")))
        << kind<QLabel>(v, "nichtGespeichert")->text().toStdString();

    // Clearing the path alone saves nothing. The second booking sets off the next save, and its
    // success is what hides the message.
    ASSERT_TRUE(QDir(Paths::projectsFile()).removeRecursively());
    stundenTippen(v, QStringLiteral("2"));
    kind<QPushButton>(v, "buchenKnopf")->click();
    EXPECT_TRUE(warteBis([&] { return kind<QLabel>(v, "nichtGespeichert")->isHidden(); }, 10000));
    // The booking whose save failed is still listed next to the new one.
    EXPECT_EQ(v.heute().size(), 2u);
}

// A project file that did not load locks saving: a booking made all the same
// is listed, and the list says that it is not saved, never that it is booked for good.
TEST_F(NachtragenTest, ABookingInALockedStoreSaysItIsNotSaved)
{
    // The tracker is built on a reference to the store, so it has to go before the store does and
    // is created again after it.
    zeit.reset();
    projekte->flush();
    projekte.reset();
    QFile datei(Paths::projectsFile());
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The brace is never closed, so the content is not valid JSON and the store built next reports
    // a load error.
    datei.write("{kaputt");
    datei.close();
    projekte = std::make_unique<ProjectStore>();
    ASSERT_TRUE(projekte->ladeFehler());
    zeit = std::make_unique<ZeitTracker>(*projekte);
    anmelden();
    // The new store did not load the file that held "Website", so the test needs a project created
    // in this store.
    const Project neu = projekt(QStringLiteral("Neu"));

    ZeitNachtragenView v(umgebung(), true);
    v.waehleProjekt(neu.id);
    stundenTippen(v, QStringLiteral("1,5"));
    kind<QPushButton>(v, "buchenKnopf")->click();
    ASSERT_EQ(v.heute().size(), 1u);
    // No wait is needed here, unlike with a failing write: the lock is known before the booking is
    // made, so the message is there at once.
    EXPECT_FALSE(kind<QLabel>(v, "nichtGespeichert")->isHidden());
    EXPECT_EQ(kind<QLabel>(v, "nichtGespeichert")->text(),
              QStringLiteral("Nicht gespeichert — Speichern ist gesperrt, weil die Datei nicht geladen wurde: ")
                  + *projekte->ladeFehler());
}

// Follows one form through two bookings: the first without a task lands in the inbox, the second
// goes onto "Konzept" for another person. Between them the form has to start a new draft but keep
// the chosen project.
TEST_F(NachtragenTest, BookingNeedsProjectAndHoursAndLandsInTheInboxOrOnTheTask)
{
    const Person ich = anmelden();
    ZeitNachtragenView v(umgebung(), true);
    // No project is remembered yet, so the form opens without a choice, and both the booking and
    // the task button are off.
    EXPECT_EQ(kind<QToolButton>(v, "projektKnopf")->text(), "wählen …");
    EXPECT_FALSE(kind<QPushButton>(v, "buchenKnopf")->isEnabled());
    EXPECT_FALSE(kind<QToolButton>(v, "aufgabeKnopf")->isEnabled());

    kind<QMenu>(v, "projektMenu")->popup({0, 0}); // filled as it opens
    kind<QMenu>(v, "projektMenu")->hide();
    menuEintrag(*kind<QMenu>(v, "projektMenu"), QStringLiteral("Website"))->trigger();
    EXPECT_EQ(kind<QToolButton>(v, "aufgabeKnopf")->text(), "Eingang");
    // The hint belongs to a booking that would go to the inbox. It disappears further down, once a
    // task is chosen.
    EXPECT_FALSE(kind<ZeitHinweis>(v, "eingangHinweis")->isHidden());
    // Zero and negative hours keep the button off even though a project is chosen; 30 shows that
    // more hours than a day has are accepted.
    for (const char* stunden : {"0", "-1"}) {
        stundenTippen(v, QString::fromLatin1(stunden));
        EXPECT_FALSE(kind<QPushButton>(v, "buchenKnopf")->isEnabled()) << stunden;
    }
    stundenTippen(v, QStringLiteral("30"));
    EXPECT_TRUE(kind<QPushButton>(v, "buchenKnopf")->isEnabled()) << "no upper bound";
    stundenTippen(v, QStringLiteral("0,5"));
    const QUuid entwurfsId = v.entwurf().id;
    const Date entwurfsDatum = v.entwurf().datum;
    // Moving the clock between draft and booking separates two times that would otherwise be
    // equal: datum keeps the time of the draft, while erstelltAm is the moment of the click.
    Clock::advance(60000);
    const qint64 zaehler = projekte->changeCounter();
    kind<QPushButton>(v, "buchenKnopf")->click();

    // A booking is exactly one change in the store. A second step, such as a separate write for
    // the creation time, would raise the counter by two.
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    ASSERT_EQ(gespeichert(web.id).zeitEingang.size(), 1u);
    const Taetigkeit gebucht = gespeichert(web.id).zeitEingang[0];
    EXPECT_EQ(gebucht.id, entwurfsId);
    EXPECT_EQ(gebucht.datum, entwurfsDatum);
    EXPECT_EQ(gebucht.erstelltAm, Date::now());
    EXPECT_DOUBLE_EQ(gebucht.stunden, 0.5);
    EXPECT_EQ(gebucht.personId, ich.id);
    // The booked project is remembered in the user defaults, where the next form finds it as its
    // first choice.
    EXPECT_EQ(UserDefaults::shared().stringValue(QStringLiteral("zeitZuletztProjekt")), web.id);
    // A fresh draft; the choices stay.
    EXPECT_NE(v.entwurf().id, entwurfsId);
    // The fresh draft starts at zero hours, which is why the button is off again although project
    // and person are still set.
    EXPECT_EQ(v.entwurf().stunden, 0.0);
    EXPECT_EQ(v.entwurf().personId, ich.id);
    EXPECT_EQ(v.projektId(), web.id);
    EXPECT_FALSE(kind<QPushButton>(v, "buchenKnopf")->isEnabled());

    // On a task, with a person chosen in the draft: the person stays.
    const Person ben = fremd(QStringLiteral("Ben Kurz"));
    kind<QMenu>(v, "aufgabeMenu")->popup({0, 0});
    kind<QMenu>(v, "aufgabeMenu")->hide();
    EXPECT_EQ(menuTexte(*kind<QMenu>(v, "aufgabeMenu")), (QStringList{"— ohne Aufgabe (Eingang)", "—", "Konzept"}));
    menuEintrag(*kind<QMenu>(v, "aufgabeMenu"), QStringLiteral("Konzept"))->trigger();
    EXPECT_TRUE(kind<ZeitHinweis>(v, "eingangHinweis")->isHidden());
    // The draft would otherwise carry the linked person, so choosing Ben shows that the booking
    // takes the person from the draft and not from the account.
    menuEintrag(*kind<QMenu>(kind<TaetigkeitZeile>(v, "entwurfsZeile"), "personMenu"), QStringLiteral("Ben Kurz"))->trigger();
    stundenTippen(v, QStringLiteral("1,25"));
    kind<QPushButton>(v, "buchenKnopf")->click();
    const auto& aufTask = gespeichert(web.id).aufgaben.back().taetigkeiten;
    ASSERT_EQ(aufTask.size(), 1u);
    EXPECT_EQ(aufTask[0].personId, ben.id);
    EXPECT_DOUBLE_EQ(aufTask[0].stunden, 1.25);
    // The sum stays at the 0.5 hours of the first booking. With Ben's 1.25 it would read 1,75.
    EXPECT_EQ(kind<QLabel>(v, "summe")->text(), "heute 0,50 h") << "another person's booking is not among the own ones";
}

// The title has 8 + 20 × 22 = 448 characters. A label asking for the width of its whole text would
// push the window far beyond the limit checked here, so the row has to cut the text and keep the
// full one in its tool tip.
TEST_F(NachtragenTest, ALongOriginInTodaysListEndsInAnEllipsisAndKeepsTheWindowNarrow)
{
    anmelden();
    const QString lang = QStringLiteral("Konzept ") + QStringLiteral("mit sehr langem Titel ").repeated(20);
    EXPECT_TRUE(projekte->aendern(web.id, [&](Project& p) { p.aufgaben.back().titel = lang; }));
    ZeitNachtragenView v(umgebung(), true);
    v.waehleProjekt(web.id);
    kind<QMenu>(v, "aufgabeMenu")->popup({0, 0});
    kind<QMenu>(v, "aufgabeMenu")->hide();
    menuEintrag(*kind<QMenu>(v, "aufgabeMenu"), Kit::woertlich(lang))->trigger();
    stundenTippen(v, QStringLiteral("1"));
    kind<QPushButton>(v, "buchenKnopf")->click();
    ASSERT_EQ(heuteZeilen(v).size(), 1u);
    // The ellipsis depends on the width the row really gets, and the layout settles that when the
    // view is shown.
    v.show();
    auto* zeile = heuteZeilen(v).front()->findChild<GekuerzteZeile*>(QStringLiteral("herkunftText"));
    ASSERT_TRUE(zeile);
    EXPECT_LT(v.sizeHint().width(), 600);
    EXPECT_TRUE(zeile->text().endsWith(u'…')) << zeile->text().toStdString();
    EXPECT_EQ(zeile->toolTip(), QStringLiteral("Website · ") + lang);
    EXPECT_TRUE(kind<QToolButton>(v, "aufgabeKnopf")->text().endsWith(u'…')) << "the chosen task's button, too";
    EXPECT_EQ(kind<QToolButton>(v, "aufgabeKnopf")->toolTip(), lang);
}

// The element of kind termin and the one with status abgenommen must be missing from the menu. The
// others follow their numbers and not the order they were added in, which was "Thema",
// "Meilenstein", then the untitled one.
TEST_F(NachtragenTest, TaskMenuOffersOpenElementsByNumber)
{
    Project p = projekt(QStringLiteral("Messe"), "2026-07-03 09:00");
    aufgabe(p, QStringLiteral("Termin"), ProjektAufgabe::Art::termin);
    aufgabe(p, QStringLiteral("Abgenommen"), ProjektAufgabe::Art::task, ProjektAufgabe::Status::abgenommen);
    aufgabe(p, QStringLiteral("Thema"), ProjektAufgabe::Art::topic);
    aufgabe(p, QStringLiteral("Meilenstein"), ProjektAufgabe::Art::milestone);
    aufgabe(p, QString());
    // Numbers by hand: topic 3, milestone 1, task 2.
    for (ProjektAufgabe& a : p.aufgaben)
        a.nummer = a.titel == u"Thema" ? 3 : a.titel == u"Meilenstein" ? 1 : a.titel.isEmpty() ? 2 : a.nummer + 10;
    // The numbers were changed in the local copy only, so the project has to be handed to the
    // store before the view reads it.
    projekte->update(p);
    ZeitNachtragenView v(umgebung(), true);
    v.waehleProjekt(p.id);
    kind<QMenu>(v, "aufgabeMenu")->popup({0, 0});
    kind<QMenu>(v, "aufgabeMenu")->hide();
    EXPECT_EQ(menuTexte(*kind<QMenu>(v, "aufgabeMenu")),
              (QStringList{"— ohne Aufgabe (Eingang)", "—", "Meilenstein", "(ohne Titel)", "Thema"}));
    EXPECT_EQ(menuEintrag(*kind<QMenu>(v, "aufgabeMenu"), QStringLiteral("Meilenstein"))->property("symbol"), "flag.checkered");
    // The check mark sits on the current choice, which is "no task" right after a project has been
    // chosen.
    EXPECT_EQ(menuEintrag(*kind<QMenu>(v, "aufgabeMenu"), QStringLiteral("— ohne Aufgabe (Eingang)"))->property("symbol"), "checkmark");

    kind<QMenu>(v, "projektMenu")->popup({0, 0});
    kind<QMenu>(v, "projektMenu")->hide();
    // The newer project comes first: "Messe" is dated 3 July, "Website" 2 July.
    EXPECT_EQ(menuTexte(*kind<QMenu>(v, "projektMenu")), (QStringList{"Messe", "Website"}));
}

// The fixture's today is 29 July 2026. Of the four entries, the own one of 1.5 hours and the
// unassigned one of 0.25 count and give 1,75 h. Ben's 3.0 hours belong to someone else, and the
// 2.0 hours lie on the day before.
TEST_F(NachtragenTest, TodaysListShowsOwnAndUnassignedBookingsWithTheirOriginAndEditsInPlace)
{
    const Person ich = anmelden();
    const Person ben = fremd(QStringLiteral("Ben Kurz"));
    EXPECT_TRUE(projekte->aendern(web.id, [&](Project& p) {
        p.aufgaben.back().taetigkeiten.push_back(eintrag(1.5, ortszeit("2026-07-29 09:00"), ich.id));
        p.zeitEingang.push_back(eintrag(0.25, ortszeit("2026-07-29 08:00")));
        p.zeitEingang.push_back(eintrag(3.0, ortszeit("2026-07-29 07:00"), ben.id));
        p.zeitEingang.push_back(eintrag(2.0, ortszeit("2026-07-28 09:00"), ich.id));
    }));
    ZeitNachtragenView zu(umgebung(), false);
    EXPECT_EQ(kind<QLabel>(zu, "summe")->text(), "heute 1,75 h") << "the header sums while closed";
    EXPECT_TRUE(kind<QWidget>(zu, "heuteBlock")->isHidden());

    ZeitNachtragenView v(umgebung(), true);
    // Later times come first, so the task's entry of 09:00 stands above the inbox entry of 08:00.
    EXPECT_EQ(herkunft(v), (QStringList{"folder Website · Konzept", "tray Website"}));

    // The hours of a row go into the project at once; its date moves it off the list.
    TaetigkeitZeile* erste = heuteZeilen(v)[0];
    // Here setText and editingFinished are enough, without textEdited. The new sum is 2.0 + 0.25 =
    // 2.25 hours.
    erste->stundenFeld()->setText(QStringLiteral("2"));
    Q_EMIT erste->stundenFeld()->editingFinished();
    EXPECT_DOUBLE_EQ(gespeichert(web.id).aufgaben.back().taetigkeiten[0].stunden, 2.0);
    EXPECT_EQ(kind<QLabel>(v, "summe")->text(), "heute 2,25 h");
    // The second row is the inbox entry. Moved to 28 July it is no longer a booking of today, so
    // its row leaves the list.
    kind<QDateEdit>(heuteZeilen(v)[1], "datumFeld")->setDate(QDate(2026, 7, 28));
    EXPECT_EQ(herkunft(v), (QStringList{"folder Website · Konzept"}));

    // Discarding after the question removes the entry from its task.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    // The answer has to be set before the click, since the question is asked during it. The reset
    // afterwards keeps the answer from reaching a later question.
    kind<QToolButton>(heuteZeilen(v)[0], "loeschKnopf")->click();
    ModalQuestion::reset();
    EXPECT_TRUE(gespeichert(web.id).aufgaben.back().taetigkeiten.empty());
    // Ben's booking is still in the inbox, but with an account linked it does not count, so the
    // whole block disappears.
    EXPECT_TRUE(kind<QWidget>(v, "heuteBlock")->isHidden());

    // Without a linked person every person's booking of the day shows.
    sync->setKonto(std::nullopt);
    // Ben's 3.0 hours are now the one booking left on 29 July; the two other inbox entries are
    // dated 28 July. The open view follows the change of account by itself.
    EXPECT_EQ(herkunft(v), (QStringList{"tray Website"}));
    EXPECT_EQ(kind<QToolButton>(heuteZeilen(v)[0], "personKnopf")->text(), "Ben Kurz");
}

// Compares the row widgets by pointer, not just their texts: a row built anew would look the same
// but lose the focus and the cursor of someone typing in it.
TEST_F(NachtragenTest, AMovedOrAssignedBookingKeepsItsRowAndTheFocusStaysWithIt)
{
    const Person ich = anmelden();
    const Taetigkeit frueh = eintrag(1.0, ortszeit("2026-07-29 07:00"), ich.id);
    const Taetigkeit mittag = eintrag(2.0, ortszeit("2026-07-29 12:00"), ich.id);
    const Taetigkeit abend = eintrag(0.5, ortszeit("2026-07-29 17:00"), ich.id);
    EXPECT_TRUE(projekte->aendern(web.id, [&](Project& p) { p.zeitEingang = {frueh, mittag, abend}; }));
    ZeitNachtragenView v(umgebung(), true);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    // The latest booking comes first, so vorher[0] is the evening, vorher[1] midday and vorher[2]
    // the early one.
    const std::vector<TaetigkeitZeile*> vorher = heuteZeilen(v);
    ASSERT_EQ(vorher.size(), 3u);
    QPlainTextEdit* notiz = kind<QPlainTextEdit>(vorher[2], "notizFeld");
    notiz->setFocus();
    QTest::keyClicks(notiz, QStringLiteral("Kran"));
    // The note is stored while the field still has the focus; no Return and no change of focus is
    // needed.
    EXPECT_EQ(gespeichert(web.id).zeitEingang[0].notiz, QStringLiteral("Kran"));

    // Another writer moves the early booking past the evening and assigns the midday one to a task.
    EXPECT_TRUE(projekte->aendern(web.id, [&](Project& p) {
        // Index 0 is the early booking and index 1 the midday one. The midday entry is copied to
        // the task before it is erased from the inbox, since erasing first would shift the evening
        // entry to index 1.
        p.zeitEingang[0].datum = ortszeit("2026-07-29 18:00");
        p.aufgaben.back().taetigkeiten.push_back(p.zeitEingang[1]);
        p.zeitEingang.erase(p.zeitEingang.begin() + 1);
    }));
    // The pending events run before the list is read, so that an update the view has put off is
    // included.
    QCoreApplication::processEvents();
    // By time the list now reads 18:00, 17:00, 12:00, which are the former rows 2, 0 and 1.
    EXPECT_EQ(heuteZeilen(v), (std::vector{vorher[2], vorher[0], vorher[1]}));
    EXPECT_EQ(herkunft(v), (QStringList{"tray Website", "tray Website", "folder Website · Konzept"}));
    EXPECT_TRUE(notiz->hasFocus());
    EXPECT_EQ(notiz->toPlainText(), QStringLiteral("Kran"));

    // The assigned booking's row writes to its new place, on leaving the field.
    QLineEdit* stunden = vorher[1]->stundenFeld();
    stunden->setFocus();
    stunden->selectAll();
    QTest::keyClicks(stunden, QStringLiteral("3"));
    // Moving the focus away ends the editing of the hours, and that is when the row writes them.
    notiz->setFocus();
    // One entry on the task and two in the inbox show that the row changed the moved booking
    // itself and neither added a second one nor wrote to its old place.
    ASSERT_EQ(gespeichert(web.id).aufgaben.back().taetigkeiten.size(), 1u);
    EXPECT_DOUBLE_EQ(gespeichert(web.id).aufgaben.back().taetigkeiten[0].stunden, 3.0);
    EXPECT_EQ(gespeichert(web.id).zeitEingang.size(), 2u);
}

TEST_F(NachtragenTest, RememberedProjectIsChosenAndAVanishedOneBooksNothing)
{
    UserDefaults::shared().setString(QStringLiteral("zeitZuletztProjekt"), web.id);
    ZeitNachtragenView v(umgebung(), true);
    EXPECT_EQ(v.projektId(), web.id);
    EXPECT_EQ(kind<QToolButton>(v, "projektKnopf")->text(), "Website");
    // With hours and a project the draft is ready to be booked, so only the disappearance of the
    // project can hold it back below.
    stundenTippen(v, QStringLiteral("2"));

    SessionStore sitzungen;
    projekte->remove(*projekte->project(web.id), sitzungen);
    EXPECT_EQ(kind<QToolButton>(v, "projektKnopf")->text(), "wählen …");
    // The button stays on because the form still holds an id and hours. It is the click that finds
    // no project, and it must leave the store's counter as it was.
    EXPECT_TRUE(kind<QPushButton>(v, "buchenKnopf")->isEnabled());
    const qint64 zaehler = projekte->changeCounter();
    kind<QPushButton>(v, "buchenKnopf")->click();
    EXPECT_EQ(projekte->changeCounter(), zaehler);
    EXPECT_DOUBLE_EQ(v.entwurf().stunden, 2.0) << "the draft stays";
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// The booking date typed key by key with its separators, as its display
// shows it and in the common written forms, in each language: each row is
// stored as the day it names, or refused at the field with a message while
// the stored day stays. A two-digit year is the one nearest today.
TEST_F(NachtragenTest, ABookingDateTypedInItsWrittenFormsIsStoredAsMeant)
{
    struct Zeile {
        const char* getippt;
        QDate tag;           // invalid: refused
        const char* meldung; // the message when refused
    };
    // The day that most written forms in both tables stand for. It lies in the year after the
    // fixture's today, so the two-digit year has to be resolved to 2027.
    const QDate ziel(2027, 1, 21);
    struct Sprache {
        bool englisch;
        std::vector<Zeile> zeilen;
    };
    // In the German rows each accepted day differs from the one stored before it (21 January, 5
    // January, 21 January, 24 December and so on), so a field that ignored the keys would be
    // noticed. Refused rows come last: a day the month does not have, numbers out of range, or the
    // order of the other language, as in "21/01/27", where 21 would be the month.
    const Sprache sprachen[] = {
        {false,
         {{"21.01.27", ziel, ""},
          {"5.1.27", QDate(2027, 1, 5), ""},
          {"21.1.27", ziel, ""},
          {"24.12.26", QDate(2026, 12, 24), ""},
          {"21.01.2027", ziel, ""},
          {"16.12.26", QDate(2026, 12, 16), ""},
          {"210127", ziel, ""},
          {"05.01.27", QDate(2027, 1, 5), ""},
          {"21012027", ziel, ""},
          {"31.02.27", {}, "„31.02.27“ ist kein Datum — z. B. 29.07.26"},
          {"99.99.99", {}, "„99.99.99“ ist kein Datum — z. B. 29.07.26"},
          {"01/21/27", {}, "„01/21/27“ ist kein Datum — z. B. 29.07.26"}}},
        {true,
         {{"01/21/27", ziel, ""},
          {"12/16/26", QDate(2026, 12, 16), ""},
          {"1/21/27", ziel, ""},
          {"1/5/27", QDate(2027, 1, 5), ""},
          {"1/21/2027", ziel, ""},
          {"12/24/26", QDate(2026, 12, 24), ""},
          {"012127", ziel, ""},
          {"21.01.27", ziel, ""}, // dots put the day first in any language
          {"21/01/27", {}, "“21/01/27” is not a date — e.g. 7/29/26"},
          {"2/30/27", {}, "“2/30/27” is not a date — e.g. 7/29/26"}}},
    };
    for (const Sprache& sprache : sprachen) {
        // Holds the switch to English for one pass of the loop. It is declared before the view, so
        // the view is built after the switch and destroyed before the language goes back.
        std::optional<test::Englisch> englisch;
        if (sprache.englisch)
            englisch.emplace();
        ZeitNachtragenView v(umgebung(), true);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        auto* feld = kind<QDateEdit>(kind<TaetigkeitZeile>(v, "entwurfsZeile"), "datumFeld");
        for (const Zeile& z : sprache.zeilen) {
            SCOPED_TRACE(z.getippt);
            // Read before typing, because a refused row is expected to leave exactly this day in
            // the draft.
            const QDate vorher = v.entwurf().datum.toDateTime().toLocalTime().date();
            tippen(feld, QString::fromUtf8(z.getippt));
            // The draft stores a moment, not a day. It is converted to local time first, since
            // near midnight the day in UTC can be a different one.
            const QDate gespeichert = v.entwurf().datum.toDateTime().toLocalTime().date();
            EXPECT_EQ(gespeichert, z.tag.isValid() ? z.tag : vorher);
            EXPECT_EQ(FeldHinweis::text(feld), QString::fromUtf8(z.meldung));
            if (!z.tag.isValid())
                EXPECT_EQ(feld->text(), QString::fromUtf8(z.getippt)) << "the refused text stays to be corrected";
        }
        // Left with a refused text, the field shows the stored day again.
        feld->clearFocus();
        EXPECT_EQ(feld->date(), v.entwurf().datum.toDateTime().toLocalTime().date());
    }
}

// "Buchen" clicked straight from a booking date that is no date books
// nothing: the field gets its text, message and the keyboard back.
TEST_F(NachtragenTest, ADateThatIsNoDateHoldsTheBooking)
{
    anmelden();
    ZeitNachtragenView v(umgebung(), true);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    kind<QMenu>(v, "projektMenu")->popup({0, 0});
    kind<QMenu>(v, "projektMenu")->hide();
    menuEintrag(*kind<QMenu>(v, "projektMenu"), QStringLiteral("Website"))->trigger();
    stundenTippen(v, QStringLiteral("2"));
    auto* feld = kind<QDateEdit>(kind<TaetigkeitZeile>(v, "entwurfsZeile"), "datumFeld");
    // The date is typed without Return, so the field has not yet judged it when the button is
    // clicked.
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, QStringLiteral("31.02.27"));
    auto* buchen = kind<QPushButton>(v, "buchenKnopf");
    // Were the button off, the empty inbox below would prove nothing about the date.
    ASSERT_TRUE(buchen->isEnabled());
    buchen->setFocus(Qt::MouseFocusReason); // as the press of a click moves it
    QTest::mouseClick(buchen, Qt::LeftButton);
    EXPECT_TRUE(gespeichert(web.id).zeitEingang.empty());
    // Merely leaving the field would bring back the stored day, as the test before shows. After a
    // held booking the refused text has to return, so that the user can correct it.
    EXPECT_EQ(feld->findChild<QLineEdit*>()->text(), QStringLiteral("31.02.27"));
    EXPECT_EQ(FeldHinweis::text(feld), QStringLiteral("„31.02.27“ ist kein Datum — z. B. 29.07.26"));
    EXPECT_TRUE(feld->hasFocus());
}

// The hours of "Zeit nachtragen" typed key by key in each language: a number
// in the language's form is taken and enables "Buchen"; the other language's
// decimal separator is named at the field with the number meant, and neither
// resets the hours nor takes them. Hours and minutes ("1:30") are hours too,
// and the unit the field shows may follow the number.
TEST_F(NachtragenTest, HoursTypedInEachLanguageAreTakenOrNamedAtTheField)
{
    struct Zeile {
        const char* getippt;
        // A negative number marks a refused row, since no accepted row needs one.
        double stunden; // < 0: refused
        const char* meldung;
    };
    struct Sprache {
        bool englisch;
        std::vector<Zeile> zeilen;
    };
    // Minutes count as sixtieths: "1:30" is 1 + 30/60 = 1.5, "0:45" is 0.75 and "2:15" is 2.25,
    // while "1:75" is refused because an hour has no 75th minute. "1.5" and "1,5" change sides
    // between the languages: what one takes, the other refuses with the right form in its message.
    const Sprache sprachen[] = {
        {false,
         {{"1,5", 1.5, ""},
          {"2", 2.0, ""},
          {"0,25", 0.25, ""},
          {"1:30", 1.5, ""},
          {"1.5", -1, "„1.5“ ist hier keine Zahl — schreibe 1,5"},
          {"3,5h", 3.5, ""},
          {"0:45 h", 0.75, ""},
          {"1,5 Std.", 1.5, ""},
          {"2 Tage", -1, "„2 Tage“ ist keine Zahl"},
          {"1:75", -1, "„1:75“ ist keine Zahl"},
          {"nan", -1, "„nan“ ist keine Zahl"}}},
        {true,
         {{"1.5", 1.5, ""},
          {"2", 2.0, ""},
          {"1,5", -1, "“1,5” is not a number here — use 1.5"},
          {"0,25", -1, "“0,25” is not a number here — use 0.25"},
          {"0.75", 0.75, ""},
          {"2:15", 2.25, ""},
          {"1.25 hrs", 1.25, ""},
          {"abc", -1, "“abc” is not a number"}}},
    };
    for (const Sprache& sprache : sprachen) {
        std::optional<test::Englisch> englisch;
        if (sprache.englisch)
            englisch.emplace();
        ZeitNachtragenView v(umgebung(), true);
        // A project has to be chosen first, or the button would stay off for any hours and the
        // check on it could not hold.
        v.waehleProjekt(web.id);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        ZahlFeld* feld = kind<TaetigkeitZeile>(v, "entwurfsZeile")->stundenFeld();
        for (const Zeile& z : sprache.zeilen) {
            SCOPED_TRACE(z.getippt);
            const double vorher = v.entwurf().stunden;
            tippen(feld, QString::fromUtf8(z.getippt));
            // The exact comparison of doubles works because the accepted values in the tables are
            // multiples of a quarter, which binary floating point holds without rounding.
            EXPECT_EQ(v.entwurf().stunden, z.stunden >= 0 ? z.stunden : vorher);
            EXPECT_EQ(FeldHinweis::text(feld), QString::fromUtf8(z.meldung));
            // This demands the button for accepted rows only. After a refused row the earlier
            // hours still stand, so its state says nothing about the refused text.
            EXPECT_TRUE(kind<QPushButton>(v, "buchenKnopf")->isEnabled() || z.stunden < 0);
            if (z.stunden < 0)
                EXPECT_EQ(feld->text(), QString::fromUtf8(z.getippt)) << "the refused text stays to be corrected";
        }
        feld->clearFocus();
        // Both tables end with a refused text, so the field has to go back to the last accepted
        // hours: 1.5 in German and 1.25 in English.
        EXPECT_EQ(feld->text(), ZahlText::kurz(v.entwurf().stunden)) << "left, the field shows the stored hours";
    }
}

} // namespace
} // namespace kx
