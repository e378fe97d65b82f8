/*
 * Drives the RACI matrix of a project through its widgets and checks the results on the cards, in
 * the project store and in the saved JSON. Most tests create a project, show the section for its
 * id, and then change either the widgets or the store to see whether the other side follows. The
 * section catches up with the store on a later turn of the event loop, so the lookup helpers
 * process events before they look. Exported CSV and Word files are read back by a Python process.
 * Questions are answered in advance through static state, which the teardown resets.
 */
#include "base/Paths.h"
#include "model/ProjectTemplates.h"
#include "stores/PersonStore.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/PersonDropdown.h"
#include "ui/overview/GovernanceSection.h"
#include "ui/overview/RaciKarte.h"
#include "ui/overview/RaciSection.h"

#include "UebersichtFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// A file read back by Python: csv rows, or the docx paragraphs as [style, text] and the table count.
QJsonDocument raciPython(const QString& skript, const QString& pfad)
{
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, skript, pfad});
    // A failed start, a timeout after 30 seconds and a non-zero exit all end here. ADD_FAILURE
    // records the failure without leaving the function, which a function with a return value
    // needs. The null document then turns into an empty array or object in the callers, so a test
    // goes on to its own size checks.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

QJsonArray raciCsvZeilen(const QString& pfad)
{
    // With newline='' the csv reader itself decides where a row ends, so a line break inside a
    // quoted cell stays in the cell. Plain utf-8 does not strip a byte order mark: one would show
    // up as part of the first header cell.
    return raciPython(u"import csv,json,sys\n"
                      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                      "    print(json.dumps(list(csv.reader(f))))"_s,
                      pfad)
        .array();
}

QJsonObject raciDocx(const QString& pfad)
{
    // "tabellen" nests table, row and cell, so [0][1][0] is the first cell below the header row of
    // the first table. Paragraphs without text are dropped, so positions in "absaetze" do not
    // count blank lines.
    return raciPython(u"import docx,json,sys\n"
                      "d = docx.Document(sys.argv[1])\n"
                      "print(json.dumps({'absaetze': [[(p.style.name if p.style is not None else ''), p.text] for p in d.paragraphs if p.text],"
                      " 'tabellen': [[[c.text for c in r.cells] for r in t.rows] for t in d.tables]}))"_s,
                      pfad)
        .object();
}

class RaciSectionTest : public UebersichtFixture {
protected:
    void TearDown() override
    {
        // The section goes first because it was built on the environment the base fixture
        // supplies, and its callbacks point into this object.
        section.reset();
        ModalQuestion::reset();
        UebersichtFixture::TearDown();
    }

    RaciSection& zeigenRaci(const QString& id)
    {
        // The callbacks must be replaced before the section is constructed, since it gets the
        // environment as a constructor argument. They record what would otherwise be revealed or
        // reported. The returned reference is to the member, so it ends with the teardown or with
        // a second call, which replaces the section.
        UebersichtUmgebung u = umgebung(id);
        u.ordnerZeigen = [this](const QUrl& url, const FehlerZeile::Melder&) { gezeigt.append(url); };
        u.onErrorText = [this](const std::optional<QString>& t) { fehler.append(t.value_or(QString())); };
        section = std::make_unique<RaciSection>(u, [this] { ++konsolidierungen; });
        section->resize(1100, 800);
        section->show();
        QCoreApplication::processEvents();
        return *section;
    }

    // The section's parts once the shown section has followed the store (once per turn).
    template<class W = QWidget> static W* teil(const RaciSection& s, const char* name)
    {
        // Without this pass a check made right after a store change would still see the widgets as
        // they were before it.
        QCoreApplication::processEvents();
        return s.findChild<W*>(QString::fromLatin1(name));
    }
    static QList<RaciKarte*> karten(const RaciSection& s)
    {
        QCoreApplication::processEvents();
        return s.karten();
    }

    // Accountable defaults to "Eva", a single name that raises no warning; a test that wants the
    // cell empty has to pass {} for it. Each call makes a fresh id, so two rows with the same text
    // are still different rows.
    static RACIEintrag zeile(const QString& aufgabe, const QString& r = {}, const QString& a = u"Eva"_s, const QString& c = {})
    {
        return {.id = QUuid::createUuid(), .aufgabe = aufgabe, .responsible = r, .accountable = a, .consulted = c};
    }

