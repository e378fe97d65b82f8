/*
 * Checks the steps around a project evaluation that can be decided locally: which meetings to
 * send, how meetings and open entries are numbered for the model, and which status line a run
 * leaves behind. pruefen() compares the project with the state its last run stored, and markdown()
 * and offeneEintraege() number what goes out so that answers can be traced back. The status lines
 * are stored in German with fixed plurals; anzeige() recognises them later and words them for the
 * current interface language. Recognition of empty results and the naming of report files are
 * covered at the end.
 */
#include "ai/ProjektAuswertung.h"
#include "AufgabenBau.h"
#include "documents/Export.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
namespace A = ProjektAuswertung;
using ai_test::aufgabe;
using Status = ProjektAufgabe::Status;

class ProjektAuswertungTest : public test::IsolatedTest {};

// The parameter tag is the day in March 2025. A meeting can have an analysis and segments at once,
// which the transcript test needs.
Session auswertungsMeeting(const QString& id, int tag, bool analysiert, QStringList segmente = {})
{
    Session s;
    s.id = id;
    s.title = u"Runde "_s + id;
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2025, 3, tag), QTime(10, 0)));
    if (analysiert) {
        // The analysis has to be created before its summary can be written; without this call
        // there is none to point to.
        s.analysis.emplace();
        s.analysis->summary = u"Kurz gefasst "_s + id;
    }
    for (const QString& t : segmente)
        s.segments.push_back({.start = 0, .end = 1, .text = t});
    return s;
}

// A project as it stands after an evaluation that took in meetings a and b.
Project ausgewertet()
{
    Project p;
    p.id = u"p1"_s;
    p.systemwissen = u"Kran ab KW 12"_s;
    p.dokumente.push_back({});
    p.dokumente.back().name = u"plan.pdf"_s;
    // The length of four matters: one case below replaces this text with another of the same
    // length.
    p.dokumente.back().text = u"abcd"_s;
    p.analyzedMeetingIds = {u"a"_s, u"b"_s};
    p.lastAnalyzedAt = Date::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    // Has to come after knowledge and documents are set. Taken earlier, the fingerprint would not
    // match the finished project, and the unchanged case would report edited knowledge.
    p.wissensFingerprint = p.currentWissensFingerprint();
    return p;
}

