/*
 * Checks how a Project derives its short code from its name and hands out running numbers to its
 * items. One call to nummerierungAbgleichen fills in a missing code and numbers the items whose
 * number is 0, with a separate counter for each list, and reports whether it changed anything. The
 * identifiers from kennung are then built from that code and number.
 */
#include "model/Project.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

ProjektAufgabe aufgabe(int nummer = 0)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.nummer = nummer;
    return a;
}

std::vector<int> nummern(const auto& items)
{
    std::vector<int> out;
    for (const auto& i : items)
        out.push_back(i.nummer);
    return out;
}

TEST(ProjectNummerierungTest, ShortCodeFromTheName)
{
    // Several words give their initials, at most four: IT, Projekt, 2025, Audit, Phase becomes
    // IP2A. A single word gives its first four letters. Upper case can lengthen the result, as ß
    // turns into SS, and a name without letters or digits falls back to PRJ.
    const std::pair<const char*, const char*> cases[] = {
        {"Neubau Schule Nord", "NSN"},
        {"Digitalisierung", "DIGI"},
        {"IT-Projekt 2025 Audit Phase", "IP2A"},
        {"Ab", "AB"},
        {"Maß", "MASS"},
        {"", "PRJ"},
        {" – / . ", "PRJ"},
        {"über_älteren Bau & Co", "ÜÄBC"},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(Project::kuerzelVorschlag(QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

TEST(ProjectNummerierungTest, FreshProjectGetsCodeAndNumbersInListOrderPerList)
{
    Project p;
    p.name = QStringLiteral("Neubau Schule Nord");
    p.aufgaben = {aufgabe(), aufgabe(), aufgabe()};
    p.gates = {ProjektGate{}};
    p.beteiligte = {Beteiligter{}, Beteiligter{}};

    EXPECT_TRUE(p.nummerierungAbgleichen());
    EXPECT_EQ(p.kuerzel, "NSN");
    EXPECT_EQ(nummern(p.aufgaben), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nummern(p.gates), (std::vector<int>{1}));
    EXPECT_EQ(nummern(p.beteiligte), (std::vector<int>{1, 2}));
    // Lists without items, such as the risks here, get no counter entry.
    EXPECT_EQ(p.nummernZaehler, (std::map<QString, qint64>{{"aufgabe", 3}, {"beteiligter", 2}, {"gate", 1}}));
    EXPECT_EQ(p.kennung(p.aufgaben[2]), "NSN-3");

    const Project before = p;
    EXPECT_FALSE(p.nummerierungAbgleichen());
    EXPECT_EQ(p, before);
}

TEST(ProjectNummerierungTest, NumbersContinueAfterTheCounterOrTheHighestNumber)
{
    struct Case {
        const char* name;
        std::vector<int> vorher;
        std::optional<int> zaehler;
        std::vector<int> nachher;
        int zaehlerNachher;
    };
    // The next number is one above the larger of counter and highest number in the list, and at
    // least 1. With 1 to 4 in use and a counter of 5 the new item gets 6; with 12 in use and the
    // same counter it gets 13.
    const Case cases[] = {
        {"gelöschte Nummer wird nicht neu vergeben", {1, 2, 3, 4, 0}, 5, {1, 2, 3, 4, 6}, 6},
        {"ohne Zähler nach der höchsten Nummer", {7, 0}, std::nullopt, {7, 8}, 8},
        {"übernommene Nummer über dem Zähler", {12, 0}, 5, {12, 13}, 13},
        {"doppelte Nummern bleiben", {4, 4, 0}, 4, {4, 4, 5}, 5},
        {"negative Nummern bleiben", {-3, 0}, std::nullopt, {-3, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        // With a code already set, the true result below can only come from the numbering.
        p.kuerzel = QStringLiteral("X");
        for (int n : c.vorher)
            p.aufgaben.push_back(aufgabe(n));
        if (c.zaehler)
            p.nummernZaehler[QStringLiteral("aufgabe")] = *c.zaehler;
        EXPECT_TRUE(p.nummerierungAbgleichen());
        EXPECT_EQ(nummern(p.aufgaben), c.nachher);
        EXPECT_EQ(p.nummernZaehler[QStringLiteral("aufgabe")], c.zaehlerNachher);
    }
}

TEST(ProjectNummerierungTest, NumberedItemsAndAGivenCodeAreLeftAlone)
{
    Project p;
    p.name = QStringLiteral("Neuer Name");
    p.kuerzel = QStringLiteral("ALT");
    p.aufgaben = {aufgabe(4), aufgabe(4)};
    p.risiken = {ProjektRisiko{}};
    p.risiken[0].nummer = -1;
    EXPECT_FALSE(p.nummerierungAbgleichen());
    EXPECT_EQ(p.kuerzel, "ALT");
    // Counters are written only when a number is handed out, so existing numbers alone leave the
    // map empty.
    EXPECT_TRUE(p.nummernZaehler.empty());
    EXPECT_EQ(p.kennung(aufgabe(-1)), "");
    EXPECT_EQ(p.kennung(aufgabe(0)), "");

    p.kuerzel.clear();
    EXPECT_EQ(p.kennung(p.aufgaben[0]), "-4");
    // The missing code alone counts as a change; both tasks already have numbers.
    EXPECT_TRUE(p.nummerierungAbgleichen());
    EXPECT_EQ(p.kuerzel, "NN");
}

} // namespace
} // namespace kx
