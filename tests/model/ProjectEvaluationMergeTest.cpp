/*
 * Checks Project::merge, which works the answer of a project evaluation into an existing project.
 * Small builders make the records, and the fixture passes answers on together with two tables that
 * translate the answer's task and meeting numbers into ids. The tests show what the user has
 * entered and keeps, what the answer may fill or replace, and what ends up as a suggestion in
 * p.vorschlaege instead of a direct change. Ids made during the merge are copied from the result
 * before whole records are compared.
 */
#include "model/Project.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

using Typ = PLVorschlag::Typ;
using Zustand = PLVorschlag::Zustand;

// Expected word for word in belegText wherever a suggestion has no usable quote.
const QString ohneZitat = QStringLiteral(
    "Ohne Zitat — aus der Gesamtschau mehrerer Meetings und der Wissensbasis abgeleitet, nicht aus einer einzelnen "
    "Aussage.");

Beteiligter person(const char* name, const char* funktion = "", const char* organisation = "")
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = QString::fromUtf8(name);
    b.funktion = QString::fromUtf8(funktion);
    b.organisation = QString::fromUtf8(organisation);
    return b;
}

RACIEintrag zeile(const char* aufgabe, const char* responsible = "")
{
    return RACIEintrag{QUuid::createUuid(), QString::fromUtf8(aufgabe), QString::fromUtf8(responsible), {}, {}, {}};
}

ProjektRisiko risiko(const char* titel)
{
    ProjektRisiko r;
    r.id = QUuid::createUuid();
    r.titel = QString::fromUtf8(titel);
    return r;
}

// The quote comes before the description here but after it in AISchritt. Both are strings, so a
// swap would compile and put the text into the wrong field.
AISchritt schritt(const char* titel, const char* zitat = "", std::optional<int> meeting = std::nullopt,
                  const char* beschreibung = "")
{
    return AISchritt{QString::fromUtf8(titel), QString::fromUtf8(beschreibung), QString::fromUtf8(zitat), meeting};
}


std::vector<QString> namen(const std::vector<Beteiligter>& liste)
{
    std::vector<QString> result;
    for (const Beteiligter& b : liste)
        result.push_back(b.name);
    return result;
}

std::vector<QString> raciAufgaben(const Project& p)
{
    std::vector<QString> result;
    for (const RACIEintrag& r : p.raci)
        result.push_back(r.aufgabe);
    return result;
}

// Reduces each suggestion to title and kind, in stored order. A suggestion made without a kind
// shows up with an empty second part.
std::vector<std::pair<QString, QString>> vorschlaege(const Project& p)
{
    std::vector<std::pair<QString, QString>> result;
    for (const PLVorschlag& v : p.vorschlaege)
        result.emplace_back(v.neuerTitel, v.neueArt);
    return result;
}

class ProjectEvaluationMergeTest : public PinnedClock {
protected:
    // With the tables left empty no task or meeting number resolves, so tests about numbers have
    // to pass one.
    void merge(const ProjectAIResult& ai, const std::map<qint64, QUuid>& aufgabenNummern = {},
               const std::map<qint64, QString>& meetingNummern = {})
    {
        p.merge(ai, aufgabenNummern, meetingNummern);
    }

    Project p;
};

} // namespace

TEST_F(ProjectEvaluationMergeTest, EmptyAnswerLeavesAnEmptyAnalysisAndAFreshStampOnly)
{
    p.name = "Neubau";
    p.governance = "Lenkungskreis";
    p.beteiligte = {person("Anna Weber")};
    p.raci = {zeile("Konzept"), zeile("Konzept")};
    p.aufgaben = {aufgabe("Fassade planen")};
    p.risiken = {risiko("Lieferverzug")};
    // Starts from a full copy, so everything but the analysis and its time stamp has to stay,
    // including the doubled matrix row.
    Project erwartet = p;
    erwartet.analysis = ProjectAnalysis{};
    erwartet.lastAnalyzedAt = now();

    merge({});
    EXPECT_EQ(p, erwartet);
}