    QStringList aufgaben(const RaciSection& s) const
    {
        // Read from the cards and not from the store, so under a filter this is the list of rows
        // that passed, in the order shown.
        QStringList out;
        for (const RaciKarte* k : karten(s))
            out.append(k->aufgabe()->text());
        return out;
    }

    void menueWaehlen(QToolButton* knopf, const QString& eintrag)
    {
        // The menu is never opened here, so the signal is sent by hand to give a menu that fills
        // itself on opening its current entries. The text is compared as the action holds it: an
        // ampersand in a name has to be passed doubled, as in "Bau && Co".
        Q_EMIT knopf->menu()->aboutToShow();
        for (QAction* a : knopf->menu()->actions())
            if (a->text() == eintrag) {
                // Nothing touches the action list after the trigger, because the handler may
                // change the menu it came from.
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no entry " << eintrag.toStdString();
    }

    std::unique_ptr<RaciSection> section;
    // Files and folders the sections asked to reveal, in order. A failed export must not add to
    // it.
    QList<QUrl> gezeigt;
    // A cleared error is recorded as an empty string, so an empty list means the callback was not
    // called at all, not even to clear something.
    QStringList fehler;
    int konsolidierungen = 0;
};

TEST(RaciWarnung, CommaSlashAndUndWarnOtherSeparatorsDoNot)
{
    struct Fall {
        QString accountable;
        std::optional<Kit::Role> farbe;
    };
    // An empty or blank cell is orange, several names are yellow. "und" counts only in lower case
    // and with blanks around it: "Eva und Jo" warns, while "Eva UND Jo" and "Evaund Jo" do not.
    const Fall faelle[] = {
        {u"Eva"_s, std::nullopt},          {u""_s, Kit::Role::orange},        {u" \t "_s, Kit::Role::orange},
        {u"Eva, Jo"_s, Kit::Role::yellow}, {u"Eva/Jo"_s, Kit::Role::yellow},  {u"Eva und Jo"_s, Kit::Role::yellow},
        {u"Eva; Jo"_s, std::nullopt},      {u"Eva & Jo"_s, std::nullopt},     {u"Eva UND Jo"_s, std::nullopt},
        {u"Evaund Jo"_s, std::nullopt},
    };
    for (const Fall& f : faelle) {
        const auto w = RaciSection::accountableWarnung({.accountable = f.accountable});
        // Reducing the warning to an optional colour lets "no warning" and "wrong colour" fail in
        // the same comparison.
        EXPECT_EQ(w ? std::optional(w->farbe) : std::nullopt, f.farbe) << f.accountable.toStdString();
    }
    // The input has blanks in front and a tab behind, and the message quotes it trimmed. U+2068
    // and U+2069 isolate the name's text direction from the sentence around it. The <b> stays as
    // typed: the text is neither stripped nor escaped at this point.
    EXPECT_EQ(RaciSection::accountableWarnung({.accountable = u"  Eva, <b>Jo</b>\t"_s})->text,
              u"Mehrere Accountables („\u2068Eva, <b>Jo</b>\u2069“) — nach RACI-Regel sollte genau EINE Person rechenschaftspflichtig sein."_s);
}

TEST_F(RaciSectionTest, FilterBarFromSixRowsTextAndPersonFiltersCount)
{
    const Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva"_s};
    const Beteiligter firma{.id = QUuid::createUuid(), .name = u"Bau & Co"_s};
    const QString id = projekt([&](Project& p) {
        p.beteiligte = {eva, firma};
        for (int i = 0; i < 5; ++i)
            p.raci.push_back(zeile(u"Zeile %1"_s.arg(i), {}, u"Jo"_s));
    });
    RaciSection& s = zeigenRaci(id);
    EXPECT_TRUE(teil(s, "raciFilterLeiste")->isHidden()) << "five rows need no filter";
    // The sixth row is the threshold: the bar was hidden with five and has to appear without the
    // section being rebuilt by the test.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.raci.push_back(zeile(u"Sechs"_s)); }));
    EXPECT_FALSE(teil(s, "raciFilterLeiste")->isHidden());

    // Eight rows: the template's; two name "abnahme" somewhere, one only in its deliverable.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        p.raci = ProjectTemplates::raci();
        for (RACIEintrag& r : p.raci)
            r.id = QUuid::createUuid();
        // One case for each filter rule. Row 0 matches "abnahme" only through its informed cell.
        // Row 2 matches the person "Eva" only as the start of "Evamaria". Row 5 has "Eva" in the
        // deliverable alone, so the person filter must pass over it.
        p.raci[0].informed = u"Abnahmegremium"_s;
        p.raci[2].consulted = u"Evamaria"_s;
        p.raci[5].aufgabe = u"Kommunikation Eva"_s;
    }));
    teil<QLineEdit>(s, "raciSuche")->setText(u"  "_s);
    EXPECT_FALSE(teil(s, "raciFilterLeiste")->isHidden());
    EXPECT_EQ(karten(s).size(), 8) << "blanks filter nothing";
    EXPECT_TRUE(teil<QLabel>(s, "raciZaehler")->isHidden());

    // The lower-case search finds "Abnahmegremium" in row 0 and "Test & Abnahme" in its own
    // deliverable, so case does not matter and cells count as well as the deliverable.
    teil<QLineEdit>(s, "raciSuche")->setText(u"abnahme"_s);
    EXPECT_EQ(aufgaben(s), (QStringList{u"Projektsteuerung & Statusbericht"_s, u"Test & Abnahme"_s}));
    EXPECT_FALSE(teil<QLabel>(s, "raciZaehler")->isHidden());
    EXPECT_EQ(teil<QLabel>(s, "raciZaehler")->text(), u"2 von 8"_s);

    // The person filter matches the start of a longer name in a cell, never the deliverable.
    teil<QLineEdit>(s, "raciSuche")->clear();
    menueWaehlen(teil<QToolButton>(s, "raciPerson"), u"Eva"_s);
    EXPECT_EQ(teil<QToolButton>(s, "raciPerson")->text(), u"Eva"_s);
    EXPECT_EQ(aufgaben(s), QStringList{u"Lösungsdesign / Architektur"_s});
    // Qt reads a single ampersand in an action or button text as the mark of a shortcut key. The
    // participant "Bau & Co" is therefore doubled in the menu and on the button to be displayed
    // with one. No row names it, so no card is left.
    menueWaehlen(teil<QToolButton>(s, "raciPerson"), u"Bau && Co"_s);
    EXPECT_EQ(teil<QToolButton>(s, "raciPerson")->text(), u"Bau && Co"_s) << "a data name is shown literally";
    EXPECT_TRUE(karten(s).isEmpty());
    menueWaehlen(teil<QToolButton>(s, "raciPerson"), u"Eva"_s);

    // Still set with three rows: the bar stays. The participant gone: "Person", and every row passes.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.raci.resize(3); }));
    // Three rows alone would hide the bar. It has to stay while a filter is set, or the rows held
    // back could not be brought back from here.
    EXPECT_FALSE(teil(s, "raciFilterLeiste")->isHidden());
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.beteiligte.clear(); }));
    EXPECT_EQ(teil<QToolButton>(s, "raciPerson")->text(), u"Person"_s);
    EXPECT_EQ(karten(s).size(), 3);

    // A new row stays hidden behind a text filter; the count grows.
    s.setPersonFilter(std::nullopt);
    // Of the three rows kept, only "Lösungsdesign / Architektur" matches. The added row has no
    // deliverable yet, so it fails the filter and only the total moves, from "1 von 3" to "1 von
    // 4".
    teil<QLineEdit>(s, "raciSuche")->setText(u"Lösung"_s);
    EXPECT_EQ(teil<QLabel>(s, "raciZaehler")->text(), u"1 von 3"_s);
    s.findChild<QPushButton*>(u"raciHinzufuegen"_s)->click();
    EXPECT_EQ(teil<QLabel>(s, "raciZaehler")->text(), u"1 von 4"_s);
    // The row is saved by the click itself, although its card is not on screen.
    EXPECT_EQ(aufPlatte(id).value(u"raci"_s).toArray().size(), 4);
    teil<QLineEdit>(s, "raciSuche")->setText(u"nichts dergleichen"_s);
    EXPECT_FALSE(s.findChild<QLabel*>(u"raciKeine"_s)->isHidden());
}

