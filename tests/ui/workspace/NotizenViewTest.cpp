/*
 * Drives the notes screen through its widgets and checks the outcome in three places: the cards,
 * the stores in memory and the files on disk. A note moves between the private drafts and a
 * project in two halves, where the receiving file must hold it before the giving side lets go.
 * Many tests therefore block one file with a folder, start a move, unblock the file and trigger
 * another write to see how the move ends. Writes finish later than the call that starts them, so
 * tests wait for a condition or flush a store before reading its file.
 */
#include "NotizenFixture.h"

#include "ai/KI.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "stores/SessionStore.h"
#include "stores/StoreWriter.h"
#include "support/Fotoalbum.h"
#include "support/Kind.h"
#include "support/Sprache.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/ModalQuestion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class NotizenViewTest : public NotizenFixture {
protected:
    // The project is found by the id stored as item data, not by its name. An unknown id gives
    // index -1, which leaves the box without a choice.
    void waehleProjekt(const QString& id)
    {
        kind<QComboBox>(view, "projektWahl")->setCurrentIndex(kind<QComboBox>(view, "projektWahl")->findData(id));
    }
    void tippe(const QString& text)
    {
        kind<QPlainTextEdit>(view, "neuText")->setPlainText(text);
    }
    // The confirmations follow the write.
    bool meldet(const QString& text) const
    {
        return warteBis([&] { return meldung() == text; }, 10000);
    }
    // Titles come from the data behind the cards, in list order, so shortening a title on screen
    // does not affect the comparison.
    QStringList titel() const
    {
        QStringList out;
        for (NotizKarte* k : karten())
            out.append(k->daten().notiz.anzeigeTitel());
        return out;
    }
    // Whether a card shows the mark of a draft only in memory.
    bool nurImSpeicher() const
    {
        // Pending events run first so that a redraw already queued is seen. isHidden() asks about
        // the mark itself, independent of whether its parents are on screen.
        QCoreApplication::processEvents();
        for (NotizKarte* k : karten())
            if (auto* mark = k->findChild<QLabel*>(QStringLiteral("nurImSpeicher")); mark && !mark->isHidden())
                return true;
        return false;
    }
};

// Walks through one capture from the disabled button to the reloaded file. The save button needs
// both a project and text that is more than white space.
TEST_F(NotizenViewTest, CaptureSavesADraftAuthoredByTheLinkedPerson)
{
    const Project p = projekt(u"Neubau Nord & Süd"_s);
    const Person ich{.id = QUuid::createUuid(), .name = u"Eva Roth"_s, .benutzerId = u"u-7"_s};
    // The linked person stands second in the list, so taking simply the first person as author
    // would fail the test.
    personen->setPersonen({Person{.id = QUuid::createUuid(), .name = u"Tom"_s, .benutzerId = u"u-8"_s}, ich});
    ServerKonto konto;
    konto.benutzerId = u"u-7"_s;
    sync->setKonto(konto);
    oeffnen();

    EXPECT_FALSE(kind<QPushButton>(view, "alsEntwurfSichern")->isEnabled());
    tippe(u"  Anruf Brandt: Gerüst später \n"_s);
    EXPECT_FALSE(kind<QPushButton>(view, "alsEntwurfSichern")->isEnabled()) << "no project chosen";
    waehleProjekt(p.id);
    EXPECT_EQ(kind<QComboBox>(view, "projektWahl")->currentText(), p.name) << "a combo box shows \"&\" as it is";
    // Entry 1 is the phone call, as the stored herkunft confirms below. The choice must also
    // survive the save, like the project, while the text box is emptied.
    kind<QComboBox>(view, "herkunftWahl")->setCurrentIndex(1);
    EXPECT_TRUE(kind<QPushButton>(view, "alsEntwurfSichern")->isEnabled());
    tippe(u" \n\t "_s);
    EXPECT_FALSE(kind<QPushButton>(view, "alsEntwurfSichern")->isEnabled()) << "blank text";
    tippe(u"  Anruf Brandt: Gerüst später \n"_s);
    QTest::mouseClick(kind<QPushButton>(view, "alsEntwurfSichern"), Qt::LeftButton);

    ASSERT_EQ(benutzer->entwuerfe().size(), 1u);
    // This reference points into the store's list. It is used only before the next capture,
    // because another draft added to the list may move its elements.
    const Notiz& n = benutzer->entwuerfe().front();
    EXPECT_EQ(n.projektId, p.id);
    EXPECT_EQ(n.herkunft, Notiz::Herkunft::telefonat);
    EXPECT_EQ(n.zustand, Notiz::Zustand::entwurf);
    EXPECT_EQ(n.titel, QString());
    EXPECT_EQ(n.autorId, std::optional<QUuid>(ich.id));
    ASSERT_EQ(n.fassungen.size(), 1u);
    EXPECT_EQ(n.fassungen[0].text, u"  Anruf Brandt: Gerüst später \n"_s) << "saved as typed";
    EXPECT_EQ(n.fassungen[0].autorId, std::optional<QUuid>(ich.id));
    EXPECT_EQ(kind<QPlainTextEdit>(view, "neuText")->toPlainText(), QString());
    EXPECT_EQ(kind<QComboBox>(view, "projektWahl")->currentData().toString(), p.id);
    EXPECT_EQ(kind<QComboBox>(view, "herkunftWahl")->currentIndex(), 1);
    EXPECT_TRUE(meldet(u"Als Entwurf gesichert — liegt in deinem privaten Bereich."_s)) << meldung().toStdString();
    EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(false));
    EXPECT_EQ(titel(), QStringList{u"Anruf Brandt: Gerüst später"_s});

    // The draft reached the owner-only file.
    benutzer->flush();
    // A second store reads the file from scratch, so the comparison covers everything a draft
    // keeps on disk. The flush has to come first, or the write might still be pending.
    BenutzerStore neu;
    ASSERT_EQ(neu.entwuerfe().size(), 1u);
    EXPECT_EQ(neu.entwuerfe().front(), n);

    // An account whose user id names nobody: no author.
    konto.benutzerId = u"u-9"_s;
    sync->setKonto(konto);
    tippe(u"Zweite"_s);
    QTest::mouseClick(kind<QPushButton>(view, "alsEntwurfSichern"), Qt::LeftButton);
    // The new draft is at the front of the list, so front() now means "Zweite" and no longer the
    // first capture.
    EXPECT_FALSE(benutzer->entwuerfe().front().autorId);
    EXPECT_FALSE(benutzer->entwuerfe().front().fassungen[0].autorId);
}

// A folder where the drafts file belongs makes every write fail, also for root.
TEST_F(NotizenViewTest, CaptureNeverConfirmsAFailedSave)
{
    const Project p = projekt(u"Neubau Nord"_s);
    oeffnen();
    // mkpath fails where a file already sits, so this works only because no draft has been written
    // yet. The subfolder keeps the blocking folder from being empty.
    ASSERT_TRUE(QDir().mkpath(BenutzerStore::file() + u"/drin"_s));
    waehleProjekt(p.id);
    tippe(u"Anruf Brandt"_s);
    QTest::mouseClick(kind<QPushButton>(view, "alsEntwurfSichern"), Qt::LeftButton);
    // meldungIstFehler() has three states: no value without a message, false for a confirmation,
    // true for a failure. Waiting on the state rather than the text lets the next check print
    // whatever wording appeared.
    ASSERT_TRUE(warteBis([&] { return view->meldungIstFehler() == std::optional<bool>(true); }, 10000))
        << meldung().toStdString();
    EXPECT_TRUE(meldung().startsWith(u"Nicht gespeichert — benutzer.json konnte nicht gespeichert werden"_s))
        << meldung().toStdString();
    EXPECT_TRUE(warteBis([&] { return nurImSpeicher(); }, 10000)) << "the card of a draft the file lacks";

    // Writable again: the next draft is confirmed.
    ASSERT_TRUE(QDir(BenutzerStore::file()).removeRecursively());
    tippe(u"Zweiter Anruf"_s);
    QTest::mouseClick(kind<QPushButton>(view, "alsEntwurfSichern"), Qt::LeftButton);
    EXPECT_TRUE(meldet(u"Als Entwurf gesichert — liegt in deinem privaten Bereich."_s)) << meldung().toStdString();
    EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(false));
    // A write covers the whole list of drafts, so the second capture also brings the first one to
    // disk and both marks disappear.
    EXPECT_TRUE(warteBis([&] { return !nurImSpeicher(); }, 10000)) << "both drafts are on the disk now";
}

