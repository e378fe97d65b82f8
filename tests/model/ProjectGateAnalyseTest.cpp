/*
 * Tests how the answer of a gate analysis is applied to a Project. gateAnalyseStand records which
 * tasks and gates were sent and under which numbers; the JSON answer is decoded into a
 * GateAnalyseResult, and applyGateAnalyse combines both to update gates, link tasks and add
 * suggestions. The numbers in an answer refer to that recorded state, so it has to be taken before
 * the Project changes. The fixture records it at the end of SetUp, and the table tests call SetUp
 * again for each row.
 */
#include "model/Project.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"

#include <functional>

using namespace kx;
using namespace kx::testing_records;

namespace {

using Status = ProjektAufgabe::Status;


// Every call creates a new id, so ids noted before a repeated SetUp no longer match any gate.
ProjektGate gate(const char* name, qint64 reihenfolge)
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = QString::fromUtf8(name);
    g.reihenfolge = reihenfolge;
    return g;
}

// Joins name and reihenfolge in stored order, for example "Konzept@0", so one comparison covers
// names, numbering and the order of the list.
std::vector<QString> gateNamen(const Project& p)
{
    std::vector<QString> result;
    for (const ProjektGate& g : p.gates)
        result.push_back(g.name + u'@' + QString::number(g.reihenfolge));
    return result;
}

// Stored out of order: "Umsetzung" comes second by reihenfolge. "Konzept"
// is released, numbered and budgeted. Of the tasks, the accepted one and the
// blank one are not sent; the others are entries 0, 1 and 2.
class ProjectGateAnalyseTest : public PinnedClock {
public: // the case tables check through a reference to the fixture
    void SetUp() override
    {
        PinnedClock::SetUp();
        // Needed because the table tests run SetUp several times on the same fixture; without it
        // the previous row's changes, such as its suggestions, would remain.
        p = Project{};
        ProjektGate konzept = gate("Konzept", 0);
        // Release, number and budget are values the answer must not touch; the tests compare them
        // after applying it.
        konzept.freigegeben = true;
        konzept.nummer = 4;
        konzept.budgetPT = 12;
        konzept.zweck = "Alt";
        konzept.kriterien = {"Alt-Kriterium"};
        konzept.zieldatum = tag(2026, 4, 1);
        p.gates = {gate("Umsetzung", 1), konzept};
        p.aufgaben = {aufgabe("Entwurf"), aufgabe("Fertig", Status::abgenommen), aufgabe("Bau"), aufgabe(" \t"),
                      aufgabe("Extra")};
        // Bau starts out linked and carries a booking and a document, so tests can tell a kept
        // link from a cleared one and see that its contents survive.
        p.aufgaben[2].gateId = umsetzung().id;
        p.aufgaben[2].taetigkeiten = {buchung(3)};
        p.aufgaben[2].dokumente = {dokument("Statik.pdf")};
        // Must come last, since it records the ids of the tasks and gates set up above.
        gesendet = p.gateAnalyseStand();
    }

    // Holds only until an answer is applied, because that sorts the stored gates by reihenfolge
    // and moves Konzept to the front.
    const ProjektGate& umsetzung() const { return p.gates[0]; }
    const ProjektAufgabe& task(const char* titel) const
    {
        const auto it = std::ranges::find(p.aufgaben, QString::fromUtf8(titel), &ProjektAufgabe::titel);
        EXPECT_NE(it, p.aufgaben.end()) << titel;
        return *it;
    }
    // Returns nullptr when no gate has exactly this name. The pointer leads into p.gates and is
    // not to be kept across changes to that list.
    const ProjektGate* gateNamens(const char* name) const
    {
        const auto it = std::ranges::find(p.gates, QString::fromUtf8(name), &ProjektGate::name);
        return it == p.gates.end() ? nullptr : &*it;
    }
    std::optional<QUuid> gateVon(const char* titel) const { return task(titel).gateId; }
    std::optional<QUuid> idVon(const char* name) const
    {
        const ProjektGate* g = gateNamens(name);
        return g ? std::optional(g->id) : std::nullopt;
    }