TEST_F(RaciSectionTest, TypingAfterAddNamesTheNewRowsDeliverableAndAddsNoSecondRow)
{
    const QString id = projekt([](Project& p) { p.raci = {zeile(u"Konzept"_s), zeile(u"Statik"_s)}; });
    RaciSection& s = zeigenRaci(id);
    // Keyboard focus needs an active window; without one focusWidget() could be null and the keys
    // would have no target.
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    // A simulated mouse press, unlike click(), can give the button the focus too. The new row's
    // field has to end up with it all the same.
    QTest::mouseClick(s.findChild<QPushButton*>(u"raciHinzufuegen"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    // The keys go to whatever holds the focus, not to a field picked by the test. If that were
    // still the add button, the space in "Abnahme Rohbau" would press it again and the matrix
    // would have four rows instead of three.
    QTest::keyClicks(QApplication::focusWidget(), u"Abnahme Rohbau"_s);
    QCoreApplication::processEvents();
    const std::vector<RACIEintrag>& raci = projects->project(id)->raci;
    ASSERT_EQ(raci.size(), 3u);
    EXPECT_EQ(raci[0].aufgabe, u"Konzept"_s);
    EXPECT_EQ(raci[2].aufgabe, u"Abnahme Rohbau"_s);
}

TEST_F(RaciSectionTest, EmptyMatrixOffersOnlyAddingAndTheTemplateTwiceAddsOnce)
{
    const QString id = projekt([](Project&) {});
    RaciSection& s = zeigenRaci(id);
    EXPECT_TRUE(karten(s).isEmpty());
    // This label is for a filter without hits, so a matrix that has no rows at all must not show
    // it.
    EXPECT_TRUE(s.findChild<QLabel*>(u"raciKeine"_s)->isHidden());
    EXPECT_TRUE(teil(s, "raciFilterLeiste")->isHidden());
    QToolButton* export_ = s.findChild<QToolButton*>(u"exportMenue"_s);
    EXPECT_FALSE(export_->isEnabled());
    EXPECT_EQ(export_->toolTip(), u"Noch keine Zeilen in der Matrix — nichts zu exportieren"_s) << "a disabled menu says why";
    // Disabled, it is drawn in the disabled grey, not in the accent colour of an active menu.
    const QColor grau = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
    EXPECT_EQ(export_->palette().color(QPalette::Disabled, QPalette::ButtonText), grau);
    EXPECT_NE(export_->palette().color(QPalette::Active, QPalette::ButtonText), grau);
    EXPECT_FALSE(s.findChild<QPushButton*>(u"raciKonsolidieren"_s)->isEnabled());

    // This row equals a template row except for case. The first click therefore adds only the
    // other seven, giving 1 + 7 = 8, and the second finds all of them present and adds none. The
    // existing row keeps its place, its spelling and its Responsible.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.raci = {zeile(u"test & abnahme"_s, u"Jo"_s)}; }));
    s.findChild<QPushButton*>(u"standardVorlage"_s)->click();
    s.findChild<QPushButton*>(u"standardVorlage"_s)->click();
    const QJsonArray raci = aufPlatte(id).value(u"raci"_s).toArray();
    ASSERT_EQ(raci.size(), 8);
    EXPECT_EQ(raci[0].toObject().value(u"aufgabe"_s).toString(), u"test & abnahme"_s);
    EXPECT_EQ(raci[0].toObject().value(u"responsible"_s).toString(), u"Jo"_s) << "existing rows are never changed";
    EXPECT_EQ(raci[1].toObject().value(u"aufgabe"_s).toString(), u"Projektsteuerung & Statusbericht"_s);
    EXPECT_EQ(raci[7].toObject().value(u"aufgabe"_s).toString(), u"Betriebsübergabe / Go-Live"_s);
    EXPECT_TRUE(teil<QToolButton>(s, "exportMenue")->isEnabled());
    EXPECT_EQ(teil<QToolButton>(s, "exportMenue")->toolTip(), QString());
}

TEST_F(RaciSectionTest, HeaderKeepsTheTitleOnTheButtonsFirstLineAtEveryWidth)
{
    RaciSection& s = zeigenRaci(projekt([](Project&) {}));
    QLabel* titel = nullptr;
    // The title is looked up by its text, while the buttons are found by object name.
    for (QLabel* l : s.findChildren<QLabel*>())
        if (l->text() == u"RACI"_s)
            titel = l;
    ASSERT_NE(titel, nullptr);
    const QList<QWidget*> knoepfe{s.findChild<QPushButton*>(u"raciKonsolidieren"_s), s.findChild<QToolButton*>(u"exportMenue"_s),
                                  s.findChild<QPushButton*>(u"standardVorlage"_s)};
    ASSERT_FALSE(knoepfe.contains(nullptr));
    // Centres are mapped into the section's coordinates, because widgets in different parents
    // cannot be compared by their own positions.
    const auto mitte = [&s](const QWidget* w) { return w->mapTo(&s, w->rect().center()).y(); };
    // The wide case has room for the header on one line, the narrow one forces it to wrap. In
    // both, the right edge of each button must stay within the section: at 330 a button starting
    // at 250 may be at most 80 wide.
    for (const int breite : {1100, 330}) {
        SCOPED_TRACE(breite);
        s.resize(breite, 800);
        QCoreApplication::processEvents();
        // The first button shares the title's line; a wrapped header does not centre the title beside two lines.
        EXPECT_NEAR(mitte(titel), mitte(knoepfe.first()), 2);
        for (const QWidget* k : knoepfe)
            EXPECT_LE(k->mapTo(&s, QPoint(k->width(), 0)).x(), breite) << k->objectName().toStdString();
    }
}

TEST_F(RaciSectionTest, PickingPersonsAppendsNamesAndTakesAPoolPersonInOnce)
{
    const Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva"_s};
    const QString id = projekt([&](Project& p) {
        p.beteiligte = {eva};
        // Accountable is emptied explicitly, so that whatever a cell holds later was put there by
        // the calls below.
        p.raci = {zeile(u"Konzept"_s, {}, {})};
    });
    Person kai;
    kai.id = QUuid::createUuid();
    kai.name = u"Kai Pool"_s;
    kai.email = u"kai@example.org"_s;
    personen->setPersonen({kai});
    RaciSection& s = zeigenRaci(id);
    const QUuid zeilenId = projects->project(id)->raci[0].id;

    // The row is addressed by id and the column by a member pointer, so one method serves every
    // role. Names are appended without a check for repeats: "Eva" first, then "Eva, Eva".
    s.nameAnhaengen(zeilenId, &RACIEintrag::responsible, u"Eva"_s);
    s.nameAnhaengen(zeilenId, &RACIEintrag::responsible, u"Eva"_s);
    // The first call adds the pool person to the participants and the second finds him there, so
    // Eva and Kai make two. The name is still written into both cells.
    s.ausPool(zeilenId, &RACIEintrag::accountable, kai);
    s.ausPool(zeilenId, &RACIEintrag::informed, kai);
    const QJsonObject p = aufPlatte(id);
    const QJsonObject r = p.value(u"raci"_s).toArray()[0].toObject();
    EXPECT_EQ(r.value(u"responsible"_s).toString(), u"Eva, Eva"_s);
    EXPECT_EQ(r.value(u"accountable"_s).toString(), u"Kai Pool"_s);
    EXPECT_EQ(r.value(u"informed"_s).toString(), u"Kai Pool"_s);
    const QJsonArray beteiligte = p.value(u"beteiligte"_s).toArray();
    ASSERT_EQ(beteiligte.size(), 2) << "the pool person joins once";
    EXPECT_EQ(beteiligte[1].toObject().value(u"email"_s).toString(), u"kai@example.org"_s);
    EXPECT_EQ(karten(s)[0]->zelle(0)->text(), u"Eva, Eva"_s);
}

TEST_F(RaciSectionTest, APickerOffersTheParticipantsAndPoolAsTheyAreWhenItOpens)
{
    const Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva"_s};
    const QString id = projekt([&](Project& p) {
        p.beteiligte = {eva};
        p.raci = {zeile(u"Konzept"_s, {}, {})};
    });
    RaciSection& s = zeigenRaci(id);
    section->show();
    QPointer<RaciKarte> karte = karten(s)[0];
    // The card stays while its row does; the people change under it.
    const Beteiligter jo{.id = QUuid::createUuid(), .name = u"Jo"_s};
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) { p.beteiligte.push_back(jo); }));
    Person kai;
    kai.id = QUuid::createUuid();
    kai.name = u"Kai Pool"_s;
    personen->setPersonen({kai});
    // The card must be the same object as before. A newly built card would have a newly built
    // picker, and the test would no longer show that an existing one picks up changed people.
    ASSERT_EQ(karten(s)[0], karte.data());

    PersonDropdown* picker = karte->picker(0);
    // The press is enough to bring the menu up to date, so its entries can be read without opening
    // it.
    QTest::mousePress(picker, Qt::LeftButton);
    QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(-20, -20)); // released outside: no menu
    const auto menu = picker->menu();
    QStringList eintraege;
    // Entries one level down are collected too, so the check does not depend on whether someone is
    // offered directly or in a submenu.
    for (const QAction* a : menu->actions()) {
        eintraege.append(a->text());
        if (a->menu())
            for (const QAction* b : a->menu()->actions())
                eintraege.append(b->text());
    }
    EXPECT_TRUE(eintraege.contains(u"Jo"_s)) << eintraege.join(u" | "_s).toStdString();
    EXPECT_TRUE(eintraege.contains(u"Kai Pool"_s)) << eintraege.join(u" | "_s).toStdString();

    for (QAction* a : menu->actions())
        if (a->text() == u"Jo"_s)
            a->trigger();
    // The cell was empty, so the chosen name stands there without a separator.
    EXPECT_EQ(projects->project(id)->raci[0].responsible, u"Jo"_s);
}