// A damaged drafts file that could not be set aside locks saving for the
// run: the page says so above the capture, and a captured draft is not
// confirmed; the file keeps its bytes.
TEST_F(NotizenViewTest, ADraftsFileThatStaysDamagedIsNamedAndNeverWrittenOver)
{
    const Project p = projekt(u"Neubau Nord"_s);
    // The run refers to the drafts store and has to go first. No screen is open yet, so nothing
    // else refers to either object.
    lauf.reset();
    benutzer.reset();
    // The text breaks off inside a string, with the object and the array still open, so it cannot
    // be parsed as JSON.
    const QByteArray beschaedigt = R"({"entwuerfe": [{"titel": "Angebot)";
    ASSERT_TRUE(QDir().mkpath(Paths::dataFolder()));
    QFile datei(BenutzerStore::file());
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(beschaedigt) == beschaedigt.size());
    datei.close();
    // The store names the set-aside copy by the clock's seconds. The test clock stands still until
    // the store is built below, so this is the very name it will try, and a folder already there
    // blocks it.
    const QString beiseite = QDir(Paths::dataFolder())
                                 .filePath(u"benutzer.beschaedigt-%1.json"_s.arg(Clock::now().toSecsSinceEpoch()));
    ASSERT_TRUE(QDir().mkpath(beiseite + u"/drin"_s));
    benutzer = std::make_unique<BenutzerStore>();
    // This run replaces the fixture's and gets an opener that does nothing, so gezeigt stays empty
    // here.
    lauf = std::make_unique<NotizLauf>(*projects, *personen, *benutzer, [](const QUrl&, const FehlerZeile::Melder&) {});
    oeffnen();

    auto* sperre = kind<QLabel>(view, "entwurfSperre");
    ASSERT_TRUE(benutzer->ladeFehler());
    EXPECT_TRUE(sperre->isVisible());
    // The page shows the store's own load error word for word. The checks after it look at the
    // parts a user needs: what is affected, why it could not be set aside and in which folder.
    EXPECT_EQ(sperre->text(), *benutzer->ladeFehler());
    EXPECT_TRUE(sperre->text().contains(u"ist schon vorhanden"_s)) << sperre->text().toStdString();
    EXPECT_TRUE(sperre->text().startsWith(u"Notiz-Entwürfe: "_s)) << sperre->text().toStdString();
    EXPECT_TRUE(sperre->text().contains(QDir::toNativeSeparators(Paths::dataFolder()))) << sperre->text().toStdString();

    waehleProjekt(p.id);
    tippe(u"Anruf Brandt"_s);
    QTest::mouseClick(kind<QPushButton>(view, "alsEntwurfSichern"), Qt::LeftButton);
    // No waiting here, unlike with a write that fails: saving is locked from the start, so the
    // refusal has to be on the page when the click returns.
    EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(true));
    EXPECT_TRUE(meldung().startsWith(u"Nicht gespeichert — Speichern ist gesperrt"_s)) << meldung().toStdString();
    EXPECT_EQ(titel(), QStringList{u"Anruf Brandt"_s}) << "kept in memory";
    EXPECT_TRUE(nurImSpeicher()) << "and its card says so";
    // Pictures are taken only when the environment asks for an album. The English pass opens a new
    // screen, so sperre points to a deleted label after this block and must not be used again.
    if (auto album = Fotoalbum::ausUmgebung(u"entwuerfe-gesperrt"_s)) {
        album->inGroessen(*view, u"de"_s);
        const Englisch englisch;
        oeffnen();
        album->inGroessen(*view, u"en"_s);
    }
    // Flushing gives a write that was wrongly queued the chance to land before the bytes are
    // compared.
    benutzer->flush();
    QFile danach(BenutzerStore::file());
    ASSERT_TRUE(danach.open(QIODevice::ReadOnly));
    EXPECT_EQ(danach.readAll(), beschaedigt);
}

// A failed save is said until saving works again, also when the next write
// comes from elsewhere; the page then no longer claims a failure.
TEST_F(NotizenViewTest, TheFailureGoesOnceTheFileIsWrittenAgain)
{
    const Project p = projekt(u"Neubau Nord"_s);
    oeffnen();
    ASSERT_TRUE(QDir().mkpath(BenutzerStore::file() + u"/drin"_s));
    waehleProjekt(p.id);
    tippe(u"Anruf Brandt"_s);
    QTest::mouseClick(kind<QPushButton>(view, "alsEntwurfSichern"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return view->meldungIstFehler() == std::optional<bool>(true); }, 10000));

    ASSERT_TRUE(QDir(BenutzerStore::file()).removeRecursively());
    // The change goes straight to the store, past the screen, which has to learn of the successful
    // write by itself. The draft is there to be copied because a failed save keeps it in memory.
    Notiz n = benutzer->entwuerfe().front();
    n.fassungen.front().text = u"Anruf Brandt, nachgetragen"_s;
    EXPECT_TRUE(benutzer->aendern(n.id, [&](Notiz& x) { x = n; }));
    ASSERT_TRUE(warteBis([&] { return !benutzer->speicherFehler(); }, 10000));
    // The store's error may be gone before the screen has handled the news, so pending events run
    // before the label is checked.
    QCoreApplication::processEvents();
    // isVisibleTo() asks whether the label would show inside the view, so the result does not
    // depend on the window being on screen.
    EXPECT_FALSE(kind<QLabel>(view, "meldung")->isVisibleTo(view.get())) << meldung().toStdString();
    EXPECT_EQ(view->meldungIstFehler(), std::nullopt);
}

// A long title in a narrow list ends with "…" and keeps the whole text as tool tip.
TEST_F(NotizenViewTest, ALongTitleEndsWithAnEllipsisInANarrowList)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const QString lang = u"Freigabe Migration Konzept Lastenheft Meilenstein Lieferant Dokumentation Änderung"_s;
    const Notiz n = freigeben(p.id, lang);
    // The screen opens at its usual 1000 and is then narrowed, so the title must shorten on a
    // resize and not just when first drawn. The layout is done only after events have run.
    oeffnen().resize(520, 900);
    QCoreApplication::processEvents();
    auto* titel = knopf<QLabel>(n.id, "notizTitel");
    ASSERT_NE(titel, nullptr);
    // The display title may itself be shorter than the note's text, so just its first 20
    // characters are compared. The tool tip is later checked against the display title, not
    // against lang.
    ASSERT_TRUE(lang.startsWith(n.anzeigeTitel().left(20)));
    EXPECT_TRUE(titel->text().endsWith(QChar(0x2026))) << titel->text().toStdString();
    // Measured with the label's own font, the shortened text must fit its content area; an
    // ellipsis alone would not show that.
    EXPECT_LE(titel->fontMetrics().horizontalAdvance(titel->text()), titel->contentsRect().width());
    EXPECT_EQ(titel->toolTip(), n.anzeigeTitel());
}

