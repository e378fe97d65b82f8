/*
 * Checks how the structured answer of an LLM is read from JSON into a ProjectAIResult, from a
 * complete answer down to one with nothing usable. Reading is tolerant in layers: a key with the
 * wrong type gives an empty value, a bad element costs its list only that element, and a top level
 * that is no object gives no result at all. How strict an element is depends on its kind: a step
 * given as an object survives mistyped fields, while a milestone, risk or task update with one is
 * dropped whole. Expected lists are compared as complete vectors, so order and number of elements
 * count too.
 */
#include "model/ProjectAIResult.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

// Reduces steps to their titles in the order given, so a test about which steps survive need not
// spell out their other fields.
std::vector<QString> titel(const std::vector<AISchritt>& schritte)
{
    std::vector<QString> result;
    for (const AISchritt& s : schritte)
        result.push_back(s.titel);
    return result;
}

} // namespace

TEST(ProjectAIResultTest, ReadsEveryFieldOfAFullAnswer)
{
    const auto r = decodeObject<ProjectAIResult>(R"({
        "status": "Im Plan", "summary": "Drei Meetings",
        "offene_topics": ["Budget klären"],
        "naechste_schritte": [{"titel": "Angebot schreiben", "beschreibung": "bis Freitag",
                               "zitat": "Das Angebot muss raus.", "meeting": 2}],
        "struktur": ["Phase 1"], "governance": "## Lenkungskreis",
        "beteiligte": [{"name": "Anna Weber", "funktion": "PL", "organisation": "Nordlicht"}],
        "raci": [{"aufgabe": "Konzept", "responsible": "Anna", "accountable": "Jan", "consulted": "", "informed": "Team"}],
        "milestones": [{"titel": "Konzept abgenommen", "datum": "2026-06-30"}],
        "risiken": [{"titel": "Lieferverzug", "wahrscheinlichkeit": 3, "auswirkung": 2, "gegenmassnahme": "Puffer"}],
        "aufgaben_updates": [{"nummer": 0, "titel": null, "datum": "2026-07-01", "notiz_ergaenzung": "neu"}]
    })");
    EXPECT_EQ(r.status, "Im Plan");
    EXPECT_EQ(r.summary, "Drei Meetings");
    EXPECT_EQ(r.offeneTopics, std::vector<QString>{"Budget klären"});
    EXPECT_EQ(r.naechsteSchritte,
              (std::vector<AISchritt>{{"Angebot schreiben", "bis Freitag", "Das Angebot muss raus.", 2}}));
    EXPECT_EQ(r.struktur, std::vector<QString>{"Phase 1"});
    EXPECT_EQ(r.governance, "## Lenkungskreis");
    ASSERT_EQ(r.beteiligte.size(), 1u);
    EXPECT_EQ(r.beteiligte[0].name, "Anna Weber");
    EXPECT_EQ(r.beteiligte[0].organisation, "Nordlicht");
    EXPECT_FALSE(r.beteiligte[0].id.isNull()); // a missing id becomes a fresh one
    ASSERT_EQ(r.raci.size(), 1u);
    EXPECT_EQ(r.raci[0].accountable, "Jan");
    EXPECT_EQ(r.milestones, (std::vector<AIMilestone>{{"Konzept abgenommen", "2026-06-30"}}));
    EXPECT_EQ(r.risiken, (std::vector<AIRisiko>{{"Lieferverzug", 3, 2, "Puffer"}}));
    // The number 0 is kept as a real value and not taken for a missing one, while the null title
    // becomes an empty optional.
    EXPECT_EQ(r.aufgabenUpdates, (std::vector<AIAufgabenUpdate>{{0, std::nullopt, "2026-07-01", "neu"}}));
}