TEST_F(RaciSectionTest, ARowRemovedUnderAnOpenCardLeavesRowZeroUntouched)
{
    const QString id = projekt([&](Project& p) { p.raci = {zeile(u"Erste"_s), zeile(u"Zweite"_s)}; });
    RaciSection& s = zeigenRaci(id);
    QPointer<RaciKarte> zweite = karten(s)[1];
    // Typing reaches the store key by key.
    tippen(zweite->zelle(0), u"Jo"_s);
    EXPECT_EQ(projects->project(id)->raci[1].responsible, u"Jo"_s);

    // Another window removes the second row; its card still takes input until it goes.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.raci.pop_back(); }));
    // No events have been processed since the row was removed, so the card is still alive. Calling
    // karten() here would let the section catch up and take it away.
    ASSERT_TRUE(zweite);
    // The edits belong to a row id that no longer exists and must go nowhere. "Erste" is the only
    // row left, so it is where input would land if the card wrote by position or fell back to the
    // first row.
    tippen(zweite->zelle(2), u"X"_s);
    tippen(zweite->aufgabe(), u"Y"_s);
    // The answer has to be set before the click, because the question is put during it.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    qobject_cast<QToolButton*>(zweite->loeschKnopf())->click();
    const QJsonArray raci = aufPlatte(id).value(u"raci"_s).toArray();
    ASSERT_EQ(raci.size(), 1);
    EXPECT_EQ(raci[0].toObject().value(u"aufgabe"_s).toString(), u"Erste"_s);
    EXPECT_EQ(raci[0].toObject().value(u"consulted"_s).toString(), QString());

    // The card of a row that is there deletes that row after a question that names it as it is now.
    karten(s)[0]->aufgabe()->end(false); // a field shown while not in use stands at its start
    tippen(karten(s)[0]->aufgabe(), u"!"_s);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    qobject_cast<QToolButton*>(karten(s)[0]->loeschKnopf())->click();
    // The "!" was typed just before the deletion, so finding it in the question shows that the
    // text is taken from the current row and not from when the card was made.
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.contains(u"Erste!"_s)) << ModalQuestion::lastQuestion()->text.toStdString();
    EXPECT_TRUE(projects->project(id)->raci.empty());
}

