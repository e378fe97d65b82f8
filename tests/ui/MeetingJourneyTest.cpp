/*
 * Drives one meeting through its page, from captured sound to tasks stored in a project, as a
 * single GoogleTest case whose stages feed each other: the transcript goes into the analysis
 * request, the analysis supplies the title and the action items, and the project receives first
 * the minutes and then the tasks. The stores, the controller, the loopback server and the page are
 * shared through the fixture, the sound server through the suite. Results that must survive a
 * restart are flushed and read back through a new store. The stages can't be reordered, since
 * later ones work on what earlier ones left behind.
 */
#include "ai/Config.h"
#include "ai/LLMSettingsStore.h"
#include "base/UserDefaults.h"
#include "documents/Export.h"
#include "meetings/AudioFixtures.h"
#include "meetings/LevelMeter.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/LLMTestServer.h"
#include "support/PulseTestDaemon.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/meeting/AnalysisEditor.h"
#include "ui/meeting/AudioPlayerView.h"
#include "ui/meeting/FlowCard.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/MeterBars.h"
#include "ui/meeting/RecordingCard.h"
#include "ui/meeting/SessionDetail.h"
#include "MeetingFixture.h"
#include "MeetingSeite.h"
#include "ui/meeting/TranscriptView.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace ui_test;

using namespace Qt::StringLiterals;

using test::warteBis;

// The decision and the task in this answer are searched for word by word in the finished Word
// file, so a change here needs the same change in the test.
QString protokollAntwort()
{
    return uR"({"projekt": "Nordwerk", "titel": "Projektstart Nordwerk", "anlass": "Auftakt",
        "teilnehmende": "Eva Lindner", "hinweis": "", "kontext": ["Neues Projekt"],
        "verantwortlichkeiten": [], "festlegungen": ["Budget wird freigegeben"],
        "todos": [{"aufgabe": "Kick-off-Protokoll verteilen", "verantwortlich": "Eva Lindner", "termin": "Freitag"}],
        "termine": [], "naechster_meilenstein": "Planung fertig"})"_s;
}

// The paragraphs and table cells as python-docx reads them.
QString wordText(const QString& pfad)
{
    QProcess p;
    // The path travels as sys.argv[1], not inside the script text, so it needs no quoting.
    // Paragraphs are printed before the tables, whatever their order in the document, and a table
    // row comes out as its cells joined by '|'.
    p.start(u"/usr/bin/python3"_s,
            {u"-c"_s, u"import sys, docx\nd = docx.Document(sys.argv[1])\nfor p in d.paragraphs: print(p.text)\n"
                      "for t in d.tables:\n for r in t.rows: print('|'.join(c.text for c in r.cells))"_s,
             pfad});
    p.waitForFinished(60000);
    // A non-zero exit is a non-fatal failure that carries Python's error text; the function still
    // returns what was printed.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The second action item has no owner and no deadline, which covers the sparse form of an entry.
// Two action items and one recommendation give the three candidates counted in the take-over. The
// title differs from the one in protokollAntwort(), so the name of the filed document shows which
// of the two was used.
QString analyseAntwort()
{
    return uR"({"titel": "Projektstart Nord", "summary": "Begrüßung und Start des Projekts.",
        "teilnehmer": ["Eva Lindner"],
        "themen": [{"titel": "Start", "punkte": ["Alle begrüßt"], "ergebnis": "Projekt beginnt", "zeitmarke": "00:01"}],
        "entscheidungen": ["Budget wird freigegeben"],
        "todos": [{"aufgabe": "Kick-off-Protokoll verteilen", "owner": "Eva Lindner", "frist": "bis Freitag", "zeitmarke": "00:02"},
                  {"aufgabe": "Projektraum einrichten"}],
        "offene_fragen": [], "empfehlungen": ["Wöchentlichen Jour fixe ansetzen"]})"_s;
}

// One meeting from the record button to the project: a real capture through
// a private sound server, the real speech recogniser, the AI analysis
// against a loopback service, the exports and the take-over.
class MeetingJourneyTest : public ui_test::MeetingFixture {
protected:
    // Started once for the suite; SetUp() then asks before a test whether it is running.
    static void SetUpTestSuite() { s_daemon = std::make_unique<test::PulseTestDaemon>(); }
    static void TearDownTestSuite() { s_daemon.reset(); }