TEST_F(ProjectEvaluationMergeTest, AnalysisPartsAreReplacedOnlyByNonEmptyAnswers)
{
    p.analysis = ProjectAnalysis{"Alt", "Alte Summe", {"Thema"}, {"Schritt"}, {"Phase"}};
    merge({.summary = "Neue Summe", .naechsteSchritte = {schritt("Eins"), schritt("  "), schritt("")}});
    // Step titles come over as received, empty ones included.
    EXPECT_EQ(p.analysis, (ProjectAnalysis{"Alt", "Neue Summe", {"Thema"}, {"Eins", "  ", ""}, {"Phase"}}));

    // Runs on the result of the first merge and fills the three parts that one left out. Summary
    // and steps, missing this time, keep their values; a list that is given replaces the old one
    // instead of being appended.
    merge({.status = "Neu", .offeneTopics = {"Frage"}, .struktur = {"P1", "P2"}});
    EXPECT_EQ(p.analysis, (ProjectAnalysis{"Neu", "Neue Summe", {"Frage"}, {"Eins", "  ", ""}, {"P1", "P2"}}));
}

// Blank means spaces and tabs here: a space followed by a tab keeps the old text, a lone line
// break replaces it. Accepted text is stored untrimmed, with its leading spaces and final line
// break.
TEST_F(ProjectEvaluationMergeTest, GovernanceIsReplacedWhenTheAnswerIsNotBlank)
{
    const struct {
        const char* antwort;
        const char* ergebnis;
    } faelle[] = {
        {"", "Alt"},
        {"   ", "Alt"},
        {" \t", "Alt"},
        {"\n", "\n"}, // line breaks are content
        {"  ## Neu\n", "  ## Neu\n"},
    };
    for (const auto& f : faelle) {
        p.governance = "Alt";
        merge({.governance = QString::fromUtf8(f.antwort)});
        EXPECT_EQ(p.governance, QString::fromUtf8(f.ergebnis)) << f.antwort;
    }
}

TEST_F(ProjectEvaluationMergeTest, ParticipantsAreCompletedOrAppendedNeverOverwritten)
{
    // Anna has a function but no organisation, so "PL" from the answer is ignored and "Stadtwerke"
    // is filled in. Notes and number are set so that the full comparison shows they survive.
    Beteiligter anna = person("Anna Müller", "Projektleitung");
    anna.notizen = "Kontakt über Sekretariat";
    anna.nummer = 3;
    p.beteiligte = {anna, person("Jan Kühn", " ", "")};

    // Kept in a variable because an appended participant keeps the id from the answer, which the
    // last check compares.
    const Beteiligter neuIn = person("Lena Roth", "Einkauf");
    // Seven entries lead to three new people. The first and fourth match existing participants,
    // the second "Lena Roth" matches the first one, and the blank name is dropped.
    merge({.beteiligte = {person("anna  MULLER", "PL", "Stadtwerke"), // case, diacritics and spacing match
                          person("Kühn Jan", "Bau"),                  // other word order: someone else
                          person("Jan Kuehn", "", "Baufirma"),        // no transliteration
                          person("Jan Kühn", "Bauleitung", "Baufirma"), neuIn, person("Lena Roth", "Vertrieb", "Süd"),
                          person("  ", "Geist")}});

    EXPECT_EQ(namen(p.beteiligte), (std::vector<QString>{"Anna Müller", "Jan Kühn", "Kühn Jan", "Jan Kuehn", "Lena Roth"}));
    Beteiligter annaDanach = anna;
    annaDanach.organisation = "Stadtwerke";
    EXPECT_EQ(p.beteiligte[0], annaDanach);
    EXPECT_EQ(p.beteiligte[1].funktion, " "); // a text of blanks is a value
    EXPECT_EQ(p.beteiligte[1].organisation, "Baufirma");
    // Named twice: added once as first read; the second only fills what is empty.
    Beteiligter lena = neuIn;
    lena.organisation = "Süd";
    EXPECT_EQ(p.beteiligte[4], lena);
}