// A sync that deletes the row being typed in names what was typed; the
// next change typed into the matrix takes the line away.
TEST_F(RaciSectionTest, ARowDeletedWhileTypedInNamesWhatWasNotKept)
{
    const QString id = projekt([&](Project& p) { p.raci = {zeile(u"Erste"_s), zeile(u"Zweite"_s)}; });
    RaciSection& s = zeigenRaci(id);
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    QLineEdit* feld = karten(s)[1]->zelle(2);
    feld->setFocus();
    ASSERT_TRUE(feld->hasFocus());
    QTest::keyClicks(feld, u"Bauamt"_s);

    // A copy of the stored project, shortened by the row in use, stands in for what the server
    // sends. The remaining row is unchanged, so the only loss is the text typed into the second
    // one.
    Project vomServer = *projects->project(id);
    vomServer.raci.pop_back();
    projects->applyFromSync(vomServer);
    QCoreApplication::processEvents();
    ASSERT_EQ(karten(s).size(), 1);
    auto* verloren = s.findChild<QLabel*>(u"raciVerloren"_s);
    ASSERT_TRUE(verloren);
    // isVisibleTo() asks whether the label would show inside the section, which does not depend on
    // the state of the window itself.
    EXPECT_TRUE(verloren->isVisibleTo(&s));
    EXPECT_TRUE(verloren->text().contains(u"„Bauamt“"_s) && verloren->text().contains(u"nicht gespeichert"_s))
        << verloren->text().toStdString();

    // The label is kept and only hidden, so the pointer taken above stays usable after the next
    // edit.
    karten(s)[0]->zelle(0)->setFocus();
    QTest::keyClicks(karten(s)[0]->zelle(0), u"Jo"_s);
    EXPECT_FALSE(verloren->isVisibleTo(&s));
}

