/*
 * Drives a shown PersonDetail through its child widgets and compares what the widgets show with
 * the person store and the pool on disk. A test first puts people into the store, opens the page
 * with editor(), then types, clicks or changes the store from outside as another screen would.
 * Children are reached by the name strings given to kind<T>(), so renaming a widget of the page
 * breaks these tests. Several tests run the event loop between an action and its check.
 */
#include "PoolFixture.h"
#include "support/BisZumEnde.h"
#include "support/Kind.h"
#include "support/UrlSammler.h"

#include "model/KontaktLink.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/SectionCard.h"
#include "ui/people/KontaktLinkKnopf.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/people/PersonDetail.h"
#include "ui/kit/ZahlFeld.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <limits>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class PersonDetailTest : public PoolFixture {
protected:
    // Builds the page over the fixture's stores. The callback captures this, so the page must not
    // outlive the fixture; each test keeps it in a local unique_ptr, which is gone before TearDown
    // runs. A project opened from the page lands in geoeffnet.
    std::unique_ptr<PersonDetail> editor(const QUuid& id)
    {
        auto e = std::make_unique<PersonDetail>(*personen, *projekte, id,
                                                [this](const QString& projectId) { geoeffnet << projectId; });
        // It follows its person only while shown.
        e->show();
        return e;
    }
    // Replaces the whole text the way a user would and confirms with Return. Backspace is a step
    // of its own because an empty text types nothing: without it the old content would merely stay
    // selected.
    static void eintippen(QLineEdit* feld, const QString& text)
    {
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Backspace);
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, Qt::Key_Return);
    }

    // Ids passed to the page's project callback, in call order. Tests compare the whole list, so a
    // second call for one click fails as well.
    QStringList geoeffnet;
};

// A keystroke must change one field of the person as stored now. If the page wrote back the copy
// it loaded, the phone number set from outside in the middle of this test would be lost.
TEST_F(PersonDetailTest, EveryKeystrokeWritesItsFieldOnTopOfWhatAnotherEditorChanged)
{
    Person ada = person(u"Ada"_s);
    personen->setPersonen({ada}); // unnumbered, as from an old file
    auto e = editor(ada.id);
    EXPECT_FALSE(e->zeigtPlatzhalter());
    // isHidden reads the label's own flag; isVisible would also depend on its parents and the
    // window.
    EXPECT_TRUE(kind<QLabel>(e, "nummer")->isHidden()) << "no badge before the store has numbered the person";

    // The field shows the name from its start; the user goes behind it to type on.
    QTest::keyClick(kind<QLineEdit>(e, "name"), Qt::Key_End);
    QTest::keyClicks(kind<QLineEdit>(e, "name"), u" L"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert(ada.id).name, u"Ada L"_s) << "saved at each keystroke";
    EXPECT_FALSE(kind<QLabel>(e, "nummer")->isHidden());
    EXPECT_EQ(kind<QLabel>(e, "nummer")->text(), u"MA-1"_s);

    // Another screen changes the phone meanwhile; the next keystroke here keeps it.
    EXPECT_TRUE(personen->aendern(ada.id, [](Person& p) { p.telefon = u"+49 30 1"_s; }));
    QTest::keyClicks(kind<QLineEdit>(e, "email"), u"ada@firma.example"_s);
    QTest::keyClicks(kind<QPlainTextEdit>(e, "notizen"), u"Statik"_s);
    QCoreApplication::processEvents();

    // Looks at the pool on disk: the earlier name, the two fields typed last and the phone number
    // from outside must all have arrived there together.
    const auto platte = personAufPlatte(ada.id);
    ASSERT_TRUE(platte);
    EXPECT_EQ(platte->name, u"Ada L"_s);
    EXPECT_EQ(platte->email, u"ada@firma.example"_s);
    EXPECT_EQ(platte->telefon, u"+49 30 1"_s);
    EXPECT_EQ(platte->notizen, u"Statik"_s);
    EXPECT_EQ(kind<QLineEdit>(e, "telefon")->text(), u"+49 30 1"_s) << "the field follows the store";
}

