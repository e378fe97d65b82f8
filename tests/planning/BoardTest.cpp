/*
 * Pins the rules behind the project board: progress, gates, grouping of entries, the person chip
 * and the budget line of a gate. The functions work on a plain Project; some change it in place,
 * others return lists of pointers to its entries or ready-made texts. Most tests build a small
 * project, call one function and compare ids, texts or the whole project. Two rules recur: stored
 * order is kept within each list, and entries are not lost when their gate is gone. The German
 * texts are compared literally, and one test switches to English.
 */
#include "planning/Board.h"

#include "base/ZahlText.h"
#include "PlanungTesting.h"
#include "support/Sprache.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

ProjektAufgabe boardEintrag(Art art, Status status, std::optional<QUuid> gateId = std::nullopt)
{
    ProjektAufgabe a = aufgabe(QStringLiteral("E"));
    a.art = art;
    a.status = status;
    a.gateId = gateId;
    return a;
}

// Eintraege holds pointers to entries, so the tests compare ids. This also pins the order, not
// just the contents.
std::vector<QUuid> boardIds(const Board::Eintraege& e)
{
    std::vector<QUuid> r;
    for (const ProjektAufgabe* a : e)
        r.push_back(a->id);
    return r;
}

TEST(BoardTest, ProgressCountsTasksAndMilestonesAndNamesOpenTopics)
{
    Project p = projektMit({});
    // Two of five tasks and one of three milestones are accepted, which gives 3/8. Topics are
    // reported apart, by how many are not yet accepted, and the accepted appointment counts
    // nowhere.
    for (int i = 0; i < 5; ++i)
        p.aufgaben.push_back(boardEintrag(Art::task, i < 2 ? Status::abgenommen : Status::zurAbnahme));
    for (int i = 0; i < 3; ++i)
        p.aufgaben.push_back(boardEintrag(Art::milestone, i < 1 ? Status::abgenommen : Status::geplant));
    p.aufgaben.push_back(boardEintrag(Art::topic, Status::geplant));
    p.aufgaben.push_back(boardEintrag(Art::topic, Status::inBearbeitung));
    p.aufgaben.push_back(boardEintrag(Art::topic, Status::abgenommen));
    p.aufgaben.push_back(boardEintrag(Art::termin, Status::abgenommen));
    const Board::Fortschritt f = Board::fortschritt(p);
    EXPECT_EQ(f.text(), QStringLiteral("3/8 abgenommen · 2 Topics offen"));
    EXPECT_DOUBLE_EQ(f.anteil(), 3.0 / 8.0);

    // With nothing to count the share must be 0.0 and not a division by zero. The part about
    // topics disappears when none is open.
    Project nurTopics = projektMit({});
    nurTopics.aufgaben.push_back(boardEintrag(Art::topic, Status::abgenommen));
    EXPECT_EQ(Board::fortschritt(nurTopics).text(), QStringLiteral("0/0 abgenommen"));
    EXPECT_EQ(Board::fortschritt(nurTopics).anteil(), 0.0);
}

// English counts open topics as one or many as German does.
TEST(BoardTest, ProgressCountsOpenTopicsAsOneOrManyInEnglish)
{
    // Has to be a named local: a temporary would be destroyed at the end of this statement, before
    // the texts are built.
    const test::Englisch englisch;
    Board::Fortschritt f{.abgenommen = 3, .gezaehlt = 8, .offeneTopics = 1};
    EXPECT_EQ(f.text(), QStringLiteral("3/8 accepted · 1 topic open"));
    f.offeneTopics = 2;
    EXPECT_EQ(f.text(), QStringLiteral("3/8 accepted · 2 topics open"));
}

