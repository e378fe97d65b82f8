/*
 * Drives the project page's input fields with key events and checks what reaches the store and
 * projects.json. The tests open a page through the fixture, type into the name, short code or
 * notes, and then leave the field in some way. Results are read back at three levels: the text in
 * the widget, the project in the store, and the JSON on disk. Saves are counted by taking
 * changeCounter and schreibvorgaenge before an input and comparing afterwards; schreibvorgaenge
 * flushes first, so writes still pending from earlier steps fall into the starting value. One
 * further test fixes the clock to check the line about meetings under the name.
 */
#include "base/Clock.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/inspector/InspektorKopf.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/project/ProjektKopf.h"
#include "ui/project/ProjektNotizen.h"

#include "ProjektFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class ProjektFelderTest : public ProjektFixture {
protected:
    // Replaces the field's text and presses Return, as a user does.
    static void eingeben(QLineEdit* feld, const QString& text, bool enter)
    {
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Backspace);
        tippen(feld, text);
        // Without Return the text stays in the field as a draft, which is the starting point for
        // the tests on leaving the field.
        if (enter)
            QTest::keyClick(feld, Qt::Key_Return);
    }

    // The project's page shown in an active window, its name field in use.
    QLineEdit* namensfeldInArbeit(ProjectDetail& s)
    {
        s.show();
        s.activateWindow();
        // Focus takes effect only in an active window, so setFocus has to come after this wait. It
        // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
        QLineEdit* name = teil<GekuerztesFeld>(s, u"projektName"_s);
        name->setFocus();
        return name;
    }
};

// A title longer than its room ends in "…" while nobody edits it; the name
// typed into it is saved when the focus leaves, also without Return.
TEST_F(ProjektFelderTest, LongTitlesAreCutUntilEditedAndTypedTextIsSaved)
{
    Project p = projects->create(u"Neubau Verwaltungsgebäude Nordflügel mit Tiefgarage, Kantine und Anbindung an den Bestand"_s);
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = u"Kranstandort mit Statik, Baustellenlogistik, Nachbarn und Verkehrsbehörde abstimmen"_s;
    p.aufgaben = {a};
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    // Narrower than the 1600 pixels oeffnen sets, so that both long titles run out of room.
    s.resize(1024, 700);
    s.show();
    QApplication::setActiveWindow(&s);
    s.openTask(a.id);
    // Lets the event loop deliver pending show and layout events before the cut texts are read.
    QTest::qWait(20);
    auto* inspektor = qobject_cast<AufgabenInspektor*>(s.findChild<AufgabenInspektor*>());
    ASSERT_TRUE(inspektor);
    for (GekuerztesFeld* feld : {static_cast<GekuerztesFeld*>(teil<GekuerztesFeld>(s, u"projektName"_s)), inspektor->kopf()->titel()}) {
        EXPECT_TRUE(feld->sichtbarerText().endsWith(u'…')) << feld->sichtbarerText().toStdString();
        // text() stays complete while only the visible text is cut, and the tooltip gives the
        // reader the full title.
        EXPECT_EQ(feld->toolTip(), feld->text());
    }
    GekuerztesFeld* name = teil<GekuerztesFeld>(s, u"projektName"_s);
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(name->sichtbarerText(), p.name);
    // Puts the cursor behind the last character with nothing selected, so " Süd" is appended
    // instead of replacing a selection.
    name->end(false);
    tippen(name, u" Süd"_s);
    // Taking the focus away is what saves here; no Return is pressed. It also ends the editing, so
    // the now longer name is cut again.
    inspektor->kopf()->titel()->setFocus();
    EXPECT_EQ(projects->project(p.id)->name, p.name + u" Süd"_s);
    EXPECT_TRUE(name->sichtbarerText().endsWith(u'…'));
}

