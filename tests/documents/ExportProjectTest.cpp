/*
 * Checks the texts built from a whole project: the Markdown report, the task checklist over its
 * meetings, the RACI matrix as CSV and Markdown, and the governance sheet. The tests fill the
 * fixture's projekt, whose name and the fixed clock make up the expected head, and compare the
 * resulting text. For the report, rumpf() checks that head and returns the rest. The small helpers
 * build entries and meetings with defaults that the expected strings depend on.
 */
#include "documents/Export.h"

#include "base/Clock.h"
#include "sync/QStringDruck.h"
#include "support/TestEnvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using kx::Project;
using kx::ProjektAufgabe;
using kx::Session;
namespace Export = kx::Export;
using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;

// The expected texts show the default hour as "um 10:00", so changing it would break them.
kx::Date am(int monat, int tag, int stunde = 10)
{
    return kx::Date::fromDateTime(QDateTime(QDate(2026, monat, tag), QTime(stunde, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
}

// The default geplant shows as an open box, abgenommen as [x]. Gate, progress and due date keep
// their defaults until a test sets them.
ProjektAufgabe eintrag(const QString& titel, Art art, Status status = Status::geplant)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    return a;
}

Session sitzung(const QString& titel, kx::Date wann, std::vector<QString> entscheidungen, std::vector<kx::Todo> todos = {})
{
    Session s;
    s.title = titel;
    s.createdAt = wann;
    s.analysis = kx::Analysis{.entscheidungen = std::move(entscheidungen), .todos = std::move(todos)};
    return s;
}

// Must agree with the name and time set in SetUp. It ends in a single line feed, so the blank line
// before the first section belongs to the body.
const QString kopf = u"# Projektbericht – Nordwerk\n\n_Stand: 9. März 2026 um 10:00_\n"_s;

class ExportProjectTest : public kx::test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::Clock::setFixed(am(3, 9).toDateTime());
        projekt.name = u"Nordwerk"_s;
    }

    // The report without its head.
    QString rumpf(const std::vector<Session>& meetings = {}) const
    {
        const QString r = Export::projectReport(projekt, meetings);
        // EXPECT, since the method returns a value; after a wrong head the caller goes on with a
        // text cut at the expected length.
        EXPECT_TRUE(r.startsWith(kopf)) << r.toStdString();
        return r.mid(kopf.size());
    }

    // gtest makes a new fixture for each test, so nothing carries over between tests, but within
    // one test changes add up.
    Project projekt;
};

TEST_F(ExportProjectTest, EmptyProjectReportIsTheHeadAlone)
{
    EXPECT_EQ(Export::projectReport(projekt, {}), kopf);
}

TEST_F(ExportProjectTest, ReportSectionsInOrderWithVerbatimTexts)
{
    // The pipe in the name is escaped in the table of people and stays bare in the Team list. The
    // line break in the notes becomes a space there.
    kx::Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva | Roth"_s, .funktion = u"PL"_s, .organisation = u"Roth AG"_s,
                        .notizen = u"erreichbar\nab 9"_s};
    // With only an e-mail set, the table cells stay empty and the Team line shows the address in
    // its parentheses.
    kx::Beteiligter jan{.id = QUuid::createUuid(), .name = u"Jan"_s, .email = u"jan@x.de"_s};
    projekt.beteiligte = {eva, jan};
    projekt.systemwissen = u"SAP *alt*\nzweite Zeile"_s;
    projekt.governance = u"# Gremien"_s;
    projekt.raci = {kx::RACIEintrag{.aufgabe = u"Statik"_s, .responsible = u"Eva"_s, .accountable = u"Jan"_s}};
    projekt.analysis = kx::ProjectAnalysis{.status = u"Grün"_s, .summary = u"Läuft."_s, .struktur = {u"AP1"_s}};
    // Free texts such as systemwissen and governance pass unchanged, even where a line reads as a
    // heading.
    EXPECT_EQ(rumpf(), u"\n## Projektstatus\nGrün\n\n"
                        "## Systemwissen\nSAP *alt*\nzweite Zeile\n\n"
                        "## Struktur / Arbeitspakete\n- AP1\n\n"
                        "## Projektbeteiligte\n\n| Name | Funktion | Organisation |\n|---|---|---|\n"
                        "| Eva \\| Roth | PL | Roth AG |\n| Jan |  |  |\n\n"
                        "## Governance\n# Gremien\n\n"
                        "## RACI\n\n| Aufgabe | R | A | C | I |\n|---|---|---|---|---|\n| Statik | Eva | Jan |  |  |\n\n"
                        "## Zusammenfassung\nLäuft.\n\n"
                        "## Team\n- Eva | Roth (PL · Roth AG)\n  - erreichbar ab 9\n- Jan (jan@x.de)\n"_s);
}

