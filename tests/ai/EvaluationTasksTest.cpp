/*
 * Checks the evaluation of a project by the model, which runs in two steps: a cheap triage decides
 * which areas need renewing, then the aggregation asks for the fields of those areas. Each test
 * queues an answer, runs the task and compares the request that was sent, the decoded result and
 * the error log. The expected prompts are spelled out in full, so a change of wording, order or
 * blank lines in a prompt shows up here. The last aggregation test also merges an answer into a
 * project that has changed since the request.
 */
#include "ai/LLMClient.h"
#include "base/Clock.h"
#include "support/Warten.h"

#include "LLMTaskFixture.h"

#include "AufgabenBau.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::fehlerVon;
using test::warte;

// Local midnight, so the day printed into a prompt is the day given here.
Date tag(int jahr, int monat, int t)
{
    return Date::fromDateTime(QDateTime(QDate(jahr, monat, t), QTime(0, 0)));
}

using ai_test::aufgabe;

// The notes stay empty; a caller that wants the extra line of the prompt sets them afterwards.
Beteiligter beteiligterVoll(const QString& name, const QString& funktion, const QString& organisation)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    b.funktion = funktion;
    b.organisation = organisation;
    return b;
}

// The two numbers are probability and impact and appear in the prompt as W and A, so 3 and 2 print
// as W3×A2.
ProjektRisiko risiko(const QString& titel, qint64 w, qint64 a, ProjektRisiko::RisikoStatus status)
{
    ProjektRisiko r;
    r.id = QUuid::createUuid();
    r.titel = titel;
    r.wahrscheinlichkeit = w;
    r.auswirkung = a;
    r.status = status;
    return r;
}

ProjektDokument dokument(const QString& name, const QString& text)
{
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = name;
    d.text = text;
    return d;
}

// A project with something in every block of the prompts.
Project vollesProjekt()
{
    // Every call makes new ids, so two results never describe the same tasks. A test that has to
    // match tasks later must keep one copy.
    Project p;
    p.name = u"Neubau Nord"_s;
    // The three lists of the analysis stay empty, so the state block of the prompt shows just
    // status and summary.
    p.analysis = ProjectAnalysis{u"Im Plan"_s, u"Drei Meetings"_s, {}, {}, {}};
    p.governance = u"Lenkungskreis monatlich"_s;
    Beteiligter anna = beteiligterVoll(u"Anna Weber"_s, u"PL"_s, u"Nordlicht"_s);
    anna.notizen = u"bevorzugt Mail"_s;
    p.beteiligte = {anna, beteiligterVoll(u"Jan Kühn"_s, QString(), u"Stadtwerke"_s)};
    // The empty fifth value leaves the C column blank, which is why the expected prompt has two
    // spaces after "C:".
    p.raci = {RACIEintrag{QUuid::createUuid(), u"Konzept"_s, u"Anna"_s, u"Jan"_s, QString(), u"Team"_s}};
    p.risiken = {risiko(u"Lieferverzug"_s, 3, 2, ProjektRisiko::RisikoStatus::eingetreten)};
    ProjektAufgabe meilenstein =
        aufgabe(u"Rohbau fertig"_s, ProjektAufgabe::Art::milestone, ProjektAufgabe::Status::abgenommen);
    // The due date is what adds "(fällig 2026-03-03)" to the line of this item; the task beside it
    // has none and prints without brackets.
    meilenstein.faellig = tag(2026, 3, 3);
    p.aufgaben = {meilenstein, aufgabe(u"Statik prüfen"_s, ProjektAufgabe::Art::task, ProjektAufgabe::Status::imPool)};
    p.systemwissen = u"Bauherr ist die Stadt."_s;
    p.dokumente = {dokument(u"Vertrag.pdf"_s, u"Vertragstext"_s)};
    return p;
}

class EvaluationTasks : public test::LLMTaskTest {};

// --- Triage ---

