/*
 * Drives each mode of the minutes diagnostic and compares its exit code and printed text with
 * exact expectations. A test stores projects or sessions in the isolated data folder, runs one
 * mode against a string stream, then looks at the captured text and at the document on disk. The
 * modes read the stored files themselves, so storing has to come before the run, and the cases
 * about absent files run before anything is stored. The meeting mode also takes a coroutine that
 * supplies the minutes, which lets most of these tests do without an AI provider.
 */
#include "selftest/ProtokollDiagnostic.h"

#include "PlanungsDaten.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "documents/Docx.h"
#include "model/Session.h"
#include "support/TestEnvironment.h"

#include <QCoroTask>
#include <QDir>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using namespace planung_test;
namespace PD = ProtokollDiagnostic;

// The id is the lower-cased name, so "Nordwerk" gets "nordwerk", and a session refers to the
// project by that form. With raciZeilen 0 and no governance the project fits neither project mode.
Project projekt(const QString& name, int raciZeilen, const QString& governance = QString())
{
    Project p;
    p.id = name.toLower();
    p.name = name;
    p.governance = governance;
    for (int i = 0; i < raciZeilen; ++i)
        p.raci.push_back(RACIEintrag{.aufgabe = u"Zeile %1"_s.arg(i)});
    return p;
}

class ProtokollDiagnosticTest : public test::IsolatedTest {
protected:
    // No test here creates the folder out/, so a successful write depends on the diagnostic making
    // it.
    QString ausgabe() const { return QDir(dataDir()).filePath(u"out/p.docx"_s); }

    // Runs the meeting mode with minutes handed out by `protokollierer`.
    Lauf meeting(const QString& id, PD::Protokollierer protokollierer)
    {
        // waitFor runs the event loop until the task has finished. The stream can therefore be a
        // local that the coroutine writes to by reference: it outlives the task, and its text is
        // complete when it is read.
        std::ostringstream out;
        const int code = QCoro::waitFor(PD::meeting(out, id, ausgabe(), std::move(protokollierer)));
        return {code, QString::fromStdString(out.str())};
    }
};

TEST_F(ProtokollDiagnosticTest, GridCheckOfTheTables)
{
    // One heading row, one data row and two widths give a table with two gridCol entries. The two
    // damaged copies each lose one property only, so either fault alone has to be enough to fail a
    // table.
    const QString gut = Docx::table({u"A"_s, u"B"_s}, {{u"1"_s, u"2"_s}}, {100, 200});
    QString ohneSpalte = gut;
    ohneSpalte.replace(u"<w:gridCol w:w=\"200\"/>"_s, QString());
    QString frei = gut;
    frei.replace(u"<w:tblLayout w:type=\"fixed\"/>"_s, QString());

    // The leading paragraph shows that the numbering counts tables, not document elements.
    Lauf lauf = laufe([&](std::ostream& out) { return PD::rasterPruefung(out, u"<w:p/>"_s + gut + gut); });
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out, u"   · Tabelle 1: 2 gridCol, 2 Kopfspalten, feste Breite ja\n"
                         "   · Tabelle 2: 2 gridCol, 2 Kopfspalten, feste Breite ja\n"
                         "\n✓ protokolltest: 2 Tabellen mit passendem Spaltenraster.\n"_s);

    // A failing table does not stop the check: all three are listed, the numbering runs on, and
    // the summary counts 2 of 3.
    lauf = laufe([&](std::ostream& out) { return PD::rasterPruefung(out, gut + ohneSpalte + frei); });
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_EQ(lauf.out, u"   · Tabelle 1: 2 gridCol, 2 Kopfspalten, feste Breite ja\n"
                         "   ✗ Tabelle 2: 1 gridCol, 2 Kopfspalten, feste Breite ja\n"
                         "   ✗ Tabelle 3: 2 gridCol, 2 Kopfspalten, feste Breite NEIN\n"
                         "\n✗ protokolltest: 2 von 3 Tabellen ohne brauchbares Spaltenraster\n"_s);

    // An opening tag without its end does not count as a table. Zero tables is a failure, since
    // otherwise a check that recognises nothing would pass.
    lauf = laufe([&](std::ostream& out) { return PD::rasterPruefung(out, u"<w:p/><w:tbl>offen"_s); });
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_EQ(lauf.out, u"\n✗ protokolltest: keine Tabelle im Dokument gefunden — die Prüfung hat nichts gesehen\n"_s);
}