    // Uses the state recorded in SetUp and not a fresh one, so a test can alter p first to imitate
    // changes made while the answer was pending.
    void anwenden(const char* json) { p.applyGateAnalyse(decodeObject<GateAnalyseResult>(json), gesendet); }

    Project p;
    GateAnalyseStand gesendet;
};

} // namespace

TEST_F(ProjectGateAnalyseTest, SentStateNumbersOpenTitledEntriesAndTheGateOrder)
{
    ASSERT_EQ(gesendet.offene.size(), 3u);
    // The numbers run without gaps over the sent tasks: 0, 1 and 2 stand for positions 0, 2 and 4
    // in p.aufgaben.
    EXPECT_EQ(gesendet.offene[0].index, 0);
    EXPECT_EQ(gesendet.offene[0].eintrag.titel, "Entwurf");
    EXPECT_EQ(gesendet.offene[1].eintrag.titel, "Bau");
    EXPECT_EQ(gesendet.offene[2].index, 2);
    EXPECT_EQ(gesendet.offene[2].eintrag.titel, "Extra");
    // Gates are numbered by reihenfolge, not by storage: number 0 is Konzept, stored second.
    EXPECT_EQ(gesendet.gates, (std::vector<QUuid>{p.gates[1].id, p.gates[0].id}));
    EXPECT_EQ(gesendet.quellen(), (std::map<qint64, QUuid>{{0, p.aufgaben[0].id}, {1, p.aufgaben[2].id},
                                                           {2, p.aufgaben[4].id}}));
}

TEST_F(ProjectGateAnalyseTest, AnswerDecodesLenientlyDroppingOnlyUnreadableEntries)
{
    const GateAnalyseResult r = decodeObject<GateAnalyseResult>(R"({
        "gates": [
            {"nummer": 0, "name": "G1", "zweck": "Freigabe", "zieldatum": null, "kriterien": ["A", 3, "B"],
             "items": ["3", 1], "fehlend": [{"art": "task", "titel": 5}, {"art": "milestone", "titel": "M", "datum": "2026-05-01"}, 7],
             "extra": true},
            {"nummer": "1", "name": "Text statt Zahl"},
            {"name": "G3", "items": "0"},
            {"name": "G4"}
        ],
        "ohne_gate": [2, "3", null, 4]})");
    // One bad value inside a list loses only that value; a bad field of an
    // entry loses only that entry.
    ASSERT_EQ(r.gates.size(), 2u);
    // What is left of the first entry: the number 3 drops out of the criteria, the text "3" out of
    // the items, and the entry with a numeric title and the bare 7 out of the missing items. The
    // unknown field is ignored.
    GateEntry erstes;
    erstes.nummer = 0;
    erstes.name = "G1";
    erstes.zweck = "Freigabe";
    erstes.kriterien = std::vector<QString>{"A", "B"};
    erstes.items = std::vector<qint64>{1};
    erstes.fehlend = std::vector<GateFehlend>{{"milestone", "M", "2026-05-01"}};
    EXPECT_EQ(r.gates[0], erstes);
    // The second and third entries are gone because a text stands where a number or a list is
    // expected.
    EXPECT_EQ(r.gates[1].name, "G4");
    // A list that was not given stays nullopt, which is distinct from an empty one.
    EXPECT_EQ(r.gates[1].items, std::nullopt);
    EXPECT_EQ(r.ohneGate, (std::vector<qint64>{2, 4}));

    EXPECT_EQ(decodeObject<GateAnalyseResult>("{}"), GateAnalyseResult{});
    // A wrong type at the top level costs only that field and leaves its default, whereas an array
    // in place of the object makes decoding fail.
    EXPECT_EQ(decodeObject<GateAnalyseResult>(R"({"gates": {"name": "x"}, "ohne_gate": "1"})"), GateAnalyseResult{});
    EXPECT_FALSE(decode<GateAnalyseResult>(R"([{"gates": []}])"));
}