TEST_F(ProjektFelderTest, NameIsSavedOnReturnAndBlanksBecomeProjekt)
{
    const Project p = projects->create(u"Lager Nord"_s);
    ProjectDetail& s = oeffnen(p);
    QLineEdit* name = teil<GekuerztesFeld>(s, u"projektName"_s);
    EXPECT_EQ(name->text(), u"Lager Nord"_s);

    // Three blanks count as no name and are stored as "Projekt". The next input shows that only a
    // wholly blank name is replaced: " Lager Süd " keeps its outer blanks.
    eingeben(name, u"   "_s, true);
    EXPECT_EQ(projects->project(p.id)->name, u"Projekt"_s);
    EXPECT_EQ(name->text(), u"Projekt"_s);

    eingeben(name, u" Lager Süd "_s, true);
    EXPECT_EQ(aufPlatte(p.id).value(u"name"_s).toString(), u" Lager Süd "_s) << "outer blanks stay";

    // An unchanged name is saved, marked and counted once all the same.
    Project ohneMarke = *projects->project(p.id);
    // Clearing the mark through applyFromSync means that the syncDirty seen at the end can only
    // come from the Return that follows.
    ohneMarke.syncDirty = false;
    projects->applyFromSync(ohneMarke);
    // Both counts are taken after applyFromSync, so its own change and write are not mistaken for
    // those of the Return.
    const qint64 zaehler = projects->changeCounter();
    const qint64 schreiben = schreibvorgaenge();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);
    EXPECT_EQ(schreibvorgaenge(), schreiben + 1);
    EXPECT_TRUE(projects->project(p.id)->syncDirty);

    // Typed without Return, the field still being edited: the text stays over a tab switch.
    eingeben(name, u"Entwurf"_s, false);
    s.setTab(ProjectTab::wissen);
    EXPECT_EQ(projects->project(p.id)->name, u" Lager Süd "_s);
    EXPECT_EQ(name->text(), u"Entwurf"_s);
    // A rename from elsewhere replaces the typed text, once the shown screen follows.
    s.show();
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.name = u"Vom Server"_s; }));
    // The rename went straight into the store; the page gets a turn of the event loop to follow
    // before the field is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(name->text(), u"Vom Server"_s);

    // A project gone keeps the typed text and saves nothing.
    projects->remove(*projects->project(p.id), *sessions);
    QCoreApplication::processEvents();
    // Taken after the removal, which may count as a change itself, so only the typing into the
    // orphaned field is measured.
    const qint64 vorher = projects->changeCounter();
    eingeben(name, u"Geister"_s, true);
    EXPECT_EQ(projects->changeCounter(), vorher);
    EXPECT_EQ(projects->project(p.id), nullptr);
    EXPECT_EQ(name->text(), u"Geister"_s);
}

