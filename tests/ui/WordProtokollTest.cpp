/*
 * Exports the minutes of a meeting as a Word file and checks each place the export touches: the
 * menu, the file, the stored session, the project's documents and the lines shown to the user. A
 * test prepares a session with meeting, opens the page with oeffne and triggers the export; a test
 * server plays the LLM unless cached minutes make a request needless. The export finishes later,
 * so tests wait for the page's reveal signal, an error text or the end of the busy state. Saved
 * data is read back through fresh stores, which tells what reached the disk from what is merely in
 * memory.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/meeting/SessionDetail.h"
#include "MeetingFixture.h"
#include "MeetingSeite.h"
#include "ui/meeting/WordProtokoll.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "BeispielMeeting.h"
#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace ui_test;

using namespace Qt::StringLiterals;

using ui_test::meetingId;
// Entries are found and compared by their text, so these three must match the menu's wording
// character for character.
const QString wordTitel = u"Protokoll (Word)"_s;
const QString neuTitel = u"Word-Protokoll neu erzeugen (KI)"_s;
const QString kiTipp = u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s;

// festlegung is put into the JSON as it stands, without escaping, so it must not contain a quote
// or a backslash. It is the one part that varies, and tests use it to tell one version of the
// minutes from another.
QString protokollAntwort(const QString& festlegung)
{
    return uR"({"projekt": "Nordwerk", "titel": "Jour fixe Nordwerk", "anlass": "Wochentermin",
        "teilnehmende": "Eva Roth, Jan Meyer", "hinweis": "", "kontext": ["Fassade im Verzug"],
        "verantwortlichkeiten": [], "festlegungen": ["%1"],
        "todos": [{"aufgabe": "Angebot einholen", "verantwortlich": "Eva Roth", "termin": "Freitag"}],
        "termine": [], "naechster_meilenstein": "Rohbau fertig"})"_s.arg(festlegung);
}

// Minutes as a session caches them after an earlier run. Tests put them into the session before
// opening the page, so that an export needs no answer from the server.
ProtokollDoc zwischenstand(const QString& festlegung)
{
    ProtokollDoc d;
    d.titel = u"Jour fixe Nordwerk"_s;
    d.festlegungen = {festlegung};
    return d;
}

// The paragraphs and table cells python-docx reads from a Word file.
QString wordText(const QString& pfad)
{
    QProcess p;
    // Needs python3 with the docx module at this place. The path goes in as an argument and not as
    // part of the script, so its characters need no quoting. Paragraphs are printed first and then
    // the tables, one line per row with cells joined by a bar, so the output does not follow the
    // document's order.
    p.start(u"/usr/bin/python3"_s,
            {u"-c"_s, u"import sys, docx\nd = docx.Document(sys.argv[1])\nfor p in d.paragraphs: print(p.text)\n"
                      "for t in d.tables:\n for r in t.rows: print('|'.join(c.text for c in r.cells))"_s,
             pfad});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// meeting builds the session and, with mitProjekt, also the project; it alone sets projektId and
// ziel. Helpers that look up the project therefore need a prior meeting(true), and those that use
// the page need oeffne.
class WordProtokollTest : public ui_test::MeetingFixture {
protected:
    void SetUp() override
    {
        MeetingFixture::SetUp();
        // One day after the meeting's own date, so a file name with 2026-03-05 shows that the
        // meeting's day is used and not today's.
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        ModalQuestion::reset();
        mitKI();
        stores();
    }

    // An analysed meeting of a project whose plan files minutes under "[2.1] Protokolle".
    Session meeting(bool mitProjekt = true)
    {
        // The session is only returned here; it enters the store in oeffne. That lets a test add
        // cached minutes before the page sees it.
        Session s;
        s.id = meetingId;
        s.title = u"Jour fixe A/B"_s;
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        s.status = SessionStatus::analyzed;
        s.duration = 1800;
        s.segments = {{.start = 5, .end = 9, .text = u"Eva: Die Fassade ist im Verzug."_s}};
        s.analysis = Analysis{};
        s.analysis->summary = u"Fassade und Termine."_s;
        if (mitProjekt) {
            Project p = projects->create(u"Nordwerk"_s);
            // The sign below goes to the last folder of the plan, so nothing may be added between
            // creating "Protokolle" and setting it.
            const QUuid steuerung = p.ordnerAnlegen(u"Steuerung"_s, std::nullopt, std::nullopt);
            ziel = p.ordnerAnlegen(u"Protokolle"_s, steuerung, DokumentArt::protokoll);
            p.aktenplan.back().eigenesZeichen = u"2.1"_s;
            Beteiligter jan;
            jan.id = QUuid::createUuid();
            jan.name = u"Jan Beteiligt"_s;
            p.beteiligte = {jan};
            // p is a copy, so folders, sign and participant reach the store only with this call.
            projects->update(p);
            s.projectId = p.id;
            projektId = p.id;
        }
        return s;
    }
    SessionDetail& oeffne(const Session& s)
    {
        sessions->add(s);
        seite = std::make_unique<SessionDetail>(s, *sessions, *projects, *personen, *controller);
        // The page's user is Eva. The check-out test relies on it: a document held by "Eva" is the
        // user's own, one held by "Jan" is a colleague's.
        seite->setWerBinIch([] { return u"Eva"_s; });
        seite->resize(900, 1400);
        seite->show();
        return *seite;
    }
    // The export menu as a user opens it: title, enabled, tooltip of each Word entry.
    QStringList wordEintraege()
    {
        // Emitting the signal by hand stands for opening the menu, so the entries are read in the
        // state a user would see now and not as they were at the last opening.
        Q_EMIT exportMenu(*seite)->aboutToShow();
        QStringList zeilen;
        // Builds one string per entry, for example "Protokoll (Word) aus +Tipp" for a disabled
        // entry with the LLM hint. Other entries are skipped, and the order of the menu is kept.
        for (QAction* a : exportMenu(*seite)->actions())
            if (a->text() == wordTitel || a->text() == neuTitel)
                zeilen << a->text() + (a->isEnabled() ? u" an"_s : u" aus"_s) + (a->toolTip() == kiTipp ? u" +Tipp"_s : u""_s);
        return zeilen;
    }
    QAction* eintrag(const QString& titel)
    {
        Q_EMIT exportMenu(*seite)->aboutToShow();
        for (QAction* a : exportMenu(*seite)->actions())
            if (a->text() == titel)
                return a;
        // The function returns a value, so a fatal check is not possible; the failure is recorded
        // and null returned.
        ADD_FAILURE() << "kein Eintrag " << titel.toStdString();
        return nullptr;
    }
    Session gespeichert()
    {
        // Flushing first writes pending changes, and the second store then reads them back. The
        // session is returned by value because that store is gone on return. A meeting that is not
        // there gives an empty Session.
        sessions->flush();
        SessionStore neu;
        const Session* s = neu.session(meetingId);
        return s ? *s : Session{};
    }
    // projects.json as another start of the program reads it.
    Project projektGespeichert()
    {
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(projektId);
        EXPECT_NE(p, nullptr);
        return p ? *p : Project{};
    }
    // The project as the running store holds it, possibly ahead of the disk. It is a reference, so
    // code that wants to edit takes a copy and hands that to update.
    const Project& projektJetzt() { return *projects->project(projektId); }
    QString docxPfad() const { return RecordingController::meetingFolder(meetingId) + u"/protokoll.docx"_s; }
    bool warteFertig(QSignalSpy& gezeigt, int anzahl)
    {
        // Done means not busy and either enough reveals or an error text. anzahl counts from the
        // creation of the spy, so a second export waits for 2. An error left by an earlier run
        // would end the wait at once; tests that start with one wait on their own condition.
        return QTest::qWaitFor([&] { return !aktionen(*seite).wordBusy() && (gezeigt.count() >= anzahl || aktionen(*seite).errorText()); }, 20000);
    }

    QString projektId;
    QUuid ziel;
};

TEST_F(WordProtokollTest, WordEntriesFollowCachedMinutesAndTheAISettings)
{
    struct Fall {
        bool zwischengespeichert;
        bool ki;
        bool konfiguriert;
        QStringList erwartet;
    };
    // Cached minutes can be exported in every setting listed here. Producing them anew appears
    // only with the AI switched on and is enabled only with an access configured. With neither
    // cache nor AI there is no Word entry at all.
    const Fall faelle[] = {
        {false, true, true, {wordTitel + u" an"_s}},
        {false, true, false, {wordTitel + u" aus +Tipp"_s}},
        {false, false, true, {}},
        {true, true, true, {wordTitel + u" an"_s, neuTitel + u" an"_s}},
        {true, true, false, {wordTitel + u" an +Tipp"_s, neuTitel + u" aus +Tipp"_s}},
        {true, false, true, {wordTitel + u" an +Tipp"_s}},
    };
    for (const Fall& f : faelle) {
        // The page goes before its session does. Each case uses the same meeting id, so the
        // session of the previous case has to be removed before the next is added.
        seite.reset();
        if (const Session* alt = sessions->session(meetingId))
            sessions->remove(*alt);
        Session s = meeting(false);
        if (f.zwischengespeichert)
            s.protokoll = ProtokollDoc{};
        KI::aktivDefault.write(UserDefaults::shared(), f.ki);
        // An empty base URL is what makes a case count as not configured.
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, f.konfiguriert ? server->baseURL() + u"/v1"_s : QString(), u"m"_s, u"k"_s}));
        oeffne(s);
        EXPECT_EQ(wordEintraege(), f.erwartet) << f.zwischengespeichert << f.ki << f.konfiguriert;
        // The action exists exactly when the menu has a Word entry, and is null otherwise.
        EXPECT_EQ(aktionen(*seite).wordExportAktion() != nullptr, !f.erwartet.isEmpty());
    }
    // The Word entries stand first, the text exports follow after a separator.
    const QList<QAction*> alle = exportMenu(*seite)->actions();
    // Relies on the last case of the table, which leaves a single Word entry: index 0 is that
    // entry, 1 the separator and 2 the first text export. A case appended after it could shift
    // these places.
    ASSERT_GE(alle.size(), 3);
    EXPECT_TRUE(alle[1]->isSeparator());
    EXPECT_EQ(alle[2]->text(), u"Protokoll (Markdown)"_s);
}

TEST_F(WordProtokollTest, FirstWordExportAsksTheLLMWritesTheFileAndFilesIt)
{
    server->antworten({test::LLMTestServer::openAI(protokollAntwort(u"Muster B wird genommen"_s), {.pauseMs = 20})});
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva Pool"_s;
    personen->setPersonen({eva});
    SessionDetail& s = oeffne(meeting());
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    // Taken after the page has added the session, so the whole export may raise the counter by one
    // and no more.
    const qint64 zaehlerVorher = sessions->changeCounter();
    eintrag(wordTitel)->trigger();
    EXPECT_TRUE(aktionen(s).wordBusy());
    EXPECT_FALSE(wordProtokoll(s)->isHidden());
    // While the run lasts the entry is disabled but has no LLM hint, since an access is
    // configured. The entry for new minutes is missing because nothing is cached yet.
    EXPECT_EQ(wordEintraege(), (QStringList{wordTitel + u" aus"_s}));
    ASSERT_TRUE(warteFertig(gezeigt, 1));

    EXPECT_FALSE(aktionen(s).errorText()) << aktionen(s).errorText().value_or(QString()).toStdString();
    EXPECT_TRUE(wordProtokoll(s)->isHidden());
    EXPECT_EQ(server->anfragen().size(), 1);
    // The request carries transcript, project, pool persons and the project's participants.
    const QString body = QString::fromUtf8(server->anfragen().front().body);
    for (const QString& teil : {u"Die Fassade ist im Verzug"_s, u"Nordwerk"_s, u"Eva Pool"_s, u"Jan Beteiligt"_s})
        EXPECT_TRUE(body.contains(teil)) << teil.toStdString();
    ASSERT_EQ(gezeigt.count(), 1);
    EXPECT_EQ(gezeigt.at(0).at(0).toString(), docxPfad());
    const QString text = wordText(docxPfad());
    EXPECT_TRUE(text.contains(u"Muster B wird genommen"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Angebot einholen"_s)) << text.toStdString();

    const Session g = gespeichert();
    ASSERT_TRUE(g.protokoll);
    EXPECT_EQ(g.protokoll->festlegungen, std::vector<QString>{u"Muster B wird genommen"_s});
    EXPECT_TRUE(g.syncDirty);
    EXPECT_EQ(sessions->changeCounter(), zaehlerVorher + 1);

    const Project p = projektGespeichert();
    ASSERT_EQ(p.dokumente.size(), 1u);
    const ProjektDokument& d = p.dokumente.front();
    // The day comes from the meeting's createdAt, and the slash in "Jour fixe A/B" becomes a
    // hyphen, as a slash would split the file name into a path.
    EXPECT_EQ(d.name, u"2026-03-05 Protokoll — Jour fixe A-B.docx"_s);
    EXPECT_EQ(d.art, DokumentArt::protokoll);
    EXPECT_EQ(d.herkunftSessionId, meetingId);
    // The document's text is the summary of the analysis, not the text of the minutes.
    EXPECT_EQ(d.text, u"Fassade und Termine."_s);
    EXPECT_EQ(d.fassung, 1);
    // ziel is the folder created with the kind protokoll, which is how the filing finds its place.
    EXPECT_EQ(d.ordnerId, ziel);
    QFile datei(docxPfad());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The project carries the whole file, byte for byte the same as the one in the meeting folder.
    EXPECT_EQ(d.dateiBase64, datei.readAll().toBase64());
    EXPECT_TRUE(p.syncDirty);
    EXPECT_FALSE(freieHinweisLabel(s)->isHidden());
    EXPECT_EQ(freieHinweisLabel(s)->text(), u"✓ Abgelegt unter Dokumente → [2.1] Protokolle"_s);
}

// A folder where projects.json belongs fails every write, also for root: no "Abgelegt".
TEST_F(WordProtokollTest, FilingThatCannotBeSavedIsNotConfirmed)
{
    Session m = meeting();
    m.protokoll = zwischenstand(u"Erste Fassung"_s);
    SessionDetail& s = oeffne(m);
    // Writes what meeting() left pending, so that the blocked save below is that of the filing.
    projects->flush();
    const QString datei = projects->filePath();
    QFile::remove(datei);
    // Creates a folder under the file's own name with another folder inside, so it is not even
    // empty and a file cannot take its place.
    ASSERT_TRUE(QDir().mkpath(datei + u"/drin"_s));
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    aktionen(s).wordExportAktion()->trigger();
    ASSERT_TRUE(warteFertig(gezeigt, 1));
    ASSERT_TRUE(aktionen(s).errorText());
    EXPECT_TRUE(aktionen(s).errorText()->startsWith(u"Im Projekt nicht gespeichert — projects.json konnte nicht gespeichert werden"_s))
        << aktionen(s).errorText()->toStdString();
    EXPECT_TRUE(freieHinweisLabel(s)->isHidden()) << freieHinweisLabel(s)->text().toStdString();
    EXPECT_EQ(gezeigt.count(), 1) << "the file itself was written";
    ASSERT_TRUE(QDir(datei).removeRecursively());

    // Writable again: once the next save of the projects succeeds, the failure line goes.
    EXPECT_TRUE(projects->aendern(*m.projectId, [](Project& p) { p.notes += u" Nachtrag."_s; }));
    // No further export runs. The page has to learn of the successful save by itself, and the
    // store saves without a flush, hence the long wait.
    EXPECT_TRUE(test::warteBis([&] { return !aktionen(s).errorText(); }, 10000)) << aktionen(s).errorText()->toStdString();
}

TEST_F(WordProtokollTest, FilingAgainKeepsTheEntryAndIsRefusedWhileAColleagueHoldsIt)
{
    Session m = meeting();
    m.protokoll = zwischenstand(u"Erste Fassung"_s);
    SessionDetail& s = oeffne(m);
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    aktionen(s).wordExportAktion()->trigger();
    ASSERT_TRUE(warteFertig(gezeigt, 1));
    // The user moves the minutes into a folder of their own and checks them out.
    Project p = projektJetzt();
    const QUuid eigener = p.ordnerAnlegen(u"Eigene"_s, std::nullopt, std::nullopt);
    const QUuid id = p.dokumente.front().id;
    p.dokumentEinsortieren(id, eigener);
    // Checked out under the same name that the page's user has, so the next filing counts as the
    // user's own and is let through.
    ASSERT_EQ(p.dokumentAuschecken(id, u"Eva"_s).art, Project::AuscheckErgebnis::Art::ok);
    projects->update(p);

    aktionen(s).wordExportAktion()->trigger();
    // The spy has already counted the first export, hence 2.
    ASSERT_TRUE(warteFertig(gezeigt, 2));
    EXPECT_FALSE(aktionen(s).errorText());
    EXPECT_TRUE(server->anfragen().isEmpty()); // the cached minutes, no request
    ASSERT_EQ(projektJetzt().dokumente.size(), 1u);
    EXPECT_EQ(projektJetzt().dokumente.front().id, id);
    Project g = projektGespeichert();
    ASSERT_EQ(g.dokumente.size(), 1u);
    // Filing again raises the version from 1 to 2 on the same entry. Folder and check-out stay as
    // the user set them, although the plan would choose ziel.
    EXPECT_EQ(g.dokumente.front().fassung, 2);
    EXPECT_EQ(g.dokumente.front().ordnerId, eigener);
    EXPECT_EQ(g.dokumente.front().ausgechecktVon, u"Eva"_s);

    // A colleague takes the check-out over: the next filing is refused, the file is still written.
    const QString hinweisVorher = freieHinweisLabel(s)->text();
    // Fetched afresh: the earlier copy still has version 1, and handing that to update would undo
    // the second filing.
    p = projektJetzt();
    p.dokumente.front().ausgechecktVon = u"Jan"_s;
    projects->update(p);
    // Removed so that the file's existence afterwards proves that the refused run wrote it anew.
    QFile::remove(docxPfad());
    aktionen(s).wordExportAktion()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return aktionen(s).errorText().has_value(); }, 20000));
    // The name is wrapped in the Unicode characters U+2068 and U+2069, which isolate its writing
    // direction from the rest of the sentence. They are part of the text and count in the
    // comparison.
    EXPECT_EQ(*aktionen(s).errorText(), u"Ablage im Projekt abgelehnt: \u2068Jan\u2069 hat das Word-Protokoll gerade ausgecheckt — die neue "
                              "Fassung liegt nur im Ordner der Aufnahme."_s);
    EXPECT_FALSE(fehlerLabel(s)->isHidden());
    EXPECT_EQ(freieHinweisLabel(s)->text(), hinweisVorher) << "a refused filing leaves the earlier hint";
    EXPECT_TRUE(QFileInfo::exists(docxPfad()));
    g = projektGespeichert();
    // The refused filing leaves the entry alone: still version 2, still held by Jan.
    EXPECT_EQ(g.dokumente.front().fassung, 2);
    EXPECT_EQ(g.dokumente.front().ausgechecktVon, u"Jan"_s);
}

TEST_F(WordProtokollTest, NewMinutesReplaceTheCacheAndAFailureLeavesEverythingAsItWas)
{
    Session m = meeting();
    m.protokoll = zwischenstand(u"Erste Fassung"_s);
    SessionDetail& s = oeffne(m);
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    server->antworten({test::LLMTestServer::openAI(protokollAntwort(u"Zweite Fassung"_s))});
    eintrag(neuTitel)->trigger();
    ASSERT_TRUE(warteFertig(gezeigt, 1));
    EXPECT_EQ(gespeichert().protokoll->festlegungen, std::vector<QString>{u"Zweite Fassung"_s});
    EXPECT_TRUE(wordText(docxPfad()).contains(u"Zweite Fassung"_s));
    QFile datei(docxPfad());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The bytes of the good file, kept to show that the failed run does not touch it. The file is
    // closed and opened again later, so the second read starts at the beginning.
    const QByteArray vorher = datei.readAll();
    datei.close();

    server->antworten({test::LLMTestServer::fehler(500)});
    eintrag(neuTitel)->trigger();
    EXPECT_TRUE(aktionen(s).wordBusy());
    // Waits for the end of the busy state, because a failed run reveals no file and the spy stays
    // at 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).wordBusy(); }, 20000));
    ASSERT_TRUE(aktionen(s).errorText());
    EXPECT_TRUE(aktionen(s).errorText()->startsWith(u"Word-Protokoll fehlgeschlagen: "_s)) << aktionen(s).errorText()->toStdString();
    EXPECT_EQ(fehlerLabel(s)->text(), *aktionen(s).errorText());
    EXPECT_TRUE(wordProtokoll(s)->isHidden());
    // The earlier filing's hint stays: a failed run has none of its own.
    EXPECT_FALSE(freieHinweisLabel(s)->isHidden());
    EXPECT_EQ(freieHinweisLabel(s)->text(), u"✓ Abgelegt unter Dokumente → [2.1] Protokolle"_s);
    EXPECT_EQ(gezeigt.count(), 1);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), vorher);
    EXPECT_EQ(gespeichert().protokoll->festlegungen, std::vector<QString>{u"Zweite Fassung"_s});
    EXPECT_EQ(projektGespeichert().dokumente.front().fassung, 1); // the failed run filed nothing
}

TEST_F(WordProtokollTest, ExportFromCachedMinutesLeavesTheFailureLine)
{
    Session m = meeting();
    m.protokoll = zwischenstand(u"Erste Fassung"_s);
    SessionDetail& s = oeffne(m);
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    server->antworten({test::LLMTestServer::fehler(500)});
    eintrag(neuTitel)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).wordBusy(); }, 20000));
    ASSERT_TRUE(aktionen(s).errorText());
    const QString fehler = *aktionen(s).errorText();

    // No request starts, so nothing clears the failure of the last one.
    eintrag(wordTitel)->trigger();
    // The error of the first run still stands and would end warteFertig immediately, so this waits
    // for the reveal itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gezeigt.count() == 1; }, 20000));
    // The one request is the failed one; the export from cached minutes sent none.
    EXPECT_EQ(server->anfragen().size(), 1);
    EXPECT_EQ(aktionen(s).errorText(), fehler);
    EXPECT_FALSE(fehlerLabel(s)->isHidden());
    EXPECT_EQ(freieHinweisLabel(s)->text(), u"✓ Abgelegt unter Dokumente → [2.1] Protokolle"_s);
}

TEST_F(WordProtokollTest, WithoutProjectOrWritableFolderTheUserIsTold)
{
    Session m = meeting(false);
    m.protokoll = zwischenstand(u"F"_s);
    SessionDetail& s = oeffne(m);
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    aktionen(s).exportWord(false);
    ASSERT_TRUE(warteFertig(gezeigt, 1));
    EXPECT_EQ(freieHinweisLabel(s)->text(), u"✓ Im Ordner abgelegt — für das Team wäre eine Projektzuordnung nötig."_s);

    // A plain file where the meeting folder belongs: the failure is shown, nothing is revealed.
    QDir(RecordingController::meetingFolder(meetingId)).removeRecursively();
    // With an ordinary file under the folder's name, no folder can be created there and nothing
    // can be written below it.
    QFile sperre(RecordingController::meetingFolder(meetingId));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    aktionen(s).exportWord(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aktionen(s).errorText().has_value(); }, 20000));
    EXPECT_TRUE(aktionen(s).errorText()->startsWith(u"Export fehlgeschlagen: "_s)) << aktionen(s).errorText()->toStdString();
    EXPECT_TRUE(aktionen(s).errorText()->contains(u"protokoll.docx"_s)) << aktionen(s).errorText()->toStdString();
    // Still the reveal of the first export; the failed one adds none.
    EXPECT_EQ(gezeigt.count(), 1);
}

TEST_F(WordProtokollTest, PageStaysResponsiveWhileTheMinutesAreWritten)
{
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(protokollAntwort(u"Spät"_s));
    // Gives three measures room: the call must return within 500 ms, the ticks must pass and the
    // run must still be busy after them.
    langsam.ersteVerzoegerungMs = 1500;
    server->antworten({langsam});
    SessionDetail& s = oeffne(meeting());
    QElapsedTimer uhr;
    uhr.start();
    aktionen(s).exportWord(false);
    EXPECT_LT(uhr.elapsed(), 500);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // More than 15 ticks of 20 ms take roughly 320 ms, well before the answer may arrive. Were the
    // page blocked, the timer could not fire.
    EXPECT_TRUE(test::warteBis([&] { return ticks > 15; }, 3000)) << "the event loop kept turning";
    EXPECT_TRUE(aktionen(s).wordBusy());
    // A second request is not started while one runs.
    aktionen(s).exportWord(true);
    // Typed while the request is under way. Saving the minutes must not put back the session as it
    // was at the start, or these notes would be lost.
    QTest::keyClicks(notizen(s), u"mitten drin"_s);
    EXPECT_EQ(gespeichert().notes, u"mitten drin"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).wordBusy(); }, 20000));
    const Session g = gespeichert();
    EXPECT_EQ(g.notes, u"mitten drin"_s);
    ASSERT_TRUE(g.protokoll);
    EXPECT_EQ(g.protokoll->festlegungen, std::vector<QString>{u"Spät"_s});
    // One request in all shows that the second call was dropped and not queued.
    EXPECT_EQ(server->anfragen().size(), 1);
}

TEST_F(WordProtokollTest, AnswerAfterThePageAndTheMeetingAreGoneIsStillFiled)
{
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(protokollAntwort(u"Nachzügler"_s));
    // Long enough for page and meeting to be gone before the answer arrives.
    langsam.ersteVerzoegerungMs = 300;
    server->antworten({langsam});
    aktionen(oeffne(meeting())).exportWord(false);
    seite.reset();
    sessions->remove(*sessions->session(meetingId));
    // Watches the project store, since warteFertig reads the page and there is none any more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !projektJetzt().dokumente.empty(); }, 20000));
    // The late answer must not bring the removed meeting back into the store, though file and
    // project entry are still made.
    EXPECT_EQ(sessions->session(meetingId), nullptr);
    EXPECT_TRUE(wordText(docxPfad()).contains(u"Nachzügler"_s));
    EXPECT_EQ(projektGespeichert().dokumente.front().herkunftSessionId, meetingId);
}

TEST_F(WordProtokollTest, RevealShowsTheMeetingFolderWithoutCreatingIt)
{
    SessionDetail& s = oeffne(meeting(false));
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    Q_EMIT aktionenMenu(s)->aboutToShow();
    QAction* zeigen = nullptr;
    for (QAction* a : aktionenMenu(s)->actions())
        if (a->text() == u"Im Dateimanager zeigen"_s)
            zeigen = a;
    ASSERT_NE(zeigen, nullptr);
    zeigen->trigger();
    ASSERT_EQ(gezeigt.count(), 1);
    EXPECT_EQ(gezeigt.at(0).at(0).toString(), RecordingController::meetingFolder(meetingId));
    // Nothing was exported for this meeting, so its folder does not exist yet. Revealing passes on
    // the path and creates nothing.
    EXPECT_FALSE(QFileInfo::exists(RecordingController::meetingFolder(meetingId)));
}

} // namespace
} // namespace kx
