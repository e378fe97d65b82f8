/*
 * Tests taking over a mail as a task, from loading it to what ends up on disk. A mail reaches the
 * sheet through the file dialog, a drop, raw data or typing; reading runs in the background, so
 * tests wait until laedt() is false before they look at the form. The chosen target then decides
 * the result: a new loose to-do, a new project task, or a reference added to an existing task.
 * Results are read back through freshly opened stores, so they show what was saved and not what is
 * in memory.
 */
#include "support/Kind.h"
#include "ui/workspace/MailUebernahmeView.h"

#include "base/Clock.h"
#include "base/Fadenpool.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Kit.h"
#include "ui/meeting/WachsFeld.h"
#include "ui/workspace/DailyTodoView.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using Ziel = MailUebernahmeView::Ziel;

// Sender and body are encoded in different ways, so a correct form proves that both were decoded:
// =C3=BC, for one, has to come out as ü. There is no Date header; the date expected below is the
// day the fixture's clock is pinned to.
const QByteArray mailDatei = "From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <jm@x.de>\r\n"
                             "Subject: Angebot & Termin\r\n"
                             "Message-ID: <abc.1@x.de>\r\n"
                             "Content-Type: text/plain; charset=utf-8\r\n"
                             "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                             "Bitte bis Freitag pr=C3=BCfen.\r\n";
// Two lines: sender with date, then the link, which is the Message-ID without its angle brackets
// behind "mid:".
const QString kopfGeladen = u"Aus Mail von Jörg Müller <jm@x.de> am 10. März 2026\nmid:abc.1@x.de"_s;

class MailUebernahmeTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // This day appears in the texts the tests expect, so changing it means changing them as
        // well.
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
        sync = std::make_unique<SyncEngine>();
    }

    void TearDown() override
    {
        // The list was given references to both stores and the sync engine, so it goes first, and
        // its sheet with it.
        liste.reset();
        sync.reset();
        personen.reset();
        projects.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    DailyTodoView& tagesliste()
    {
        // Replaces a list from an earlier call. It is shown because isVisible() on its children is
        // false as long as their window is hidden.
        liste = std::make_unique<DailyTodoView>(
            DailyTodoView::Umgebung{*personen, *projects, *sync, UserDefaults::shared()},
            TodoFilter{.art = TodoFilter::Art::offen}, DailyTodoView::Aktionen{});
        liste->resize(1000, 800);
        liste->show();
        return *liste;
    }

    MailUebernahmeView& sheet()
    {
        // Uses the list a test has already opened, or opens one. The sheet belongs to the list:
        // the reference is good until the sheet closes, and the next call opens a new one.
        if (!liste)
            tagesliste();
        test::kind<QPushButton>(liste, "ausMailKnopf")->click();
        MailUebernahmeView* s = liste->mailSheet();
        EXPECT_NE(s, nullptr);
        return *s;
    }

    QString datei(const QString& name, const QByteArray& bytes)
    {
        // Written below the test's own folder. Using a name again overwrites the file, and the
        // content is complete on return because QFile closes when it goes out of scope.
        const QString pfad = QDir(env().root()).filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return pfad;
    }

    // The helpers that use ASSERT_ return void because the macro leaves the function with a plain
    // return.
    static void geladenAbwarten(MailUebernahmeView& s) { ASSERT_TRUE(test::warteBis([&] { return !s.laedt(); })); }

    static void waehle(QComboBox* box, const QVariant& daten)
    {
        // Searches by the stored value, not the text shown; findData() gives -1 when there is no
        // such entry.
        const int i = box->findData(daten);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        // A change of index from code does not send activated(), so the user's choice is completed
        // by hand.
        Q_EMIT box->activated(i);
    }

    static void ablegen(QWidget* ziel, QMimeData& mime)
    {
        const QPointF mitte = QRectF(ziel->rect()).center();
        // Qt delivers a drop only to a widget that accepted the drag when it entered, so both
        // events are sent in that order and the first has to be accepted. The mime data stays with
        // the caller.
        QDragEnterEvent rein(mitte.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ziel, &rein);
        ASSERT_TRUE(rein.isAccepted());
        QDropEvent drop(mitte, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ziel, &drop);
    }

    Project projektMitAufgaben(const QString& name)
    {
        Clock::advance(1000); // project ids come from the clock
        const QString id = projects->create(name).id;
        // The milestone sits between the two tasks, so a position in aufgaben is not the position
        // in a list of tasks alone: "Zweite" has index 2 here but is the second task.
        EXPECT_TRUE(projects->aendern(id, [](Project& p) {
            for (const auto& [titel, art] : {std::pair{u"Erste"_s, ProjektAufgabe::Art::task},
                                             std::pair{u"Meilenstein"_s, ProjektAufgabe::Art::milestone},
                                             std::pair{u"Zweite"_s, ProjektAufgabe::Art::task}}) {
                ProjektAufgabe a;
                a.id = QUuid::createUuid();
                a.titel = titel;
                a.art = art;
                p.aufgaben.push_back(a);
            }
        }));
        // Read again after the change, so the copy holds the tasks together with the numbers they
        // were given, which are not set here.
        return *projects->project(id);
    }

    std::vector<LoseAufgabe> gespeicherteTodos()
    {
        // Pending changes are written first; a second store then reads them from disk, independent
        // of the one in memory.
        personen->flush();
        PersonStore frisch;
        return frisch.loseAufgaben();
    }

    Project gespeichertesProjekt(const QString& id)
    {
        projects->flush();
        ProjectStore frisch;
        const Project* p = frisch.project(id);
        EXPECT_NE(p, nullptr);
        // An empty project keeps the test running after the failure has been recorded.
        return p ? *p : Project{};
    }

    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<SyncEngine> sync;
    std::unique_ptr<DailyTodoView> liste;
};