// With T as the time of the first note, "Alt freigegeben" and "Verwaist" are at T, the filed note
// at T+60000, and the two "gleichzeitig" notes at T+120000. Newest first, with drafts ahead on a
// tie, this gives the draft and the released note of T+120000, then "Verwaist", then "Alt
// freigegeben".
TEST_F(NotizenViewTest, ListOrdersNewestFirstAndFiledNotesOnlyOnRequest)
{
    const Project p = projekt(u"Neubau Nord"_s);
    Notiz alt = freigeben(p.id, u"Alt freigegeben"_s);
    Clock::advance(60000);
    Notiz abgelegt = notiz(p.id, u"Abgelegt"_s, Notiz::Zustand::abgelegt);
    // The filed note is appended at the end while freigeben() inserts at the front, so storage
    // order and time order differ and the list really has to sort.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.notizen.push_back(abgelegt); }));
    // A draft and a released note of the same time: the draft comes first.
    Clock::advance(60000);
    Notiz gleichzeitig = freigeben(p.id, u"Freigegeben gleichzeitig"_s);
    Notiz entwurf = notiz(p.id, u"Entwurf gleichzeitig"_s);
    benutzer->anlegen(entwurf);
    // A draft whose project is gone, and a filed one among the drafts: always listed.
    Notiz verwaist = notiz(u"weg"_s, u"Verwaist"_s);
    // Giving the orphan the same time as the oldest note creates a second tie, which again has to
    // put the draft first.
    verwaist.erstelltAm = alt.erstelltAm;
    benutzer->anlegen(verwaist);
    oeffnen();

    EXPECT_EQ(titel(), (QStringList{u"Entwurf gleichzeitig"_s, u"Freigegeben gleichzeitig"_s, u"Verwaist"_s,
                                    u"Alt freigegeben"_s}));
    // The heading counts what is listed, not what is stored: 4 of the 5 notes while filed ones are
    // hidden, 5 once the switch below is on.
    EXPECT_EQ(kind<QLabel>(view, "kopfZeile")->text(), u"Eingang (4)"_s);
    EXPECT_TRUE(knopf<QLabel>(verwaist.id, "notizTitel"));
    EXPECT_FALSE(knopf<QToolButton>(verwaist.id, "projektLink")) << "„Projekt fehlt“ in its place";
    EXPECT_FALSE(knopf(verwaist.id, "freigeben")->isEnabled());
    EXPECT_EQ(knopf(verwaist.id, "freigeben")->toolTip(), u"Das Projekt dieser Notiz existiert nicht mehr"_s);
    EXPECT_EQ(knopf(entwurf.id, "freigeben")->toolTip(), u"Erst danach ist die Notiz im Projekt sichtbar und auswertbar"_s);

    kind<QCheckBox>(view, "abgelegteSchalter")->setChecked(true);
    EXPECT_EQ(kind<QLabel>(view, "kopfZeile")->text(), u"Eingang (5)"_s);
    ASSERT_TRUE(karte(abgelegt.id));
    // Two kinds of "not possible" are told apart: correcting and filing have no button on a filed
    // note, while withdrawing and evaluating keep theirs, switched off.
    EXPECT_FALSE(knopf<QToolButton>(abgelegt.id, "korrigieren"));
    EXPECT_FALSE(knopf(abgelegt.id, "ablegen"));
    EXPECT_FALSE(knopf(abgelegt.id, "zurueckziehen")->isEnabled());
    EXPECT_FALSE(knopf(abgelegt.id, "auswerten")->isEnabled());

    // The project link opens the project.
    QTest::mouseClick(knopf<QToolButton>(alt.id, "projektLink"), Qt::LeftButton);
    EXPECT_EQ(geoeffnet, QStringList{p.id});

    // With everything filed and no drafts the list is empty.
    kind<QCheckBox>(view, "abgelegteSchalter")->setChecked(false);
    benutzer->entfernen(entwurf.id);
    benutzer->entfernen(verwaist.id);
    // Both released notes get filed here, and the drafts were removed just before. What is left is
    // three stored notes, of which none is listed while the switch is off.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) {
        for (Notiz& n : x.notizen)
            n.zustand = Notiz::Zustand::abgelegt;
    }));
    EXPECT_EQ(kind<QLabel>(view, "kopfZeile")->text(), u"Eingang (0)"_s);
    EXPECT_TRUE(kind<QLabel>(view, "leerZeile")->isVisible());
    EXPECT_TRUE(karten().empty());
}

// Guards against rebuilding the list on every change. A rebuilt card would take the half-typed
// correction, the focus and the undo steps with it.
TEST_F(NotizenViewTest, OtherNotesChangingKeepEveryCardAndTheCorrectionBeingTyped)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz erste = freigeben(p.id, u"Erste"_s);
    Clock::advance(60000);
    const Notiz zweite = freigeben(p.id, u"Zweite"_s);
    oeffnen();
    // A widget receives keyboard focus only in an active window, so the focus checks below depend
    // on this wait.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_EQ(titel(), (QStringList{u"Zweite"_s, u"Erste"_s}));
    // The card pointers are kept to compare identity later: vorher[0] is "Zweite" and vorher[1] is
    // "Erste". With a new card on top they must move to places 1 and 2 as the same objects.
    const std::vector<NotizKarte*> vorher = karten();
    QTest::mouseClick(knopf<QToolButton>(erste.id, "korrigieren"), Qt::LeftButton);
    auto* editor = knopf<QPlainTextEdit>(erste.id, "korrektur");
    ASSERT_TRUE(editor);
    QCoreApplication::processEvents();
    // The text edit takes mouse clicks on its viewport, so the click has to go there. It may put
    // the cursor anywhere, which is why the cursor is moved to the end before typing.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    ASSERT_TRUE(editor->hasFocus());
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, u" heute"_s);

    // A newer note arrives and the other one gets a new version from elsewhere.
    Clock::advance(60000);
    freigeben(p.id, u"Dritte"_s);
    // Only the second note changes, but its new text also changes its title, so its card has to
    // update in place.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
        for (Notiz& n : x.notizen)
            if (n.id == zweite.id)
                n.fassungen.push_back(NotizFassung::neu(2, u"Zweite, ergänzt"_s, std::nullopt));
    }));
    QCoreApplication::processEvents();
    ASSERT_EQ(titel(), (QStringList{u"Dritte"_s, u"Zweite, ergänzt"_s, u"Erste"_s}));
    EXPECT_EQ(karten()[1], vorher[0]);
    EXPECT_EQ(karten()[2], vorher[1]);
    EXPECT_EQ(knopf<QPlainTextEdit>(erste.id, "korrektur"), editor);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->toPlainText(), u"Erste heute"_s);

    // A change of the note's own card waits while the correction is typed
    // in: its focus, selection and undo steps stay.
    QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    // A new project name concerns the card of the note being corrected as well. The single
    // character selected just before is what a redraw would lose.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.name = u"Neubau Nord II"_s; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(knopf<QPlainTextEdit>(erste.id, "korrektur"), editor);
    EXPECT_TRUE(editor->hasFocus());
    // Shift+Left from the end of "Erste heute" selects its last letter, "e".
    EXPECT_EQ(editor->textCursor().selectedText(), u"e"_s);
    EXPECT_TRUE(editor->document()->isUndoAvailable());
    // Moving to the end drops the selection; otherwise the typed text would replace the "e".
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, u" noch"_s);
    EXPECT_EQ(editor->toPlainText(), u"Erste heute noch"_s);

    // Left, the card shows the change and keeps the correction.
    kind<QPlainTextEdit>(view, "neuText")->setFocus();
    // The postponed redraw runs from the event loop after the focus has left, so the loop needs a
    // moment to turn.
    QTest::qWait(20);
    EXPECT_EQ(knopf<QToolButton>(erste.id, "projektLink")->text(), u"Neubau Nord II"_s);
    // The editor is looked up again because the redraw may have replaced it; the old pointer must
    // not be used from here on.
    ASSERT_TRUE(knopf<QPlainTextEdit>(erste.id, "korrektur"));
    EXPECT_EQ(knopf<QPlainTextEdit>(erste.id, "korrektur")->toPlainText(), u"Erste heute noch"_s);
}