// Rows are equivalent when their texts are equal apart from case and punctuation, or when one
// contains the other and the shorter has at least 16 characters. So "Datenmigration" with 14 does
// not replace the longer row, while "Schnittstellenkonzept" with 21 matches in both directions.
TEST_F(ProjectEvaluationMergeTest, RaciRowsOfTheAnswerReplaceOnlyEquivalentUserRows)
{
    const struct {
        const char* vorhanden;
        const char* antwort;
        bool gleich;
    } faelle[] = {
        {"Datenmigration durchführen", "Datenmigration", false}, // contained key of 14 characters
        {"Schnittstellenkonzept", "Schnittstellenkonzept Version 2", true}, // 21 characters
        {"Schnittstellenkonzept Version 2", "Schnittstellenkonzept", true},
        {"Abnahme-Protokoll", "abnahme protokoll", true},
        {"0123456789abcdef", "0123456789abcdef!x", true},  // 16 characters
        {"0123456789abcde", "0123456789abcdeX", false},   // 15 characters
    };
    for (const auto& f : faelle) {
        p.raci = {zeile(f.vorhanden)};
        merge({.raci = {zeile(f.antwort)}});
        const std::vector<QString> erwartet = f.gleich ? std::vector<QString>{QString::fromUtf8(f.antwort)}
                                                       : std::vector<QString>{QString::fromUtf8(f.antwort),
                                                                              QString::fromUtf8(f.vorhanden)};
        EXPECT_EQ(raciAufgaben(p), erwartet) << f.vorhanden << " / " << f.antwort;
    }
}

TEST_F(ProjectEvaluationMergeTest, RaciIsRebuiltAnswerRowsFirstThenUncoveredUserRows)
{
    p.raci = {zeile("Betrieb", "Alt"), zeile("Konzept", "Alt"), zeile("Schulung", "Alt"), zeile("", "leer")};
    // "KONZEPT" repeats the first row of the answer and is dropped, so responsible becomes "Neu"
    // and not "doppelt". The blank row is dropped too, but the user's own row with an empty task
    // is kept.
    merge({.raci = {zeile("konzept", "Neu"), zeile("Rollout", "Neu"), zeile("KONZEPT", "doppelt"), zeile(" \t", "blank")}});
    EXPECT_EQ(raciAufgaben(p), (std::vector<QString>{"konzept", "Rollout", "Betrieb", "Schulung", ""}));
    EXPECT_EQ(p.raci[0].responsible, "Neu");

    // Without answer rows the matrix stays exactly as it was, duplicates included.
    p.raci = {zeile("Konzept"), zeile("Konzept")};
    const auto vorher = p.raci;
    merge({});
    EXPECT_EQ(p.raci, vorher);
}

// An update holds number, title, date and note. A missing or blank part leaves its field alone, as
// does a date that can't be read: "Mitte Juli" keeps 1 May 2026. The two updates to task 1 add a
// note line each, in the order given and stamped with the day of the pinned clock. Numbers 3 and
// -1 and a missing number reach no task.
TEST_F(ProjectEvaluationMergeTest, TaskUpdatesChangeTitleDueDateAndNotesOnly)
{
    p.aufgaben = {aufgabe("Erste", ProjektAufgabe::Status::inTest), aufgabe("Zweite"), aufgabe("Dritte")};
    p.aufgaben[0].faellig = tag(2026, 5, 1);
    p.aufgaben[1].notizen = "Alt";
    const ProjektAufgabe ersteVorher = p.aufgaben[0];

    p.merge({.aufgabenUpdates = {
               {0, std::nullopt, "Mitte Juli", std::nullopt},         // neither title nor date
               {0, "  ", std::nullopt, " \n "},                     // blank title and note
               {1, "\tNeuer Titel ", "2026-07-15", "  Termin verschoben\n"},
               {1, std::nullopt, std::nullopt, "Zweite Zeile"},
               {2, std::nullopt, std::nullopt, "Erste Zeile"},
               {3, "Außerhalb", std::nullopt, std::nullopt},
               {-1, "Negativ", std::nullopt, std::nullopt},
               {std::nullopt, "Ohne Nummer", std::nullopt, std::nullopt},
           }},
            p.arbeitsstandNummern(), {});

    EXPECT_EQ(p.aufgaben[0], ersteVorher);
    EXPECT_EQ(p.aufgaben[1].titel, "Neuer Titel");
    EXPECT_EQ(p.aufgaben[1].faellig, tag(2026, 7, 15));
    EXPECT_EQ(p.aufgaben[1].notizen, "Alt\nUpdate 2026-03-05: Termin verschoben\nUpdate 2026-03-05: Zweite Zeile");
    EXPECT_EQ(p.aufgaben[2].notizen, "Update 2026-03-05: Erste Zeile");
    EXPECT_EQ(titel(p), (std::vector<QString>{"Erste", "Neuer Titel", "Dritte"}));
}