TEST_F(ExportProjectTest, GatesInOrderWithTheirEntries)
{
    // Stands first in the list but has reihenfolge 2, so the expected text shows that this field
    // sorts the gates and not their position.
    kx::ProjektGate g1{.id = QUuid::createUuid(), .name = u"Konzept"_s, .zweck = u"Freigabe"_s, .kriterien = {u"Plan da"_s},
                       .zieldatum = am(4, 1), .freigegeben = true, .reihenfolge = 2};
    kx::ProjektGate g0{.id = QUuid::createUuid(), .name = u"Start"_s, .reihenfolge = 1};
    projekt.gates = {g1, g0};
    auto ms = eintrag(u"Kickoff"_s, Art::milestone, Status::abgenommen);
    ms.gateId = g0.id;
    auto termin = eintrag(u"Abnahmetermin"_s, Art::termin);
    termin.gateId = g1.id;
    // The last entry belongs to no gate. A termin gets no section of its own here, so this one
    // does not appear in the report.
    projekt.aufgaben = {ms, termin, eintrag(u"Ohne Gate"_s, Art::termin)};
    // A released gate is marked ✅, the other ◇. The milestone shows twice: under its gate with the
    // flag, and under Milestones without it.
    EXPECT_EQ(rumpf(), u"\n## Gate-Struktur\n"
                        "### ◇ Start\nEinträge:\n- [x] 🏁 Kickoff\n\n"
                        "### ✅ Konzept (Ziel: 2026-04-01)\nFreigabe\nKriterien:\n- Plan da\nEinträge:\n- [ ] Abnahmetermin\n\n"
                        "## Milestones\n- [x] Kickoff\n"_s);
}

TEST_F(ExportProjectTest, TaskLinesShowProgressDueDateAndResponsible)
{
    // A progress of 100 on an accepted entry adds no parentheses; the line ends after the title,
    // as it does for the untouched entry Neu.
    auto fertig = eintrag(u"Fertig"_s, Art::task, Status::abgenommen);
    fertig.fortschritt = 100;
    auto laufend = eintrag(u"Laufend"_s, Art::task, Status::inBearbeitung);
    laufend.fortschritt = 40;
    laufend.faellig = am(3, 20, 23); // late evening stays on its local day
    laufend.verantwortlich = u"Eva / Jan"_s;
    laufend.notizen = u"Zeile 1\nZeile 2"_s;
    auto neu = eintrag(u"Neu"_s, Art::task);
    projekt.aufgaben = {fertig, laufend, neu};
    EXPECT_EQ(rumpf(), u"\n## Aufgaben\n- [x] Fertig\n- [ ] Laufend  (40 % · bis 2026-03-20 · Eva / Jan)\n  - Notiz: Zeile 1 Zeile 2\n- [ ] Neu\n"_s);
}

TEST_F(ExportProjectTest, AiListsStandInOnlyWhereTheProjectHasNoEntries)
{
    projekt.analysis = kx::ProjectAnalysis{.offeneTopics = {u"KI-Topic"_s}, .naechsteSchritte = {u"KI-Schritt"_s}};
    // A topic or a milestone suppresses the AI topics, and a task suppresses the AI next steps; a
    // termin does neither. With a milestone alone there is no topics section of either kind.
    const struct {
        std::vector<Art> arten;
        bool kiTopics, kiSchritte, topics;
    } faelle[] = {
        {{}, true, true, false},
        {{Art::topic}, false, true, true},
        {{Art::milestone}, false, true, false},
        {{Art::milestone, Art::topic}, false, true, true},
        {{Art::task}, true, false, false},
        {{Art::termin}, true, true, false},
    };
    for (const auto& f : faelle) {
        // projekt lives through the whole loop, so the entries of the previous case have to go.
        projekt.aufgaben.clear();
        for (const Art art : f.arten)
            projekt.aufgaben.push_back(eintrag(u"E"_s, art));
        const QString r = rumpf();
        EXPECT_EQ(r.contains(u"## Offene Topics (KI)\n- KI-Topic\n"_s), f.kiTopics) << r.toStdString();
        EXPECT_EQ(r.contains(u"## Nächste Schritte (KI)\n- KI-Schritt\n"_s), f.kiSchritte) << r.toStdString();
        // The line feed after the heading matters: without it the heading that ends in "(KI)"
        // would match as well.
        EXPECT_EQ(r.contains(u"## Offene Topics\n- [ ] E\n"_s), f.topics) << r.toStdString();
    }
}