TEST_F(MailUebernahmeTest, FileDialogLoadsTheMailAndAFailureKeepsTheForm)
{
    DailyTodoView& l = tagesliste();
    EXPECT_EQ(test::kind<QPushButton>(l, "ausMailKnopf")->toolTip(), u"Eine Mail als Aufgabe übernehmen (Mail-Datei oder einfügen)"_s);
    MailUebernahmeView& s = sheet();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(test::kind<QPushButton>(s, "ladenKnopf")->text(), u"Aus Mail-Datei laden …"_s);
    EXPECT_FALSE(test::kind<QWidget>(s, "hinweisBereich")->isVisible());
    // Nothing can be taken over yet, as the subject is still empty.
    EXPECT_FALSE(test::kind<QPushButton>(s, "uebernehmenKnopf")->isEnabled());

    // Typed text is replaced as a whole by the loaded mail.
    QTest::keyClicks(test::kind<QLineEdit>(s, "betreffFeld"), u"getippt"_s);
    QString antwort = datei(u"angebot.eml"_s, mailDatei);
    // Stands in for the file dialog. It captures antwort by reference, so assigning a new path
    // below decides what the next click "chooses".
    s.setDateiWahl([&] { return antwort; });
    test::kind<QPushButton>(s, "ladenKnopf")->click();
    geladenAbwarten(s);
    EXPECT_EQ(test::kind<QLineEdit>(s, "absenderFeld")->text(), u"Jörg Müller <jm@x.de>"_s);
    EXPECT_EQ(test::kind<QLineEdit>(s, "betreffFeld")->text(), u"Angebot & Termin"_s);
    EXPECT_EQ(test::kind<WachsFeld>(s, "inhaltFeld")->text(), u"Bitte bis Freitag prüfen."_s);
    EXPECT_EQ(s.bezug().url, u"mid:abc.1@x.de"_s);
    EXPECT_TRUE(test::kind<QPushButton>(s, "uebernehmenKnopf")->isEnabled());
    EXPECT_FALSE(test::kind<QWidget>(s, "ladeAnzeige")->isVisible());

    // A failed load shows the reason in orange and keeps the loaded mail.
    for (const QByteArray& kaputt : {QByteArray(), QByteArray("kein Kopf, nur Text")}) {
        antwort = datei(u"kaputt.eml"_s, kaputt);
        test::kind<QPushButton>(s, "ladenKnopf")->click();
        geladenAbwarten(s);
        EXPECT_TRUE(test::kind<QWidget>(s, "hinweisBereich")->isVisible());
        EXPECT_EQ(test::kind<QLabel>(s, "hinweisText")->text(), u"Die Mail konnte nicht gelesen werden."_s);
        EXPECT_EQ(test::kind<QLabel>(s, "hinweisText")->palette().color(QPalette::WindowText), Kit::colour(Kit::Role::orange, s.palette()));
        EXPECT_EQ(test::kind<QLineEdit>(s, "betreffFeld")->text(), u"Angebot & Termin"_s);
        EXPECT_EQ(s.bezug().url, u"mid:abc.1@x.de"_s);
    }
    antwort = QDir(env().root()).filePath(u"fehlt.eml"_s);
    test::kind<QPushButton>(s, "ladenKnopf")->click();
    geladenAbwarten(s);
    // Compares the beginning alone, as the reason that follows comes from outside the sheet.
    EXPECT_TRUE(test::kind<QLabel>(s, "hinweisText")->text().startsWith(u"Mail-Datei nicht lesbar: "_s));

    // A dialog closed without a choice changes nothing; the next good load clears the message.
    antwort.clear();
    test::kind<QPushButton>(s, "ladenKnopf")->click();
    // No wait here: an empty choice starts no read at all, and the message of the failed load
    // before it stays.
    EXPECT_FALSE(s.laedt());
    EXPECT_TRUE(s.hinweis().has_value());
    antwort = datei(u"angebot.eml"_s, mailDatei);
    test::kind<QPushButton>(s, "ladenKnopf")->click();
    geladenAbwarten(s);
    EXPECT_FALSE(s.hinweis().has_value());
    EXPECT_FALSE(test::kind<QWidget>(s, "hinweisBereich")->isVisible());
}