TEST_F(ProjectGateAnalyseTest, GatesAreResolvedUpdatedAndOrdered)
{
    // The checks capture these two by reference, so they see the values the loop stores for the
    // current row.
    ProjektGate konzeptVorher;
    ProjektGate umsetzungVorher;
    const struct {
        const char* name;
        const char* antwort;
        std::vector<QString> gates;
        std::function<void(const ProjectGateAnalyseTest&)> pruefen;
    } faelle[] = {
        {"Nummer 1 ist das zweite Gate der Reihenfolge",
         R"({"gates": [{"nummer": 1, "name": " Realisierung\t", "zweck": "", "kriterien": [], "zieldatum": "bald"}]})",
         {"Realisierung@0", "Konzept@1"},
         [&](const ProjectGateAnalyseTest& t) {
             const ProjektGate& g = t.p.gates[0];
             EXPECT_EQ(g.id, umsetzungVorher.id);
             EXPECT_EQ(g.zweck, "");
             EXPECT_EQ(g.kriterien, umsetzungVorher.kriterien);
             // Released, numbered and budgeted stays as it was, even when left out.
             ProjektGate konzept = konzeptVorher;
             // Konzept is missing from the answer, so it moves behind the listed gate, from 0 to
             // 1. Comparing the whole record shows that nothing else changed.
             konzept.reihenfolge = 1;
             EXPECT_EQ(t.p.gates[1], konzept);
         }},
        {"Gate behält Freigabe, Nummer und Budget; Datum nur wenn lesbar",
         R"({"gates": [{"nummer": 0, "zweck": "Neu", "kriterien": ["K1", "K2"], "zieldatum": "2026-05-15"},
                       {"nummer": 1, "zieldatum": null}]})",
         {"Konzept@0", "Umsetzung@1"},
         [&](const ProjectGateAnalyseTest& t) {
             // The entry names three fields, and only these may differ. With no name given, the
             // gate keeps its old one.
             ProjektGate konzept = konzeptVorher;
             konzept.zweck = "Neu";
             konzept.kriterien = {"K1", "K2"};
             konzept.zieldatum = tag(2026, 5, 15);
             EXPECT_EQ(t.p.gates[0], konzept);
         }},
        {"Nummer außerhalb, Name trifft ohne Groß-/Kleinschreibung",
         R"({"gates": [{"name": "Neu"}, {"nummer": 7, "name": "  kONZEPT "}]})",
         {"Neu@0", "kONZEPT@1", "Umsetzung@2"},
         [&](const ProjectGateAnalyseTest& t) {
             // Number 7 was never sent, so the name decides. It is trimmed and compared without
             // regard to case, and the gate then takes over the answer's spelling.
             EXPECT_EQ(t.p.gates[1].id, konzeptVorher.id);
             EXPECT_TRUE(t.p.gates[1].freigegeben);
             // A name that matches no gate creates one, with its own id but without a number or
             // release.
             EXPECT_FALSE(t.p.gates[0].id.isNull());
             EXPECT_EQ(t.p.gates[0].nummer, 0);
             EXPECT_FALSE(t.p.gates[0].freigegeben);
         }},
        {"ohne Nummer und Namen wird nichts angewandt",
         R"({"gates": [{"nummer": -1, "name": "  ", "items": [0], "fehlend": [{"titel": "Prüfen"}]}, {"items": [1]}]})",
         {"Konzept@0", "Umsetzung@1"},
         [&](const ProjectGateAnalyseTest& t) {
             // An entry that leads to no gate is dropped together with its items and missing
             // items. Bau keeps its old link, since nothing valid mentions it.
             EXPECT_EQ(t.gateVon("Entwurf"), std::nullopt);
             EXPECT_EQ(t.gateVon("Bau"), umsetzungVorher.id);
             EXPECT_TRUE(t.p.vorschlaege.empty());
         }},
        {"dasselbe Gate zweimal: der erste Eintrag gilt",
         R"({"gates": [{"nummer": 0, "name": "Erster"}, {"name": "Konzept", "items": [0]}, {"nummer": 1}]})",
         {"Erster@0", "Umsetzung@2"},
         [&](const ProjectGateAnalyseTest& t) { EXPECT_EQ(t.gateVon("Entwurf"), std::nullopt); }},
    };
    // In the last row the name "Konzept" still finds the gate that the first entry renamed to
    // "Erster", so that second entry is dropped with its items and creates no new gate. Umsetzung,
    // third in the answer, gets 2, which leaves 1 unused.
    for (const auto& f : faelle) {
        SetUp();
        // Has to follow SetUp, which assigns new ids, and precede the call that changes the gates.
        konzeptVorher = p.gates[1];
        umsetzungVorher = p.gates[0];
        anwenden(f.antwort);
        EXPECT_EQ(gateNamen(p), f.gates) << f.name;
        f.pruefen(*this);
        EXPECT_EQ(p.aufgaben.size(), 5u) << f.name;
    }
}