TEST_F(ExportProjectTest, RisksByScoreWithOwner)
{
    kx::Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva"_s};
    projekt.beteiligte = {eva};
    // The score is the product of the two numbers: 3×2 and 2×3 both give 6 and keep their order
    // from the list, while 1×1 goes last. The ownerId of "Zweites Sechs" belongs to nobody in
    // beteiligte, so its line names no owner.
    projekt.risiken = {
        kx::ProjektRisiko{.titel = u"Klein"_s, .wahrscheinlichkeit = 1, .auswirkung = 1},
        kx::ProjektRisiko{.titel = u"Erstes Sechs"_s, .wahrscheinlichkeit = 3, .auswirkung = 2, .gegenmassnahme = u"Puffer"_s,
                          .status = kx::ProjektRisiko::RisikoStatus::gemindert, .ownerId = eva.id},
        kx::ProjektRisiko{.titel = u"Zweites Sechs"_s, .wahrscheinlichkeit = 2, .auswirkung = 3, .ownerId = QUuid::createUuid()},
    };
    const QString r = rumpf();
    EXPECT_TRUE(r.contains(u"\n\n## Risiko-Register\n"
                              "- [gemindert] Erstes Sechs — Score 6 (W3×A2) · Owner: Eva\n  - Gegenmaßnahme: Puffer\n"
                              "- [offen] Zweites Sechs — Score 6 (W2×A3)\n"
                              "- [offen] Klein — Score 1 (W1×A1)\n\n"_s))
        << r.toStdString();
}

TEST_F(ExportProjectTest, DecisionLogNewestFirstAndMeetingsOldestFirst)
{
    // The input is in neither order, so both sortings show. The log keeps A1 before A2 within
    // their meeting, and Ohne, having no decisions, appears under Meetings only.
    const std::vector<Session> meetings{sitzung(u"Alt"_s, am(2, 1), {u"A1"_s, u"A2"_s}), sitzung(u"Neu"_s, am(3, 1), {u"N1"_s}),
                                        sitzung(u"Ohne"_s, am(1, 15), {})};
    // With Meetings as the last section the report ends without a line feed.
    EXPECT_EQ(rumpf(meetings), u"\n## Entscheidungs-Log\n- 2026-03-01: N1\n- 2026-02-01: A1\n- 2026-02-01: A2\n\n"
                                "## Meetings\n- 15. Januar 2026 um 10:00 — Ohne\n- 1. Februar 2026 um 10:00 — Alt\n"
                                "- 1. März 2026 um 10:00 — Neu"_s);
}

TEST_F(ExportProjectTest, TaskChecklistOfTheMeetings)
{
    // An empty owner counts as present but adds no text: alone it gives no parentheses, together
    // with a Frist it leaves "( · Fr)".
    const kx::Todo leererOwner{.aufgabe = u"A"_s, .owner = u""_s};
    const kx::Todo leererMitFrist{.aufgabe = u"B"_s, .owner = u""_s, .frist = u"Fr"_s, .done = true};
    // The zeitmarke is set but not printed, unlike in the checklist of a single meeting.
    const kx::Todo voll{.aufgabe = u"C"_s, .owner = u"Eva"_s, .frist = u"KW 12"_s, .zeitmarke = u"03:10"_s};
    // Meetings are passed newest first and come out oldest first. One without to-dos gets no
    // heading, and if no to-do is left a note takes the place of the list.
    EXPECT_EQ(Export::projectTasks(projekt, {sitzung(u"Neu"_s, am(3, 1), {}, {voll}), sitzung(u"Alt"_s, am(2, 1), {}, {leererOwner, leererMitFrist}),
                                             sitzung(u"Leer"_s, am(1, 1), {})}),
              u"# Aufgaben – Projekt Nordwerk\n\n"
               "## Alt (1. Februar 2026 um 10:00)\n- [ ] A\n- [x] B  ( · Fr)\n\n"
               "## Neu (1. März 2026 um 10:00)\n- [ ] C  (Eva · KW 12)\n"_s);
    EXPECT_EQ(Export::projectTasks(projekt, {sitzung(u"Leer"_s, am(1, 1), {})}),
              u"# Aufgaben – Projekt Nordwerk\n\n_Keine Aufgaben in diesem Projekt._"_s);
}