    // A failed ASSERT in here makes GoogleTest skip the test body, so a sound server that did not
    // start is reported with its own message and not as a recording that never begins.
    void SetUp() override
    {
        MeetingFixture::SetUp();
        ASSERT_TRUE(s_daemon->laeuft()) << s_daemon->fehler().toStdString();
        QDir().mkpath(env().tempDir());
        ModalQuestion::reset();
        UserDefaults& d = UserDefaults::shared();
        // Points the recording at the private server's microphone instead of a device of the
        // machine. The language set below matches the English sentences the test speaks.
        d.setString(u"micDeviceID"_s, QString::fromLatin1(test::PulseTestDaemon::mikrofon));
        d.setString(u"transcriptionEngine"_s, u"apple"_s);
        d.setString(u"transcriptionLanguage"_s, u"en-US"_s);
        mitKI();
        stores();
    }
    // The id must be in the store, as the lookup is dereferenced at once. A second call replaces
    // the page, which ends the life of the one returned before.
    SessionDetail& oeffne(const QString& id)
    {
        seite = std::make_unique<SessionDetail>(*sessions->session(id), *sessions, *projects, *personen, *controller);
        seite->resize(1000, 1400);
        seite->show();
        return *seite;
    }
    // The project as the next start of the program reads it.
    Project projektGespeichert(const QString& id)
    {
        // Without the flush the new store could read a file that lacks the latest changes.
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(id);
        // ASSERT_NE needs a function returning void, so a missing project is reported with
        // EXPECT_NE and answered with an empty one, on which the caller's checks can go on without
        // a null pointer.
        EXPECT_NE(p, nullptr) << "nicht in projects.json";
        return p ? *p : Project{};
    }
    // The meeting as the next start of the program reads it.
    Session gespeichert(const QString& id)
    {
        sessions->flush();
        SessionStore neu;
        const Session* s = neu.session(id);
        EXPECT_NE(s, nullptr) << "nicht in sessions.json";
        return s ? *s : Session{};
    }

    // A pointer, so that the server starts in SetUpTestSuite() and not during static
    // initialisation.
    static inline std::unique_ptr<test::PulseTestDaemon> s_daemon;
};