TEST_F(ProjektFelderTest, NameTypedWithoutReturnIsSavedWhenTheFieldOrTheScreenIsLeft)
{
    struct Fall {
        const char* wie;
        std::function<void(ProjectDetail&)> verlassen;
    };
    const Fall faelle[] = {
        {"another field takes the focus", [](ProjectDetail& s) { teil<QLineEdit>(s, u"projektKuerzel"_s)->setFocus(); }},
        {"the window closes", [](ProjectDetail& s) { s.close(); }},
        {"another project is chosen", [this](ProjectDetail&) { oeffnen(projects->create(u"Anderes"_s)); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        // Each case gets its own project, so a name saved by one way of leaving cannot satisfy the
        // check of the next.
        const Project p = projects->create(u"Lager Nord"_s);
        ProjectDetail& s = oeffnen(p);
        QLineEdit* name = namensfeldInArbeit(s);
        eingeben(name, u"Lager West"_s, false);
        // Proves that the typing alone has stored nothing, so the name found on disk below must
        // come from leaving.
        ASSERT_EQ(projects->project(p.id)->name, u"Lager Nord"_s);
        // In the last case oeffnen destroys the old page before building the new one. From here on
        // s and name may dangle, so the check goes by the project's id and the file only.
        f.verlassen(s);
        EXPECT_EQ(aufPlatte(p.id).value(u"name"_s).toString(), u"Lager West"_s);
    }
}

// A rename from a sync while the user is in the name field waits; leaving
// the field stores the name only if it was typed since it was last stored.
TEST_F(ProjektFelderTest, ASyncsRenameWhileTheNameIsInUseYieldsOnlyToTypingNotYetStored)
{
    struct Fall {
        const char* wie;
        std::function<void(QLineEdit*)> eingabe;
        // The name expected both on disk and in the field once the focus has moved on.
        QString bleibt;
    };
    // The sync always brings "Lager Süd". Passed through, nothing was typed, so it stands. Typed
    // without Return, "Lager West" is still unsaved and overwrites it on leaving. With Return,
    // "Lager West" was stored before the sync came, so leaving must not store it again and "Lager
    // Süd" stands.
    const Fall faelle[] = {
        {"passed through", [](QLineEdit*) {}, u"Lager Süd"_s},
        {"typed", [](QLineEdit* f) { eingeben(f, u"Lager West"_s, false); }, u"Lager West"_s},
        {"typed and taken with Return", [](QLineEdit* f) { eingeben(f, u"Lager West"_s, true); }, u"Lager Süd"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        const Project p = projects->create(u"Lager Nord"_s);
        ProjectDetail& s = oeffnen(p);
        QLineEdit* name = namensfeldInArbeit(s);
        f.eingabe(name);
        const QString gezeigt = name->text();
        // Copied after the input, so in the Return case the sync replaces a stored "Lager West",
        // and in the other two "Lager Nord".
        Project vomServer = *projects->project(p.id);
        vomServer.name = u"Lager Süd"_s;
        projects->applyFromSync(vomServer);
        QCoreApplication::processEvents();
        EXPECT_EQ(name->text(), gezeigt) << "the field in use keeps what it shows";

        teil<QLineEdit>(s, u"projektKuerzel"_s)->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(aufPlatte(p.id).value(u"name"_s).toString(), f.bleibt);
        EXPECT_EQ(name->text(), f.bleibt);
    }
}

TEST_F(ProjektFelderTest, EscapeBringsBackTheStoredNameAndLeavingThenWritesNothing)
{
    const Project p = projects->create(u"Lager Nord"_s);
    ProjectDetail& s = oeffnen(p);
    QLineEdit* name = namensfeldInArbeit(s);
    eingeben(name, u"Verworfen"_s, false);
    // Counted after typing and before Escape, so any write by Escape, by the change of focus or by
    // closing the page would show.
    const qint64 schreiben = schreibvorgaenge();
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), u"Lager Nord"_s);
    teil<QLineEdit>(s, u"projektKuerzel"_s)->setFocus();
    // Destroying the page is a second way of leaving that saves an open draft, so it too must find
    // nothing left to store.
    screen.reset();
    EXPECT_EQ(schreibvorgaenge(), schreiben);
    EXPECT_EQ(aufPlatte(p.id).value(u"name"_s).toString(), u"Lager Nord"_s);
}

TEST_F(ProjektFelderTest, MeetingLineCountsMeetingsAndSaysSinceWhen)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(8, 15)));
    const Project heute = projects->create(u"Heute"_s);
    Clock::setFixed(QDateTime(QDate(2026, 1, 20), QTime(14, 30)));
    const Project alt = projects->create(u"Alt"_s);
    // The clock now stands at 5 March, 10:00. The project made at 08:15 that day reads "heute",
    // the one from 20 January gets its date.
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));

    EXPECT_EQ(teil<QLabel>(oeffnen(heute), u"projektZeile"_s)->text(), u"Projekt · 0 Meetings · seit heute, 08:15"_s);
    ProjectDetail& s = oeffnen(alt);
    EXPECT_EQ(teil<QLabel>(s, u"projektZeile"_s)->text(), u"Projekt · 0 Meetings · seit 20.\u00A0Januar, 14:30"_s);
    // The label is read again without reopening the page, so it has to follow the session store by
    // itself. The count turns to the singular "1 Meeting", while the date stays that of the
    // project and does not become the meeting's 4 March.
    meeting(u"m1"_s, alt.id, QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    EXPECT_EQ(teil<QLabel>(s, u"projektZeile"_s)->text(), u"Projekt · 1 Meeting · seit 20.\u00A0Januar, 14:30"_s);

    // A wide header keeps the line on one line instead of wrapping it beside the code.
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    const QLabel* zeile = teil<QLabel>(s, u"projektZeile"_s);
    // At 100000 pixels the text surely fits on one line, so an equal height at the real width
    // means that nothing wrapped. The label has its real width only after the window is exposed.
    EXPECT_EQ(zeile->heightForWidth(zeile->width()), zeile->heightForWidth(100000)) << zeile->width() << " px breit";
}