TEST_F(ProtokollDiagnosticTest, SampleMinutesPassTheirGridCheck)
{
    const Lauf lauf = laufe([&](std::ostream& out) { return PD::sample(out, ausgabe()); });
    EXPECT_EQ(lauf.exitCode, 0);
    // The size comes from the file on disk, so the printed byte count has to match what was really
    // written.
    QFile datei(ausgabe());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(lauf.out, u"protokolltest: sample geschrieben -> "_s + ausgabe() + u" ("_s + QString::number(datei.size()) + u" Bytes)\n"
                         "   · Tabelle 1: 3 gridCol, 3 Kopfspalten, feste Breite ja\n"
                         "   · Tabelle 2: 3 gridCol, 3 Kopfspalten, feste Breite ja\n"
                         "   · Tabelle 3: 2 gridCol, 2 Kopfspalten, feste Breite ja\n"
                         "\n✓ protokolltest: 3 Tabellen mit passendem Spaltenraster.\n"_s);
}

TEST_F(ProtokollDiagnosticTest, ProjectModesTakeTheRichestProjectEarliestFirst)
{
    // Both modes meet a tie. By RACI rows, Erster and Zweiter have 3 each and the earlier one,
    // Erster, wins. By governance length, "## Gremien\n- LK" is 10 + 1 + 4 = 15 characters and "##
    // Andere\n- XYZ" is 9 + 1 + 5 = 15, so Zweiter wins over Gleich. Changing either text by one
    // character removes the tie.
    speichere(Paths::projectsFile(), std::vector<Project>{projekt(u"Klein"_s, 1, u"kurz"_s), projekt(u"Erster"_s, 3),
                                                          projekt(u"Zweiter"_s, 3, u"## Gremien\n- LK"_s), projekt(u"Gleich"_s, 0, u"## Andere\n- XYZ"_s)});
    Lauf lauf = laufe([&](std::ostream& out) { return PD::raci(out, ausgabe()); });
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_TRUE(lauf.out.startsWith(u"protokolltest: RACI aus Projekt Erster (3 Zeilen)\nprotokolltest: geschrieben -> "_s + ausgabe()))
        << lauf.out.toStdString();
    EXPECT_TRUE(QFile::exists(ausgabe()));

    lauf = laufe([&](std::ostream& out) { return PD::governance(out, ausgabe()); });
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_TRUE(lauf.out.startsWith(u"protokolltest: Governance aus Projekt Zweiter (15 Zeichen, inkl. RACI: 3 Zeilen)\n"_s))
        << lauf.out.toStdString();
}

TEST_F(ProtokollDiagnosticTest, ProjectModesWithoutAFittingProject)
{
    // Nothing is stored yet, so this run covers an absent projects file. The second run covers a
    // stored project that has nothing to show.
    Lauf lauf = laufe([&](std::ostream& out) { return PD::raci(out, ausgabe()); });
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_EQ(lauf.out, u"protokolltest: kein Projekt mit RACI gefunden\n"_s);
    speichere(Paths::projectsFile(), std::vector<Project>{projekt(u"Leer"_s, 0)});
    lauf = laufe([&](std::ostream& out) { return PD::governance(out, ausgabe()); });
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_EQ(lauf.out, u"protokolltest: kein Projekt mit Governance gefunden\n"_s);
}

TEST_F(ProtokollDiagnosticTest, FailedWriteIsReported)
{
    // One RACI row is needed for the run to get as far as writing. The plain file "datei" then
    // stands where a folder would have to be made, which fails whatever rights the user has.
    speichere(Paths::projectsFile(), std::vector<Project>{projekt(u"P"_s, 1)});
    schreibe(QDir(dataDir()).filePath(u"datei"_s), "x");
    const Lauf lauf = laufe([&](std::ostream& out) { return PD::raci(out, QDir(dataDir()).filePath(u"datei/p.docx"_s)); });
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.endsWith(u"\nprotokolltest: FEHLER: „p.docx“ konnte nicht geschrieben werden: der Ordner „"_s
                                  + dataDir() + u"/datei“ lässt sich nicht anlegen.\n"_s))
        << lauf.out.toStdString();
}

TEST_F(ProtokollDiagnosticTest, TranscriptLinesDropFractionsOfSeconds)
{
    // Seconds are cut, not rounded: 75.9 gives 01:15, where rounding would give 01:16. Minutes run
    // past 59 instead of turning into hours, so 3600 seconds read 60:00. The last line has no line
    // break.
    EXPECT_EQ(PD::transkript({Segment{.start = 0.4, .text = u"Hallo"_s}, Segment{.start = 75.9, .text = u"Weiter"_s},
                              Segment{.start = 3600, .text = u"Spät"_s}}),
              u"[00:00] Hallo\n[01:15] Weiter\n[60:00] Spät"_s);
}