// Three changes of rising reach: a note's text touches one card, a project's name touches its
// cards and the project box, and filing a note changes which cards exist.
TEST_F(NotizenViewTest, AChangeRedrawsTheCardsOfItsProjectAndRefillsTheProjectBoxOnlyForANewName)
{
    const Project nord = projekt(u"Nord"_s);
    const Project sued = projekt(u"Süd"_s);
    const Notiz nordEins = freigeben(nord.id, u"Nord eins"_s);
    Clock::advance(60000);
    const Notiz suedEins = freigeben(sued.id, u"Süd eins"_s);
    Clock::advance(60000);
    const Notiz entwurf = notiz(nord.id, u"Entwurf Nord"_s);
    benutzer->anlegen(entwurf);
    oeffnen();
    auto* box = kind<QComboBox>(view, "projektWahl");
    waehleProjekt(sued.id);
    const std::vector<NotizKarte*> vorher = karten();
    ASSERT_EQ(vorher.size(), 3u);
    // Filling the box inserts rows into its model, so inserted rows reveal a refill. The spy
    // starts after the screen is open and does not count the first filling.
    QSignalSpy gefuellt(box->model(), &QAbstractItemModel::rowsInserted);

    // The project holds a single released note, so index 0 is nordEins. The card's data is read
    // right afterwards without running events, so the update must arrive with the call.
    EXPECT_TRUE(projects->aendern(nord.id, [](Project& p) { p.notizen[0].neueFassung(u"Nord eins, ergänzt"_s, std::nullopt); }));
    EXPECT_EQ(karte(nordEins.id)->daten().notiz.aktuelleFassung().text, u"Nord eins, ergänzt"_s);
    EXPECT_EQ(karten(), vorher);
    EXPECT_EQ(gefuellt.count(), 0) << "a note's change leaves the project box as it is";

    // A new name sorts the box anew, keeps the choice and reaches every card
    // of the project, the draft's too.
    EXPECT_TRUE(projects->aendern(nord.id, [](Project& p) { p.name = u"Zentrum"_s; }));
    QStringList namen;
    // The loop skips entry 0, which is not one of the projects.
    for (int i = 1; i < box->count(); ++i)
        namen << box->itemText(i);
    EXPECT_EQ(namen, (QStringList{u"Süd"_s, u"Zentrum"_s}));
    // The selected project moves up when "Nord" becomes "Zentrum" and sorts behind "Süd". The
    // choice must follow the id and not the position.
    EXPECT_EQ(box->currentData().toString(), sued.id);
    EXPECT_EQ(karte(nordEins.id)->daten().projektName, u"Zentrum"_s);
    EXPECT_EQ(karte(entwurf.id)->daten().projektName, u"Zentrum"_s);
    EXPECT_EQ(karte(suedEins.id)->daten().projektName, u"Süd"_s);
    // Renaming updates the cards' contents without replacing any of them or changing their order.
    EXPECT_EQ(karten(), vorher);

    // Filing a note changes what is listed.
    EXPECT_TRUE(projects->aendern(sued.id, [](Project& p) { p.notizen[0].zustand = Notiz::Zustand::abgelegt; }));
    EXPECT_FALSE(karte(suedEins.id));
    EXPECT_EQ(kind<QLabel>(view, "kopfZeile")->text(), u"Eingang (2)"_s);
}

// One note without history or suggestions is set against one with both, to show that the extra
// lines appear only where there is something to say.
TEST_F(NotizenViewTest, CardShowsVersionAndSuggestionLines)
{
    const Project p = projekt(u"Neubau Nord"_s);
    Notiz eine = freigeben(p.id, u"Eine Fassung"_s);
    // notiz() creates version 1 and the two calls below add versions 2 and 3, which gives "Fassung
    // 3 von 3".
    Notiz drei = notiz(p.id, u"Erste"_s, Notiz::Zustand::offen);
    drei.neueFassung(u"Zweite"_s, std::nullopt);
    drei.neueFassung(u"Dritte"_s, std::nullopt);
    // The suggestions name the note through belegNotizId and keep their default state, which the
    // card counts as open: two open, none accepted.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
        x.notizen.push_back(drei);
        for (int i = 0; i < 2; ++i)
            x.vorschlaege.push_back(PLVorschlag{.id = QUuid::createUuid(), .typ = PLVorschlag::Typ::neuerTask,
                                                .belegNotizId = drei.id, .neuerTitel = u"V"_s + QString::number(i)});
    }));
    oeffnen();
    // The space in "Fassung " matters: the other note's text is "Eine Fassung", which would match
    // without it and be taken for a version line.
    const auto zeilen = [&](const QUuid& id) {
        QStringList out;
        for (QLabel* l : karte(id)->findChildren<QLabel*>())
            if (l->text().contains(u"Fassung "_s) || l->text().contains(u"Vorschläge"_s))
                out.append(l->text());
        return out;
    };
    EXPECT_EQ(zeilen(eine.id), QStringList());
    EXPECT_EQ(zeilen(drei.id), (QStringList{u"Fassung 3 von 3 · frühere Wortlaute bleiben erhalten"_s,
                                            u"2 offene Vorschläge · 0 übernommen"_s}));
    EXPECT_EQ(knopf(drei.id, "zurueckziehen")->toolTip(), u"Zurück in den Entwurf; offene Vorschläge daraus entfallen"_s);
}

// Covers a release that works and one whose project has vanished. The blank draft stays behind
// throughout, so a wait for one remaining draft means that the other has left.
TEST_F(NotizenViewTest, ReleaseWritesTheProjectBeforeTheDrafts)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz leer = notiz(p.id, u" \n "_s);
    const Notiz n = notiz(p.id, u"Gerüst später"_s);
    benutzer->anlegen(leer);
    benutzer->anlegen(n);
    benutzer->flush();
    oeffnen();
    EXPECT_FALSE(knopf(leer.id, "freigeben")->isEnabled());

    // Each write as it lands: the drafts must not lose the note before the project holds it.
    std::vector<std::pair<bool, bool>> stand; // (in the projects file, in the drafts file)
    // The files hold ids in capitals without braces, so the id is converted to that form before
    // searching. A file that cannot be opened counts as not holding the note.
    const auto inDatei = [&](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(n.id.toString(QUuid::WithoutBraces).toUpper().toUtf8());
    };
    const auto merken = [&] { stand.emplace_back(inDatei(Paths::projectsFile()), inDatei(BenutzerStore::file())); };
    // The connections end with this object. It is declared after stand and merken, so it is
    // destroyed before them and no signal can reach a list that is already gone.
    QObject wache;
    QObject::connect(&projects->writer(), &StoreWriter::written, &wache, merken);
    QObject::connect(&benutzer->writer(), &StoreWriter::written, &wache, merken);

    QTest::mouseClick(knopf(n.id, "freigeben"), Qt::LeftButton);
    // Removing the draft is the second half of the release and follows the write of the projects,
    // so it cannot be expected right after the click.
    ASSERT_TRUE(warteBis([&] { return benutzer->entwuerfe().size() == 1; }));
    benutzer->flush();
    projects->flush();

    EXPECT_EQ(gespeichert(p.id).notizen.front().id, n.id);
    EXPECT_EQ(gespeichert(p.id).notizen.front().zustand, Notiz::Zustand::offen);
    EXPECT_EQ(gespeichert(p.id).notizen.front().fassungen, n.fassungen);
    EXPECT_EQ(benutzer->entwuerfe().front().id, leer.id);
    EXPECT_TRUE(meldet(u"Im Projekt sichtbar. Auswerten ist ein eigener Schritt."_s)) << meldung().toStdString();
    ASSERT_FALSE(stand.empty());
    // Holding the note in both files for a moment is allowed; holding it in neither would lose it
    // if the program ended there. The last entry must show the finished move: project yes, drafts
    // no.
    for (const auto& [imProjekt, imEntwurf] : stand)
        EXPECT_TRUE(imProjekt || imEntwurf) << "the note was in neither file";
    EXPECT_EQ(stand.back(), std::make_pair(true, false));
    // The released note and the blank draft make two.
    EXPECT_EQ(kind<QLabel>(view, "kopfZeile")->text(), u"Eingang (2)"_s);

    // The draft's project is deleted after the list was drawn: an error, the draft stays.
    const Notiz zweite = notiz(p.id, u"Noch eine"_s);
    benutzer->anlegen(zweite);
    QPushButton* freigabe = knopf(zweite.id, "freigeben");
    ASSERT_TRUE(freigabe->isEnabled());
    SessionStore sessions;
    // With signals blocked the screen does not hear of the deletion and keeps its enabled button.
    // That reproduces a click on a list that is out of date.
    projects->blockSignals(true);
    projects->remove(gespeichert(p.id), sessions);
    projects->blockSignals(false);
    QTest::mouseClick(freigabe, Qt::LeftButton);
    EXPECT_EQ(meldung(), u"Projekt nicht gefunden — Entwurf bleibt privat."_s);
    EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(true));
    // The draft must still be in the store, since no project took the note.
    EXPECT_EQ(benutzer->entwuerfe().front().id, zweite.id);
}