TEST_F(ProjektAuswertungTest, LocalCheckDecidesWhatIsSentWithoutAskingAnyone)
{
    const Session a = auswertungsMeeting(u"a"_s, 1, true);
    const Session b = auswertungsMeeting(u"b"_s, 2, true);
    const Session c = auswertungsMeeting(u"c"_s, 3, false);

    // One row of the table: aendern edits a freshly evaluated project, and the remaining fields
    // say what pruefen() must answer. The list gesendet only counts in rows where there is
    // something to do.
    struct Fall {
        const char* name;
        std::function<void(Project&)> aendern;
        std::vector<Session> meetings;
        bool force;
        bool vollstaendig;
        bool wissenGeaendert;
        bool nichtsZuTun;
        QStringList gesendet;
    };
    // Edited knowledge sends known meetings again without making the run a full one; vollstaendig
    // stays false. Renaming a document counts as an edit, but swapping "abcd" for "wxyz" does not,
    // so the fingerprint does not react to text of equal length.
    const std::vector<Fall> faelle{
        {"unchanged", [](Project&) {}, {a, b}, false, false, false, true, {}},
        {"one new meeting", [](Project&) {}, {a, b, c}, false, false, false, false, {u"c"_s}},
        {"knowledge edited only", [](Project& p) { p.systemwissen += u"!"_s; }, {a, b}, false, false, true, false,
         {u"a"_s, u"b"_s}},
        {"notes edited", [](Project& p) { p.notes = u"neu"_s; }, {a, b}, false, false, true, false, {u"a"_s, u"b"_s}},
        {"document renamed", [](Project& p) { p.dokumente[0].name = u"plan2.pdf"_s; }, {a, b}, false, false, true, false,
         {u"a"_s, u"b"_s}},
        {"document text of the same length", [](Project& p) { p.dokumente[0].text = u"wxyz"_s; }, {a, b}, false, false,
         false, true, {}},
        {"forced", [](Project&) {}, {a, b}, true, true, false, false, {u"a"_s, u"b"_s}},
        {"never evaluated", [](Project& p) {
             // Both marks have to go for a project to count as never evaluated. The next row
             // clears the ids alone: the date still shows an earlier run, so the run is not a full
             // one, yet both meetings are sent because neither is known.
             p.analyzedMeetingIds.clear();
             p.lastAnalyzedAt.reset();
         },
         {a, b}, false, true, false, false, {u"a"_s, u"b"_s}},
        {"ids cleared but evaluated once", [](Project& p) { p.analyzedMeetingIds.clear(); }, {a, b}, false, false, false,
         false, {u"a"_s, u"b"_s}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each row starts from its own project, so an edit cannot leak into the next one.
        Project p = ausgewertet();
        f.aendern(p);
        const A::Pruefung pr = A::pruefen(p, f.meetings, f.force);
        EXPECT_EQ(pr.vollstaendig, f.vollstaendig);
        EXPECT_EQ(pr.wissenGeaendert, f.wissenGeaendert);
        EXPECT_EQ(pr.nichtsZuTun(), f.nichtsZuTun);
        // The result carries the fingerprint of the project as it is now, after the edit, and not
        // the one stored by the last run.
        EXPECT_EQ(pr.fingerprint, p.currentWissensFingerprint());
        QStringList gesendet;
        for (const Session& s : pr.zuSenden)
            gesendet.append(s.id);
        // With nothing to do the content of zuSenden is left open, so it is not compared.
        if (!f.nichtsZuTun)
            EXPECT_EQ(gesendet, f.gesendet);
        QStringList bekannt(pr.bekannt.begin(), pr.bekannt.end());
        QStringList alle;
        for (const Session& s : f.meetings)
            alle.append(s.id);
        // bekannt names each meeting handed in, in order, whether or not the project already
        // listed it: the row with a new meeting expects a, b and c.
        EXPECT_EQ(bekannt, alle);
    }
}

TEST_F(ProjektAuswertungTest, MeetingsAreNumberedByTheirPlaceInTheListSentAndOnlyUnanalysedOnesCarryTheTranscript)
{
    const Session analysiert = auswertungsMeeting(u"x"_s, 4, true, {u"nie gesendet"_s});
    const Session roh = auswertungsMeeting(u"y"_s, 6, false, {u"Hallo"_s, u"zusammen."_s});
    const Session stumm = auswertungsMeeting(u"z"_s, 7, false);

    // Neither dates nor ids are in order here: y of 6 March comes before x of 4 March. The numbers
    // 0, 1 and 2 must follow the list alone, since the map is what leads from a number back to a
    // meeting.
    const A::MeetingText md = A::markdown({roh, analysiert, stumm});
    EXPECT_EQ(md.nummern, (std::map<qint64, QString>{{0, u"y"_s}, {1, u"x"_s}, {2, u"z"_s}}));
    // The body comes from the exporter itself, so only the frame is pinned: heading, separator and
    // transcript. The segments are joined by a blank. Meeting z is not analysed either, but with
    // no segments it gets no transcript heading.
    const QString erwartet = u"## Meeting 0 — Runde y (2025-03-06)\n\n"_s + Export::markdown(roh)
                             + u"\n\n### Transkript\nHallo zusammen."_s + u"\n\n---\n\n"_s
                             + u"## Meeting 1 — Runde x (2025-03-04)\n\n"_s + Export::markdown(analysiert)
                             + u"\n\n---\n\n"_s + u"## Meeting 2 — Runde z (2025-03-07)\n\n"_s
                             + Export::markdown(stumm);
    EXPECT_EQ(md.text, erwartet);
    EXPECT_FALSE(md.text.contains(u"nie gesendet"_s));

    const A::MeetingText leer = A::markdown({});
    EXPECT_TRUE(leer.text.isEmpty());
    EXPECT_TRUE(leer.nummern.empty());
}

TEST_F(ProjektAuswertungTest, OpenEntriesAreNumberedDenselyOverWhatIsSent)
{
    Project p;
    // Two of the five drop out: A is already accepted, and the third title is only white space. C
    // is in test and still counts as open.
    p.aufgaben = {aufgabe(u"A"_s, ProjektAufgabe::Art::task, Status::abgenommen), aufgabe(u"B"_s),
                  aufgabe(u" \t "_s), aufgabe(u"C"_s, ProjektAufgabe::Art::topic, Status::inTest),
                  aufgabe(u"D"_s, ProjektAufgabe::Art::termin)};
    const auto offene = A::offeneEintraege(p);
    ASSERT_EQ(offene.size(), 3u);
    // The numbers run 0, 1, 2 without gaps, although B, C and D stand at places 1, 3 and 4 of the
    // project.
    EXPECT_EQ(offene[0].first, 0);
    EXPECT_EQ(offene[0].second.titel, u"B"_s);
    EXPECT_EQ(offene[1].first, 1);
    EXPECT_EQ(offene[1].second.titel, u"C"_s);
    EXPECT_EQ(offene[2].second.titel, u"D"_s);
    const auto q = A::quellen(offene);
    // quellen() leads from a number back to the entry: number 1 is C, which is index 3 in the
    // project. Reading the number as a project index would hit B.
    EXPECT_EQ(q.at(1).id, p.aufgaben[3].id);
}

TEST_F(ProjektAuswertungTest, StatusLinesOfTheRuns)
{
    GateAnalyseResult gates;
    gates.gates.resize(3);
    gates.ohneGate = {1, 4, 7};
    // Ten entries were sent and three have no gate, which leaves 7 assigned. With no suggestions
    // the last part of the sentence is left out.
    EXPECT_EQ(A::gateZeile(gates, 10, 0), u"Gate-Analyse: 3 Gates definiert, 7 Einträge zugeordnet."_s);
    EXPECT_EQ(A::gateZeile(gates, 10, 2),
              u"Gate-Analyse: 3 Gates definiert, 7 Einträge zugeordnet, 2 Vorschläge im PL-Dialog."_s);
    // Repeated numbers and numbers never sent do not count.
    gates.ohneGate = {0, 0, 1, 1, 5, -1, 99};
    // Two entries were sent, 0 and 1, and both are without a gate, so 2 - 2 = 0. Subtracting the
    // length of the list, 7, would give a negative count.
    EXPECT_EQ(A::gateZeile(gates, 2, 0), u"Gate-Analyse: 3 Gates definiert, 0 Einträge zugeordnet."_s);

    ConsolidateResult board;
    board.milestones.resize(1);
    board.aufgaben.resize(4);
    board.topics.resize(2);
    // The stored line keeps the plural even for a single milestone; anzeige() corrects that when
    // the line is shown.
    EXPECT_EQ(A::konsolidierungsZeile(board, 12),
              u"Board konsolidiert: aus 12 offenen Einträgen wurden 1 Milestones, 4 Aufgaben, 2 Topics."_s);
    // The bracket with the dropped entries appears only when there are some.
    board.entfallen = {3, 5};
    EXPECT_EQ(A::konsolidierungsZeile(board, 12),
              u"Board konsolidiert: aus 12 offenen Einträgen wurden 1 Milestones, 4 Aufgaben, 2 Topics (2 entfielen als redundant)."_s);

    TriageResult triage;
    // Clearing these three flags is enough to leave no area marked.
    triage.status = triage.summary = triage.topicsSchritte = false;
    EXPECT_TRUE(A::nichtsMarkiert(triage));
    EXPECT_EQ(A::triageOhneBereichZeile(triage), u"Triage: nichts zu aktualisieren."_s);
    triage.begruendung = u"Nur Smalltalk"_s;
    EXPECT_EQ(A::triageOhneBereichZeile(triage), u"Triage: nichts zu aktualisieren — Nur Smalltalk"_s);
    // A single marked area is enough, whatever reason is given.
    triage.risiken = true;
    EXPECT_FALSE(A::nichtsMarkiert(triage));
}

// Every kind of status line a run stores, as the runs write it.
struct GespeicherteZeile {
    QString gespeichert;
    QString englisch;
    QString deutsch = {}; // on a German screen; as stored when empty
};

// Returns pairs of stored line and expected display, built anew by each call with the same
// functions a run uses. The language test picks rows 5 and 10 by index, so a new row belongs at
// the end.
std::vector<GespeicherteZeile> zeilenJederArt()
{
    // One gate and no entry without one gives the singular for both counts.
    GateAnalyseResult einGate;
    einGate.gates.resize(1);
    GateAnalyseResult dreiGates;
    dreiGates.gates.resize(3);
    dreiGates.ohneGate = {1, 4, 7};
    ConsolidateResult klein;
    klein.milestones.resize(1);
    ConsolidateResult gross;
    gross.milestones.resize(2);
    gross.aufgaben.resize(4);
    gross.topics.resize(1);
    gross.entfallen = {3};
    TriageResult nichts;
    nichts.status = nichts.summary = nichts.topicsSchritte = false;
    TriageResult begruendet = nichts;
    // The reason is free text and hard to handle on purpose: it holds a comma, a dash like the one
    // that separates it from the line, and a "%1" that a further arg() call would replace. It has
    // to come through unchanged in both languages.
    begruendet.begruendung = u"Nur Smalltalk, 100 %1 sicher — wirklich"_s;
    // The copy keeps the reason, so this line tests updated areas, skipped areas and a reason
    // together.
    TriageResult zwei = begruendet;
    zwei.status = zwei.risiken = true;
    return {
        {A::allesAktuellZeile(), u"All up to date — no evaluation needed (no new meetings, knowledge unchanged)."_s},
        {A::komplettZeile(), u"Full evaluation (all areas)."_s},
        {A::triageOhneBereichZeile(nichts), u"Triage: nothing to update."_s},
        {A::triageOhneBereichZeile(begruendet), u"Triage: nothing to update — Nur Smalltalk, 100 %1 sicher — wirklich"_s},
        {A::gateZeile(einGate, 1, 0), u"Gate analysis: 1 gate defined, 1 entry assigned."_s,
         u"Gate-Analyse: 1 Gate definiert, 1 Eintrag zugeordnet."_s},
        {A::gateZeile(dreiGates, 10, 1), u"Gate analysis: 3 gates defined, 7 entries assigned, 1 suggestion in the PM dialogue."_s,
         u"Gate-Analyse: 3 Gates definiert, 7 Einträge zugeordnet, 1 Vorschlag im PL-Dialog."_s},
        {A::gateZeile(dreiGates, 10, 2), u"Gate analysis: 3 gates defined, 7 entries assigned, 2 suggestions in the PM dialogue."_s},
        {A::konsolidierungsZeile(klein, 1), u"Board consolidated: 1 open entry became 1 milestone, 0 tasks, 0 topics."_s,
         u"Board konsolidiert: aus 1 offenen Eintrag wurden 1 Milestone, 0 Aufgaben, 0 Topics."_s},
        {A::konsolidierungsZeile(gross, 12),
         u"Board consolidated: 12 open entries became 2 milestones, 4 tasks, 1 topic (1 dropped as redundant)."_s,
         u"Board konsolidiert: aus 12 offenen Einträgen wurden 2 Milestones, 4 Aufgaben, 1 Topic (1 entfiel als redundant)."_s},
        {TriageResult::alle().zusammenfassung(),
         u"Updated: Status, Summary, Structure, Governance, Participants, RACI, Milestones, Risks, Topics/steps"_s},
        {zwei.zusammenfassung(), u"Updated: Status, Risks · Skipped: Summary, Structure, Governance, Participants, RACI, "
                                 u"Milestones, Topics/steps — Nur Smalltalk, 100 %1 sicher — wirklich"_s},
        {nichts.zusammenfassung(), u"Updated: — · Skipped: Status, Summary, Structure, Governance, Participants, RACI, "
                                   u"Milestones, Risks, Topics/steps"_s},
    };
}

TEST_F(ProjektAuswertungTest, StoredStatusLinesStayGermanAndReadInTheInterfaceLanguage)
{
    const std::vector<GespeicherteZeile> faelle = zeilenJederArt();
    for (const GespeicherteZeile& f : faelle) {
        SCOPED_TRACE(f.gespeichert.toStdString());
        // Runs before the switch to English, so it sees the German display. That differs from the
        // stored line only where a count of one needs the singular, as in "1 Vorschlag" for "1
        // Vorschläge".
        EXPECT_EQ(A::anzeige(f.gespeichert).toStdString(), (f.deutsch.isEmpty() ? f.gespeichert : f.deutsch).toStdString())
            << "German shows the line as stored, a count in its singular or plural";
    }

    // The object is not used again, but the interface is English for as long as it lives, that is
    // to the end of the test.
    const test::Englisch englisch;
    for (const GespeicherteZeile& f : faelle) {
        SCOPED_TRACE(f.gespeichert.toStdString());
        EXPECT_EQ(A::anzeige(f.gespeichert), f.englisch);
    }
    // What a run stores does not follow the interface language.
    EXPECT_EQ(zeilenJederArt()[5].gespeichert,
              u"Gate-Analyse: 3 Gates definiert, 7 Einträge zugeordnet, 1 Vorschläge im PL-Dialog."_s);
    // The rows are built again while English is active, which shows that the language changes only
    // the display and not what a run stores.
    EXPECT_EQ(zeilenJederArt()[10].gespeichert,
              u"Aktualisiert: Status, Risiken · Übersprungen: Zusammenfassung, Struktur, Governance, Beteiligte, RACI, "
              u"Milestones, Topics/Schritte — Nur Smalltalk, 100 %1 sicher — wirklich"_s);
}

TEST_F(ProjektAuswertungTest, StatusLinesNoRunWroteAreShownAsStored)
{
    // English has to be active: a line wrongly recognised would then come back translated and
    // differ from the input.
    const test::Englisch englisch;
    // Each line comes close to a real one but breaks a detail: 0 suggestions are never written
    // out, a count has no leading zero, a full stop is absent, an area is repeated, the skipped
    // areas are incomplete, "Ablauf" is no area, or a dash has no reason after it.
    for (const QString& fremd : {
             u"vorher"_s,
             u"Alles aktuell."_s,
             u"Gate-Analyse: 3 Gates definiert, 7 Einträge zugeordnet, 0 Vorschläge im PL-Dialog."_s,
             u"Gate-Analyse: 03 Gates definiert, 7 Einträge zugeordnet."_s,
             u"Board konsolidiert: aus 12 offenen Einträgen wurden 1 Milestones, 4 Aufgaben, 2 Topics"_s,
             u"Aktualisiert: Status, Status · Übersprungen: Zusammenfassung"_s,
             u"Aktualisiert: Status · Übersprungen: Zusammenfassung"_s,
             u"Aktualisiert: Ablauf, Status"_s,
             u"Triage: nichts zu aktualisieren — "_s,
         })
        EXPECT_EQ(A::anzeige(fremd), fremd);
}

TEST_F(ProjektAuswertungTest, EmptyAnswersAreRecognised)
{
    GateAnalyseResult gates;
    // Entries without a gate do not make a result: as long as no gate is defined, the answer
    // counts as empty.
    gates.ohneGate = {0, 1};
    EXPECT_TRUE(A::leer(gates));
    gates.gates.resize(1);
    EXPECT_FALSE(A::leer(gates));

    ConsolidateResult board;
    // The same holds for the board: an answer that only drops entries and puts nothing in their
    // place is empty, while a single topic is enough to change that.
    board.entfallen = {0, 1, 2};
    EXPECT_TRUE(A::leer(board));
    board.topics.resize(1);
    EXPECT_FALSE(A::leer(board));
}

TEST_F(ProjektAuswertungTest, ReportFileNameTakesTheLocalDayAcrossMidnight)
{
    const QTimeZone berlin("Europe/Berlin");
    // The first argument chooses between "intern" and "extern". The two times lie two seconds
    // apart on either side of midnight and must give different days.
    EXPECT_EQ(A::berichtDateiname(false, QDateTime(QDate(2025, 3, 7), QTime(23, 59, 59), berlin)),
              u"statusbericht-extern-2025-03-07.md"_s);
    EXPECT_EQ(A::berichtDateiname(true, QDateTime(QDate(2025, 3, 8), QTime(0, 0, 1), berlin)),
              u"statusbericht-intern-2025-03-08.md"_s);
    // 23:30 UTC is already the next day in Berlin.
    EXPECT_EQ(A::berichtDateiname(true, QDateTime(QDate(2025, 3, 7), QTime(23, 30), QTimeZone::utc())),
              u"statusbericht-intern-2025-03-08.md"_s);
    // Summer time starts in Berlin on this very day, so the seven days back to noon on 23 March
    // last only 167 hours. Subtracting 7 × 24 hours would give 11:00.
    const QDateTime bis(QDate(2025, 3, 30), QTime(12, 0), berlin);
    EXPECT_EQ(A::berichtVon(bis), QDateTime(QDate(2025, 3, 23), QTime(12, 0), berlin)) << "calendar days over the DST change";
}

} // namespace
} // namespace kx