TEST_F(ProjectGateAnalyseTest, EntriesAreLinkedThroughTheNumbersSent)
{
    // Entry 0 is listed under both gates, 1 under a gate and without gate,
    // 9 was never sent. The dangling link of "Extra" is cleared.
    p.aufgaben[4].gateId = QUuid::createUuid();
    anwenden(R"({"gates": [{"nummer": 0, "items": [0, 1, 9]}, {"nummer": 1, "items": [0]}], "ohne_gate": [1, 9]})");
    // When a task is listed under two gates, the later one in the answer wins.
    EXPECT_EQ(gateVon("Entwurf"), idVon("Umsetzung"));
    // Being listed without a gate outweighs the listing under Konzept and also removes the link to
    // Umsetzung from SetUp.
    EXPECT_EQ(gateVon("Bau"), std::nullopt);
    EXPECT_EQ(gateVon("Extra"), std::nullopt);
    EXPECT_EQ(gateVon("Fertig"), std::nullopt);
    // Bookings and documents stay where they were.
    EXPECT_EQ(task("Bau").taetigkeiten.size(), 1u);
    EXPECT_EQ(task("Bau").dokumente.size(), 1u);
}

// Tasks and gates that changed while the answer was pending: the numbers
// still name what was sent, never what stands at that place now.
TEST_F(ProjectGateAnalyseTest, NumbersNameTheSentStateNotTheLiveLists)
{
    const struct {
        const char* name;
        std::function<void(Project&)> inzwischen;
        const char* antwort;
        std::function<void(const ProjectGateAnalyseTest&)> pruefen;
    } faelle[] = {
        {"Aufgabe vorne eingefügt",
         [](Project& live) { live.aufgaben.insert(live.aufgaben.begin(), aufgabe("Neu davor")); },
         R"({"gates": [{"nummer": 0, "items": [0]}]})",
         [](const ProjectGateAnalyseTest& t) {
             // Entwurf now stands at position 1, yet number 0 still means it and not the inserted
             // task.
             EXPECT_EQ(t.gateVon("Entwurf"), t.idVon("Konzept"));
             EXPECT_EQ(t.gateVon("Neu davor"), std::nullopt);
         }},
        {"Gate vorne eingefügt",
         [](Project& live) { live.gates.push_back(gate("Vorab", -1)); },
         R"({"gates": [{"nummer": 0, "name": "Konzeptfreigabe"}]})",
         [](const ProjectGateAnalyseTest& t) {
             // The new gate sorts before Konzept by its -1, but number 0 remains Konzept. The
             // gates the answer leaves out follow in their previous order, renumbered to 1 and 2.
             EXPECT_EQ(gateNamen(t.p), (std::vector<QString>{"Konzeptfreigabe@0", "Vorab@1", "Umsetzung@2"}));
             EXPECT_TRUE(t.p.gates[0].freigegeben);
         }},
        {"gesendetes Gate inzwischen gelöscht",
         [](Project& live) { std::erase_if(live.gates, [](const ProjektGate& g) { return g.name == "Konzept"; }); },
         R"({"gates": [{"nummer": 0, "name": "Konzept", "items": [0], "fehlend": [{"titel": "Freigabe"}]}]})",
         [](const ProjectGateAnalyseTest& t) {
             // A sent gate that has been deleted is not created again, even though the entry also
             // gives its name. Its items and missing items go with it, and the remaining gate
             // moves up from 1 to 0.
             EXPECT_EQ(gateNamen(t.p), (std::vector<QString>{"Umsetzung@0"}));
             EXPECT_EQ(t.gateVon("Entwurf"), std::nullopt);
             EXPECT_TRUE(t.p.vorschlaege.empty());
         }},
        {"gesendete Aufgabe inzwischen gelöscht",
         [](Project& live) { live.removeAufgabe(live.aufgaben[0].id); },
         R"({"gates": [{"nummer": 1, "items": [0, 2]}]})",
         [](const ProjectGateAnalyseTest& t) {
             // Number 0 has no task any more and is skipped. Number 2 still reaches Extra, which
             // has moved from position 4 to 3.
             EXPECT_EQ(t.p.aufgaben.size(), 4u);
             EXPECT_EQ(t.gateVon("Extra"), t.idVon("Umsetzung"));
         }},
    };
    for (const auto& f : faelle) {
        // The order matters: SetUp records the sent state, then the row changes the Project, and
        // only then is the answer applied.
        SetUp();
        f.inzwischen(p);
        anwenden(f.antwort);
        SCOPED_TRACE(f.name);
        f.pruefen(*this);
    }
}

