/*
 * Checks the order, raw texts, labels, icon and colour of the task contexts.
 */
#include "model/AufgabenKontext.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

TEST(AufgabenKontextTest, ListedInDeclaredOrderWithTheirRawTexts)
{
    // Joining the texts checks order and spelling at once, so inserting or moving a context fails
    // here.
    QStringList raw;
    for (const auto k : alleAufgabenKontexte)
        raw << enumQString(k);
    EXPECT_EQ(raw.join(','), "lead,intern,akquise,admin,privat,sonstiges");
    EXPECT_EQ(enumFromText<AufgabenKontext>("privat"), AufgabenKontext::privat);
    // Reading is case-sensitive: a capital P gives no context instead of a near match.
    EXPECT_EQ(enumFromText<AufgabenKontext>("Privat"), std::nullopt);
}

// The long label names the context in pickers, the short one sits on the capture button.
TEST(AufgabenKontextTest, LongAndShortNamesDifferWhereTheyShould)
{
    EXPECT_EQ(label(AufgabenKontext::lead), "Lead / Umsetzbarkeit");
    EXPECT_EQ(kurzLabel(AufgabenKontext::lead), "Lead");
    EXPECT_EQ(label(AufgabenKontext::akquise), "Akquise / Vertrieb");
    EXPECT_EQ(kurzLabel(AufgabenKontext::akquise), "Akquise");
    // This context has one name for both uses, so the two functions are compared with each other
    // and not with a literal.
    EXPECT_EQ(label(AufgabenKontext::sonstiges), kurzLabel(AufgabenKontext::sonstiges));
    EXPECT_EQ(icon(AufgabenKontext::sonstiges), "square.grid.2x2");
    EXPECT_EQ(farbe(AufgabenKontext::sonstiges), SystemFarbe::gray);
}

} // namespace
} // namespace kx
