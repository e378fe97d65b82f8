/*
 * Drives the AI card of a project screen through its buttons and menu actions while a local test
 * server plays the LLM provider. The fixture writes the settings and one project with two planned
 * entries; the card comes into being with the screen on the first call of karte(). A test then
 * queues answers on the server, triggers an action, waits until the project is no longer busy and
 * reads the card's lines, the store, the file on disk or the exported files. Clock, scripted
 * question answers and settings are shared state, so they are set before the action that reads
 * them.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Clock.h"
#include "documents/Export.h"
#include "ui/evaluation/KIKarte.h"
#include "ui/evaluation/ReportPreview.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/project/ProjektFixture.h"
#include "support/Rechenzeit.h"
#include "support/Sprache.h"
#include "support/LLMTestServer.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>

#include <ctime>
#include <time.h>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// The tool tip expected while the AI is switched on but no key is stored; it has to match the
// card's text to the letter.
const QString zugangsHinweis = u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s;

// Each call draws a fresh id, so entries with the same title stay distinct. The default status is
// planned, which the card counts as open; accepted entries have to be asked for.
ProjektAufgabe eintrag(const QString& titel, ProjektAufgabe::Status status = ProjektAufgabe::Status::geplant)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    return a;
}

// The AI card on a project screen, against the loopback LLM service.
class KIKarteTest : public ProjektFixture {
protected:
    // The base fixture goes first because the stores used below come from it. The AI starts
    // switched on with a key, so a test that wants another state changes it itself. The project id
    // is kept because the screen, the meetings, the busy set and the export folder are all looked
    // up by it.
    void SetUp() override
    {
        ProjektFixture::SetUp();
        kx::test::ohneKIUmgebung();
        ModalQuestion::reset();
        einstellen(true, true);
        Project p = projects->create(u"Halle 7"_s);
        p.aufgaben = {eintrag(u"Statik"_s), eintrag(u"Kran"_s)};
        projects->update(p);
        id = p.id;
    }
    // A scripted answer that no question used up would otherwise be given to the first question of
    // the next test.
    void TearDown() override
    {
        ModalQuestion::reset();
        ProjektFixture::TearDown();
    }

    // Sets the AI switch and the provider together. Without konfiguriert the key is empty while
    // address and model stay filled, so a test sees the effect of the missing key alone. It may be
    // called while a card is open: the card is expected to follow without being rebuilt.
    void einstellen(bool aktiv, bool konfiguriert)
    {
        KI::aktivDefault.write(UserDefaults::shared(), aktiv);
        const LLMConfig config{ProviderPreset::openai, server.baseURL(), u"m"_s, konfiguriert ? u"k"_s : QString()};
        ASSERT_TRUE(LLMEinstellungen::shared().speichern(config));
    }
    // Opens the project screen on the first call and finds the card in it by object name; later
    // calls return the same card. The reference belongs to the screen and must not be used once
    // the screen is reset. Data prepared before the first call is there when the card is built,
    // data changed later tests its refresh.
    KIKarte& karte()
    {
        if (!screen) {
            ProjectDetail& s = oeffnen(*projects->project(id));
            s.show();
        }
        return *qobject_cast<KIKarte*>(screen->findChild<QWidget*>(u"kiKarte"_s));
    }
    // Changes the stored project through the store, so an open card learns of it the same way as
    // in the program. The inner function reports true for f, which therefore needs no return
    // value.
    void aendern(const std::function<void(Project&)>& f)
    {
        EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
            f(p);
            return true;
        }));
    }
    // The evaluated meetings come first, then the open ones, with ids from m0 and one day each
    // from 1 March 2025. A call with (1, 2) gives m0 analyzed and m1 and m2 transcribed. The ids
    // start at m0 again on another call, so a test adding more meetings has to number them itself;
    // the sum must stay within the 31 days of March.
    void analysierteMeetings(int analysiert, int offen)
    {
        for (int i = 0; i < analysiert + offen; ++i)
            meeting(u"m"_s + QString::number(i), id, QDateTime(QDate(2025, 3, 1 + i), QTime(9, 0)),
                    i < analysiert ? SessionStatus::analyzed : SessionStatus::transcribed);
    }
    // A hidden error line reads as empty, whatever text it still holds, so comparing with an empty
    // string means that the user sees no failure. The screen has to exist: call karte() first.
    QString fehlerZeile() const { return screen->findChild<QLabel*>(u"fehlerZeile"_s)->isVisible() ? screen->findChild<QLabel*>(u"fehlerZeile"_s)->text() : QString(); }
    // Waits for the end of a run by the busy mark, whether it succeeded or failed. It would return
    // at once if the run had not marked the project yet, so it relies on the click or trigger
    // before it doing so directly.
    bool fertig()
    {
        return warteBis([this] { return !projects->busy().contains(id); });
    }
    QString exportPfad(const QString& name) const { return dataDir() + u"/project-exports/"_s + id + u'/' + name; }
    // A file that is missing or cannot be opened gives an empty array, so a comparison with
    // expected content fails instead of stopping the test.
    static QByteArray lesen(const QString& pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lists the menu as the user sees it, in menu order. Disabled entries are included, as they
    // are still visible; hidden ones and separators are not.
    static QStringList sichtbareEintraege(QToolButton* knopf)
    {
        QStringList texte;
        for (QAction* a : knopf->menu()->actions())
            if (a->isVisible() && !a->isSeparator())
                texte.append(a->text());
        return texte;
    }

    LLMTestServer server;
    QString id;
};

// One card lives through all four settings, so this also checks that it reacts to changes of the
// switch and the key while open.
TEST_F(KIKarteTest, AiSwitchAndProviderDecideWhatTheCardOffers)
{
    // With an evaluated meeting and two entries nothing but the settings can lock the buttons
    // below. The stored status text gives the status line something to show once the AI is off.
    analysierteMeetings(1, 0);
    aendern([](Project& p) { p.lastTriage = u"Triage: nichts zu aktualisieren."_s; });
    KIKarte& k = karte();
    EXPECT_FALSE(k.auswertenKnopf()->isHidden());
    EXPECT_TRUE(k.auswertenKnopf()->isEnabled());
    EXPECT_EQ(k.auswertenKnopf()->toolTip(), QString());
    // The doubled ampersand is Qt's way to show a single one; a single one would be taken as the
    // mark of a shortcut key.
    EXPECT_EQ(k.auswertenKnopf()->text(), u"KI: auswerten && strukturieren"_s);
    EXPECT_TRUE(k.hinweisZeile()->text().startsWith(u"Wertet nur aus, was nötig ist:"_s));
    EXPECT_TRUE(k.hinweisSymbol()->isHidden());

    // Switched on, but no key: nothing that needs the LLM can be used, and each says why.
    einstellen(true, false);
    EXPECT_FALSE(k.auswertenKnopf()->isEnabled());
    EXPECT_EQ(k.auswertenKnopf()->toolTip(), zugangsHinweis);
    EXPECT_FALSE(k.kiMenueKnopf()->isEnabled());
    EXPECT_FALSE(k.berichtAktion(true)->isEnabled());
    EXPECT_FALSE(k.berichtAktion(false)->isEnabled());
    // The export button stays usable although two entries of its menu are locked, because the
    // Markdown exports need no LLM.
    EXPECT_TRUE(k.exportKnopf()->isEnabled());
    EXPECT_TRUE(k.hinweisZeile()->text().startsWith(u"KI-Funktionen sind optional."_s));
    EXPECT_FALSE(k.hinweisSymbol()->isHidden()) << "the sparkles symbol leads the hint";

    // Switched off: the AI controls are gone, the exports and the status lines stay.
    einstellen(false, true);
    EXPECT_TRUE(k.auswertenKnopf()->isHidden());
    EXPECT_TRUE(k.kiMenueKnopf()->isHidden());
    EXPECT_FALSE(k.hinweisZeile()->isVisible());
    // Switched off, the two AI reports vanish from the menu instead of being greyed out: two of
    // four entries remain, and all four return when the switch goes back on.
    EXPECT_EQ(sichtbareEintraege(k.exportKnopf()),
              (QStringList{u"Projektbericht (Markdown)"_s, u"Alle Aufgaben (Checkliste)"_s}));
    EXPECT_TRUE(k.triageZeile()->isVisible());
    EXPECT_EQ(k.triageZeile()->text(), u"Triage: nichts zu aktualisieren."_s);
    EXPECT_FALSE(k.vorschlaegeKnopf()->isHidden()) << "the suggestion inbox stays reachable";

    einstellen(true, true);
    EXPECT_EQ(sichtbareEintraege(k.exportKnopf()).size(), 4);
    EXPECT_TRUE(k.berichtAktion(true)->isEnabled());
}

// English counts the meetings not yet evaluated as one or many.
TEST_F(KIKarteTest, TheMeetingsTipCountsOneOrManyInEnglish)
{
    // Set before the card is built, so that its first texts are already English.
    const Englisch englisch;
    analysierteMeetings(1, 1);
    KIKarte& k = karte();
    EXPECT_EQ(k.meetingsZeile()->text(), u"Tip: 1 meeting has not been evaluated by AI yet – the project evaluation then uses "
                                         u"its transcript directly."_s);
    // Starts at 2 because m0 and m1 exist. With m1 still open, m2 and m3 bring the count to three,
    // and the sentence has to switch to the plural in verb, noun and pronoun.
    for (int i = 2; i < 4; ++i)
        meeting(u"m"_s + QString::number(i), id, QDateTime(QDate(2025, 3, 1 + i), QTime(9, 0)), SessionStatus::transcribed);
    EXPECT_EQ(k.meetingsZeile()->text(), u"Tip: 3 meetings have not been evaluated by AI yet – the project evaluation then "
                                         u"uses their transcripts directly."_s);
}

// Goes from a project without meetings to one with open and evaluated ones, then keeps the
// meetings and varies entries, role and method.
TEST_F(KIKarteTest, EntriesMeetingsRoleAndMethodEnableTheRuns)
{
    KIKarte& k = karte();
    // No meetings.
    EXPECT_FALSE(k.auswertenKnopf()->isEnabled());
    EXPECT_FALSE(k.komplettAktion()->isEnabled());
    EXPECT_EQ(k.meetingsZeile()->text(),
              u"Noch keine Meetings zugeordnet – ordne einer Aufnahme dieses Projekt zu (im Aufnahme-Detail)."_s);
    EXPECT_TRUE(k.meetingsZeile()->isVisible());

    analysierteMeetings(1, 2);
    EXPECT_TRUE(k.auswertenKnopf()->isEnabled());
    EXPECT_TRUE(k.komplettAktion()->isEnabled());
    EXPECT_EQ(k.meetingsZeile()->text(), u"Tipp: 2 Meetings sind noch nicht KI-ausgewertet – die Projektauswertung "
                                         u"nutzt dann deren Transkript direkt."_s);
    EXPECT_TRUE(k.meetingsZeile()->isVisible());
    // The secondary tone is a shade of the text colour: refreshes must not fade it further.
    for (int i = 0; i < 4; ++i)
        aendern([&](Project& p) { p.notes = QString::number(i); });
    // The four changes of the notes above each refresh the card. A tone worked out from the
    // label's own current colour would be paler after each of them and no longer match.
    EXPECT_EQ(k.meetingsZeile()->palette().color(QPalette::WindowText), Kit::colour(Kit::Role::secondary, k.palette()));
    // With m0 evaluated from the start, these two were the last open ones, so the tip has nothing
    // left to count and disappears.
    for (const QString& sid : {u"m1"_s, u"m2"_s})
        EXPECT_TRUE(sessions->aendern(sid, [](Session& s) { s.status = SessionStatus::analyzed; }));
    EXPECT_FALSE(k.meetingsZeile()->isVisible());

    // One board with the expected state of both actions. A role of nullopt stands for a project
    // that carries no server role, which locks nothing.
    struct Fall {
        const char* name;
        int offen;
        int abgenommen;
        std::optional<QString> rolle;
        Projektmethode methode;
        bool konsolidieren;
        bool gate;
    };
    // Consolidating takes at least five open entries: four open plus three accepted make seven but
    // stay locked, five open are enough. The gate analysis is content with open entries below that
    // number but needs wasserfall or hybrid, so scrum and kanban lock it even with five. The plain
    // user role locks both, whatever the board holds.
    const std::vector<Fall> faelle{
        {"four open, accepted ones never count", 4, 3, std::nullopt, Projektmethode::wasserfall, false, true},
        {"five open", 5, 0, std::nullopt, Projektmethode::wasserfall, true, true},
        {"plain project user", 5, 0, u"projekt_user"_s, Projektmethode::hybrid, false, false},
        {"project admin", 5, 0, u"projekt_admin"_s, Projektmethode::hybrid, true, true},
        {"scrum", 5, 0, std::nullopt, Projektmethode::scrum, true, false},
        {"kanban", 5, 0, std::nullopt, Projektmethode::kanban, true, false},
        {"nothing open", 0, 6, std::nullopt, Projektmethode::wasserfall, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The list is emptied first, otherwise the two entries from SetUp or those of the previous
        // case would shift the counts around the limit of five.
        aendern([&](Project& p) {
            p.aufgaben.clear();
            for (int i = 0; i < f.offen; ++i)
                p.aufgaben.push_back(eintrag(u"offen "_s + QString::number(i)));
            for (int i = 0; i < f.abgenommen; ++i)
                p.aufgaben.push_back(eintrag(u"fertig "_s + QString::number(i), ProjektAufgabe::Status::abgenommen));
            p.serverRolle = f.rolle;
            p.methode = f.methode;
        });
        EXPECT_EQ(k.konsolidierenAktion()->isEnabled(), f.konsolidieren);
        EXPECT_EQ(k.gateAktion()->isEnabled(), f.gate);
    }
}

TEST_F(KIKarteTest, BusyProjectShowsItsRunAndLocksOnlyItsOwnCard)
{
    analysierteMeetings(1, 0);
    const Project anderes = projects->create(u"Anderes"_s);
    // Gives the other project something to evaluate, so that its button is enabled and can show
    // that the first project's run does not lock it.
    meeting(u"x"_s, anderes.id, QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    KIKarte& k = karte();
    // A second card on the same stores, built without a screen. The callbacks stay empty because
    // this test only reads its buttons.
    KIKarte fremd({.projectId = anderes.id, .projects = *projects, .sessions = *sessions, .personen = *personen,
                   .sync = *sync, .defaults = UserDefaults::shared(), .onErrorText = {}, .onOpenVorschlaege = {},
                   .ordnerZeigen = {}});
    EXPECT_TRUE(k.laufAnzeige()->isHidden());

    // Sets the mark by hand instead of starting a run, so the locked state holds still while it is
    // checked and no answer from the server is needed.
    projects->setBusy(id, true);
    EXPECT_EQ(k.auswertenKnopf()->text(), u"Werte Projekt aus …"_s);
    EXPECT_FALSE(k.laufAnzeige()->isHidden());
    EXPECT_FALSE(k.auswertenKnopf()->isEnabled());
    EXPECT_FALSE(k.kiMenueKnopf()->isEnabled());
    EXPECT_FALSE(k.exportKnopf()->isEnabled());
    EXPECT_TRUE(fremd.auswertenKnopf()->isEnabled());
    EXPECT_TRUE(fremd.exportKnopf()->isEnabled());

    projects->setBusy(id, false);
    EXPECT_TRUE(k.auswertenKnopf()->isEnabled());
    EXPECT_TRUE(k.laufAnzeige()->isHidden());
}

// Three clicks on the same card: a failed run, a successful one and one that finds nothing to do.
TEST_F(KIKarteTest, EvaluationFromTheButtonWritesTheProjectAndFailuresReachTheErrorLine)
{
    analysierteMeetings(1, 1);
    KIKarte& k = karte();
    server.antworten({LLMTestServer::fehler(500)});
    k.auswertenKnopf()->click();
    ASSERT_TRUE(fertig());
    EXPECT_TRUE(fehlerZeile().startsWith(u"Projektauswertung fehlgeschlagen: "_s)) << fehlerZeile().toStdString();
    EXPECT_TRUE(k.auswertenKnopf()->isEnabled());
    EXPECT_FALSE(k.triageZeile()->isVisible());
    EXPECT_FALSE(k.zuletztZeile()->isVisible());

    // The time of the run appears in the line below it; with the clock fixed, that reads as today
    // at 14:30 on whatever day the test runs.
    Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(14, 30)));
    server.antworten({LLMTestServer::openAI(uR"({"status":"Im Plan"})"_s)});
    k.auswertenKnopf()->click();
    EXPECT_EQ(fehlerZeile(), QString()) << "a new run clears the old failure";
    ASSERT_TRUE(fertig());
    // Two clicks, two requests: the error 500 was not tried again by itself, and the failed run
    // did not count the meetings as evaluated, or the second would have had nothing to send.
    ASSERT_EQ(server.anfragen().size(), 2);
    EXPECT_TRUE(server.anfragen().last().body.contains("## Meeting 1 — Jour fixe"));
    EXPECT_EQ(k.triageZeile()->text(), u"Komplett-Auswertung (alle Bereiche)."_s);
    EXPECT_EQ(k.zuletztZeile()->text(), u"zuletzt ausgewertet: Heute, 14:30"_s);
    EXPECT_EQ(aufPlatte(id).value(u"lastTriage"_s).toString(), u"Komplett-Auswertung (alle Bereiche)."_s);
    Clock::reset();

    // Nothing new: no request, only the status line.
    k.auswertenKnopf()->click();
    // No wait is needed here: the card decides without the server, and the line is expected as
    // soon as the click returns.
    EXPECT_EQ(server.anfragen().size(), 2);
    EXPECT_EQ(k.triageZeile()->text(),
              u"Alles aktuell — keine Auswertung nötig (keine neuen Meetings, Wissen unverändert)."_s);
}

// The line a run leaves is project data in German; the card reads it in English.
TEST_F(KIKarteTest, TheLastRunsLineIsStoredGermanAndShownInEnglish)
{
    const Englisch englisch;
    analysierteMeetings(1, 0);
    KIKarte& k = karte();
    server.antworten({LLMTestServer::openAI(uR"({"status":"Im Plan"})"_s)});
    k.auswertenKnopf()->click();
    ASSERT_TRUE(fertig());
    EXPECT_EQ(k.triageZeile()->text(), u"Full evaluation (all areas)."_s);
    // Read from disk and not from the card, since the card shows the translation. Storing the
    // shown text would leave English lines in data that is meant to be German.
    EXPECT_EQ(aufPlatte(id).value(u"lastTriage"_s).toString(), u"Komplett-Auswertung (alle Bereiche)."_s);

    k.auswertenKnopf()->click();
    EXPECT_EQ(k.triageZeile()->text(), u"All up to date — no evaluation needed (no new meetings, knowledge unchanged)."_s);
    EXPECT_EQ(aufPlatte(id).value(u"lastTriage"_s).toString(),
              u"Alles aktuell — keine Auswertung nötig (keine neuen Meetings, Wissen unverändert)."_s);

    // A line an older version wrote in its own words stays as it was written.
    aendern([](Project& p) { p.lastTriage = u"Auswertung übersprungen (alte Fassung)"_s; });
    EXPECT_TRUE(warteBis([&] { return k.triageZeile()->text() == u"Auswertung übersprungen (alte Fassung)"_s; }))
        << k.triageZeile()->text().toStdString();
}

TEST_F(KIKarteTest, BoardRunsStartOnlyAfterTheirConfirmation)
{
    // Together with the two from SetUp this makes six open entries, enough to unlock the
    // consolidation. Their order matters for the answer queued below: 0 and 1 are Statik and Kran,
    // 2 to 5 the four points.
    aendern([](Project& p) {
        for (int i = 0; i < 4; ++i)
            p.aufgaben.push_back(eintrag(u"Punkt "_s + QString::number(i)));
    });
    KIKarte& k = karte();

    // The answer has to be set before the trigger, because the question is asked and answered
    // within it. It is set anew ahead of every trigger in this test.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    k.konsolidierenAktion()->trigger();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Board konsolidieren?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Konsolidieren"_s);
    EXPECT_TRUE(ModalQuestion::lastQuestion()->destructive);
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.contains(
        u"Zusammengefasste Einträge behalten, was ihre Quellen hatten: Status, Verantwortliche, Notizen, Checklisten, "
        u"Arbeitskontext, Zeiten und Dokumente; bei Kategorie, Story Points, Sprint, Budget und Herkunft gilt der erste "
        u"Wert, weitere stehen in den Notizen."_s));
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.endsWith(
        u"Notizen. Ohne Server-Anmeldung gibt es keinen Verlauf — der bisherige Stand ist danach weg."_s));
    // The project here has no server login, so the dialog shows the warning about the lost state.
    // The other ending is checked directly on the function that builds the text.
    EXPECT_TRUE(KIKarte::konsolidierungsFrage(true).endsWith(
        u" Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen."_s));
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    k.gateAktion()->trigger();
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Gate-Analyse durchführen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Analysieren"_s);
    // A request could still leave a little later, so the list has to stay empty for 100 ms. This
    // covers both questions cancelled above.
    EXPECT_TRUE(bleibt([this] { return server.anfragen().isEmpty(); }, 100)) << "cancelled: nothing is sent";

    // The answer names its sources by position: 0 and 1 become one task, 2 to 5 one topic. Six
    // open entries turn into two, which is what the status line and the file on disk have to show.
    server.antworten({LLMTestServer::openAI(
        uR"({"milestones":[],"aufgaben":[{"titel":"Statik und Kran","quellen":[0,1]}],"topics":[{"titel":"Punkte","quellen":[2,3,4,5]}],"entfallen":[]})"_s)});
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    k.konsolidierenAktion()->trigger();
    ASSERT_TRUE(fertig());
    EXPECT_EQ(server.anfragen().size(), 1);
    EXPECT_EQ(k.triageZeile()->text(),
              u"Board konsolidiert: aus 6 offenen Einträgen wurden 0 Milestones, 1 Aufgabe, 1 Topic."_s);
    EXPECT_EQ(aufPlatte(id).value(u"aufgaben"_s).toArray().size(), 2);

    // Well-formed JSON that names no gate counts as an empty answer: the run ends with an error
    // and the project keeps its empty gate list.
    server.antworten({LLMTestServer::openAI(uR"({"gates":[],"ohne_gate":[0]})"_s)});
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    k.gateAktion()->trigger();
    ASSERT_TRUE(fertig());
    EXPECT_TRUE(fehlerZeile().startsWith(u"Gate-Analyse fehlgeschlagen: Leere Antwort vom Anbieter."_s));
    EXPECT_TRUE(projects->project(id)->gates.empty());
}

TEST_F(KIKarteTest, StatusReportOpensThePreviewToCopyAndToExportByTheDayOfExport)
{
    const QTimeZone berlin("Europe/Berlin");
    // One minute before midnight, so that a small step of the clock later moves the export to the
    // next day.
    Clock::setFixed(QDateTime(QDate(2025, 3, 7), QTime(23, 59, 0), berlin));
    KIKarte& k = karte();
    // Taken after the card is open, so changes made by opening the screen do not count. At the end
    // it shows that neither the reports nor the exports touched the project.
    const qint64 zaehler = projects->changeCounter();

    server.antworten({LLMTestServer::fehler(500)});
    k.berichtAktion(true)->trigger();
    ASSERT_TRUE(fertig());
    EXPECT_TRUE(fehlerZeile().startsWith(u"Bericht fehlgeschlagen: "_s));
    EXPECT_FALSE(k.berichtBlatt());

    // Contains Markdown and an HTML tag on purpose: a view that interpreted either would give back
    // a different text than the one received.
    const QString bericht = u"# Statusbericht KW 10\n\n- <b>Ampel</b>: grün"_s;
    server.antworten({LLMTestServer::openAI(bericht)});
    k.berichtAktion(false)->trigger();
    EXPECT_EQ(fehlerZeile(), QString());
    // Waits for the sheet itself and not for the busy mark; that the mark is gone by then is
    // checked separately below.
    ASSERT_TRUE(warteBis([&] { return k.berichtBlatt() != nullptr; }));
    ReportPreview* blatt = k.berichtBlatt();
    EXPECT_EQ(blatt->windowTitle(), u"Status-Bericht (extern)"_s);
    EXPECT_EQ(blatt->findChild<QPlainTextEdit*>(u"berichtText"_s)->toPlainText(), bericht) << "Markdown shown as written";
    EXPECT_FALSE(projects->busy().contains(id));
    EXPECT_TRUE(server.anfragen().last().body.contains("Halle 7"));

    blatt->findChild<QPushButton*>(u"kopierenKnopf"_s)->click();
    const QMimeData* ablage = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(ablage);
    // Plain text is the sole format on the clipboard, so pasting elsewhere cannot bring along
    // formatting.
    EXPECT_EQ(ablage->formats(), QStringList{u"text/plain"_s});
    EXPECT_EQ(ablage->text(), bericht);

    blatt->findChild<QPushButton*>(u"exportierenKnopf"_s)->click();
    const QString vorMitternacht = exportPfad(u"statusbericht-extern-2025-03-07.md"_s);
    EXPECT_EQ(lesen(vorMitternacht), bericht.toUtf8());
    ASSERT_EQ(gezeigteDateien.size(), 1);
    EXPECT_EQ(gezeigteDateien.last(), QUrl::fromLocalFile(vorMitternacht));
    blatt->findChild<QPushButton*>(u"exportierenKnopf"_s)->click();
    EXPECT_EQ(QDir(dataDir() + u"/project-exports/"_s + id).entryList(QDir::Files).size(), 1) << "same day: replaced";
    // Two minutes in milliseconds: 23:59 becomes 00:01 on 8 March. The sheet is still the same, so
    // the file name has to come from the moment of the export and not from when the report was
    // made.
    Clock::advance(2 * 60 * 1000);
    blatt->findChild<QPushButton*>(u"exportierenKnopf"_s)->click();
    EXPECT_EQ(lesen(exportPfad(u"statusbericht-extern-2025-03-08.md"_s)), bericht.toUtf8());
    EXPECT_TRUE(blatt->isVisible()) << "copying and exporting leave the sheet open";
    EXPECT_EQ(projects->changeCounter(), zaehler) << "the report is not stored in the project";

    EXPECT_EQ(blatt->findChild<QPushButton*>(u"schliessenKnopf"_s)->text(), u"Schließen"_s);
    QTest::keyClick(blatt, Qt::Key_Escape);
    // The pointer may be cleared only after the event loop has run, hence the wait.
    EXPECT_TRUE(warteBis([&] { return k.berichtBlatt() == nullptr; })) << "Escape closes the sheet";
    Clock::reset();
}

TEST_F(KIKarteTest, MarkdownExportsReplaceTheirFileAndAFailureIsShownInsteadOfTheFile)
{
    // The file is compared with a second rendering made afterwards; with the clock standing still,
    // the time cannot make the two differ.
    Clock::setFixed(QDateTime(QDate(2025, 3, 7), QTime(9, 15)));
    analysierteMeetings(1, 0);
    KIKarte& k = karte();
    k.projektberichtAktion()->trigger();
    const QString bericht = exportPfad(u"projektbericht.md"_s);
    std::vector<Session> meetings{sessions->sessions().begin(), sessions->sessions().end()};
    EXPECT_EQ(lesen(bericht), Export::projectReport(*projects->project(id), meetings).toUtf8());
    // The file name does not depend on the project's name, so the renamed project overwrites its
    // earlier report.
    aendern([](Project& p) { p.name = u"Halle 8"_s; });
    k.projektberichtAktion()->trigger();
    EXPECT_TRUE(lesen(bericht).startsWith("# Projektbericht – Halle 8"));
    k.aufgabenAktion()->trigger();
    EXPECT_EQ(lesen(exportPfad(u"projekt-aufgaben.md"_s)),
              Export::projectTasks(*projects->project(id), meetings).toUtf8());
    // Each successful export shows its file once, also when it replaced an older one.
    EXPECT_EQ(gezeigteDateien, (QList<QUrl>{QUrl::fromLocalFile(bericht), QUrl::fromLocalFile(bericht),
                                            QUrl::fromLocalFile(exportPfad(u"projekt-aufgaben.md"_s))}));
    EXPECT_EQ(fehlerZeile(), QString());

    // A file where the folder should be: nothing is written and nothing shown.
    ASSERT_TRUE(QDir(dataDir() + u"/project-exports"_s).removeRecursively());
    // An ordinary file with the folder's name keeps the folder from being created, regardless of
    // the rights the test runs with.
    QFile sperre(dataDir() + u"/project-exports"_s);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    k.projektberichtAktion()->trigger();
    // The failure stands right below the card's export menu, not above the tabs.
    EXPECT_EQ(fehlerZeile(), QString());
    // Visibility is asked relative to the card, so the result does not depend on whether the card
    // itself is on show at the moment.
    EXPECT_TRUE(k.exportFehler()->isVisibleTo(&k));
    EXPECT_TRUE(k.exportFehler()->text().startsWith(u"Export fehlgeschlagen: „projektbericht.md“ konnte nicht geschrieben werden: "_s))
        << k.exportFehler()->text().toStdString();
    EXPECT_EQ(gezeigteDateien.size(), 3);
    // A later export that works takes it away.
    ASSERT_TRUE(QFile::remove(dataDir() + u"/project-exports"_s));
    k.aufgabenAktion()->trigger();
    EXPECT_EQ(gezeigteDateien.size(), 4);
    EXPECT_FALSE(k.exportFehler()->isVisibleTo(&k));
    Clock::reset();
}

TEST_F(KIKarteTest, RunOutlivesItsScreenAndASlowAnswerLeavesTheScreenResponsive)
{
    analysierteMeetings(2, 0);
    // A long answer in many small pieces with pauses.
    LLMTestServer::Form form;
    // The answer has 3033 characters, so three to a piece make 1011 pieces; with 2 ms between them
    // it streams for about two seconds, long enough to remove the screen in the middle.
    form.zeichenProToken = 3;
    form.pauseMs = 2;
    QString text = uR"({"status":"Im Plan","summary":")"_s + QString(3000, u'x') + uR"("})"_s;
    server.antworten({LLMTestServer::openAI(text, form)});
    KIKarte& k = karte();

    // The UI thread's own processor time between two turns of the event loop.
    const auto threadZeit = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
    };
    double zuletzt = threadZeit();
    double laengste = 0;
    QTimer takt;
    // Each tick adds up the work done since the last one and keeps the largest amount. A handler
    // that blocks the event loop delays the tick, and its whole cost lands in one difference.
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const double jetzt = threadZeit();
        laengste = std::max(laengste, jetzt - zuletzt);
        zuletzt = jetzt;
    });
    k.auswertenKnopf()->click();
    ASSERT_TRUE(warteBis([this] { return server.anfragen().size() == 1; }));
    // The card goes with its screen, so k must not be used from here on; what follows reads the
    // store and the server side alone.
    screen.reset(); // the screen goes while the answer streams in
    // Measured while the answer streams in, after the connection's one-time set-up.
    zuletzt = threadZeit();
    takt.start(5);
    ASSERT_TRUE(fertig());
    takt.stop();
    ASSERT_TRUE(projects->project(id)->analysis);
    EXPECT_EQ(projects->project(id)->analysis->status, u"Im Plan"_s) << "the result lands without its screen";
    // The limit is scaled by a factor from the test support, so it is not the same fixed number in
    // every setup.
    EXPECT_LT(laengste, 50.0 * rechenzeitFaktor) << "no stretch of the UI thread above 50 ms";
}

} // namespace
} // namespace kx::test