// A folder where a store's file belongs makes every write of it fail.
class Gesperrt {
public:
    // An existing file has to go first, because no folder can be made in its place. Its contents
    // are lost, but the store still has them in memory and writes them again after frei().
    explicit Gesperrt(QString pfad) : m_pfad(std::move(pfad))
    {
        QFile::remove(m_pfad);
        EXPECT_TRUE(QDir().mkpath(m_pfad + u"/drin"_s));
    }
    // Unblocks the path even when an assertion ends the test early. After an explicit frei() this
    // second call does no harm: if the store has written a file there by now, QDir finds no folder
    // and leaves it alone.
    ~Gesperrt() { frei(); }
    void frei() { QDir(m_pfad).removeRecursively(); }

private:
    QString m_pfad;
};

// Being default constructible, it can be put into an optional and created only when a test wants
// the lock.
class ProjekteGesperrt : public Gesperrt {
public:
    ProjekteGesperrt() : Gesperrt(Paths::projectsFile()) {}
};

// Runs the step, then waits until the store's next write has ended and its ending was heard.
void mitSchreibvorgang(const StoreWriter& writer, const std::function<void()>& schritt)
{
    // The spy is set up before the step, so a write that ends quickly is not missed. Failed writes
    // count too, as the tests with blocked files rely on. A write already under way would also be
    // counted, which is why callers flush beforehand.
    QSignalSpy geschrieben(&writer, &StoreWriter::written);
    schritt();
    EXPECT_TRUE(warteBis([&] { return geschrieben.count() > 0; }, 10000));
    // Listeners may react through queued events, so these run before the caller looks at the
    // result.
    QCoreApplication::processEvents();
}

// Answers false for a missing file, and for a folder in its place, just as for a file without the
// id. A check that the note is absent therefore does not show that the file exists.
bool inDatei(const QString& pfad, const QUuid& id)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(id.toString(QUuid::WithoutBraces).toUpper().toUtf8());
}

// A release whose project write fails is open, not both: the note shows
// once, and the next save of the projects that works completes it.
TEST_F(NotizenViewTest, AReleaseWhoseProjectSaveFailedIsCompletedByTheNextSaveThatWorks)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz n = notiz(p.id, u"Gerüst später"_s);
    benutzer->anlegen(n);
    benutzer->flush();
    projects->flush();
    oeffnen();
    // Blocked only after both stores were flushed, so no earlier write can interfere and the draft
    // is known to be on disk.
    ProjekteGesperrt gesperrt;

    QTest::mouseClick(knopf(n.id, "freigeben"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return projects->speicherFehler().has_value(); }, 10000));
    QCoreApplication::processEvents();
    // At this moment the note is in the project's memory and among the drafts under the same id.
    // The list must merge the two, hence 1 and not 2.
    EXPECT_EQ(kind<QLabel>(view, "kopfZeile")->text(), u"Eingang (1)"_s);
    benutzer->flush();
    EXPECT_TRUE(inDatei(BenutzerStore::file(), n.id)) << "the draft stays until the project holds the note";

    gesperrt.frei();
    // The change has nothing to do with the note. It only causes another write, which carries the
    // whole project including the released note and so lets the release finish.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.notes = u"später"_s; }));
    ASSERT_TRUE(warteBis([&] { return benutzer->entwuerfe().empty(); }, 10000));
    projects->flush();
    benutzer->flush();
    EXPECT_TRUE(inDatei(Paths::projectsFile(), n.id));
    EXPECT_FALSE(inDatei(BenutzerStore::file(), n.id));
}

// Withdrawn while its release is still open: one draft, and the release's
// late completion leaves it alone.
TEST_F(NotizenViewTest, WithdrawingANoteWhoseReleaseIsOpenLeavesOneDraft)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz n = notiz(p.id, u"Gerüst später"_s);
    benutzer->anlegen(n);
    // A write still under way would put the file back over the folder in its place.
    benutzer->flush();
    projects->flush();
    oeffnen();
    ProjekteGesperrt gesperrt;
    QTest::mouseClick(knopf(n.id, "freigeben"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return projects->speicherFehler().has_value(); }, 10000));
    QCoreApplication::processEvents();
    // The card offers withdrawal although the release has not reached the disk, so the screen
    // already treats the note as released.
    ASSERT_TRUE(knopf(n.id, "zurueckziehen"));
    QTest::mouseClick(knopf(n.id, "zurueckziehen"), Qt::LeftButton);
    // The drafts file is writable, so the withdrawal can finish while the projects file is still
    // blocked.
    ASSERT_TRUE(warteBis([&] { return gespeichert(p.id).notizen.empty(); }, 10000));
    EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), n.id, &Notiz::id), 1);

    gesperrt.frei();
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.notes = u"später"_s; }));
    // This is the dangerous moment: the first successful project write could be taken for the end
    // of the release and remove the draft that the withdrawal has just restored.
    ASSERT_TRUE(warteBis([&] { return !projects->speicherFehler(); }, 10000));
    QCoreApplication::processEvents();
    projects->flush();
    benutzer->flush();
    EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), n.id, &Notiz::id), 1);
    EXPECT_FALSE(inDatei(Paths::projectsFile(), n.id));
    EXPECT_TRUE(inDatei(BenutzerStore::file(), n.id));
}

// The draft goes only once the projects file holds the note: not after a
// failed write, nor after a later one that fails too.
TEST_F(NotizenViewTest, AReleasedDraftStaysWhileEveryWriteOfTheProjectsFails)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz n = notiz(p.id, u"Gerüst später"_s);
    benutzer->anlegen(n);
    benutzer->flush();
    projects->flush();
    ProjekteGesperrt gesperrt;

    // Calls the run directly, since no screen is needed. The inner assertion leaves only the
    // lambda, so the wait for the write still happens.
    mitSchreibvorgang(projects->writer(), [&] { ASSERT_TRUE(lauf->insProjekt(n)); });
    // Each round writes a different value and fails again. A failed write ends just like a good
    // one, so the end of a write alone must not be taken as proof that the note is on disk.
    for (int weitere = 0; weitere < 2; ++weitere) {
        ASSERT_TRUE(projects->speicherFehler());
        mitSchreibvorgang(projects->writer(), [&] { EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.notes = QString::number(weitere); })); });
        benutzer->flush();
        EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), n.id, &Notiz::id), 1) << weitere;
        EXPECT_TRUE(inDatei(BenutzerStore::file(), n.id)) << weitere;
    }
}