TEST_F(MailUebernahmeTest, DropsOfAFileOrMessageDataFillTheSheet)
{
    const QString pfad = datei(u"angebot.eml"_s, mailDatei);

    // A file dropped onto the daily list opens the sheet filled in.
    DailyTodoView& l = tagesliste();
    QMimeData dateiDrop;
    dateiDrop.setUrls({QUrl::fromLocalFile(pfad)});
    // The path is offered as text as well, so a field that handled the drop itself would insert
    // it.
    dateiDrop.setText(pfad);
    ablegen(&l, dateiDrop);
    ASSERT_NE(l.mailSheet(), nullptr);
    MailUebernahmeView& s = *l.mailSheet();
    geladenAbwarten(s);
    EXPECT_EQ(test::kind<QLineEdit>(s, "betreffFeld")->text(), u"Angebot & Termin"_s);
    s.reject();
    // The list lets go of a rejected sheet a little later; waiting for that ensures the next
    // sheet() call opens a new one.
    ASSERT_TRUE(test::warteBis([&] { return l.mailSheet() == nullptr; }));

    // Message data dropped onto the sheet, and a file dropped onto one of its
    // fields, fill the form; the field does not take the path as text.
    QMimeData daten;
    // A different word in the subject tells this load from the others, so a form left unchanged
    // cannot pass for a loaded one.
    daten.setData(u"message/rfc822"_s, QByteArray(mailDatei).replace("Angebot", "Daten"));
    MailUebernahmeView& s2 = sheet();
    ablegen(&s2, daten);
    geladenAbwarten(s2);
    EXPECT_EQ(test::kind<QLineEdit>(s2, "betreffFeld")->text(), u"Daten & Termin"_s);
    // Sent to the field itself, not to the sheet around it, since a line edit would take dropped
    // text by its own means.
    ablegen(test::kind<QLineEdit>(s2, "betreffFeld"), dateiDrop);
    geladenAbwarten(s2);
    EXPECT_EQ(test::kind<QLineEdit>(s2, "betreffFeld")->text(), u"Angebot & Termin"_s);

    // A mail program's promise of a local file is received as the project
    // screen receives it.
    QMimeData zusage;
    // The promise holds the encoded address of the file as bytes, not a list of URLs as an
    // ordinary file drop does.
    zusage.setData(u"application/x-moz-file-promise-url"_s, QUrl::fromLocalFile(pfad).toEncoded());
    QMimeData daten2;
    daten2.setData(u"message/rfc822"_s, QByteArray(mailDatei).replace("Angebot", "Zwischen"));
    ablegen(&s2, daten2);
    geladenAbwarten(s2);
    // The form already showed "Angebot & Termin" before; without this step in between, the check
    // after the promise would be true from the start.
    ASSERT_EQ(test::kind<QLineEdit>(s2, "betreffFeld")->text(), u"Zwischen & Termin"_s);
    ablegen(&s2, zusage);
    // Waits for the text too, because laedt() alone can still be false while the promised file has
    // not been received.
    ASSERT_TRUE(test::warteBis([&] { return test::kind<QLineEdit>(s2, "betreffFeld")->text() == u"Angebot & Termin"_s && !s2.laedt(); }));

    // A promise of another kind or of a mail on a server, or a web address, brings no mail.
    QMimeData versprechen;
    versprechen.setData(u"application/x-moz-file-promise"_s, "x");
    QMimeData entfernt;
    entfernt.setData(u"application/x-moz-file-promise-url"_s, "imap://mail.example/INBOX;UID=7");
    QMimeData web;
    web.setUrls({QUrl(u"https://example.org/mail.eml"_s)});
    // (The promise from a server comes first: its answer comes later, and the form has no message yet.)
    ASSERT_FALSE(s2.hinweis().has_value());
    for (QMimeData* mime : {&entfernt, &versprechen, &web}) {
        ablegen(&s2, *mime);
        ASSERT_TRUE(test::warteBis([&] { return s2.hinweis().has_value(); }));
        EXPECT_EQ(test::kind<QLabel>(s2, "hinweisText")->text(),
                  u"Diese Mail kam nicht als Datei an — bitte als .eml speichern und hierher ziehen."_s);
        EXPECT_EQ(test::kind<QLineEdit>(s2, "betreffFeld")->text(), u"Angebot & Termin"_s);
    }
}