TEST(BoardTest, GatesWithEqualOrderKeepTheirStoredOrder)
{
    Project p = projektMit({});
    // B and C share the value 0 and must keep the order in which they are stored, so the sorting
    // has to be stable.
    p.gates = {gate(QStringLiteral("A"), {}, 2), gate(QStringLiteral("B"), {}, 0), gate(QStringLiteral("C"), {}, 0)};
    std::vector<QString> namen;
    for (const ProjektGate& g : p.gateFolge())
        namen.push_back(g.name);
    EXPECT_EQ(namen, (std::vector<QString>{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
}

TEST(BoardTest, NewGateFollowsTheHighestOrderValueAfterADeletion)
{
    Project p = projektMit({});
    // For a project without gates the order starts at 0 and the name at 1. The gate is returned,
    // not added, and nummer stays 0.
    ProjektGate erstes = Board::neuesGate(p);
    EXPECT_EQ(erstes.name, QStringLiteral("G1 – "));
    EXPECT_EQ(erstes.reihenfolge, 0);
    EXPECT_FALSE(erstes.freigegeben);
    EXPECT_EQ(erstes.nummer, 0);

    p.gates = {gate(QStringLiteral("G1"), {}, 0), gate(QStringLiteral("G2"), {}, 1), gate(QStringLiteral("G3"), {}, 2)};
    // Leaves the order values 0 and 2. The next gate gets highest + 1 = 3 and the name G4;
    // counting the remaining gates would give G3 a second time.
    Board::gateEntfernen(p, p.gates[1].id);
    const ProjektGate neu = Board::neuesGate(p);
    EXPECT_EQ(neu.reihenfolge, 3);
    EXPECT_EQ(neu.name, QStringLiteral("G4 – "));
}

TEST(BoardTest, DeletingAGateKeepsItsEntriesWithoutGate)
{
    Project p = projektMit({});
    p.gates = {gate(QStringLiteral("A"), {}, 0), gate(QStringLiteral("B"), {}, 1)};
    p.gates[1].nummer = 2;
    for (int i = 0; i < 3; ++i)
        p.aufgaben.push_back(boardEintrag(Art::task, Status::geplant, p.gates[0].id));
    p.aufgaben.push_back(boardEintrag(Art::task, Status::geplant, p.gates[1].id));
    // Removes the gate but none of its entries: all four remain, and the three from A are now
    // listed by ohneGate.
    Board::gateEntfernen(p, p.gates[0].id);
    ASSERT_EQ(p.aufgaben.size(), 4u);
    EXPECT_EQ(Board::ohneGate(p).size(), 3u);
    ASSERT_EQ(p.gates.size(), 1u);
    // The remaining gate keeps its number and order value. Closing the gap would change a gate
    // that the deletion did not concern.
    EXPECT_EQ(p.gates[0].nummer, 2);
    EXPECT_EQ(p.gates[0].reihenfolge, 1);
}

TEST(BoardTest, EntriesOfAGateTheProjectLacksAreListedWithoutGate)
{
    Project p = projektMit({});
    p.gates = {gate(QStringLiteral("A"))};
    const ProjektAufgabe imGate = boardEintrag(Art::task, Status::geplant, p.gates[0].id);
    const ProjektAufgabe ohne = boardEintrag(Art::topic, Status::geplant);
    // Carries a gate id that matches no gate of the project.
    const ProjektAufgabe verwaist = boardEintrag(Art::milestone, Status::abgenommen, QUuid::createUuid());
    p.aufgaben = {verwaist, imGate, ohne};
    // Without this rule the orphaned entry would show up in no list on the board. It comes first
    // because the stored order is kept.
    EXPECT_EQ(boardIds(Board::ohneGate(p)), (std::vector<QUuid>{verwaist.id, ohne.id}));
    EXPECT_EQ(boardIds(Board::imGate(p, p.gates[0].id)), (std::vector<QUuid>{imGate.id}));
    // Grouped in one pass: a gate id the project does not know still gets its group.
    const QHash<QUuid, Board::Eintraege> gruppen = Board::nachGate(p);
    // The groups are A and the unknown id; the entry with no gate id at all gets none. So nachGate
    // files the orphan under its own id, while ohneGate lists it among those without a gate.
    EXPECT_EQ(gruppen.size(), 2);
    EXPECT_EQ(boardIds(gruppen.value(p.gates[0].id)), (std::vector<QUuid>{imGate.id}));
    EXPECT_EQ(boardIds(gruppen.value(*verwaist.gateId)), (std::vector<QUuid>{verwaist.id}));
}

TEST(BoardTest, ChangedGatesNameOnlyTheGatesWhoseEntriesChanged)
{
    Project alt = projektMit({});
    alt.gates = {gate(QStringLiteral("A")), gate(QStringLiteral("B"))};
    const QUuid a = alt.gates[0].id;
    const QUuid b = alt.gates[1].id;
    alt.aufgaben = {boardEintrag(Art::task, Status::geplant, a), boardEintrag(Art::task, Status::geplant, b),
                    boardEintrag(Art::topic, Status::geplant)};
    // An empty set and no set mean different things: the first says no gate has changed entries,
    // the second says the change cannot be narrowed down to single gates. Mixing them up would
    // hide changes that concern the whole board.
    struct Fall {
        const char* was;
        std::function<void(Project&)> aenderung;
        std::optional<QSet<QUuid>> gates;
    };
    // Moving an entry touches the gate it left and the one it joined. Adding or reordering
    // entries, or changing a gate or the project itself, gives no set, even where the entries of a
    // gate stay equal.
    const std::vector<Fall> faelle{
        {"nothing", [](Project&) {}, QSet<QUuid>{}},
        {"status in A", [](Project& p) { p.aufgaben[0].status = Status::abgenommen; }, QSet<QUuid>{a}},
        {"moved from A to B", [&](Project& p) { p.aufgaben[0].gateId = b; }, QSet<QUuid>{a, b}},
        {"entry without gate", [](Project& p) { p.aufgaben[2].titel = QStringLiteral("x"); }, QSet<QUuid>{}},
        {"entry added", [](Project& p) { p.aufgaben.push_back(boardEintrag(Art::task, Status::geplant)); }, std::nullopt},
        {"entries reordered", [](Project& p) { std::swap(p.aufgaben[0], p.aufgaben[1]); }, std::nullopt},
        {"gate renamed", [](Project& p) { p.gates[1].name = QStringLiteral("C"); }, std::nullopt},
        {"day rate", [](Project& p) { p.standardTagessatz = 900.0; }, std::nullopt},
        {"code", [](Project& p) { p.kuerzel = QStringLiteral("NEU"); }, std::nullopt},
        {"participant", [](Project& p) { p.beteiligte.push_back(beteiligter(QStringLiteral("Ina"))); }, std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // A copy keeps all ids, so the difference is exactly the one change made on the next line.
        Project neu = alt;
        f.aenderung(neu);
        EXPECT_EQ(Board::geaenderteGates(alt, neu), f.gates);
    }
}

TEST(BoardTest, GroupsSplitOpenAndDoneInStoredOrderAndCountEveryKind)
{
    Project p = projektMit({});
    p.gates = {gate(QStringLiteral("A"))};
    const QUuid g = p.gates[0].id;
    p.aufgaben = {boardEintrag(Art::termin, Status::abgenommen, g), boardEintrag(Art::task, Status::zurAbnahme, g),
                  boardEintrag(Art::task, Status::geplant, g), boardEintrag(Art::termin, Status::abgenommen, g),
                  boardEintrag(Art::task, Status::inTest, g)};
    const Board::Eintraege alle = Board::imGate(p, g);
    // Counts every kind of entry, appointments included, unlike the progress text, which leaves
    // them out.
    EXPECT_EQ(Board::zaehler(alle), QStringLiteral("2/5"));
    const Board::Teilung t = Board::teilen(alle);
    EXPECT_EQ(boardIds(t.offen), (std::vector<QUuid>{p.aufgaben[1].id, p.aufgaben[2].id, p.aufgaben[4].id}));
    EXPECT_EQ(boardIds(t.erledigt), (std::vector<QUuid>{p.aufgaben[0].id, p.aufgaben[3].id}));
    // Three tasks are open; the two accepted appointments are filtered out by kind before the open
    // ones are counted.
    EXPECT_EQ(Board::offene(Board::derArt(p, Art::task)), 3);
}

TEST(BoardTest, PersonChipFollowsAssigneeThenLinkThenFreeText)
{
    Project p = projektMit({});
    const Beteiligter intern = beteiligter(QStringLiteral("Ina"), QUuid::createUuid());
    // Has no link to a pool person, and that is what makes the chip external below.
    const Beteiligter extern_ = beteiligter(QStringLiteral("Eka"));
    p.beteiligte = {intern, extern_};
    ProjektAufgabe beide = boardEintrag(Art::task, Status::geplant);
    beide.zugewiesenId = extern_.id;
    beide.verantwortlichId = intern.id;
    // The assigned id matches no participant. It still goes ahead of the responsible link, so the
    // chip falls through to the free text and not to Ina.
    ProjektAufgabe unbekannt = boardEintrag(Art::task, Status::geplant);
    unbekannt.zugewiesenId = QUuid::createUuid();
    unbekannt.verantwortlichId = intern.id;
    unbekannt.verantwortlich = QStringLiteral("Text");
    const ProjektAufgabe niemand = boardEintrag(Art::task, Status::geplant);
    const ProjektAufgabe termin = boardEintrag(Art::termin, Status::geplant);

    const auto a = Board::person(p, beide);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, QStringLiteral("Eka"));
    EXPECT_TRUE(a->extern_);
    const auto b = Board::person(p, unbekannt);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name, QStringLiteral("Text"));
    EXPECT_FALSE(b->extern_) << "a free-text name is never external";
    // A task without anybody still gets a chip, with an empty name, while an appointment gets
    // none. Callers have to tell an empty chip from a missing one.
    const auto c = Board::person(p, niemand);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->name.isEmpty());
    EXPECT_FALSE(Board::person(p, termin));
}

TEST(BoardTest, ReleaseFlipsOnlyTheGate)
{
    Project p = projektMit({});
    p.gates = {gate(QStringLiteral("A"))};
    p.aufgaben = {boardEintrag(Art::task, Status::inTest, p.gates[0].id)};
    // A full copy, so the last check shows that switching twice restores the project completely,
    // with no other trace left in it.
    const Project vorher = p;
    Board::gateUmschalten(p, p.gates[0].id);
    EXPECT_TRUE(p.gates[0].freigegeben);
    EXPECT_EQ(p.aufgaben, vorher.aufgaben);
    Board::gateUmschalten(p, p.gates[0].id);
    EXPECT_EQ(p, vorher);
}

TEST(BoardTest, NewEntryIsPlannedByHandInItsGate)
{
    const QUuid g = QUuid::createUuid();
    const ProjektAufgabe a = Board::neuerEintrag(Art::termin, g);
    // The entry must bring its own id, since gates, groups and changes refer to entries by id.
    // nummer stays 0, as for a new gate.
    EXPECT_FALSE(a.id.isNull());
    EXPECT_EQ(a.art, Art::termin);
    EXPECT_EQ(a.status, Status::geplant);
    EXPECT_EQ(a.gateId, g);
    EXPECT_EQ(a.quelle, QStringLiteral("manuell"));
    EXPECT_TRUE(a.titel.isEmpty());
    EXPECT_EQ(a.nummer, 0);
    EXPECT_FALSE(Board::neuerEintrag(Art::task, std::nullopt).gateId);
}

TEST(BoardTest, BudgetLineAgainstBudget)
{
    struct Fall {
        std::optional<double> budget;
        double plan;
        QString text;
        std::optional<Budget::Ampel> ampel;
        QString icon;
    };
    // The limits are 90 and 100 per cent of the budget: 8.9 of 10 is within, 9.0 is already tight,
    // 10.0 is still tight and 10.5 is over. A budget of 0 is reported as no budget, while a
    // missing one gives no light at all; both share the same icon.
    const std::vector<Fall> faelle{
        {10.0, 8.9, QStringLiteral("· Plan 8,9 PT · im Rahmen"), Budget::Ampel::imRahmen, QStringLiteral("checkmark.circle.fill")},
        {10.0, 9.0, QStringLiteral("· Plan 9,0 PT · eng"), Budget::Ampel::eng, QStringLiteral("exclamationmark.circle.fill")},
        {10.0, 10.0, QStringLiteral("· Plan 10,0 PT · eng"), Budget::Ampel::eng, QStringLiteral("exclamationmark.circle.fill")},
        {10.0, 10.5, QStringLiteral("· Plan 10,5 PT · überzogen"), Budget::Ampel::ueberzogen,
         QStringLiteral("exclamationmark.triangle.fill")},
        {0.0, 9.0, QStringLiteral("· Plan 9,0 PT · kein Budget"), Budget::Ampel::keinBudget, QStringLiteral("minus.circle")},
        {std::nullopt, 9.0, QStringLiteral("· Plan 9,0 PT"), std::nullopt, QStringLiteral("minus.circle")},
    };
    for (const Fall& f : faelle) {
        // Through the real roll-up: one estimated task in the gate.
        Project p = projektMit({});
        ProjektGate g = gate(QStringLiteral("G"));
        // Set before g is copied into the project, so the copy in p.gates and the g passed to
        // Budget::gate carry the same budget.
        g.budgetPT = f.budget;
        p.gates = {g};
        ProjektAufgabe a = aufgabeIn(g, QStringLiteral("A"));
        a.aufwandPT = f.plan;
        p.aufgaben = {a};
        const Board::BudgetZeile z = Board::budgetZeile(Budget::gate(g, p, {}));
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(z.planText, f.text);
        EXPECT_EQ(z.ampel, f.ampel);
        EXPECT_EQ(z.icon, f.icon);
        EXPECT_FALSE(z.euro) << "no rates, no costs";
    }
}

TEST(BoardTest, BudgetLineNamesPlanCostsWhenThereAreAny)
{
    Project p = projektMit({});
    // The project's day rate turns the plan into costs: 2.0 PT * 1000 = 2000.
    p.standardTagessatz = 1000.0;
    ProjektGate g = gate(QStringLiteral("G"));
    p.gates = {g};
    ProjektAufgabe a = aufgabeIn(g, QStringLiteral("A"));
    a.aufwandPT = 2.0;
    p.aufgaben = {a};
    const Board::BudgetZeile z = Board::budgetZeile(Budget::gate(g, p, {}));
    ASSERT_TRUE(z.euro);
    EXPECT_EQ(*z.euro, QStringLiteral("· ") + ZahlText::euro(2000.0));
    // Over the entries the Board picked out, the line is the same.
    p.aufgaben.push_back(aufgabeIn(gate(QStringLiteral("H")), QStringLiteral("B")));
    // Belongs to another gate. If it leaked into the line, the plan would read 7 PT instead of 2.
    p.aufgaben.back().aufwandPT = 5.0;
    // The groups are built after the entry was added, because a growing vector can move its
    // elements and leave earlier pointers dangling. value() returns a copy of the group, so it
    // outlives the temporary hash for this call.
    const Board::BudgetZeile ausGruppe = Board::budgetZeile(Budget::gate(g, p, {}, Board::nachGate(p).value(g.id)));
    EXPECT_EQ(ausGruppe.planText, z.planText);
    EXPECT_EQ(ausGruppe.euro, z.euro);
}

} // namespace
} // namespace kx