// A long address in a narrow editor shows its start, also when another
// screen changes it; the field being typed in keeps its cursor.
// A person whose record the pool cannot write (a number that is not finite)
// takes no change; the field where the user typed says so.
TEST_F(PersonDetailTest, TypingIntoAPersonThePoolRefusesSaysSoAtTheField)
{
    Person ada = person(u"Ada"_s);
    ada.tagessatz = std::numeric_limits<double>::quiet_NaN();
    // Only the sync's path takes a pool as it is.
    PersonStore::Datei pool;
    pool.personen = {ada};
    personen->uebernimm(pool, 1);
    // The person must be in the store despite the NaN, since the check after typing dereferences
    // this same lookup.
    ASSERT_TRUE(personen->person(ada.id));
    auto e = editor(ada.id);
    auto* name = kind<QLineEdit>(e, "name");
    QApplication::setActiveWindow(e.get());
    name->setFocus();
    // Hides a tooltip an earlier test may have left, so that the text read at the end comes from
    // this typing.
    QToolTip::hideText();
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, u" L"_s);
    // The refused keystrokes leave the stored name at "Ada". Of the message just the opening is
    // compared, so the wording after the dash may change freely.
    EXPECT_EQ(personen->person(ada.id)->name, u"Ada"_s);
    EXPECT_TRUE(QToolTip::text().startsWith(u"Nicht gespeichert — "_s)) << QToolTip::text().toStdString();
}