TEST_F(ProtokollDiagnosticTest, MeetingModeWritesTheMinutesItIsGiven)
{
    Session ohneProjekt;
    ohneProjekt.id = u"20260305-143000"_s;
    ohneProjekt.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    ohneProjekt.duration = 600;
    ohneProjekt.segments = {Segment{.start = 75.9, .text = u"Wir beginnen."_s}};
    // The copy differs in id and project only, so differences between the two runs come from the
    // project.
    Session mitProjekt = ohneProjekt;
    mitProjekt.id = u"20260306-090000"_s;
    mitProjekt.projectId = u"nordwerk"_s;
    speichere(Paths::stateFile(), std::vector<Session>{ohneProjekt, mitProjekt});
    Project nordwerk = projekt(u"Nordwerk"_s, 0);
    nordwerk.beteiligte = {Beteiligter{.id = QUuid::createUuid(), .name = u"Eva"_s}};
    speichere(Paths::projectsFile(), std::vector<Project>{nordwerk});

    // The lambda is a coroutine, and captures stay in the closure object instead of moving into
    // the coroutine frame. Both the closure and this variable must outlive the task; the job
    // itself is a by-value parameter and lives in the frame.
    PD::Auftrag erhalten;
    const auto protokollierer = [&](PD::Auftrag a) -> QCoro::Task<ProtokollDoc> {
        erhalten = a;
        co_return ProtokollDoc{.projekt = u"P"_s, .titel = u"T"_s, .teilnehmende = QString(100, u'x'), .kontext = {u"a"_s, u"b"_s},
                               .todos = {{u"t"_s}}, .naechsterMeilenstein = u"M"_s};
    };
    Lauf lauf = meeting(u"20260305-143000"_s, protokollierer);
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out, u"protokolltest: Session 20260305-143000, 1 Segmente, erzeuge Protokoll …\n"
                         "  Stammdaten: 0 im Pool, 0 Beteiligte (kein Projekt zugeordnet)\n"
                         "  projekt: P\n  titel: T\n  anlass: \n  teilnehmende: "_s + QString(90, u'x') + u"\n"
                         "  kontext: 2 Absätze · verantwortlichkeiten: 0 · festlegungen: 0 · todos: 1 · termine: 0\n"
                         "  meilenstein: M\n"
                         "protokolltest: geschrieben -> "_s + ausgabe() + u" ("_s + QString::number(QFileInfo(ausgabe()).size()) + u" Bytes)\n"_s);
    EXPECT_EQ(erhalten.transkript, u"[01:15] Wir beginnen."_s);
    // Without a project the name is absent, which is different from an empty name.
    EXPECT_EQ(erhalten.projektName, std::nullopt);

    lauf = meeting(u"20260306-090000"_s, protokollierer);
    EXPECT_TRUE(lauf.out.contains(u"\n  Stammdaten: 0 im Pool, 1 Beteiligte (Projekt Nordwerk)\n"_s)) << lauf.out.toStdString();
    EXPECT_EQ(erhalten.projektName, u"Nordwerk"_s);
    EXPECT_EQ(erhalten.beteiligte.size(), 1u);
}

TEST_F(ProtokollDiagnosticTest, MeetingModeFailures)
{
    // The co_return after the throw is what makes this lambda a coroutine. Should a run call it by
    // mistake, the exception surfaces when the task is awaited and changes the expected text.
    const auto nie = [](PD::Auftrag) -> QCoro::Task<ProtokollDoc> { throw std::runtime_error("nie gerufen"); co_return ProtokollDoc{}; };
    Lauf lauf = meeting(u"x"_s, nie);
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.startsWith(u"protokolltest: FEHLER: Sitzungsdatei "_s)) << lauf.out.toStdString();

    Session s;
    s.id = u"20260305-143000"_s;
    speichere(Paths::stateFile(), std::vector<Session>{s});
    // The id lacks the last digit of the stored one, so a lookup by prefix would find the session;
    // only the full id may match.
    lauf = meeting(u"20260305-14300"_s, nie);
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_EQ(lauf.out, u"protokolltest: Session 20260305-14300 nicht gefunden\n"_s);

    // No provider configured in this environment.
    lauf = meeting(u"20260305-143000"_s, PD::mitLlm);
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.endsWith(u"\nprotokolltest: FEHLER: KI-Anbieter nicht konfiguriert (Einstellungen → Anbieter/API-Key).\n"_s))
        << lauf.out.toStdString();
    // Holds for all three runs above, as they share one output path: a failed run leaves no
    // document.
    EXPECT_FALSE(QFile::exists(ausgabe()));
}

} // namespace
} // namespace kx