TEST_F(ProjectGateAnalyseTest, MissingItemsBecomeOpenSuggestionsOnce)
{
    // An open suggestion that is already there; a missing item with the same title must not add a
    // second one.
    PLVorschlag offen;
    offen.id = QUuid::createUuid();
    offen.typ = PLVorschlag::Typ::neuerTask;
    offen.neuerTitel = "Schon vorgeschlagen";
    p.vorschlaege = {offen};
    anwenden(R"({"gates": [
        {"nummer": 0, "name": "G1 – Konzept", "fehlend": [
            {"art": "milestone", "titel": " Konzept abgenommen ", "datum": "2026-06-30"},
            {"art": "Milestone", "titel": "Lastenheft", "datum": "Ende Juni"},
            {"titel": "entwurf!"}, {"titel": "schon vorgeschlagen"}, {"titel": "  "}, {"art": "task"}]},
        {"name": "G2", "fehlend": [{"art": "task", "titel": "Lastenheft"}, {"titel": "Abnahme planen"}]}]})");

    // One old suggestion plus three new ones. Left out are "entwurf!", which equals the task
    // Entwurf apart from case and punctuation, the title already suggested, the blank one, the one
    // without a title, and the second "Lastenheft".
    ASSERT_EQ(p.vorschlaege.size(), 4u);
    PLVorschlag erwartet;
    // The id is generated during the call, so it is copied from the result to allow comparing the
    // whole record.
    erwartet.id = p.vorschlaege[1].id;
    erwartet.quelle = "ki";
    erwartet.quelleLabel = "Gate-Analyse";
    erwartet.typ = PLVorschlag::Typ::neuerTask;
    erwartet.beschreibung = "Konzept abgenommen";
    // Quotes the gate's name as the same entry has just set it, not the former "Konzept".
    erwartet.belegText = "Ohne Zitat — die Gate-Analyse hat „G1 – Konzept“ als unvollständig erkannt.";
    erwartet.neuerTitel = "Konzept abgenommen";
    erwartet.gateId = p.gates[0].id;
    erwartet.neueArt = "milestone";
    erwartet.faellig = tag(2026, 6, 30);
    erwartet.zustand = PLVorschlag::Zustand::offen;
    // Equality depends on the clock giving the same time here as during the call.
    erwartet.erstelltAm = now();
    EXPECT_EQ(p.vorschlaege[1], erwartet);
    // Art is case-sensitive; an unreadable date gives none; a repeated title
    // stays with the first gate.
    EXPECT_EQ(p.vorschlaege[2].neuerTitel, "Lastenheft");
    EXPECT_EQ(p.vorschlaege[2].neueArt, "task");
    EXPECT_EQ(p.vorschlaege[2].faellig, std::nullopt);
    EXPECT_EQ(p.vorschlaege[2].gateId, p.gates[0].id);
    EXPECT_EQ(p.vorschlaege[3].neuerTitel, "Abnahme planen");
    // G2 had no match and was created by this answer, so its suggestion must point to the new
    // gate's id.
    EXPECT_EQ(p.vorschlaege[3].gateId, idVon("G2"));
    EXPECT_EQ(p.vorschlaege[3].belegText, "Ohne Zitat — die Gate-Analyse hat „G2“ als unvollständig erkannt.");
}