TEST(ProjectAIResultTest, StepsComeAsPlainTextsOrAsObjects)
{
    const auto alt = decodeObject<ProjectAIResult>(R"({"naechste_schritte": ["Angebot schreiben", "Termin planen"]})");
    // A plain text becomes the title; description and quote stay empty and the meeting has no
    // value.
    EXPECT_EQ(alt.naechsteSchritte,
              (std::vector<AISchritt>{{"Angebot schreiben", "", "", std::nullopt}, {"Termin planen", "", "", std::nullopt}}));

    // Object fields of the wrong type are empty; a meeting must be a whole number.
    const auto gemischt = decodeObject<ProjectAIResult>(R"({"naechste_schritte": [
        "Alt", {"titel": 5, "beschreibung": null, "zitat": ["x"], "meeting": "2"},
        {"titel": "Bruch", "meeting": 2.5}, {"titel": "Leer"}]})");
    // All four steps stay, even the one whose every field has the wrong type. Neither the text "2"
    // nor 2.5 yields a meeting number: nothing is converted or rounded.
    EXPECT_EQ(gemischt.naechsteSchritte,
              (std::vector<AISchritt>{{"Alt", "", "", std::nullopt},
                                      {"", "", "", std::nullopt},
                                      {"Bruch", "", "", std::nullopt},
                                      {"Leer", "", "", std::nullopt}}));
}

// A number, array or null among the steps, and a proposal with a value of
// the wrong type, lose only that element: one bad entry of an LLM answer
// must not cost the good ones.
TEST(ProjectAIResultTest, UnreadableElementsAreDroppedAndTheRestKept)
{
    const auto r = decodeObject<ProjectAIResult>(R"({
        "naechste_schritte": ["Eins", 7, ["Zwei"], null, {"titel": "Drei"}],
        "beteiligte": [null, {"name": "Anna"}],
        "milestones": [{"titel": 3}, {"titel": "M", "datum": null}, "Text"],
        "risiken": [{"titel": "Hoch", "wahrscheinlichkeit": "hoch"}, {"titel": "Ok", "auswirkung": null}],
        "aufgaben_updates": [{"nummer": "3"}, {"nummer": 1.5}, {"nummer": 4, "notiz_ergaenzung": 2}, {"nummer": 5}]
    })");
    // Only a text or an object can be a step, so 7, the array around "Zwei" and null disappear
    // without leaving gaps.
    EXPECT_EQ(titel(r.naechsteSchritte), (std::vector<QString>{"Eins", "Drei"}));
    ASSERT_EQ(r.beteiligte.size(), 1u);
    EXPECT_EQ(r.beteiligte[0].name, "Anna");
    // A title of 3 rules out the first milestone and a bare text is no milestone, unlike with
    // steps. The null date in the second counts as absent, not as mistyped.
    EXPECT_EQ(r.milestones, (std::vector<AIMilestone>{{"M", std::nullopt}}));
    // "hoch" where a number belongs drops the whole risk, although its title was readable.
    EXPECT_EQ(r.risiken, (std::vector<AIRisiko>{{"Ok", std::nullopt, std::nullopt, std::nullopt}}));
    // Of the four updates only number 5 remains: "3" is text, 1.5 is not whole, and number 4 fails
    // because its note is a number.
    EXPECT_EQ(r.aufgabenUpdates, (std::vector<AIAufgabenUpdate>{{5, std::nullopt, std::nullopt, std::nullopt}}));
}

TEST(ProjectAIResultTest, MissingOrMistypedKeysGiveEmptyValues)
{
    for (const char* json : {"{}", R"({"status": 1, "summary": null, "offene_topics": "x", "naechste_schritte": {},
                                      "struktur": 3, "governance": [], "beteiligte": "Anna", "raci": {},
                                      "milestones": 1, "risiken": "r", "aufgaben_updates": null})"}) {
        // Comparing with a default-constructed result covers every field that takes part in its
        // equality, whichever of them the JSON mistypes.
        EXPECT_EQ(decodeObject<ProjectAIResult>(json), ProjectAIResult{}) << json;
    }
    // A top level that is no object is no answer.
    EXPECT_FALSE(decode<ProjectAIResult>(R"([{"status": "x"}])"));
    // A bare JSON string is refused even though its text matches a known key.
    EXPECT_FALSE(decode<ProjectAIResult>(R"("status")"));
}