TEST_F(ProjectEvaluationMergeTest, TaskNumbersGoThroughTheTableWhenOneIsGiven)
{
    p.aufgaben = {aufgabe("Erste"), aufgabe("Zweite")};
    // Number 0 leads to the second task, so a lookup by position would retitle the wrong one.
    // Number 1 leads to an id no task has and 5 is not in the table; both updates are dropped.
    const std::map<qint64, QUuid> nummern{{0, p.aufgaben[1].id}, {1, QUuid::createUuid()}};
    merge({.aufgabenUpdates = {{0, "Über Tabelle", std::nullopt, std::nullopt},
                               {1, "Unbekannte Kennung", std::nullopt, std::nullopt},
                               {5, "Nicht in der Tabelle", std::nullopt, std::nullopt}}},
          nummern);
    EXPECT_EQ(titel(p), (std::vector<QString>{"Erste", "Über Tabelle"}));
}

// The answer's numbers name the tasks of the state that was sent. Tasks
// added, moved or removed while the answer was pending never receive an
// update meant for another, and nothing of a task is lost on the way.
TEST_F(ProjectEvaluationMergeTest, TaskNumbersLeadToTheTasksThatWereSent)
{
    enum class Aenderung { keine, vorneEingefuegt, gesendeteGeloescht, nichtsGesendet };
    const struct {
        const char* name;
        Aenderung aenderung;
        qint64 nummer;
        std::vector<QString> titelDanach;
    } faelle[] = {
        {"unverändert", Aenderung::keine, 1, {"Erste", "Neu"}},
        {"davor eingefügt", Aenderung::vorneEingefuegt, 1, {"Eingeschoben", "Erste", "Neu"}},
        {"gesendete gelöscht", Aenderung::gesendeteGeloescht, 1, {"Erste"}},
        {"außerhalb des Gesendeten", Aenderung::keine, 2, {"Erste", "Zweite"}},
        {"negativ", Aenderung::keine, -1, {"Erste", "Zweite"}},
        {"nichts gesendet", Aenderung::nichtsGesendet, 0, {"Erste", "Zweite"}},
    };
    for (const auto& f : faelle) {
        p = Project{};
        p.aufgaben = {aufgabe("Erste"), aufgabe("Zweite")};
        // Gives the task something that would be lost if an update replaced the task instead of
        // changing its title.
        p.aufgaben[1].taetigkeiten = {buchung(2.5)};
        p.aufgaben[1].dokumente = {dokument("Plan.pdf")};
        // Numbers are fixed before the list changes. After the insertion "Zweite" sits at position
        // 2, yet number 1 still leads to it; after the deletion number 1 leads to no task, and
        // "Erste" is left alone.
        const std::map<qint64, QUuid> gesendet =
            f.aenderung == Aenderung::nichtsGesendet ? std::map<qint64, QUuid>{} : p.arbeitsstandNummern();
        if (f.aenderung == Aenderung::vorneEingefuegt)
            p.aufgaben.insert(p.aufgaben.begin(), aufgabe("Eingeschoben"));
        if (f.aenderung == Aenderung::gesendeteGeloescht)
            p.removeAufgabe(p.aufgaben[1].id);
        // Saved after the change and before the merge, so the comparison shows the effect of the
        // merge alone.
        const Project vorher = p;

        merge({.aufgabenUpdates = {{f.nummer, "Neu", std::nullopt, std::nullopt}}}, gesendet);
        EXPECT_EQ(titel(p), f.titelDanach) << f.name;
        ASSERT_EQ(p.aufgaben.size(), vorher.aufgaben.size()) << f.name;
        for (std::size_t i = 0; i < p.aufgaben.size(); ++i) {
            EXPECT_EQ(p.aufgaben[i].id, vorher.aufgaben[i].id) << f.name;
            EXPECT_EQ(p.aufgaben[i].taetigkeiten, vorher.aufgaben[i].taetigkeiten) << f.name;
            EXPECT_EQ(p.aufgaben[i].dokumente, vorher.aufgaben[i].dokumente) << f.name;
        }
    }
}