// A projects file that did not load locks saving: nothing of a release
// reaches the disk, however idle the writer is, and so the draft stays.
TEST_F(NotizenViewTest, AReleasedDraftStaysWhileTheProjectsFileIsLocked)
{
    // The run refers to the projects store and must go before it. A new store is then built over
    // the broken file so that it meets the damage while loading.
    lauf.reset();
    projects.reset();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Paths::projectsFile()).absolutePath()));
    QFile kaputt(Paths::projectsFile());
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly) && kaputt.write("{kaputt") == 7);
    kaputt.close();
    projects = std::make_unique<ProjectStore>();
    ASSERT_TRUE(projects->ladeFehler());
    // The empty opener is enough, as this test opens no document.
    lauf = std::make_unique<NotizLauf>(*projects, *personen, *benutzer, Oeffner{});
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz n = notiz(p.id, u"Gerüst später"_s);
    benutzer->anlegen(n);

    // The release is accepted in memory although nothing can be saved, so the return value says
    // nothing about the disk.
    ASSERT_TRUE(lauf->insProjekt(n));
    // The flush returns with nothing pending. A run that took an idle writer as proof of saving
    // would delete the draft here, leaving the note in neither file.
    projects->flush();
    QCoreApplication::processEvents();
    benutzer->flush();
    EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), n.id, &Notiz::id), 1);
    EXPECT_TRUE(inDatei(BenutzerStore::file(), n.id));
    EXPECT_FALSE(inDatei(Paths::projectsFile(), n.id));
}

// Released while the projects file cannot be written, then withdrawn while
// the drafts file cannot be written either: the projects file written first
// ends no release, the withdrawal being the note's latest move. The draft
// stays, and the withdrawal ends once the drafts file holds it.
TEST_F(NotizenViewTest, AReleasesLateSecondHalfLeavesTheDraftOfANoteWithdrawnMeanwhile)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz n = notiz(p.id, u"Gerüst später"_s);
    benutzer->anlegen(n);
    benutzer->flush();
    projects->flush();
    ProjekteGesperrt projekteGesperrt;
    mitSchreibvorgang(projects->writer(), [&] { ASSERT_TRUE(lauf->insProjekt(n)); });
    ASSERT_TRUE(projects->speicherFehler());
    Gesperrt entwuerfeGesperrt(BenutzerStore::file());
    // The released form is copied from the project, where it exists in memory despite the failed
    // write. A withdrawal needs this note, not the draft that n still describes.
    const Notiz freigegeben = *std::ranges::find(gespeichert(p.id).notizen, n.id, &Notiz::id);
    // The first half of the withdrawal fails, so the note stays in the project for now and both
    // moves are open at once.
    mitSchreibvorgang(benutzer->writer(), [&] { lauf->inEntwuerfe(p.id, freigegeben); });
    ASSERT_TRUE(benutzer->speicherFehler());

    projekteGesperrt.frei();
    // The projects file now holds the note, which is what the release was waiting for. Since the
    // withdrawal came later, this must not remove the draft.
    mitSchreibvorgang(projects->writer(), [&] { EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.notes = u"später"_s; })); });
    ASSERT_FALSE(projects->speicherFehler());
    EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), n.id, &Notiz::id), 1) << "the withdrawn note keeps its draft";

    entwuerfeGesperrt.frei();
    // An unrelated draft triggers the next write of the drafts, which carries the withdrawn note
    // along. Only then may the project let go of it.
    mitSchreibvorgang(benutzer->writer(), [&] { benutzer->anlegen(notiz(p.id, u"Anderes"_s)); });
    ASSERT_TRUE(warteBis([&] { return gespeichert(p.id).notizen.empty(); }, 10000));
    projects->flush();
    benutzer->flush();
    EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), n.id, &Notiz::id), 1);
    EXPECT_TRUE(inDatei(BenutzerStore::file(), n.id));
    EXPECT_FALSE(inDatei(Paths::projectsFile(), n.id));
}

// A withdrawal waits for the drafts file to hold the note before it takes
// the note out of the project. Released again meanwhile, with a title typed
// into the draft, the note belongs to the project: one note of its id that
// carries the title, whichever file can be written first, and the
// withdrawal's late second half leaves it there.
TEST_F(NotizenViewTest, AWithdrawalsLateSecondHalfLeavesANoteReleasedAgainMeanwhile)
{
    // Both passes end in the same state and differ only in which file becomes writable first. That
    // decides which open move gets the chance to finish at the wrong time.
    for (const bool entwuerfeZuerst : {false, true}) {
        SCOPED_TRACE(entwuerfeZuerst ? "drafts written first" : "projects written first");
        const Project p = projekt(u"Neubau Nord"_s);
        const Notiz n = freigeben(p.id, u"Gerüst später"_s);
        projects->flush();
        benutzer->flush();
        Gesperrt entwuerfeGesperrt(BenutzerStore::file());

        mitSchreibvorgang(benutzer->writer(), [&] { lauf->inEntwuerfe(p.id, n); });
        ASSERT_TRUE(benutzer->speicherFehler());
        // The draft exists in memory although its file is blocked, so it can be edited. The
        // project's copy lacks this title and must not win in the end.
        ASSERT_TRUE(benutzer->aendern(n.id, [](Notiz& d) { d.titel = u"Mein getippter Titel"_s; }));
        // Copied before the release, because the draft is removed from the store's list once the
        // release finishes.
        const Notiz entwurf = *std::ranges::find(benutzer->entwuerfe(), n.id, &Notiz::id);
        // An optional, so that the projects file is blocked in one pass only and reset() can
        // unblock it through the destructor.
        std::optional<ProjekteGesperrt> projekteGesperrt;
        if (entwuerfeZuerst)
            projekteGesperrt.emplace();
        mitSchreibvorgang(projects->writer(), [&] { ASSERT_TRUE(lauf->insProjekt(entwurf)); });
        // The project still held the note while the withdrawal was open, so releasing it again
        // must replace the entry of that id and not add a second one.
        EXPECT_EQ(std::ranges::count(gespeichert(p.id).notizen, n.id, &Notiz::id), 1);

        if (entwuerfeZuerst) {
            entwuerfeGesperrt.frei();
            // Here the drafts file comes to hold the note first, which is what the withdrawal was
            // waiting for. It must not take the note out of the project, because the release is
            // the later move.
            mitSchreibvorgang(benutzer->writer(), [&] { benutzer->anlegen(notiz(p.id, u"Anderes"_s)); });
            ASSERT_FALSE(benutzer->speicherFehler());
            projekteGesperrt.reset();
            mitSchreibvorgang(projects->writer(), [&] { EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.notes = u"später"_s; })); });
            // Once the projects are written the release ends and removes the draft; the one that
            // remains is "Anderes".
            ASSERT_TRUE(warteBis([&] { return benutzer->entwuerfe().size() == 1; }, 10000));
        } else {
            // The projects file was writable, so the release finishes in memory even while the
            // drafts file is blocked. The later drafts write then meets a withdrawal that has been
            // overtaken.
            ASSERT_TRUE(warteBis([&] { return benutzer->entwuerfe().empty(); }, 10000));
            entwuerfeGesperrt.frei();
            benutzer->anlegen(notiz(p.id, u"Anderes"_s));
            ASSERT_TRUE(warteBis([&] { return !benutzer->speicherFehler(); }, 10000));
        }
        QCoreApplication::processEvents();
        projects->flush();
        benutzer->flush();
        const auto& notizen = gespeichert(p.id).notizen;
        ASSERT_EQ(std::ranges::count(notizen, n.id, &Notiz::id), 1);
        EXPECT_EQ(std::ranges::find(notizen, n.id, &Notiz::id)->titel, u"Mein getippter Titel"_s);
        EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), n.id, &Notiz::id), 0);
        EXPECT_TRUE(inDatei(Paths::projectsFile(), n.id));
        EXPECT_FALSE(inDatei(BenutzerStore::file(), n.id));

        // The passes share one set of stores and wait for exact numbers of drafts. A leftover
        // "Anderes" would make the second pass wait for one draft and find two.
        benutzer->bereinigen([](std::vector<Notiz>& e) {
            e.clear();
            return true;
        });
        ASSERT_TRUE(projects->aendern(p.id, [](Project& x) { x.notizen.clear(); }));
    }
}