TEST_F(ExportProjectTest, RaciAsCsvAndMarkdown)
{
    EXPECT_EQ(Export::raciCSV(projekt), u"Aufgabe / Deliverable,Responsible,Accountable,Consulted,Informed"_s);
    EXPECT_EQ(Export::raciMarkdown(projekt), u"# RACI-Matrix – Nordwerk\n\n_Stand: 9. März 2026 um 10:00_\n\n"
                                              "R = Responsible · A = Accountable · C = Consulted · I = Informed\n\n"
                                              "| Aufgabe / Deliverable | R | A | C | I |\n|---|---|---|---|---|"_s);
    // One entry shows where the formats differ: the CSV doubles quotes, puts an apostrophe before
    // =Chef and keeps pipe and line break, while the Markdown escapes the pipe, makes the break a
    // space and leaves =Chef alone.
    projekt.raci = {kx::RACIEintrag{.aufgabe = u"Plan \"B\""_s, .responsible = u"Eva, Jan"_s, .consulted = u"=Chef"_s,
                                    .informed = u"a|b\nc"_s}};
    EXPECT_EQ(Export::raciCSV(projekt), u"Aufgabe / Deliverable,Responsible,Accountable,Consulted,Informed\n"
                                         "\"Plan \"\"B\"\"\",\"Eva, Jan\",\"\",\"'=Chef\",\"a|b\nc\""_s);
    EXPECT_TRUE(Export::raciMarkdown(projekt).endsWith(u"|---|---|---|---|---|\n| Plan \"B\" | Eva, Jan |  | =Chef | a\\|b c |"_s));
}

// A cell's "|" or line break would end the cell or the row and shift the table.
TEST_F(ExportProjectTest, MarkdownTableCellsKeepTheirTable)
{
    // Each break character becomes one space of its own, so a CRLF leaves two.
    const struct {
        QString text;
        QString zelle;
    } faelle[] = {
        {u"a|b"_s, u"a\\|b"_s},
        {u"|"_s, u"\\|"_s},
        {u"Zeile 1\nZeile 2"_s, u"Zeile 1 Zeile 2"_s},
        {u"a\r\n|---|\r\nb"_s, u"a  \\|---\\|  b"_s},
        {u"a\rb\u2028c\u2029d\u0085e"_s, u"a b c d e"_s},
    };
    for (const auto& f : faelle) {
        projekt.raci = {kx::RACIEintrag{.aufgabe = f.text, .responsible = f.text, .accountable = u"Eva"_s}};
        // The text fills two cells and Eva the third, so a cell split by its text would move her
        // to another column.
        const QString zeile = u"| "_s + f.zelle + u" | "_s + f.zelle + u" | Eva |  |  |"_s;
        EXPECT_TRUE(Export::raciMarkdown(projekt).endsWith(u"|---|---|---|---|---|\n"_s + zeile)) << Export::raciMarkdown(projekt).toStdString();
        EXPECT_TRUE(Export::projectReport(projekt, {}).contains(u"|---|---|---|---|---|\n"_s + zeile + u"\n"_s))
            << Export::projectReport(projekt, {}).toStdString();
    }
}

TEST_F(ExportProjectTest, GovernanceMarkdownHasFiveElements)
{
    // Without a governance text the blank line after the date stays, so the result ends in two
    // line feeds.
    EXPECT_EQ(Export::governanceMarkdown(projekt), u"# Governance – Nordwerk\n\n_Stand: 9. März 2026 um 10:00_\n\n"_s);
    projekt.governance = u"## Gremien\n- LK"_s;
    EXPECT_EQ(Export::governanceMarkdown(projekt), u"# Governance – Nordwerk\n\n_Stand: 9. März 2026 um 10:00_\n\n## Gremien\n- LK"_s);
}

} // namespace
