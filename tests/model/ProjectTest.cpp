/*
 * Checks how a project is read from and written to JSON, and a few rules that are computed from
 * its members. Most reading tests start from the smallest valid object and add the members under
 * test. Missing or mistyped required keys reject the whole project, while other unreadable values
 * cost only themselves or fall back to a default. The remaining tests cover when gates are shown,
 * who may change the structure and how a typed short code is normalised.
 */
#include "model/Project.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

// Puts the given members behind the three required ones. The comma is added only when there is
// something to add, so "" still gives valid JSON.
QByteArray minimalWith(const char* more)
{
    return QByteArray(R"({"id":"20260105-081500","name":"Lager Nord","createdAt":0)") + (*more ? "," : "") + more + "}";
}

// A failed read is recorded and the test goes on with a default project. ASSERT_TRUE cannot be
// used here, because it needs a function that returns void.
Project decodeProject(const QByteArray& json)
{
    auto p = decodeJson<Project>(json);
    EXPECT_TRUE(p.has_value()) << json.constData();
    return p.value_or(Project{});
}

} // namespace

TEST(ProjectTest, MinimalObjectReadsToDefaults)
{
    const Project p = decodeProject(minimalWith(""));
    // A stored 0 is the start of 2001 in UTC, not the Unix epoch.
    EXPECT_EQ(p.createdAt.toDateTime().toUTC(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(p.methode, Projektmethode::wasserfall);
    EXPECT_EQ(p.schaetzEinheit, Schaetzeinheit::pt);
    EXPECT_EQ(p.eskalationsSchwelle, 1.0);
    EXPECT_FALSE(p.planungAktiv);
    EXPECT_FALSE(p.syncDirty);
    EXPECT_TRUE(p.aufgaben.empty() && p.nummernZaehler.empty() && p.aktenplan.empty());
    EXPECT_FALSE(p.budgetPT || p.serverVersion || p.analysis || p.lastAnalyzedAt);

    // Every one of the 46 members is written, minus the absent optionals.
    const QStringList keys = writtenKeys(encode(p));
    // A new optional member that is absent here raises both numbers, any other new member only the
    // 46.
    EXPECT_EQ(keys.size(), 46 - 8);
    EXPECT_EQ(keys.first(), "id");
    EXPECT_EQ(keys.last(), "aktenplan");
    EXPECT_FALSE(keys.contains("budgetPT"));
}

TEST(ProjectTest, RequiredKeysFailTheProject)
{
    // In order: no id, no name, a date as text, an id as number, a null name. None of them is
    // replaced by a default.
    for (const char* bad : {R"({"name":"a","createdAt":0})", R"({"id":"x","createdAt":0})",
                            R"({"id":"x","name":"a","createdAt":"2026-01-05"})", R"({"id":7,"name":"a","createdAt":0})",
                            R"({"id":"x","name":null,"createdAt":0})"})
        EXPECT_FALSE(decodeJson<Project>(QByteArrayView(bad)).has_value()) << bad;
}

TEST(ProjectTest, LenientMembersTakeTheirDefaults)
{
    struct Case {
        const char* members;
        Projektmethode methode;
        Schaetzeinheit einheit;
        double schwelle;
    };
    // Texts must match exactly, so "Scrum" falls back to wasserfall and "sp" to pt. A threshold of
    // null or "0.8" as text gives 1.0, but a real 0 is a valid value and stays 0.
    const Case cases[] = {
        {R"("methode":"Scrum","schaetzEinheit":"sp","eskalationsSchwelle":null)", Projektmethode::wasserfall,
         Schaetzeinheit::pt, 1.0},
        {R"("methode":"kanban","schaetzEinheit":"storyPoints","eskalationsSchwelle":"0.8")", Projektmethode::kanban,
         Schaetzeinheit::storyPoints, 1.0},
        {R"("methode":"hybrid","eskalationsSchwelle":0)", Projektmethode::hybrid, Schaetzeinheit::pt, 0.0},
    };
    for (const auto& c : cases) {
        const Project p = decodeProject(minimalWith(c.members));
        EXPECT_EQ(p.methode, c.methode) << c.members;
        EXPECT_EQ(p.schaetzEinheit, c.einheit) << c.members;
        EXPECT_EQ(p.eskalationsSchwelle, c.schwelle) << c.members;
    }
    // Unlike a list, the counter map is read as a whole: the text "2" for gate also discards the
    // valid 4 for aufgabe.
    const Project p = decodeProject(minimalWith(R"("lastAnalyzedAt":"2026-01-05","nummernZaehler":{"aufgabe":4,"gate":"2"})"));
    EXPECT_FALSE(p.lastAnalyzedAt.has_value());
    EXPECT_TRUE(p.nummernZaehler.empty());
}

TEST(ProjectTest, OneBadTaskDoesNotCostTheOthers)
{
    // The null element is left out and the later ones move up, so "Abnahme" goes from index 2 to
    // 1.
    const Project p = decodeProject(minimalWith(
        R"("aufgaben":[{"titel":"Angebot prüfen"},null,{"titel":"Abnahme"}],"gates":[{"name":"G1"}],"risiken":[7])"));
    ASSERT_EQ(p.aufgaben.size(), 2u);
    EXPECT_EQ(p.aufgaben[1].titel, "Abnahme");
    EXPECT_EQ(p.gates.size(), 1u);
    EXPECT_TRUE(p.risiken.empty());
}

TEST(ProjectTest, RoundTripKeepsAbsentOptionalsAbsent)
{
    Project p = decodeProject(minimalWith(R"("standardTagessatz":950.5,"serverVersion":12,"serverRolle":"projekt_admin")"));
    p.syncDirty = true;
    p.kuerzel = "LAG";
    p.wipLimits = {{"inArbeit", 3}};
    p.abrechnungsartIds = {uuid("0F8FAD5B-D9CB-469F-A165-70867728950E")};
    const auto again = roundTrip(p);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, p);
    EXPECT_FALSE(again->budgetPT.has_value());
}

TEST(ProjectTest, GatesShowForStageGateMethodsOrExistingGates)
{
    Project p;
    const std::pair<Projektmethode, bool> withoutGates[] = {
        {Projektmethode::wasserfall, true}, {Projektmethode::hybrid, true}, {Projektmethode::scrum, false}, {Projektmethode::kanban, false}};
    for (auto [methode, shown] : withoutGates) {
        p.methode = methode;
        EXPECT_EQ(p.zeigtGates(), shown);
    }
    // The method is still kanban from the last pass, which shows no gates by itself. The gate
    // alone must make the difference.
    p.gates.push_back(ProjektGate{});
    EXPECT_TRUE(p.zeigtGates());
}

TEST(ProjectTest, StructureRightHoldsUnlessPlainProjectUser)
{
    // Only the exact text "projekt_user" takes the right away. A missing, empty, unknown or
    // differently capitalised role keeps it.
    const std::pair<std::optional<QString>, bool> faelle[] = {
        {std::nullopt, true},         {QStringLiteral("projekt_admin"), true}, {QStringLiteral("projekt_user"), false},
        {QStringLiteral("Projekt_User"), true}, {QString(), true},             {QStringLiteral("gast"), true},
    };
    for (const auto& [rolle, darf] : faelle) {
        Project p;
        p.serverRolle = rolle;
        EXPECT_EQ(p.darfStrukturAendern(), darf) << rolle.value_or(QStringLiteral("(keine)")).toStdString();
    }
}

TEST(ProjectTest, TypedShortCodeKeepsSixUpperLettersAndDigits)
{
    // Upper case comes before the cut to six: "straße" becomes STRASSE and then STRASS. Cutting
    // first would leave seven letters. The limit counts characters, not UTF-16 units, so Ä written
    // as A plus U+0308 takes one of the six places.
    const std::pair<QString, QString> faelle[] = {
        {QStringLiteral("ab-12 x"), QStringLiteral("AB12X")},
        {QStringLiteral("straße"), QStringLiteral("STRASS")},
        {QStringLiteral("Projekt2025"), QStringLiteral("PROJEK")},
        {QStringLiteral("ä-ö"), QStringLiteral("ÄÖ")},
        // A decomposed umlaut is one character and stays whole.
        {QStringLiteral("a\u0308bcdefg"), QStringLiteral("A\u0308BCDEF")},
        {QStringLiteral("_.!? €"), QString()},
        {QStringLiteral("x\U0001D7DA1"), QStringLiteral("X\U0001D7DA1")}, // a digit outside the basic plane
        {QString(), QString()},
    };
    for (const auto& [eingabe, code] : faelle)
        EXPECT_EQ(Project::kuerzelAusEingabe(eingabe), code) << eingabe.toStdString();
}