TEST_F(EvaluationTasks, TriageSendsTheCompactInventoryAndReadsTheFlags)
{
    Project p = vollesProjekt();
    p.governance = u"   "_s; // blanks count as maintained here
    // The object follows some prose, so this also checks that the answer is searched for its JSON
    // instead of being parsed as a whole.
    antworten({u"Gern: {\"begruendung\": \"Neue Termine\", \"status\": false, \"milestones\": true}"_s});

    const TriageResult r = warte(LLMClient().triageProject(
        {.projekt = p, .neueProtokolle = u"## Meeting 1 — Jour fixe (2026-03-02)\nText"_s, .wissenGeaendert = true}));

    const auto s = gesendet();
    EXPECT_EQ(s.maxTokens, 800);
    EXPECT_TRUE(s.system.startsWith(u"Du bist ein PMO-Triage-Assistent."_s));
    EXPECT_TRUE(s.system.contains(u"\"topics_schritte\":true"_s));
    // The count of 2 tasks includes the finished milestone. Documents and system knowledge are not
    // listed, just whether they changed.
    EXPECT_EQ(s.user, u"Projekt: Neubau Nord\n\n## Bestand (kompakt)\n- Status vorhanden: ja\n"
                      u"- Beteiligte: 2 · RACI-Zeilen: 1\n- Aufgaben/Milestones/Topics: 2 · Risiken: 1\n"
                      u"- Governance gepflegt: ja\n- Systemwissen/Dokumente seit letztem Lauf geändert: JA\n\n"
                      u"## Neue Meeting-Protokolle seit der letzten Auswertung\n"
                      u"## Meeting 1 — Jour fixe (2026-03-02)\nText"_s);

    // Starts from the defaults, because keys missing in the answer keep them: summary and
    // topicsSchritte stay on although the answer does not mention them.
    TriageResult erwartet;
    erwartet.begruendung = u"Neue Termine"_s;
    erwartet.status = false;
    erwartet.milestones = true;
    EXPECT_EQ(r, erwartet);
    // A readable answer leaves no trace in the error log.
    EXPECT_EQ(log(), QString());
}

TEST_F(EvaluationTasks, TriageOfAnEmptyProjectSaysNein)
{
    Project leer;
    leer.name = u"Leer"_s;
    antworten({u"{}"_s});
    // Without an analysis there is no status, and wissenGeaendert is left at its default, which
    // must read as "nein".
    warte(LLMClient().triageProject({.projekt = leer, .neueProtokolle = QString()}));
    EXPECT_TRUE(gesendet().user.contains(u"- Status vorhanden: nein\n"_s));
    EXPECT_TRUE(gesendet().user.contains(u"- Governance gepflegt: nein\n- Systemwissen/Dokumente seit letztem Lauf "
                                         u"geändert: nein\n\n"_s));
}

TEST_F(EvaluationTasks, TriageAnswersAreReadLenientlyAndUnreadableOnesAskForEverything)
{
    // Two outcomes must be kept apart. An object that can be read falls back to the default for
    // each missing or wrongly typed flag, so "ja" leaves status on and raci off. An answer without
    // a complete object renews every area and is logged, since an update too many is better than a
    // missed one.
    TriageResult standard;
    const struct {
        const char* name;
        QString antwort;
        TriageResult erwartet;
        bool geloggt;
    } faelle[] = {
        {"leeres Objekt", u"{}"_s, standard, false},
        {"falscher Typ bei status", u"{\"status\":\"ja\"}"_s, standard, false},
        {"falscher Typ bei raci", u"{\"raci\":\"ja\"}"_s, standard, false},
        {"Prosa", u"Alles aktualisieren, bitte."_s, TriageResult::alle(), true},
        {"abgeschnitten", u"{\"begruendung\": \"Neue"_s, TriageResult::alle(), true},
        {"Liste statt Objekt", u"[true]"_s, TriageResult::alle(), true},
    };
    for (const auto& f : faelle) {
        // Each case starts without a log, so an entry found below belongs to this case.
        QFile::remove(Paths::dataFolder() + u"/ai-error.log"_s);
        antworten({f.antwort});
        EXPECT_EQ(warte(LLMClient().triageProject({.projekt = vollesProjekt()})), f.erwartet) << f.name;
        // The entry names the length of the answer and then repeats it verbatim. Comparing with
        // geloggt also checks that the lenient cases write none.
        EXPECT_EQ(log().contains(u"] triage ("_s + QString::number(f.antwort.size()) + u" Zeichen) =====\n"_s
                                 + f.antwort),
                  f.geloggt)
            << f.name;
    }

    // An empty answer is the exception to the fallback: it throws instead of asking for every
    // area.
    antworten({QString()});
    const auto leer = fehlerVon<AIError>(LLMClient().triageProject({.projekt = vollesProjekt()}));
    ASSERT_TRUE(leer);
    EXPECT_EQ(*leer, AIError::empty());
}