TEST_F(ProjectEvaluationMergeTest, NextStepCarriesItsQuoteAndResolvedMeeting)
{
    // Meeting number 2 resolves to the session id stored as evidence. Title, quote and description
    // lose their surrounding blanks, tabs and line breaks on the way.
    const std::map<qint64, QString> meetings{{2, "20260804-090506"}};
    merge({.naechsteSchritte = {schritt("  Angebot schreiben\t", " Das Angebot muss raus.\n", 2, "\n Details \n")}}, {},
          meetings);

    ASSERT_EQ(p.vorschlaege.size(), 1u);
    PLVorschlag erwartet;
    // The id is made during the merge, so it is copied here and checked at the end for not being
    // null.
    erwartet.id = p.vorschlaege[0].id;
    erwartet.quelle = "ki";
    erwartet.quelleLabel = "Projektauswertung";
    erwartet.typ = Typ::neuerTask;
    erwartet.beschreibung = "Details";
    erwartet.belegText = "Das Angebot muss raus.";
    erwartet.belegSessionId = "20260804-090506";
    erwartet.neuerTitel = "Angebot schreiben";
    erwartet.neueArt = "task";
    erwartet.zustand = Zustand::offen;
    erwartet.erstelltAm = now();
    EXPECT_EQ(p.vorschlaege[0], erwartet);
    EXPECT_FALSE(erwartet.id.isNull());
}

TEST_F(ProjectEvaluationMergeTest, EvidenceOfANextStep)
{
    const std::map<qint64, QString> meetings{{2, "m-2"}};
    // A null beleg stands for the standard sentence. A step without a description uses its title.
    // A blank quote counts as none and drops the meeting too, although 2 is in the table; the
    // unknown number 9 loses the meeting but keeps the quote.
    const struct {
        AISchritt schritt;
        const char* beschreibung;
        const char* beleg;
        std::optional<QString> sitzung;
    } faelle[] = {
        {schritt("Mit Zitat", "Gesagt.", 2), "Mit Zitat", "Gesagt.", QString("m-2")},
        {schritt("Leeres Zitat", " \n", 2), "Leeres Zitat", nullptr, std::nullopt},
        {schritt("Fremde Nummer", "Gesagt.", 9), "Fremde Nummer", "Gesagt.", std::nullopt},
        {schritt("Ohne Nummer", "Gesagt."), "Ohne Nummer", "Gesagt.", std::nullopt},
    };
    for (const auto& f : faelle) {
        p = Project{};
        merge({.naechsteSchritte = {f.schritt}}, {}, meetings);
        ASSERT_EQ(p.vorschlaege.size(), 1u) << f.beschreibung;
        const PLVorschlag& v = p.vorschlaege[0];
        EXPECT_EQ(v.beschreibung, QString::fromUtf8(f.beschreibung));
        EXPECT_EQ(v.belegText, f.beleg ? QString::fromUtf8(f.beleg) : ohneZitat) << f.beschreibung;
        EXPECT_EQ(v.belegSessionId, f.sitzung) << f.beschreibung;
    }
}