// What a quit left in both files (a move cut short) is settled when the
// notes' run starts: a copy goes, a draft with text of its own keeps it
// under a new id, and no two records share a note id.
TEST_F(NotizenViewTest, DraftsLeftBesideTheirReleasedNoteAreSettledAtStart)
{
    const Project p = projekt(u"Neubau Nord"_s);
    const Notiz kopie = freigeben(p.id, u"Gerüst später"_s);
    // Captured text often ends in a line break; the stored versions are compared trimmed.
    const Notiz zeilenende = freigeben(p.id, u"Gerüst Freitag\n"_s);
    Notiz eigen = freigeben(p.id, u"Kran Montag"_s);
    eigen.zustand = Notiz::Zustand::entwurf;
    // The draft now says "Kran Dienstag" while the released note of the same id says "Kran
    // Montag". Dropping it would lose text that exists nowhere else.
    eigen.setzeEntwurfstext(u"Kran Dienstag"_s);
    Notiz einmal = notiz(p.id, u"Nur Entwurf"_s);
    const auto alsEntwurf = [](Notiz n) {
        n.zustand = Notiz::Zustand::entwurf;
        return n;
    };
    // Puts the five drafts in directly, including one twice. Settling should drop the two copies,
    // keep "Kran Dienstag" under a new id and reduce the doubled draft to one: 5 become 2.
    benutzer->bereinigen([&](std::vector<Notiz>& e) {
        e = {alsEntwurf(kopie), alsEntwurf(zeilenende), eigen, einmal, einmal};
        return true;
    });

    // Constructing the run does the settling, so the results can be read right after it.
    NotizLauf neu(*projects, *personen, *benutzer, {});
    const auto& e = benutzer->entwuerfe();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NE(e[0].id, eigen.id);
    EXPECT_EQ(e[0].aktuelleFassung().text, u"Kran Dienstag"_s);
    EXPECT_EQ(e[1], einmal);
    benutzer->flush();
    EXPECT_FALSE(inDatei(BenutzerStore::file(), kopie.id));
    EXPECT_FALSE(inDatei(BenutzerStore::file(), zeilenende.id));

    // Withdrawing the released note now gives exactly one draft of it.
    neu.inEntwuerfe(p.id, gespeichert(p.id).notizen.back());
    // freigeben() inserts at the front, so the note released first, kopie, is the last in the
    // project and the one withdrawn above.
    EXPECT_EQ(std::ranges::count(benutzer->entwuerfe(), kopie.id, &Notiz::id), 1);
}

// English counts open suggestions as one or many on the card and in the
// message of a withdrawal.
TEST_F(NotizenViewTest, OpenSuggestionsReadAsOneOrManyInEnglish)
{
    // Set before the screen is opened, since the card texts are read from a screen built in that
    // language. It holds until the end of the test.
    const Englisch englisch;
    for (const auto& [anzahl, zeile, gemeldet] :
         {std::tuple{1, u"1 open suggestion · 0 accepted"_s, u"Withdrawn — 1 open suggestion dropped. Accepted ones stay."_s},
          std::tuple{3, u"3 open suggestions · 0 accepted"_s, u"Withdrawn — 3 open suggestions dropped. Accepted ones stay."_s}}) {
        // Each pass uses a project of its own, so the suggestions of the first do not add to the
        // count of the second.
        const Project p = projekt(u"Neubau %1"_s.arg(anzahl));
        const Notiz n = freigeben(p.id, u"Erste"_s);
        EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
            for (int i = 0; i < anzahl; ++i)
                x.vorschlaege.push_back(PLVorschlag{.id = QUuid::createUuid(), .typ = PLVorschlag::Typ::neuerTask,
                                                    .belegNotizId = n.id, .neuerTitel = u"V"_s + QString::number(i)});
        }));
        oeffnen();
        QStringList zeilen;
        for (QLabel* l : karte(n.id)->findChildren<QLabel*>())
            if (l->text().contains(u"accepted"_s))
                zeilen.append(l->text());
        // Comparing the whole list also shows that the card has exactly one such line.
        EXPECT_EQ(zeilen, QStringList{zeile});
        QTest::mouseClick(knopf(n.id, "zurueckziehen"), Qt::LeftButton);
        EXPECT_TRUE(meldet(gemeldet)) << meldung().toStdString();
    }
}

// Withdrawing must keep the note complete, close its open suggestions and leave the accepted ones
// as they are. The other draft checks that the returning note goes to the front without displacing
// anything.
TEST_F(NotizenViewTest, WithdrawCountsOpenSuggestionsAndMovesTheNoteBack)
{
    const Project p = projekt(u"Neubau Nord"_s);
    Notiz n = freigeben(p.id, u"Erste"_s);
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
        Notiz& live = x.notizen.front();
        live.neueFassung(u"Zweite"_s, std::nullopt);
        live.protokoll = ProtokollDoc{.titel = u"Telefonat"_s};
        x.vorschlaege.push_back(PLVorschlag{.id = QUuid::createUuid(), .typ = PLVorschlag::Typ::neuerTask,
                                            .belegNotizId = n.id, .neuerTitel = u"Offen"_s});
        x.vorschlaege.push_back(PLVorschlag{.id = QUuid::createUuid(), .typ = PLVorschlag::Typ::neuerTask,
                                            .belegNotizId = n.id, .neuerTitel = u"Übernommen"_s,
                                            .zustand = PLVorschlag::Zustand::uebernommen});
    }));
    // Taken from the store and not from n, which has neither the second version nor the minutes.
    // It is a copy, because the note is about to leave the project.
    const Notiz vorher = gespeichert(p.id).notizen.front();
    benutzer->anlegen(notiz(p.id, u"Anderer Entwurf"_s));
    oeffnen();
    EXPECT_EQ(knopf(n.id, "zurueckziehen")->toolTip(), u"Übernommene Vorschläge bleiben — das holt kein Zurückziehen ein"_s);

    QTest::mouseClick(knopf(n.id, "zurueckziehen"), Qt::LeftButton);
    EXPECT_TRUE(meldet(u"Zurückgezogen — 1 offener Vorschlag entfällt. Übernommenes bleibt."_s)) << meldung().toStdString();
    ASSERT_TRUE(warteBis([&] { return gespeichert(p.id).notizen.empty(); }));

    ASSERT_EQ(benutzer->entwuerfe().size(), 2u);
    // The state is the sole permitted difference, so comparing the whole note catches anything
    // lost on the way.
    Notiz erwartet = vorher;
    erwartet.zustand = Notiz::Zustand::entwurf;
    EXPECT_EQ(benutzer->entwuerfe().front(), erwartet) << "same id, all versions and the minutes";
    // The suggestions stay in the project although their note has left. The open one is marked as
    // having lost its source and is not deleted.
    const auto& vs = gespeichert(p.id).vorschlaege;
    ASSERT_EQ(vs.size(), 2u);
    EXPECT_EQ(vs[0].zustand, PLVorschlag::Zustand::quelleZurueckgezogen);
    EXPECT_EQ(vs[1].zustand, PLVorschlag::Zustand::uebernommen);
    ASSERT_TRUE(karte(n.id));
    EXPECT_EQ(karte(n.id)->daten().notiz.zustand, Notiz::Zustand::entwurf);
    // The pair reads as open, then accepted: the open suggestion no longer counts, the accepted
    // one still does.
    EXPECT_EQ(karte(n.id)->daten().wirkung, (Project::NotizWirkung{0, 1})) << "a draft keeps its adopted count";

    // Without open suggestions the plain message.
    Notiz zweite = freigeben(p.id, u"Ohne Vorschläge"_s);
    QTest::mouseClick(knopf(zweite.id, "zurueckziehen"), Qt::LeftButton);
    EXPECT_TRUE(meldet(u"Zurückgezogen. Die Notiz ist wieder Entwurf."_s)) << meldung().toStdString();
}