// While a mail is read the sheet says so beside a working "Abbrechen".
// Closing the sheet, or the window it belongs to as at the end of the
// program, stops the read: the program's end waits for the thread pool.
TEST_F(MailUebernahmeTest, ALongReadShowsItselfAndStopsWhenTheSheetGoes)
{
    // Atomic because the reader counts on a pool thread while the test reads on its own.
    std::atomic<int> gestoppt = 0;
    // Takes the place of the real reader and works until it is told to stop. The limit of 20
    // seconds ends it even if no stop arrives, and such a run is not counted, so the test fails
    // instead of hanging.
    const auto langsam = [&gestoppt](QByteArrayView, std::stop_token halt) {
        const QDeadlineTimer frist(20'000);
        while (!halt.stop_requested() && !frist.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gestoppt += halt.stop_requested() ? 1 : 0;
        return MailLeser::Ergebnis(MailLeser::abgebrochen());
    };
    // The first pass leaves the list open, and the second opens its sheet from it. The order
    // matters, as the second pass destroys the list.
    for (const bool perAbbrechen : {true, false}) {
        SCOPED_TRACE(perAbbrechen ? "Abbrechen" : "Fenster geschlossen");
        MailUebernahmeView& s = sheet();
        s.setLeser(langsam);
        s.ladeDaten(mailDatei);
        EXPECT_TRUE(s.laedt());
        EXPECT_TRUE(test::kind<QWidget>(s, "ladeAnzeige")->isVisible());
        EXPECT_FALSE(test::kind<QPushButton>(s, "ladenKnopf")->isEnabled());
        EXPECT_TRUE(test::kind<QPushButton>(s, "abbrechenKnopf")->isEnabled());
        if (perAbbrechen) {
            test::kind<QPushButton>(s, "abbrechenKnopf")->click();
            EXPECT_EQ(liste->mailSheet(), nullptr);
        } else {
            // Takes the sheet along, so s must not be used from here on.
            liste.reset();
        }
        // The reader refers to gestoppt on this test's stack; waiting for the pool makes sure it
        // has counted and returned before the value is read.
        Fadenpool::allgemein().warten();
    }
    // One stop per pass, by button and by closing the window.
    EXPECT_EQ(gestoppt, 2);
}

TEST_F(MailUebernahmeTest, TakeOverNeedsASubjectAndTheTargetsChoice)
{
    const Project a = projektMitAufgaben(u"Alpha"_s);
    const Project b = projektMitAufgaben(u"Beta"_s);
    MailUebernahmeView& s = sheet();
    const auto betreff = [&](const QString& text) {
        // Emptied first, because typed keys are added to what the field already holds.
        test::kind<QLineEdit>(s, "betreffFeld")->clear();
        QTest::keyClicks(test::kind<QLineEdit>(s, "betreffFeld"), text);
    };
    // A disabled "Übernehmen" says what it waits for, beside it and on the button.
    const auto fehlt = [&] {
        const auto* hinweis = test::kind<QLabel>(s, "fehltHinweis");
        // Checks the pairing on each call: the tooltip repeats the hint beside the button and is
        // empty when the hint is hidden.
        EXPECT_EQ(test::kind<QPushButton>(s, "uebernehmenKnopf")->toolTip(), hinweis->isHidden() ? QString() : hinweis->text());
        return hinweis->isVisible() ? hinweis->text() : QString();
    };
    betreff(u" \t "_s);
    EXPECT_FALSE(s.istGueltig());
    EXPECT_EQ(fehlt(), u"Betreff eintragen, um zu übernehmen."_s);
    betreff(u"x"_s);
    EXPECT_TRUE(s.istGueltig());
    EXPECT_EQ(fehlt(), QString());

    // Changing the target swaps the choices shown: the context belongs to the loose to-do, the
    // project box to the other two. The subject stays valid throughout, so the hint moves on to
    // the missing project.
    s.zielKnopf(Ziel::projekt)->click();
    EXPECT_FALSE(test::kind<QComboBox>(s, "projektAuswahl")->isHidden());
    EXPECT_TRUE(test::kind<QComboBox>(s, "kontextAuswahl")->isHidden());
    EXPECT_FALSE(s.istGueltig());
    EXPECT_EQ(fehlt(), u"Projekt wählen, um zu übernehmen."_s);
    // The first entry is a prompt, not a project; while it is selected, taking over stays off.
    EXPECT_EQ(test::kind<QComboBox>(s, "projektAuswahl")->itemText(0), u"— wählen —"_s);
    waehle(test::kind<QComboBox>(s, "projektAuswahl"), a.id);
    EXPECT_TRUE(s.istGueltig());
    EXPECT_TRUE(test::kind<QPushButton>(s, "uebernehmenKnopf")->isEnabled());

    // The project chosen before is kept, so what is missing now is the task alone.
    s.zielKnopf(Ziel::aufgabe)->click();
    EXPECT_FALSE(s.istGueltig());
    EXPECT_EQ(fehlt(), u"Aufgabe wählen, um zu übernehmen."_s);
    // Tasks only: the milestone is not offered.
    QStringList titel;
    for (int i = 0; i < test::kind<QComboBox>(s, "aufgabeAuswahl")->count(); ++i)
        titel << test::kind<QComboBox>(s, "aufgabeAuswahl")->itemText(i);
    EXPECT_EQ(titel, (QStringList{u"— wählen —"_s, u"Erste"_s, u"Zweite"_s}));
    // Index 2 in the project is "Zweite"; index 1 is the milestone, which the box leaves out.
    waehle(test::kind<QComboBox>(s, "aufgabeAuswahl"), a.aufgaben[2].id);
    EXPECT_TRUE(test::kind<QPushButton>(s, "uebernehmenKnopf")->isEnabled());
    // Another project keeps the chosen task, but it is no task of that
    // project: taking over stays off until a task of it is chosen.
    waehle(test::kind<QComboBox>(s, "projektAuswahl"), b.id);
    EXPECT_FALSE(s.istGueltig());
    EXPECT_FALSE(test::kind<QPushButton>(s, "uebernehmenKnopf")->isEnabled());
    waehle(test::kind<QComboBox>(s, "projektAuswahl"), a.id);
    EXPECT_TRUE(test::kind<QPushButton>(s, "uebernehmenKnopf")->isEnabled());
    // Nothing was chosen again: the kept task became valid once its own project was back.
    EXPECT_EQ(test::kind<QComboBox>(s, "aufgabeAuswahl")->currentText(), u"Zweite"_s);
    // A wide blank is still blank (typed through the field's edit signal: the
    // test's key table has no such key).
    test::kind<QLineEdit>(s, "betreffFeld")->setText(u"\u2003"_s);
    Q_EMIT test::kind<QLineEdit>(s, "betreffFeld")->textEdited(test::kind<QLineEdit>(s, "betreffFeld")->text());
    EXPECT_FALSE(test::kind<QPushButton>(s, "uebernehmenKnopf")->isEnabled());
}

TEST_F(MailUebernahmeTest, FreeTargetPutsANumberedToDoFirst)
{
    LoseAufgabe alt = LoseAufgabe::neu();
    alt.titel = u"Alt"_s;
    // With one to-do already stored, the new one has to show both its place in front and its
    // number, 2.
    personen->setLoseAufgaben({alt});
    personen->save();

    MailUebernahmeView& s = sheet();
    // The file is written when the button asks for a path, not when this line runs.
    s.setDateiWahl([this] { return datei(u"angebot.eml"_s, mailDatei); });
    test::kind<QPushButton>(s, "ladenKnopf")->click();
    geladenAbwarten(s);
    // The box stores each context as the text of its enum value, so that text is what the search
    // needs.
    waehle(test::kind<QComboBox>(s, "kontextAuswahl"), enumQString(AufgabenKontext::akquise));
    test::kind<QPushButton>(s, "uebernehmenKnopf")->click();
    EXPECT_EQ(liste->mailSheet(), nullptr);

    const auto todos = gespeicherteTodos();
    ASSERT_EQ(todos.size(), 2u);
    const LoseAufgabe& neu = todos.front();
    EXPECT_EQ(neu.titel, u"Angebot & Termin"_s);
    // For a loose to-do the parts are kept apart: the body goes into the note, sender, date and
    // link into the history.
    EXPECT_EQ(neu.notiz, u"Bitte bis Freitag prüfen."_s);
    EXPECT_EQ(neu.kontext, AufgabenKontext::akquise);
    EXPECT_EQ(neu.nummer, 2);
    EXPECT_FALSE(neu.erledigt);
    // "bis Freitag" in the body is not turned into a due date.
    EXPECT_FALSE(neu.faellig.has_value());
    ASSERT_EQ(neu.verlauf.size(), 1u);
    EXPECT_EQ(neu.verlauf[0].text, kopfGeladen);
    EXPECT_EQ(todos[1].titel, u"Alt"_s);
}

TEST_F(MailUebernahmeTest, ProjectTargetAppendsATaskWithTheNextNumber)
{
    const Project p = projektMitAufgaben(u"Alpha"_s);
    // The highest number is taken over all tasks, the milestone included, as the new one has to
    // follow it.
    qint64 hoechste = 0;
    for (const ProjektAufgabe& a : p.aufgaben)
        hoechste = std::max(hoechste, a.nummer);
    ASSERT_GT(hoechste, 0);
    MailUebernahmeView& s = sheet();
    s.ladeDatei(datei(u"angebot.eml"_s, mailDatei));
    geladenAbwarten(s);
    s.zielKnopf(Ziel::projekt)->click();
    waehle(test::kind<QComboBox>(s, "projektAuswahl"), p.id);
    s.uebernehmen();
    EXPECT_EQ(liste->mailSheet(), nullptr);

    const Project gespeichert = gespeichertesProjekt(p.id);
    // The three from the helper and the new one, which is appended at the end.
    ASSERT_EQ(gespeichert.aufgaben.size(), 4u);
    const ProjektAufgabe& neu = gespeichert.aufgaben.back();
    EXPECT_EQ(neu.titel, u"Angebot & Termin"_s);
    EXPECT_EQ(neu.nummer, hoechste + 1);
    EXPECT_EQ(neu.quelle, u"Mail"_s);
    EXPECT_EQ(neu.art, ProjektAufgabe::Art::task);
    EXPECT_EQ(neu.status, ProjektAufgabe::Status::geplant);
    // A project task has it all in its notes: the header line, the link, a blank line, then the
    // body.
    EXPECT_EQ(neu.notizen, kopfGeladen + u"\n\nBitte bis Freitag prüfen."_s);
    ASSERT_EQ(neu.kontext.size(), 1u);
    const KontextRef& ref = neu.kontext[0];
    EXPECT_EQ(ref.art, KontextRef::Art::link);
    EXPECT_EQ(ref.titel, u"Mail: Angebot & Termin"_s);
    EXPECT_EQ(ref.url, u"mid:abc.1@x.de"_s);
    // The same text without the link line, as the link has its own field in url.
    EXPECT_EQ(ref.text, u"Aus Mail von Jörg Müller <jm@x.de> am 10. März 2026\n\nBitte bis Freitag prüfen."_s);
    EXPECT_EQ(ref.quelle, KontextRef::Quelle::manuell);
    EXPECT_TRUE(ref.bestaetigt);
}

TEST_F(MailUebernahmeTest, TaskTargetAddsAReferenceEachTime)
{
    const Project p = projektMitAufgaben(u"Alpha"_s);
    const QUuid ziel = p.aufgaben[0].id;
    // Taking over closes the sheet, so each round opens a new one and makes its choices again.
    for (int mal = 0; mal < 2; ++mal) {
        MailUebernahmeView& s = sheet();
        s.ladeDatei(datei(u"angebot.eml"_s, mailDatei));
        geladenAbwarten(s);
        s.zielKnopf(Ziel::aufgabe)->click();
        // A new sheet has no project chosen, and without one there are no tasks to pick from.
        EXPECT_FALSE(test::kind<QComboBox>(s, "aufgabeAuswahl")->isEnabled());
        waehle(test::kind<QComboBox>(s, "projektAuswahl"), p.id);
        EXPECT_TRUE(test::kind<QComboBox>(s, "aufgabeAuswahl")->isEnabled());
        waehle(test::kind<QComboBox>(s, "aufgabeAuswahl"), ziel);
        s.uebernehmen();
        EXPECT_EQ(liste->mailSheet(), nullptr);
    }
    const Project gespeichert = gespeichertesProjekt(p.id);
    // Still three tasks: this target extends an existing one and creates none.
    ASSERT_EQ(gespeichert.aufgaben.size(), 3u);
    const auto& kontext = gespeichert.aufgaben[0].kontext;
    ASSERT_EQ(kontext.size(), 2u);
    // The same mail taken over twice gives two references, each with its own id; they are not
    // merged although title and link agree.
    EXPECT_NE(kontext[0].id, kontext[1].id);
    for (const KontextRef& ref : kontext) {
        EXPECT_EQ(ref.titel, u"Mail: Angebot & Termin"_s);
        EXPECT_EQ(ref.url, u"mid:abc.1@x.de"_s);
    }
    // The other task is left as it was.
    EXPECT_TRUE(gespeichert.aufgaben[2].kontext.empty());
}

// A mail typed by hand has neither date nor link: no link line anywhere.
TEST_F(MailUebernahmeTest, HandTypedMailGivesNoLinkLine)
{
    const Project p = projektMitAufgaben(u"Alpha"_s);
    MailUebernahmeView& s = sheet();
    QTest::keyClicks(test::kind<QLineEdit>(s, "absenderFeld"), u"Eva"_s);
    QTest::keyClicks(test::kind<QLineEdit>(s, "betreffFeld"), u"Bitte anrufen"_s);
    // Two blanks, to tell an empty body from one that merely looks empty.
    QTest::keyClicks(test::kind<WachsFeld>(s, "inhaltFeld"), u"  "_s);
    s.zielKnopf(Ziel::projekt)->click();
    waehle(test::kind<QComboBox>(s, "projektAuswahl"), p.id);
    s.uebernehmen();
    // A copy, because the project returned here is a temporary that ends with this line.
    const ProjektAufgabe neu = gespeichertesProjekt(p.id).aufgaben.back();
    // A body of blanks still counts and follows after two line feeds.
    EXPECT_EQ(neu.notizen, u"Aus Mail von Eva\n\n  "_s);
    ASSERT_EQ(neu.kontext.size(), 1u);
    // Without a loaded message there is no id to build a link from, so the field stays empty.
    EXPECT_EQ(neu.kontext[0].url, QString());
    EXPECT_EQ(neu.kontext[0].text, u"Aus Mail von Eva\n\n  "_s);

    MailUebernahmeView& frei = sheet();
    // With neither sender nor body, the history entry shrinks to "Aus Mail" and the note is empty.
    QTest::keyClicks(test::kind<QLineEdit>(frei, "betreffFeld"), u"Ohne Absender"_s);
    frei.uebernehmen();
    const auto todos = gespeicherteTodos();
    ASSERT_EQ(todos.size(), 1u);
    ASSERT_EQ(todos[0].verlauf.size(), 1u);
    EXPECT_EQ(todos[0].verlauf[0].text, u"Aus Mail"_s);
    EXPECT_EQ(todos[0].notiz, QString());

    // "Abbrechen" writes nothing.
    MailUebernahmeView& weg = sheet();
    QTest::keyClicks(test::kind<QLineEdit>(weg, "betreffFeld"), u"Nicht"_s);
    test::kind<QPushButton>(weg, "abbrechenKnopf")->click();
    // The counts are those from before the cancelled sheet: one loose to-do, and the helper's
    // three tasks plus the one taken over above.
    EXPECT_EQ(gespeicherteTodos().size(), 1u);
    EXPECT_EQ(gespeichertesProjekt(p.id).aufgaben.size(), 4u);
}

} // namespace
} // namespace kx