TEST_F(RaciSectionTest, ExportsAreReadBackByPythonAndAFailureRevealsNothing)
{
    const QString id = projekt([&](Project& p) {
        p.name = u"Nordwerk"_s;
        p.governance = u"## Gremien\n- Lenkungskreis"_s;
        // Each cell is awkward for some format: quotes have to be escaped in CSV, a leading "="
        // would be read as a formula by a spreadsheet, "|" separates cells in Markdown, and a line
        // break would split a CSV row if left unquoted.
        p.raci = {zeile(u"Test \"final\""_s, u"=Jo"_s, u"Eva | Jo"_s, u"Zeile 1\nZeile 2"_s)};
    });
    RaciSection& s = zeigenRaci(id);
    QToolButton* menue = s.findChild<QToolButton*>(u"exportMenue"_s);
    menueWaehlen(menue, u"RACI (CSV für Excel)"_s);
    menueWaehlen(menue, u"RACI (Markdown)"_s);
    menueWaehlen(menue, u"RACI (Word)"_s);
    QDir ordner(Paths::dataFolder() + u"/project-exports/"_s + id);
    EXPECT_EQ(gezeigt, (QList<QUrl>{QUrl::fromLocalFile(ordner.filePath(u"raci.csv"_s)), QUrl::fromLocalFile(ordner.filePath(u"raci.md"_s)),
                                    QUrl::fromLocalFile(ordner.filePath(u"raci.docx"_s))}));
    EXPECT_TRUE(teil<QLabel>(s, "exportFehler")->isHidden());

    const QJsonArray csv = raciCsvZeilen(ordner.filePath(u"raci.csv"_s));
    ASSERT_EQ(csv.size(), 2);
    EXPECT_EQ(csv[0].toArray().toVariantList(),
              (QVariantList{u"Aufgabe / Deliverable"_s, u"Responsible"_s, u"Accountable"_s, u"Consulted"_s, u"Informed"_s}));
    EXPECT_EQ(csv[1].toArray()[0].toString(), u"Test \"final\""_s);
    EXPECT_FALSE(csv[1].toArray()[1].toString().startsWith(u'=')) << "no formula for the spreadsheet";
    EXPECT_EQ(csv[1].toArray()[3].toString(), u"Zeile 1\nZeile 2"_s);

    QFile md(ordner.filePath(u"raci.md"_s));
    ASSERT_TRUE(md.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(md.readAll()).split(u'\n');
    // Title, date line, legend and table head with the blank lines between them take indexes 0 to
    // 7, so a file with one matrix row has at least nine lines. The check also guards the fixed
    // indexes below.
    ASSERT_GE(zeilen.size(), 9);
    EXPECT_EQ(zeilen[0], u"# RACI-Matrix – Nordwerk"_s);
    EXPECT_TRUE(zeilen[2].startsWith(u"_Stand: "_s));
    EXPECT_EQ(zeilen.mid(4, 4), (QStringList{u"R = Responsible · A = Accountable · C = Consulted · I = Informed"_s, QString(),
                                             u"| Aufgabe / Deliverable | R | A | C | I |"_s, u"|---|---|---|---|---|"_s}));

    const QJsonObject word = raciDocx(ordner.filePath(u"raci.docx"_s));
    ASSERT_EQ(word.value(u"tabellen"_s).toArray().size(), 1);
    EXPECT_EQ(word.value(u"tabellen"_s).toArray()[0].toArray()[1].toArray()[0].toString(), u"Test \"final\""_s);

    // Governance beside it: headings and bullets; without rows no RACI table.
    GovernanceSection g([&] {
        UebersichtUmgebung u = umgebung(id);
        u.ordnerZeigen = [this](const QUrl& url, const FehlerZeile::Melder&) { gezeigt.append(url); };
        return u;
    }());
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.raci.clear(); }));
    menueWaehlen(g.exportKnopf(), u"Governance + RACI (Word)"_s);
    const QJsonObject gov = raciDocx(ordner.filePath(u"governance-raci.docx"_s));
    EXPECT_TRUE(gov.value(u"tabellen"_s).toArray().isEmpty());
    QStringList absaetze;
    for (const auto& a : gov.value(u"absaetze"_s).toArray())
        absaetze.append(a.toArray()[1].toString());
    // "## " becomes a heading and "- " a bullet: the markers themselves are gone.
    EXPECT_TRUE(absaetze.contains(u"Gremien"_s)) << absaetze.join(u'|').toStdString();
    EXPECT_TRUE(absaetze.contains(u"•  Lenkungskreis"_s)) << absaetze.join(u'|').toStdString();
    menueWaehlen(g.exportKnopf(), u"Governance (Markdown)"_s);
    EXPECT_TRUE(QFile::exists(ordner.filePath(u"governance.md"_s)));
    EXPECT_TRUE(QFile::exists(ordner.filePath(u"raci.csv"_s))) << "all exports of a project share one folder";

    // A file where the folder should be: the German failure, nothing revealed.
    ASSERT_TRUE(ordner.removeRecursively());
    // A plain file at the folder's path makes the folder impossible to create for every user,
    // while removed write permission would not stop root.
    QFile imWeg(ordner.path());
    ASSERT_TRUE(imWeg.open(QIODevice::WriteOnly));
    imWeg.close();
    // Earlier exports have already filled the list, so only the difference from this count tells
    // whether something was revealed.
    const qsizetype vorher = gezeigt.size();
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.raci = {zeile(u"A"_s)}; }));
    menueWaehlen(menue, u"RACI (CSV für Excel)"_s);
    EXPECT_EQ(gezeigt.size(), vorher);
    EXPECT_TRUE(fehler.isEmpty()) << "the failure shows below the export menu, not above the tabs";
    EXPECT_FALSE(teil<QLabel>(s, "exportFehler")->isHidden());
    EXPECT_TRUE(teil<QLabel>(s, "exportFehler")->text().startsWith(u"Export fehlgeschlagen: „raci.csv“ konnte nicht geschrieben werden: "_s))
        << teil<QLabel>(s, "exportFehler")->text().toStdString();
    EXPECT_FALSE(teil<QLabel>(s, "exportFehler")->text().contains(u'?')) << "the real cause, not a guess";

    // The next export that works takes the failure away.
    ASSERT_TRUE(QFile::remove(ordner.path()));
    menueWaehlen(menue, u"RACI (CSV für Excel)"_s);
    EXPECT_EQ(gezeigt.size(), vorher + 1);
    EXPECT_TRUE(teil<QLabel>(s, "exportFehler")->isHidden());
}

} // namespace
} // namespace kx::test