// Follows three actions on cards through to the store: saving a new version, filing a released
// note and discarding a draft.
TEST_F(NotizenViewTest, FileNewVersionAndDiscard)
{
    const Person ich{.id = QUuid::createUuid(), .name = u"Eva Roth"_s, .benutzerId = u"u-7"_s};
    personen->setPersonen({ich});
    ServerKonto konto;
    konto.benutzerId = u"u-7"_s;
    sync->setKonto(konto);
    const Project p = projekt(u"Neubau Nord"_s);
    Notiz n = freigeben(p.id, u"Gerüst später"_s);
    Notiz ablage = freigeben(p.id, u"Zum Ablegen"_s);
    Notiz entwurf = notiz(p.id, u"Verwerfen"_s);
    benutzer->anlegen(entwurf);
    oeffnen();

    // New version: white space alone or an empty text keeps the button off.
    QTest::mouseClick(knopf<QToolButton>(n.id, "korrigieren"), Qt::LeftButton);
    auto* editor = knopf<QPlainTextEdit>(n.id, "korrektur");
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->toPlainText(), u"Gerüst später"_s);
    QPushButton* sichern = knopf(n.id, "fassungSichern");
    // Saving needs a text that is neither blank nor, apart from white space at its ends, the same
    // as the current version. "\n Gerüst später  " therefore does not qualify, while the changed
    // wording below does.
    EXPECT_FALSE(sichern->isEnabled());
    editor->setPlainText(u"\n Gerüst später  "_s);
    EXPECT_FALSE(sichern->isEnabled());
    editor->setPlainText(u"  \n"_s);
    EXPECT_FALSE(sichern->isEnabled());
    editor->setPlainText(u"Gerüst zwei Wochen später"_s);
    EXPECT_TRUE(sichern->isEnabled());
    // Another change redraws the card; the correction text stays.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.name = u"Neubau Nord II"_s; }));
    // The card may have been rebuilt by the rename, so the editor and, below, the button are
    // looked up again.
    editor = knopf<QPlainTextEdit>(n.id, "korrektur");
    EXPECT_EQ(editor->toPlainText(), u"Gerüst zwei Wochen später"_s);
    QTest::mouseClick(knopf(n.id, "fassungSichern"), Qt::LeftButton);

    // The note filed later in this test was released second and sits at index 0, which puts the
    // corrected note at index 1.
    const Notiz& live = gespeichert(p.id).notizen[1];
    ASSERT_EQ(live.fassungen.size(), 2u);
    EXPECT_EQ(live.aktuelleFassung().nummer, 2);
    EXPECT_EQ(live.aktuelleFassung().text, u"Gerüst zwei Wochen später"_s);
    EXPECT_EQ(live.aktuelleFassung().autorId, std::optional<QUuid>(ich.id));
    EXPECT_EQ(live.fassungen[0].text, u"Gerüst später"_s);
    EXPECT_TRUE(meldet(u"Neue Fassung gesichert — frühere Vorschläge behalten ihren Wortlaut."_s)) << meldung().toStdString();
    // The saved text is now the current version, so the editor still shows it but there is nothing
    // new to save.
    EXPECT_EQ(knopf<QPlainTextEdit>(n.id, "korrektur")->toPlainText(), u"Gerüst zwei Wochen später"_s);
    EXPECT_FALSE(knopf(n.id, "fassungSichern")->isEnabled());

    // File: no message of its own, the last one stays.
    QTest::mouseClick(knopf(ablage.id, "ablegen"), Qt::LeftButton);
    EXPECT_EQ(gespeichert(p.id).notizen[0].zustand, Notiz::Zustand::abgelegt);
    EXPECT_FALSE(karte(ablage.id));
    EXPECT_EQ(meldung(), u"Neue Fassung gesichert — frühere Vorschläge behalten ihren Wortlaut."_s);

    // Discard asks first; only "Löschen" removes the draft.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    QTest::mouseClick(knopf<LoeschKnopf>(entwurf.id, "verwerfen"), Qt::LeftButton);
    // A cancelled question must leave the draft in place. The answer is set anew before the second
    // click because setNextAnswer() provides for the next question.
    EXPECT_EQ(benutzer->entwuerfe().size(), 1u);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    QTest::mouseClick(knopf<LoeschKnopf>(entwurf.id, "verwerfen"), Qt::LeftButton);
    EXPECT_TRUE(benutzer->entwuerfe().empty());
    // Clears the prepared answer so that it cannot carry over into another test.
    ModalQuestion::reset();
}

// A new version the store refuses claims nothing and keeps what was typed.
TEST_F(NotizenViewTest, ANewVersionTheStoreRefusesKeepsTheTypedTextAndClaimsNothing)
{
    const Project p = projekt(u"Neubau Nord"_s);
    Notiz n = freigeben(p.id, u"Gerüst später"_s);
    oeffnen();
    QTest::mouseClick(knopf<QToolButton>(n.id, "korrigieren"), Qt::LeftButton);
    knopf<QPlainTextEdit>(n.id, "korrektur")->setPlainText(u"Gerüst zwei Wochen später"_s);
    Project unschreibbar = *projects->project(p.id);
    // With this value in the project the store refuses the new version, while applyFromSync()
    // still takes the project in. That gives a refusal without blocking any file.
    unschreibbar.eskalationsSchwelle = std::numeric_limits<double>::quiet_NaN();
    projects->applyFromSync(unschreibbar);

    QTest::mouseClick(knopf(n.id, "fassungSichern"), Qt::LeftButton);
    // The condition has to hold for a whole stretch of time. A confirmation comes after the write,
    // so a single look right after the click could miss a wrong one.
    EXPECT_TRUE(test::bleibt([&] { return !meldung().startsWith(u"Neue Fassung gesichert"_s); }, 300))
        << meldung().toStdString();
    EXPECT_EQ(projects->project(p.id)->notizen[0].fassungen.size(), 1u);
    // A sync redraws the card: the refused text is still there to save again.
    unschreibbar.name = u"Neubau Nord II"_s;
    projects->applyFromSync(unschreibbar);
    ASSERT_TRUE(knopf<QPlainTextEdit>(n.id, "korrektur"));
    EXPECT_EQ(knopf<QPlainTextEdit>(n.id, "korrektur")->toPlainText(), u"Gerüst zwei Wochen später"_s);
}

// Two conditions act differently on the card: the AI switch removes the buttons, whereas a missing
// provider only disables evaluation and explains why.
TEST_F(NotizenViewTest, ActionsFollowTheAISwitchAndTheProvider)
{
    const Project p = projekt(u"Neubau Nord"_s);
    Notiz n = freigeben(p.id, u"Text"_s);
    oeffnen();
    EXPECT_TRUE(knopf(n.id, "auswerten")->isEnabled());
    EXPECT_EQ(knopf(n.id, "auswerten")->text(), u"Auswerten (KI)"_s);
    EXPECT_EQ(knopf(n.id, "auswerten")->toolTip(), u"Zieht Handlungen aus dem Text — als Vorschläge im PL-Dialog"_s);
    EXPECT_EQ(knopf(n.id, "protokoll")->text(), u"Protokoll (Word)"_s);

    // The card is checked right after the setting is written, so it has to follow the switch at
    // once and without reopening the screen.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    EXPECT_FALSE(knopf(n.id, "auswerten"));
    EXPECT_FALSE(knopf(n.id, "protokoll"));
    EXPECT_TRUE(knopf(n.id, "zurueckziehen"));
    EXPECT_TRUE(knopf(n.id, "ablegen"));
    KI::aktivDefault.write(UserDefaults::shared(), true);

    // No provider: evaluation off; stored minutes can still be opened.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, QString(), u"m"_s, QString()}));
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.notizen.front().protokoll = ProtokollDoc{.titel = u"T"_s}; }));
    // The button is there again but disabled, which sets this case apart from the switch being
    // off.
    EXPECT_FALSE(knopf(n.id, "auswerten")->isEnabled());
    EXPECT_EQ(knopf(n.id, "auswerten")->toolTip(),
              u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional).\n\nKI-Anbieter in den Einstellungen hinterlegen"_s);
    // The stored minutes change the button from creating to opening. Opening needs no provider, so
    // it stays enabled.
    EXPECT_EQ(knopf(n.id, "protokoll")->text(), u"Protokoll öffnen"_s);
    EXPECT_TRUE(knopf(n.id, "protokoll")->isEnabled());
}

} // namespace
} // namespace kx::test