TEST(TriageResult, ReportLineNamesUpdatedAndSkippedAreas)
{
    TriageResult keins;
    // These three are on by default, so switching them off leaves no area active. The empty list
    // then prints as a dash.
    keins.status = keins.summary = keins.topicsSchritte = false;
    EXPECT_EQ(keins.zusammenfassung(), u"Aktualisiert: — · Übersprungen: Status, Zusammenfassung, Struktur, "
                                       u"Governance, Beteiligte, RACI, Milestones, Risiken, Topics/Schritte"_s);
    // With nothing skipped, the second half of the line is left out altogether.
    EXPECT_EQ(TriageResult::alle().zusammenfassung(), u"Aktualisiert: Status, Zusammenfassung, Struktur, Governance, "
                                                      u"Beteiligte, RACI, Milestones, Risiken, Topics/Schritte"_s);
    TriageResult standard;
    standard.begruendung = u"Nur Protokolle."_s;
    // The reason goes to the end after a dash; the two lines above have none and so end without
    // it.
    EXPECT_EQ(standard.zusammenfassung(), u"Aktualisiert: Status, Zusammenfassung, Topics/Schritte · Übersprungen: "
                                          u"Struktur, Governance, Beteiligte, RACI, Milestones, Risiken — Nur Protokolle."_s);
    EXPECT_EQ(standard.aktive(), (QStringList{u"Status"_s, u"Zusammenfassung"_s, u"Topics/Schritte"_s}));
}

// --- Aggregation ---

TEST_F(EvaluationTasks, AggregationSendsAssignmentContextAndStateInFull)
{
    TriageResult sections;
    // With summary still on by default, the assignment names exactly summary and risiken.
    // Switching topicsSchritte off removes two fields, offene_topics and naechste_schritte.
    sections.status = sections.topicsSchritte = false; // summary stays set
    sections.risiken = true;
    antworten({u"{}"_s});
    warte(LLMClient().aggregateProject({.projekt = vollesProjekt(),
                                        .meetingsMarkdown = u"## Meeting 1 — Jour fixe (2026-03-02)\nText"_s,
                                        .sections = sections,
                                        .delta = true}));

    const auto s = gesendet();
    EXPECT_EQ(s.maxTokens, 24000);
    EXPECT_TRUE(s.system.startsWith(u"Du bist ein erfahrener Projekt- und PMO-Assistent."_s));
    EXPECT_TRUE(s.system.contains(u"\"aufgaben_updates\":[{\"nummer\":0"_s));
    // The numbers in the work state start at 0 and are what aufgaben_updates in the answer refers
    // to, so they must follow the order of the tasks. Jan has no function and keeps an empty
    // column, and Anna's note gets a line of its own. The sentence about new meetings appears
    // because delta is set.
    EXPECT_EQ(s.user,
              u"Projekt: Neubau Nord\n\n"
              u"## Auftrag dieses Laufs\n"
              u"Erzeuge AUSSCHLIESSLICH diese JSON-Felder mit Inhalt: summary, risiken. Alle übrigen Felder als leere "
              u"Werte (\"\" bzw. []) zurückgeben.\n"
              u"Die beiliegenden Protokolle sind NUR die NEUEN Meetings seit der letzten Auswertung — schreibe die "
              u"Akte auf Basis des Ist-Stands fort, statt sie neu zu erfinden.\n\n"
              u"## Systemwissen (verbindlicher Kontext)\nBauherr ist die Stadt.\n\n"
              u"## Angehängte Dokumente (verbindlicher Kontext)\n\n### Dokument: Vertrag.pdf\nVertragstext\n\n"
              u"## Aktueller Stand (bitte aktualisieren, nicht verwerfen)\n\n"
              u"### Projektstand (Ist)\nStatus: Im Plan\n\nZusammenfassung: Drei Meetings\n\n"
              u"### Governance (Ist)\nLenkungskreis monatlich\n\n"
              u"### Beteiligte (Ist)\n- Anna Weber | PL | Nordlicht\n  Zusatzinfo: bevorzugt Mail\n"
              u"- Jan Kühn |  | Stadtwerke\n\n"
              u"### Risiko-Register (Ist — aktualisieren, nicht duplizieren)\n- [eingetreten] Lieferverzug (W3×A2)\n\n"
              u"### RACI (Ist)\n- Konzept | R: Anna | A: Jan | C:  | I: Team\n\n"
              u"### Arbeitsstand (nummeriert für aufgaben_updates; Status unveränderlich)\n"
              u"0. [milestone · abgenommen] Rohbau fertig (fällig 2026-03-03)\n1. [task · im Pool] Statik prüfen\n\n"
              u"## Protokolle der Meetings (chronologisch)\n\n## Meeting 1 — Jour fixe (2026-03-02)\nText"_s);
}