TEST_F(ProjektFelderTest, ShortCodeIsNormalisedAsTypedAndWrittenOncePerKeystroke)
{
    const Project p = projects->create(u"Lager Nord"_s);
    ProjectDetail& s = oeffnen(p);
    QLineEdit* feld = teil<QLineEdit>(s, u"projektKuerzel"_s);
    EXPECT_EQ(feld->text(), projects->project(p.id)->kuerzel);
    EXPECT_EQ(feld->toolTip(),
              u"Projektkürzel — Präfix aller Kennungen (z. B. QLT-42). Änderung wirkt sofort auf alle Anzeigen."_s);

    // Letters become capitals, hyphens and blanks drop out, and six characters are kept: "straße"
    // turns into "STRASSE" and is cut to "STRASS". Umlauts and digits stay.
    const std::pair<QString, QString> tabelle[] = {
        {u"ab-12 x"_s, u"AB12X"_s},
        {u"straße"_s, u"STRASS"_s},
        {u"Projekt2025"_s, u"PROJEK"_s},
        {u"ä-ö"_s, u"ÄÖ"_s},
    };
    for (const auto& [eingabe, code] : tabelle) {
        feld->clear();
        const qint64 zaehler = projects->changeCounter();
        const qint64 schreiben = schreibvorgaenge();
        for (qsizetype i = 0; i < eingabe.size(); ++i) {
            tippen(feld, eingabe.mid(i, 1));
            ASSERT_EQ(schreibvorgaenge(), schreiben + i + 1) << "one write per keystroke";
        }
        // Keys that leave the code as it was count as well: "Projekt2025" makes eleven changes and
        // eleven writes, though the code is full after "PROJEK".
        EXPECT_EQ(projects->changeCounter(), zaehler + eingabe.size());
        EXPECT_EQ(aufPlatte(p.id).value(u"kuerzel"_s).toString(), code) << eingabe.toStdString();
        EXPECT_EQ(feld->text(), code);
    }

    // Cleared: the code comes from the name again, never empty.
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Backspace);
    // "Lager Nord" gives its initials, LN.
    EXPECT_EQ(projects->project(p.id)->kuerzel, u"LN"_s);
    EXPECT_EQ(feld->text(), u"LN"_s);
}

TEST_F(ProjektFelderTest, NotesSaveEveryChangeOnceAndNothingForAProjectGone)
{
    const Project p = projects->create(u"Lager Nord"_s);
    ProjectDetail& s = oeffnen(p);
    s.setTab(ProjectTab::wissen);
    // The notes editor belongs to the content of this tab, so it is looked up only after setTab.
    auto* notizen = s.tabInhalt()->findChild<ProjektNotizen*>();
    ASSERT_TRUE(notizen);
    QPlainTextEdit* editor = notizen->editor();
    EXPECT_FALSE(editor->placeholderText().isEmpty()) << "an empty field says what goes in it";
    for (const QString& zeichen : {u"a"_s, u"b"_s, u"c"_s}) {
        const qint64 zaehler = projects->changeCounter();
        const qint64 schreiben = schreibvorgaenge();
        QTest::keyClicks(editor, zeichen);
        EXPECT_EQ(projects->changeCounter(), zaehler + 1);
        EXPECT_EQ(schreibvorgaenge(), schreiben + 1);
    }
    const QJsonObject gespeichert = aufPlatte(p.id);
    EXPECT_EQ(gespeichert.value(u"notes"_s).toString(), u"abc"_s);
    EXPECT_TRUE(gespeichert.value(u"syncDirty"_s).toBool());

    // The user's own echo leaves cursor and undo alone.
    editor->moveCursor(QTextCursor::Start);
    // Typed at the start, "x" leaves the cursor at 1. Had the page set the text anew after the
    // save, the cursor would have jumped and the undo history been emptied.
    QTest::keyClicks(editor, u"x"_s);
    EXPECT_EQ(editor->toPlainText(), u"xabc"_s);
    EXPECT_EQ(editor->textCursor().position(), 1);
    EXPECT_TRUE(editor->document()->isUndoAvailable());

    projects->remove(*projects->project(p.id), *sessions);
    const qint64 zaehler = projects->changeCounter();
    const qint64 schreiben = schreibvorgaenge();
    // The page is still open, so the editor takes the keys although its project is gone.
    tippen(editor, u"zu spät"_s);
    EXPECT_EQ(projects->changeCounter(), zaehler);
    EXPECT_EQ(schreibvorgaenge(), schreiben);
    EXPECT_EQ(projects->project(p.id), nullptr) << "nothing brings the project back";
    // aufPlatte returns an empty object when no entry in the file has the id.
    EXPECT_TRUE(aufPlatte(p.id).isEmpty());
}

} // namespace
} // namespace kx::test
