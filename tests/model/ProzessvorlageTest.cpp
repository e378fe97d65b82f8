/*
 * Checks process templates in two respects: how they are read and written as JSON, and what the
 * built-in set contains. The built-in templates are generated on each call with new ids, so
 * content can only be compared after the ids have been cleared. Reading is lenient towards unknown
 * categories and broken steps.
 */
#include "model/Prozessvorlage.h"

#include "RecordTesting.h"

#include <QSet>

using namespace kx;
using namespace kx::testing_records;

namespace {

// Works on a copy and clears the ids of the template and its steps, so that == compares the
// content alone.
Prozessvorlage withoutIds(Prozessvorlage p)
{
    p.id = QUuid();
    for (auto& s : p.schritte)
        s.id = QUuid();
    return p;
}

} // namespace

TEST(Prozessvorlage, RoundTripOfABuiltInTemplate)
{
    auto vorlage = Prozessvorlage::standardvorlagen().at(1);
    // Built-in templates carry the number 0; another value shows that the number is really stored
    // and not just defaulted.
    vorlage.nummer = 3;
    EXPECT_EQ(roundTrip(vorlage), vorlage);
}

TEST(Prozessvorlage, CategoryReadsOnlyExactRawValues)
{
    EXPECT_EQ(decodeObject<Prozessvorlage>(R"({"kategorie":"review"})").kategorie, ProzessKategorie::review);
    EXPECT_EQ(decodeObject<Prozessvorlage>(R"({"kategorie":"Review"})").kategorie, ProzessKategorie::sonstiges);
    EXPECT_EQ(decodeObject<Prozessvorlage>("{}").kategorie, ProzessKategorie::sonstiges);
    // An unknown category is not remembered: after reading "Review" and writing again, the stored
    // text is "sonstiges".
    const auto fremd = decodeObject<Prozessvorlage>(R"({"kategorie":"Review"})");
    EXPECT_TRUE(encode(fremd).contains(R"("kategorie":"sonstiges")"));
}

// A step that is not an object is dropped alone; its neighbours and the
// template's other fields stay.
TEST(Prozessvorlage, UnreadableStepIsSkipped)
{
    const auto p = decodeObject<Prozessvorlage>(
        R"({"name":"Audit","kategorie":"review","schritte":[{"titel":"Belege sammeln"},null,{"titel":"Prüfen"}],"nummer":4})");
    ASSERT_EQ(p.schritte.size(), std::size_t(2));
    EXPECT_EQ(p.schritte[0].titel, QStringLiteral("Belege sammeln"));
    EXPECT_EQ(p.schritte[1].titel, QStringLiteral("Prüfen"));
    // The step had no id in the JSON, so reading must have given it one.
    EXPECT_FALSE(p.schritte[1].id.isNull());
    EXPECT_EQ(p.name, QStringLiteral("Audit"));
    EXPECT_EQ(p.kategorie, ProzessKategorie::review);
    EXPECT_EQ(p.nummer, 4);
}

TEST(Prozessvorlage, FourBuiltInTemplatesInOrder)
{
    struct Expected {
        const char* name;
        ProzessKategorie kategorie;
        std::size_t schritte;
        int optionale;
    };
    const Expected expected[] = {
        {"Projekt-Onboarding", ProzessKategorie::onboarding, 8, 0},
        {"Kickoff-Vorbereitung", ProzessKategorie::vorbereitung, 6, 1},
        {"Gate-/Phasen-Review", ProzessKategorie::review, 5, 1},
        {"Projektabschluss", ProzessKategorie::abschluss, 7, 2},
    };
    const auto vorlagen = Prozessvorlage::standardvorlagen();
    // Guards the indexing below, which relies on four templates in this order.
    ASSERT_EQ(vorlagen.size(), std::size_t(4));
    for (std::size_t i = 0; i < vorlagen.size(); ++i) {
        const auto& v = vorlagen[i];
        EXPECT_EQ(v.name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(v.kategorie, expected[i].kategorie) << expected[i].name;
        EXPECT_EQ(v.schritte.size(), expected[i].schritte) << expected[i].name;
        // The lambda's own s.optional flag is counted, so changing a step from mandatory to
        // optional fails here even if the number of steps stays the same.
        EXPECT_EQ(std::count_if(v.schritte.begin(), v.schritte.end(), [](const auto& s) { return s.optional; }),
                  expected[i].optionale)
            << expected[i].name;
        EXPECT_EQ(v.nummer, 0);
    }
    EXPECT_EQ(vorlagen[1].beschreibung,
              QString::fromUtf8("Vorbereitung eines Kickoff-Meetings \u2014 damit der Termin sitzt."));
    EXPECT_EQ(vorlagen[0].schritte[7].titel, QStringLiteral("Kickoff terminieren"));
    EXPECT_EQ(vorlagen[0].schritte[7].fristTage, 5);
    EXPECT_EQ(vorlagen[0].schritte[2].rolle, QStringLiteral("IT / Technik"));
    EXPECT_EQ(vorlagen[3].schritte[2].hinweis, QStringLiteral("Betrieb/Support einweisen."));
}

TEST(Prozessvorlage, EveryCallGivesNewIdsAndTheSameContent)
{
    const auto first = Prozessvorlage::standardvorlagen();
    const auto second = Prozessvorlage::standardvorlagen();
    // Equality includes the ids, so two results with the same content still differ.
    EXPECT_NE(first, second);
    QSet<QUuid> ids;
    std::size_t count = 0;
    for (const auto& list : {first, second})
        for (const auto& v : list) {
            ids.insert(v.id);
            ++count;
            for (const auto& s : v.schritte) {
                ids.insert(s.id);
                ++count;
            }
        }
    // A set drops duplicates, so equal sizes mean that no id repeats across templates, steps or
    // calls. With the counts above that is 4 templates and 26 steps per call, 60 ids in total.
    EXPECT_EQ(std::size_t(ids.size()), count);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(withoutIds(first[i]), withoutIds(second[i]));
}