TEST_F(PersonDetailTest, ALongAddressShowsItsStart)
{
    Person ada = person(u"Ada"_s);
    ada.email = u"ada.lovelace@analytische-maschinen-gesellschaft.example"_s;
    personen->setPersonen({ada});
    auto e = editor(ada.id);
    e->resize(420, 600);
    auto* email = kind<QLineEdit>(e, "email");
    QCoreApplication::processEvents();
    ASSERT_LT(email->width(), email->fontMetrics().horizontalAdvance(email->text())) << "the test needs a field too narrow";
    // QLineEdit::setText leaves the cursor at the end and would scroll to the tail of the address;
    // position 0 is what brings its start into view.
    EXPECT_EQ(email->cursorPosition(), 0);

    EXPECT_TRUE(personen->aendern(ada.id, [](Person& p) { p.email = u"ada.byron@analytische-maschinen-gesellschaft.example"_s; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(email->text(), u"ada.byron@analytische-maschinen-gesellschaft.example"_s);
    EXPECT_EQ(email->cursorPosition(), 0) << "changed elsewhere";

    // Now the field has the focus and the cursor stands at the end. The store's answer to the
    // typed "x" must not set the cursor back to 0, or the next letter would land in front of the
    // address.
    email->setFocus();
    email->end(false);
    QTest::keyClicks(email, u"x"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(email->cursorPosition(), email->text().size()) << "typing goes on where it was";
}

TEST_F(PersonDetailTest, NumberFieldsReadAndShowTheGermanFormat)
{
    Person ada = person(u"Ada"_s);
    ada.kapazitaetPT = 3.0;
    ada.tagessatz = 850.0;
    // update also inserts a person the store does not hold yet, so no setPersonen is needed before
    // it.
    personen->update(ada);
    auto e = editor(ada.id);
    // A whole number is shown without a fraction: 3.0 reads "3", not "3,0".
    EXPECT_EQ(kind<ZahlFeld>(e, "kapazitaet")->text(), u"3"_s);

    // eingabe is typed and confirmed, gespeichert is what the store must hold afterwards (nullopt
    // for no value), and gezeigt is the text the field must then show.
    struct Fall {
        QString eingabe;
        std::optional<double> gespeichert;
        QString gezeigt;
    };
    const Fall kapazitaet[] = {
        {u"2,5"_s, 2.5, u"2,5"_s},
        {u"2,56"_s, 2.56, u"2,6"_s},    // one fraction digit shown, the value kept
        {u"zwei"_s, 2.56, u"2,6"_s},    // no number: the stored value stays
        {u"-1"_s, -1.0, u"-1"_s},       // no bounds
        {u"4,5 PT"_s, 4.5, u"4,5"_s},   // with the unit after it
        {QString(), std::nullopt, QString()}, // empty: no value, not 0
    };
    // The rows share one editor and one person, so their order counts: "zwei" expects the 2.56
    // that the row before it stored, and the field returns to "2,6".
    for (const Fall& f : kapazitaet) {
        SCOPED_TRACE(f.eingabe.toStdString());
        eintippen(kind<ZahlFeld>(e, "kapazitaet"), f.eingabe);
        EXPECT_EQ(gespeichert(ada.id).kapazitaetPT, f.gespeichert);
        EXPECT_EQ(kind<ZahlFeld>(e, "kapazitaet")->text(), f.gezeigt);
    }
    // The euro sign after the rate, as pasted.
    kind<ZahlFeld>(e, "tagessatz")->selectAll();
    // insert puts the text in at once, as a paste does, instead of key by key. The dot groups
    // thousands and the comma starts the fraction, so "1.234,50 €" is stored as 1234.5.
    kind<ZahlFeld>(e, "tagessatz")->insert(u"1.234,50 €"_s);
    QTest::keyClick(kind<ZahlFeld>(e, "tagessatz"), Qt::Key_Return);
    EXPECT_EQ(gespeichert(ada.id).tagessatz, 1234.5);
    // The rate shows two fraction digits where the capacity shows one: 912.345 is stored in full
    // and appears as "912,35".
    eintippen(kind<ZahlFeld>(e, "tagessatz"), u"912,345"_s);
    EXPECT_EQ(gespeichert(ada.id).tagessatz, 912.345);
    EXPECT_EQ(kind<ZahlFeld>(e, "tagessatz")->text(), u"912,35"_s);
    // The last capacity row was empty, so the pool on disk must hold no value either; a written 0
    // would fail here.
    EXPECT_EQ(personAufPlatte(ada.id)->kapazitaetPT, std::nullopt);
    EXPECT_EQ(personAufPlatte(ada.id)->tagessatz, 912.345);
}

// The type of the person decides which cards show. Ada, made without naming a type, gets capacity
// and absences; the kiAgent gets the budget card instead. Cards of the other kind are hidden, not
// missing, so kind() can still be asked for them.
TEST_F(PersonDetailTest, StaffAndAgentsGetTheirOwnCards)
{
    Person ada = person(u"Ada"_s);
    Person bot = person(u"Bot"_s, Person::Typ::kiAgent);
    bot.kapazitaetPT = 4.0; // a hidden field keeps its value
    personen->setPersonen({ada, bot});
    auto mensch = editor(ada.id);
    EXPECT_FALSE(kind<SectionCard>(mensch, "kapazitaetKarte")->isHidden());
    EXPECT_TRUE(kind<SectionCard>(mensch, "budgetKarte")->isHidden());
    EXPECT_FALSE(kind<SectionCard>(mensch, "abwesenheitenKarte")->isHidden());

    auto agent = editor(bot.id);
    EXPECT_TRUE(kind<SectionCard>(agent, "kapazitaetKarte")->isHidden());
    EXPECT_FALSE(kind<SectionCard>(agent, "budgetKarte")->isHidden());
    EXPECT_EQ(kind<SectionCard>(agent, "budgetKarte")->titel(), u"Budget"_s);
    EXPECT_TRUE(kind<SectionCard>(agent, "abwesenheitenKarte")->isHidden());
    eintippen(kind<ZahlFeld>(agent, "budget"), u"2 je Woche"_s);
    EXPECT_EQ(gespeichert(bot.id).budgetProWoche, 2.0) << "the unit the label names may follow the number";
    eintippen(kind<ZahlFeld>(agent, "budget"), u"3,25"_s);
    EXPECT_EQ(gespeichert(bot.id).budgetProWoche, 3.25);
    // Two budget writes later the hidden capacity is still 4.0: a write from this page leaves the
    // fields it does not show alone.
    EXPECT_EQ(gespeichert(bot.id).kapazitaetPT, 4.0);
    // An agent's page shows the agent's symbol, as its row does, not a person's.
    EXPECT_NE(kind<QLabel>(agent, "bild")->pixmap().toImage(), kind<QLabel>(mensch, "bild")->pixmap().toImage());
}

TEST_F(PersonDetailTest, TeamAndRegionPickersStoreTheirChoice)
{
    const Team backend{.id = QUuid::createUuid(), .name = u"Backend"_s};
    personen->setTeams({backend});
    Person ada = person(u"Ada"_s);
    ada.teamId = backend.id;
    ada.regionCode = u"BY"_s;
    Person weg = person(u"Weg"_s);
    weg.teamId = QUuid::createUuid(); // a team that no longer exists
    weg.regionCode = u"XX"_s;
    personen->setPersonen({ada, weg});

    auto e = editor(ada.id);
    // Index 0 is the tenant default and the sixteen German states follow, which makes 17 entries;
    // the first and the last state are checked as samples.
    ASSERT_EQ(kind<QComboBox>(e, "region")->count(), 17);
    EXPECT_EQ(kind<QComboBox>(e, "region")->itemText(0), u"Tenant-Standard"_s);
    EXPECT_EQ(kind<QComboBox>(e, "region")->itemText(1), u"Baden-Württemberg"_s);
    EXPECT_EQ(kind<QComboBox>(e, "region")->itemText(16), u"Thüringen"_s);
    EXPECT_EQ(kind<QComboBox>(e, "region")->currentText(), u"Bayern"_s);
    EXPECT_EQ(kind<QComboBox>(e, "team")->currentText(), u"Backend"_s);

    // Emits the signal of a user's pick without opening the popup or moving the current index.
    // Index 0 means no team and is stored as nullopt; index 1 is the single team, Backend.
    kind<QComboBox>(e, "team")->activated(0);
    EXPECT_EQ(kind<QComboBox>(e, "team")->itemText(0), u"— kein Team —"_s);
    EXPECT_EQ(gespeichert(ada.id).teamId, std::nullopt);
    kind<QComboBox>(e, "team")->activated(1);
    EXPECT_EQ(gespeichert(ada.id).teamId, backend.id);
    // Unlike the missing team, the default region is stored as an empty string.
    kind<QComboBox>(e, "region")->activated(0);
    EXPECT_EQ(gespeichert(ada.id).regionCode, QString());
    EXPECT_EQ(personAufPlatte(ada.id)->teamId, backend.id);

    // References that match no entry select nothing. Falling back to index 0 would show "— kein
    // Team —" or the tenant default for a person who holds another value.
    auto dangling = editor(weg.id);
    EXPECT_EQ(kind<QComboBox>(dangling, "team")->currentIndex(), -1);
    EXPECT_EQ(kind<QComboBox>(dangling, "region")->currentIndex(), -1);
    EXPECT_EQ(gespeichert(weg.id).teamId, weg.teamId) << "showing changes nothing";
}

TEST_F(PersonDetailTest, LinksCarryOnlyPlainAddressesAndSayWhenNothingOpensThem)
{
    Person ada = person(u"Ada"_s);
    personen->update(ada);
    auto e = editor(ada.id);
    EXPECT_TRUE(kind<KontaktLinkKnopf>(e, "mailLink")->isHidden()) << "empty mail, no link";

    QTest::keyClicks(kind<QLineEdit>(e, "telefon"), u"+49 30 123 45"_s);
    QCoreApplication::processEvents();
    ASSERT_FALSE(kind<KontaktLinkKnopf>(e, "telefonLink")->isHidden());
    // The link drops the blanks of the typed number: "+49 30 123 45" gives tel:+493012345.
    EXPECT_EQ(kind<KontaktLinkKnopf>(e, "telefonLink")->ziel()->toString(), u"tel:+493012345"_s);

    // The query part keeps the link hidden but does not stop the save: the address check decides
    // about the link, not about what the field may hold.
    QTest::keyClicks(kind<QLineEdit>(e, "email"), u"ada@firma.example?attach=/etc/passwd"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kind<KontaktLinkKnopf>(e, "mailLink")->isHidden());
    EXPECT_EQ(gespeichert(ada.id).email, u"ada@firma.example?attach=/etc/passwd"_s) << "stored as typed";

    // The offscreen desktop has no program for "tel:": a line says so.
    kind<KontaktLinkKnopf>(e, "telefonLink")->click();
    EXPECT_FALSE(kind<QLabel>(e, "linkHinweis")->isHidden());
    EXPECT_EQ(kind<QLabel>(e, "linkHinweis")->text(), u"Für Telefon-Links ist kein Programm eingerichtet."_s);
}

TEST_F(PersonDetailTest, AMailLinkReachesTheDesktopWithTheAddressAlone)
{
    Person ada = person(u"Ada"_s);
    ada.email = u"ada@firma.example"_s;
    personen->update(ada);
    UrlSammler empfaenger;
    // The handler applies to the whole process. It is removed right after the click, before an
    // ASSERT can leave the test with mail links still routed to this local object.
    QDesktopServices::setUrlHandler(u"mailto"_s, &empfaenger, "oeffnen");
    auto e = editor(ada.id);
    kind<KontaktLinkKnopf>(e, "mailLink")->click();
    QDesktopServices::unsetUrlHandler(u"mailto"_s);
    ASSERT_EQ(empfaenger.urls.size(), 1);
    EXPECT_EQ(empfaenger.urls[0].toString(), u"mailto:ada@firma.example"_s);
    // A handler took the link, so the line that reports a missing program stays hidden.
    EXPECT_TRUE(kind<QLabel>(e, "linkHinweis")->isHidden());
}

TEST_F(PersonDetailTest, ProjectsListTheFirstParticipantsFunctionAndOpenOnClick)
{
    Person ada = person(u"Ada"_s);
    personen->update(ada);
    auto e = editor(ada.id);
    EXPECT_FALSE(kind<QLabel>(e, "keinProjekt")->isHidden());
    EXPECT_EQ(kind<QLabel>(e, "keinProjekt")->text(), u"In keinem Projekt beteiligt."_s);

    const Project eins = projekte->create(u"Brücke"_s);
    const Project zwei = projekte->create(u"Halle"_s);
    EXPECT_TRUE(projekte->aendern(eins.id, [&](Project& p) {
        p.beteiligte.push_back({.id = QUuid::createUuid(), .name = u"Ada"_s, .funktion = u"Statik"_s, .personId = ada.id});
        p.beteiligte.push_back({.id = QUuid::createUuid(), .name = u"Ada L"_s, .funktion = u"Prüfung"_s, .personId = ada.id});
    }));
    // This participant has no function, so the row's text is expected to be "Halle" alone, without
    // the "· " part.
    EXPECT_TRUE(projekte->aendern(zwei.id, [&](Project& p) {
        p.beteiligte.push_back({.id = QUuid::createUuid(), .name = u"Ada"_s, .personId = ada.id});
    }));

    // Store order (a new project goes to the front), one row per project, the first participant's function.
    ASSERT_EQ(projekte->projects()[0].id, zwei.id);
    EXPECT_TRUE(kind<QLabel>(e, "keinProjekt")->isHidden());
    // Asks the list anew at each call, so the rows are those it has at that moment.
    const auto zeilen = [&] { return e->findChild<ZeilenListe*>(u"projektListe"_s)->zeilen(); };
    // Joins the non-empty label texts of each row with '|', which turns a project with a function
    // into "Brücke|· Statik".
    const auto texte = [&] {
        QStringList out;
        for (QWidget* z : zeilen()) {
            QStringList teile;
            for (QLabel* l : z->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    teile << l->text();
            out << teile.join(u'|');
        }
        return out;
    };
    ASSERT_EQ(zeilen().size(), 2u);
    EXPECT_EQ(texte(), (QStringList{u"Halle"_s, u"Brücke|· Statik"_s}));

    // A renamed project is shown in its own row; the other row stays as it is.
    const std::vector<QWidget*> vorher = zeilen();
    EXPECT_TRUE(projekte->aendern(eins.id, [](Project& p) { p.name = u"Brücke Süd"_s; }));
    // Compares widget pointers: the rows must be the same widgets as before, not new ones with the
    // right text.
    EXPECT_EQ(zeilen(), vorher);
    EXPECT_EQ(texte(), (QStringList{u"Halle"_s, u"Brücke Süd|· Statik"_s}));

    static_cast<QPushButton*>(zeilen()[0])->click();
    EXPECT_EQ(geoeffnet, QStringList{zwei.id});
    // From the keyboard: Return on the row that has the focus opens its project.
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
    zeilen()[1]->setFocus();
    // keyClick delivers to the widget it is given, focused or not; without this check the Return
    // below would not show that a row can take the focus.
    ASSERT_TRUE(zeilen()[1]->hasFocus());
    QTest::keyClick(zeilen()[1], Qt::Key_Return);
    EXPECT_EQ(geoeffnet, (QStringList{zwei.id, eins.id}));
}

TEST_F(PersonDetailTest, EveryLinkedProjectHasARowAtTheEndOfThePage)
{
    Person ada = person(u"Ada"_s);
    personen->update(ada);
    // The page is shown before the person is linked, as when the projects' file loads after.
    auto e = editor(ada.id);
    e->resize(900, 640);
    QApplication::processEvents();
    // The links arrive while the page is open, so the list has to grow inside a layout that
    // already exists. Projects made before show() would not exercise that.
    for (int i = 0; i < 40; ++i) {
        const Project p = projekte->create(u"Projekt %1"_s.arg(i));
        EXPECT_TRUE(projekte->aendern(p.id, [&](Project& x) {
            x.beteiligte.push_back({.id = QUuid::createUuid(), .name = u"Ada"_s, .personId = ada.id});
        }));
    }
    bisZumEnde(e.get());
    EXPECT_EQ(listenMitLuecken(e.get()), QStringList());
    // The count rules out that the empty result above comes from a list without rows.
    EXPECT_EQ(e->findChild<ZeilenListe*>(u"projektListe"_s)->zeilen().size(), 40u);
}

TEST_F(PersonDetailTest, APersonGoneShowsThePlaceholderAndTakesNoWrites)
{
    Person ada = person(u"Ada"_s);
    personen->update(ada);
    auto e = editor(ada.id);
    personen->removePerson(ada.id);
    QCoreApplication::processEvents();
    EXPECT_TRUE(e->zeigtPlatzhalter());
    EXPECT_EQ(e->platzhalter()->title(), u"Mitarbeiter wählen"_s);

    // Late signals of the fields must not bring the person back.
    Q_EMIT kind<QLineEdit>(e, "name")->textEdited(u"Ada neu"_s);
    Q_EMIT kind<ZahlFeld>(e, "kapazitaet")->festgelegt(2.0);
    // Setting the text from code raises textChanged just as typing does, so no signal has to be
    // emitted by hand here.
    kind<QPlainTextEdit>(e, "notizen")->setPlainText(u"x"_s);
    // A write that inserted the person anew would leave an entry in the store or in the pool on
    // disk; both must stay empty.
    EXPECT_TRUE(personen->personen().empty());
    EXPECT_TRUE(poolAufPlatte().personen.empty());

    personen->update(ada); // back again, e.g. by a sync
    QCoreApplication::processEvents();
    EXPECT_FALSE(e->zeigtPlatzhalter());
    EXPECT_EQ(kind<QLineEdit>(e, "name")->text(), u"Ada"_s);

    // An id the store has never held shows the placeholder from the start, not just after a
    // removal.
    auto unbekannt = editor(QUuid::createUuid());
    EXPECT_TRUE(unbekannt->zeigtPlatzhalter());
}

TEST_F(PersonDetailTest, BadPoolDataIsShownWithoutHarm)
{
    // One person carries several odd values at once: a name of 10000 characters, a skill entry
    // with a freshly made id, an absence that starts on 10 May but ends on 1 May, and 500 percent.
    Person lang = person(QString(10000, u'x'));
    lang.skills = {{QUuid::createUuid(), 9}};
    lang.verfuegbarkeit = {{.id = QUuid::createUuid(),
                            .von = Date::fromDateTime(QDateTime(QDate(2026, 5, 10), QTime(0, 0))),
                            .bis = Date::fromDateTime(QDateTime(QDate(2026, 5, 1), QTime(0, 0))),
                            .prozent = 500}};
    Person doppelt = person(QString());
    // doppelt goes in twice under one id, at index 1 and 2. The typed "B" must reach index 1, the
    // entry the page shows.
    personen->setPersonen({lang, doppelt, doppelt});
    auto e = editor(doppelt.id);
    EXPECT_EQ(kind<QLineEdit>(e, "name")->text(), QString());
    QTest::keyClicks(kind<QLineEdit>(e, "name"), u"B"_s);
    EXPECT_EQ(personen->personen()[1].name, u"B"_s) << "the first entry with the id";
    auto l = editor(lang.id);
    EXPECT_EQ(kind<QLineEdit>(l, "name")->text().size(), 10000);
}

} // namespace
} // namespace kx::test