TEST_F(ProjectEvaluationMergeTest, ProposalsAlreadyKnownOrPendingAreDropped)
{
    p.aufgaben = {aufgabe("Fassade planen", ProjektAufgabe::Status::abgenommen), aufgabe("Alt")};
    PLVorschlag abgelehnt;
    abgelehnt.id = QUuid::createUuid();
    abgelehnt.typ = Typ::neuerTask;
    abgelehnt.neuerTitel = "Budget klären";
    // A rejected suggestion stays in the list but does not keep the same title from being
    // suggested as an open topic.
    abgelehnt.zustand = Zustand::abgelehnt;
    p.vorschlaege = {abgelehnt};

    // Topics are added first, then steps, then milestones. The first topic matches the accepted
    // task despite case and punctuation. The step "Vertrag prüfen" meets the topic added just
    // before, "Budget klaren" matches "Budget klären" without its umlaut, and the milestone
    // "Lieferant wählen" meets the step. Entries with a missing or blank title give no suggestion.
    merge({.offeneTopics = {"fassade, PLANEN!", "Budget klären", "  ", "Vertrag prüfen"},
           .naechsteSchritte = {schritt("Vertrag prüfen"), schritt("Budget klaren"), schritt("Neu benannt"),
                                schritt("Lieferant wählen")},
           .milestones = {{"Lieferant wählen", std::nullopt}, {std::nullopt, "2026-06-30"}, {" ", std::nullopt},
                          {"Rohbau fertig", std::nullopt}},
           .aufgabenUpdates = {{1, "Neu benannt", std::nullopt, std::nullopt}}},
          p.arbeitsstandNummern());

    // A retitled task is already known to the steps; a suggestion made
    // earlier in the same run is pending for the later kinds.
    EXPECT_EQ(vorschlaege(p), (std::vector<std::pair<QString, QString>>{{"Budget klären", ""},
                                                                        {"Budget klären", "topic"},
                                                                        {"Vertrag prüfen", "topic"},
                                                                        {"Lieferant wählen", "task"},
                                                                        {"Rohbau fertig", "milestone"}}));
    // An open topic keeps its text as received, and has no quote.
    EXPECT_EQ(p.vorschlaege[1].beschreibung, "Budget klären");
    EXPECT_EQ(p.vorschlaege[1].belegText, ohneZitat);
}

TEST_F(ProjectEvaluationMergeTest, MilestoneIsDueOnItsDayWhenTheDateReads)
{
    // "Ende Juni" and a missing date still give a suggestion, just without a due date. The trimmed
    // title serves as the description as well.
    merge({.milestones = {{" Konzept abgenommen ", "2026-06-30"}, {"Rohbau fertig", "Ende Juni"},
                          {"Dach dicht", std::nullopt}}});
    ASSERT_EQ(p.vorschlaege.size(), 3u);
    EXPECT_EQ(p.vorschlaege[0].neuerTitel, "Konzept abgenommen");
    EXPECT_EQ(p.vorschlaege[0].beschreibung, "Konzept abgenommen");
    EXPECT_EQ(p.vorschlaege[0].belegText, ohneZitat);
    EXPECT_EQ(p.vorschlaege[0].faellig, tag(2026, 6, 30));
    EXPECT_EQ(p.vorschlaege[1].faellig, std::nullopt);
    EXPECT_EQ(p.vorschlaege[2].faellig, std::nullopt);
}

TEST_F(ProjectEvaluationMergeTest, RisksAreAddedClampedAndOnlyOnce)
{
    p.risiken = {risiko("Lieferverzug Fassade")};
    // A closed risk still counts as known, so the answer's version of it is not added again.
    p.risiken[0].status = ProjektRisiko::RisikoStatus::geschlossen;
    // Both ratings are limited to 1 to 3, so 5 becomes 3 and 0 becomes 1; a missing one becomes 2.
    // The repeated "personalengpass!" with 1 and 1 neither adds a risk nor changes the first.
    // Entries with a missing or blank title are dropped, which leaves one old and two new risks.
    merge({.risiken = {{" Personalengpass ", 5, 0, "Springer einplanen"},
                       {"Wetter", std::nullopt, std::nullopt, std::nullopt},
                       {"personalengpass!", 1, 1, std::nullopt}, // equivalent to the first of this answer
                       {"lieferverzug, fassade", 3, 3, std::nullopt},
                       {std::nullopt, 3, 3, "ohne Titel"},
                       {"\t", 3, 3, std::nullopt}}});

    ASSERT_EQ(p.risiken.size(), 3u);
    // Fields not set below have to keep the defaults of ProjektRisiko, the status among them.
    ProjektRisiko erwartet;
    erwartet.id = p.risiken[1].id;
    erwartet.titel = "Personalengpass";
    erwartet.wahrscheinlichkeit = 3;
    erwartet.auswirkung = 1;
    erwartet.gegenmassnahme = "Springer einplanen";
    erwartet.quelle = "KI";
    EXPECT_EQ(p.risiken[1], erwartet);
    EXPECT_FALSE(erwartet.id.isNull());
    EXPECT_EQ(p.risiken[2].titel, "Wetter");
    EXPECT_EQ(p.risiken[2].wahrscheinlichkeit, 2);
    EXPECT_EQ(p.risiken[2].auswirkung, 2);
    EXPECT_EQ(p.risiken[2].gegenmassnahme, "");
}