TEST_F(MeetingJourneyTest, RecordTranscribeAnalyseExportAndTakeOver)
{
    // Speech – silence – speech – silence – speech, each utterance at a known place.
    std::vector<QString> saetze;
    for (const QString& satz : {u"hello everybody and welcome to the project meeting"_s,
                                u"we start the project today"_s, u"thank you and good bye"_s}) {
        // The size is read before the push, so the files are named satz0.wav, satz1.wav and
        // satz2.wav.
        saetze.push_back(QDir(env().root()).filePath(u"satz%1.wav"_s.arg(saetze.size())));
        ASSERT_TRUE(test::PulseTestDaemon::sprache(satz, saetze.back()));
    }
    const QString sprache = QDir(env().root()).filePath(u"sprache.caf"_s);
    // Holds one start time for each utterance within the joined file. The word check further down
    // uses their differences, not the absolute values.
    const std::vector<double> einsaetze = test::sprachFolge(sprache, saetze, 6.0, 0.5);
    ASSERT_EQ(einsaetze.size(), 3u);

    // Recording: the record bar starts the controller; the page shows the recording card.
    controller->start(*sessions);
    // The session is in the store as soon as start() returns, whereas the capture itself comes up
    // later and has to be waited for.
    ASSERT_EQ(sessions->sessions().size(), 1u);
    const QString id = sessions->sessions().front().id;
    ASSERT_TRUE(warteBis([&] { return controller->isRecording(); }, 10000)) << controller->status().toStdString();
    SessionDetail& s = oeffne(id);
    ASSERT_FALSE(aufnahmeKarte(s)->isHidden());
    EXPECT_TRUE(flowCard(s)->isHidden());
    EXPECT_TRUE(test::kind<QPushButton>(aufnahmeKarte(s), "stopKnopf")->isEnabled());
    EXPECT_TRUE(test::kind<MeterBars>(aufnahmeKarte(s), "pegel")->system()->aktiv());
    // Keeps the highest level seen, because the bar may have fallen back by the time the playback
    // is over and a single late reading would then miss the speech. The card is the context
    // object, so the connection ends with it.
    double spitze = 0.0;
    QObject::connect(&controller->meter(), &LevelMeter::levelSystemChanged, aufnahmeKarte(s),
                     [&] { spitze = std::max(spitze, test::kind<MeterBars>(aufnahmeKarte(s), "pegel")->system()->wert()); });
    auto wiedergabe = s_daemon->abspielen(QString::fromLatin1(test::PulseTestDaemon::ausgabe), sprache);
    // The recording must go on until the player has exited, otherwise the last utterance would be
    // cut off.
    ASSERT_TRUE(warteBis([&] { return wiedergabe->state() == QProcess::NotRunning; }, 60000));
    EXPECT_TRUE(warteBis([&] { return spitze > 0.05; }, 3000)) << "the level bar followed the speech";
    EXPECT_TRUE(warteBis([&] { return test::kind<QLabel>(aufnahmeKarte(s), "uhr")->text() != u"0:00:00"_s; }, 3000)) << "the clock runs";

    // Stopping mixes and transcribes with the real recogniser; the card gives way to the pipeline.
    test::kind<QPushButton>(aufnahmeKarte(s), "stopKnopf")->click();
    // The button is off directly after the click, before mixing and transcribing are done, so a
    // second stop can't be given meanwhile.
    EXPECT_FALSE(test::kind<QPushButton>(aufnahmeKarte(s), "stopKnopf")->isEnabled());
    ASSERT_TRUE(warteBis([&] { return !controller->busy(); }, 120000));
    // The store may be ahead of the page here; the posted update has to be delivered before
    // current() and the visible parts are read.
    folgenLassen();
    ASSERT_EQ(s.current().status, SessionStatus::transcribed) << controller->status().toStdString();
    ASSERT_FALSE(s.current().segments.empty());
    EXPECT_TRUE(aufnahmeKarte(s)->isHidden());
    EXPECT_FALSE(flowCard(s)->isHidden());
    EXPECT_FALSE(player(s)->isHidden()) << "the mixed recording can be played";
    EXPECT_EQ(transkriptZeilen(transkript(s)).size(), qsizetype(s.current().segments.size()));
    EXPECT_TRUE(transkriptZeilen(transkript(s)).front()->isEnabled());
    // From here on this local string hides the helper function of the same name, so transkript(s)
    // can be called only above this line.
    const QString transkript = TranscriptView::transcriptText(s.current().segments);
    // The recogniser's words depend on the machine's load; what counts here is that speech became timed text.
    for (const Segment& seg : s.current().segments) {
        EXPECT_FALSE(seg.text.trimmed().isEmpty());
        // Allows a start up to one second past the stated duration.
        EXPECT_LE(seg.start, s.current().duration + 1.0);
    }
    EXPECT_FALSE(transkript.isEmpty());
    // Word times: each utterance's first word lies where the speech was placed,
    // measured from the first one (the recording began a little before the playback).
    QStringList woerter;
    for (const Segment& seg : s.current().segments)
        woerter.append(u"%1@%2"_s.arg(seg.text).arg(seg.start, 0, 'f', 2));
    // The first recognised segment is the zero point. With utterances placed at 0.5 s and 9.0 s
    // and the first one heard at 0.8 s, the second is expected at 0.8 + 9.0 - 0.5 = 9.3 s.
    const double anfang = s.current().segments.front().start;
    for (std::size_t i = 1; i < einsaetze.size(); ++i) {
        const double erwartet = anfang + einsaetze[i] - einsaetze[0];
        const auto& segs = s.current().segments;
        // The search begins one second early so that a word timed slightly too soon is still
        // found; in the example it takes the first segment from 8.3 s on, which must then start
        // between 8.8 and 9.8 s. The silence before an utterance must stay longer than this lead,
        // or a word of the previous one could be picked.
        const auto erstes = std::find_if(segs.begin(), segs.end(), [&](const Segment& x) { return x.start >= erwartet - 1.0; });
        ASSERT_NE(erstes, segs.end()) << "Äußerung " << i << ": " << woerter.join(u' ').toStdString();
        EXPECT_NEAR(erstes->start, erwartet, 0.5) << "Äußerung " << i << ": " << woerter.join(u' ').toStdString();
    }

    // The AI analysis against the loopback service.
    server->antworten({test::LLMTestServer::openAI(analyseAntwort())});
    test::kind<QPushButton>(flowCard(s), "primaerKnopf")->click();
    EXPECT_TRUE(aktionen(s).analyzing());
    ASSERT_TRUE(warteBis([&] { return !aktionen(s).analyzing(); }, 30000));
    folgenLassen();
    EXPECT_FALSE(aktionen(s).errorText()) << aktionen(s).errorText().value_or(QString()).toStdString();
    ASSERT_FALSE(server->anfragen().isEmpty());
    const QString anfrage = QString::fromUtf8(server->anfragen().back().body);
    EXPECT_TRUE(anfrage.contains(s.current().segments.front().text.trimmed())) << "the transcript went to the AI";
    // Read from disk, not from the page, which shows that the result of the analysis was saved
    // along with the title it proposed.
    Session g = gespeichert(id);
    EXPECT_EQ(g.status, SessionStatus::analyzed);
    EXPECT_EQ(g.title, u"Projektstart Nord"_s);
    ASSERT_TRUE(g.analysis);
    EXPECT_EQ(g.analysis->todos.size(), 2u);
    EXPECT_FALSE(editor(s)->isHidden());

    // The meeting goes to its project, whose file plan takes minutes.
    Project projekt = projects->create(u"Nordwerk"_s);
    // projekt is a copy, so the folder and the participant reach the store only with the update()
    // below.
    projekt.ordnerAnlegen(u"Protokolle"_s, std::nullopt, DokumentArt::protokoll);
    Beteiligter eva;
    eva.id = QUuid::createUuid();
    // The same name as the owner in the analysis; this is how the taken-over task finds its
    // responsible person, checked against eva.id at the end.
    eva.name = u"Eva Lindner"_s;
    projekt.beteiligte = {eva};
    projects->update(projekt);
    aktionen(s).assignProject(projekt.id);
    folgenLassen();

    // The Word minutes, written by the AI, read back by an independent reader and filed into the project.
    server->antworten({test::LLMTestServer::openAI(protokollAntwort())});
    // Must exist before the export is triggered, since a spy records only what is emitted after
    // its creation.
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    QAction* word = aktionen(s).wordExportAktion();
    ASSERT_NE(word, nullptr);
    word->trigger();
    // An error ends the wait as well, so a failed export is reported at once and not after the
    // full 30 seconds.
    ASSERT_TRUE(warteBis([&] { return !aktionen(s).wordBusy() && (gezeigt.count() > 0 || aktionen(s).errorText()); }, 30000));
    ASSERT_FALSE(aktionen(s).errorText()) << aktionen(s).errorText()->toStdString();
    const QString docx = RecordingController::meetingFolder(id) + u"/protokoll.docx"_s;
    EXPECT_EQ(gezeigt.at(0).at(0).toString(), docx);
    const QString text = wordText(docx);
    EXPECT_TRUE(text.contains(u"Budget wird freigegeben"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Kick-off-Protokoll verteilen"_s)) << text.toStdString();
    Project abgelegt = projektGespeichert(projekt.id);
    ASSERT_EQ(abgelegt.dokumente.size(), 1u);
    // Only the end of the name is compared. It carries the meeting's title, not the "Projektstart
    // Nordwerk" of the minutes.
    EXPECT_TRUE(abgelegt.dokumente.front().name.endsWith(u" Protokoll — Projektstart Nord.docx"_s))
        << abgelegt.dokumente.front().name.toStdString();
    EXPECT_EQ(abgelegt.dokumente.front().herkunftSessionId, id);

    // The take-over: both action items become tasks of the project.
    ASSERT_FALSE(uebernahmeKnopf(s)->isHidden());
    uebernahmeKnopf(s)->click();
    // The click has returned while the sheet is still open, so it can be found among the page's
    // children and operated from here.
    auto* sheet = s.findChild<MeetingUebernahmeView*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->kandidaten().size(), 3u) << "two action items and a recommendation";
    test::kind<QPushButton>(sheet, "uebernehmenKnopf")->click();
    const Project uebernommen = projektGespeichert(projekt.id);
    std::vector<QString> titel;
    for (const ProjektAufgabe& a : uebernommen.aufgaben) {
        titel.push_back(a.titel);
        EXPECT_EQ(a.herkunftSessionId, id);
    }
    // Two tasks from three candidates: the recommendation starts switched off and was not touched.
    EXPECT_EQ(titel, (std::vector<QString>{u"Kick-off-Protokoll verteilen"_s, u"Projektraum einrichten"_s}));
    EXPECT_EQ(uebernommen.aufgaben.front().verantwortlichId, eva.id);
    // The take-over has to build on the project as stored now; working on a copy from before the
    // export would drop the document.
    EXPECT_EQ(uebernommen.dokumente.size(), 1u) << "the filed minutes stay";
}

} // namespace
} // namespace kx