TEST_F(EvaluationTasks, AggregationOfABareProjectHasNoStateBlock)
{
    Project p;
    p.name = u"Leer"_s;
    // Text of nothing but blanks counts as empty here and drops its block, unlike in the triage,
    // where blank governance reads as maintained.
    p.governance = u" \t "_s;
    p.systemwissen = u"\n  \n"_s;
    antworten({u"{}"_s});
    // No sections are given, so the assignment lists all ten fields, and without delta the
    // sentence about new meetings is missing.
    warte(LLMClient().aggregateProject({.projekt = p, .meetingsMarkdown = u"M"_s}));
    EXPECT_EQ(gesendet().user,
              u"Projekt: Leer\n\n## Auftrag dieses Laufs\nErzeuge AUSSCHLIESSLICH diese JSON-Felder mit Inhalt: "
              u"status, summary, offene_topics, naechste_schritte, struktur, governance, beteiligte, raci, "
              u"milestones, risiken. Alle übrigen Felder als leere Werte (\"\" bzw. []) zurückgeben.\n\n"
              u"## Protokolle der Meetings (chronologisch)\n\nM"_s);
}

TEST_F(EvaluationTasks, DocumentsShareOneBudgetOfCharacters)
{
    Project p;
    p.name = u"Dok"_s;
    // "ä" as a and a combining diaeresis: one character of two units.
    const QString zeichen = u"a\u0308"_s;
    // The shared budget is 120,000 characters. A takes 100,000, B is cut to the remaining 20,000
    // and C gets nothing, not even its heading. Characters are counted as the reader sees them:
    // 20,000 of B are 40,000 units, whereas counting units would have left 10,000.
    p.dokumente = {dokument(u"A"_s, QString(u"x"_s).repeated(100'000)), dokument(u"B"_s, zeichen.repeated(50'000)),
                   dokument(u"C"_s, u"nie"_s)};
    antworten({u"{}"_s});
    warte(LLMClient().aggregateProject({.projekt = p, .meetingsMarkdown = QString()}));
    const QString user = gesendet().user;
    EXPECT_TRUE(user.contains(u"### Dokument: A\n"_s + QString(u"x"_s).repeated(100'000) + u"\n\n### Dokument: B\n"_s
                              + zeichen.repeated(20'000) + u"\n\n## Protokolle"_s));
    EXPECT_FALSE(user.contains(u"Dokument: C"_s));
}

TEST_F(EvaluationTasks, AggregationAnswerIsDecodedDroppingOnlyUnreadableEntries)
{
    // Each list holds one entry of the wrong type beside a good one: the number 7 among the steps,
    // the impact "hoch" and the task number "3" as a string. The code fence around the object must
    // not disturb the reading.
    antworten({u"```json\n{\"status\": \"Im Plan\", \"naechste_schritte\": [\"Angebot\", 7], "
              u"\"risiken\": [{\"titel\": \"Hoch\", \"auswirkung\": \"hoch\"}, {\"titel\": \"Wetter\", "
              u"\"wahrscheinlichkeit\": 2}], \"aufgaben_updates\": [{\"nummer\": \"3\"}, {\"nummer\": 1, "
              u"\"notiz_ergaenzung\": \"neu\"}]}\n```"_s});
    const ProjectAIResult r = warte(LLMClient().aggregateProject({.projekt = vollesProjekt()}));
    EXPECT_EQ(r.status, u"Im Plan"_s);
    ASSERT_EQ(r.naechsteSchritte.size(), 1u);
    // A step given as a plain string becomes an entry with that string as its title.
    EXPECT_EQ(r.naechsteSchritte[0].titel, u"Angebot"_s);
    // Fields missing in the answer stay unset, so they can be told apart from a value the model
    // really gave.
    EXPECT_EQ(r.risiken, (std::vector<AIRisiko>{{u"Wetter"_s, 2, std::nullopt, std::nullopt}}));
    EXPECT_EQ(r.aufgabenUpdates, (std::vector<AIAufgabenUpdate>{{1, std::nullopt, std::nullopt, u"neu"_s}}));
}

TEST_F(EvaluationTasks, UnreadableAggregationAnswerIsLoggedAndFailsWithBadJSON)
{
    // A list, a truncated object and plain prose. The triage answers such input with every area;
    // here there is no sensible fallback, so the task throws and the log keeps the answer.
    for (const QString& antwort : {u"[1, 2]"_s, u"{\"status\": \"Im Pl"_s, u"Keine Ahnung."_s}) {
        QFile::remove(Paths::dataFolder() + u"/ai-error.log"_s);
        antworten({antwort});
        const auto e = fehlerVon<AIError>(LLMClient().aggregateProject({.projekt = vollesProjekt()}));
        ASSERT_TRUE(e) << antwort.toStdString();
        EXPECT_EQ(*e, AIError::badJSON());
        EXPECT_TRUE(log().contains(u"] aggregateProject ("_s)) << antwort.toStdString();
        EXPECT_TRUE(log().contains(antwort));
    }
}

// The evaluation run as the project screen chains it: the answer's work-state
// numbers reach the tasks that were sent, although the project changed meanwhile.
TEST_F(EvaluationTasks, AggregationAnswerMergesIntoTheProjectAsItIsNow)
{
    // This copy is the state the numbers of the answer refer to, so it is kept until the merge.
    const Project gesendetesProjekt = vollesProjekt();
    antworten({u"{\"summary\": \"Neu\", \"aufgaben_updates\": [{\"nummer\": 1, \"titel\": \"Statik freigeben\"}]}"_s});
    const ProjectAIResult r = warte(LLMClient().aggregateProject({.projekt = gesendetesProjekt}));

    Project live = gesendetesProjekt;
    // The new task moves the others by one: number 1 was "Statik prüfen" when sent, but index 1 is
    // now "Rohbau fertig".
    live.aufgaben.insert(live.aufgaben.begin(), aufgabe(u"Inzwischen angelegt"_s));
    // The numbering comes from the project that was sent. Taken from the live one, number 1 would
    // rename the milestone.
    live.merge(r, gesendetesProjekt.arbeitsstandNummern(), {});
    ASSERT_EQ(live.aufgaben.size(), 3u);
    EXPECT_EQ(live.aufgaben[0].titel, u"Inzwischen angelegt"_s);
    EXPECT_EQ(live.aufgaben[1].titel, u"Rohbau fertig"_s);
    EXPECT_EQ(live.aufgaben[2].titel, u"Statik freigeben"_s);
    EXPECT_EQ(live.analysis->summary, u"Neu"_s);
}

} // namespace

namespace {

using kx::test::fehlerVon;

// OpenAI without a key is not configured: no task of the family sends anything.
TEST_F(EvaluationTasks, WithoutConfigurationNoTaskSendsAnything)
{
    // The address still points at the test server, so a request sent by mistake would arrive there
    // and fail the last check.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server.baseURL(), u"m"_s, QString()}));
    antworten({u"{}"_s});
    const Project p = vollesProjekt();
    // All four tasks run to their end before anything is checked, so the empty request list at the
    // end speaks for each of them.
    const std::optional<AIError> fehler[] = {
        fehlerVon<AIError>(LLMClient().triageProject({.projekt = p})),
        fehlerVon<AIError>(LLMClient().aggregateProject({.projekt = p})),
        fehlerVon<AIError>(LLMClient().statusReport({.projekt = p})),
        fehlerVon<AIError>(LLMClient().gateAnalyse({.projekt = p})),
    };
    for (const auto& e : fehler) {
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, AIError::notConfigured());
    }
    EXPECT_TRUE(server.anfragen().isEmpty());
}

} // namespace
