#include "model/TodoFilter.h"

#include <QSet>

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(TodoFilterTest, ContextFiltersCompareByTheirContext)
{
    EXPECT_NE(TodoFilter::kontext(AufgabenKontext::lead), TodoFilter::kontext(AufgabenKontext::intern));
    EXPECT_EQ(TodoFilter::kontext(AufgabenKontext::lead), TodoFilter::kontext(AufgabenKontext::lead));
    EXPECT_EQ(TodoFilter::heute(), TodoFilter::heute());
    for (const auto k : alleAufgabenKontexte)
        EXPECT_NE(TodoFilter::heute(), TodoFilter::kontext(k)) << enumText(k);
    EXPECT_NE(TodoFilter::offen(), TodoFilter::erledigt());
    EXPECT_EQ(TodoFilter::woche().gewaehlterKontext(), std::nullopt);
}

TEST(TodoFilterTest, ServesAsASetKey)
{
    QSet<TodoFilter> auswahl{TodoFilter::heute(), TodoFilter::woche(), TodoFilter::offen(), TodoFilter::erledigt()};
    for (const auto k : alleAufgabenKontexte)
        auswahl.insert(TodoFilter::kontext(k));
    auswahl.insert(TodoFilter::heute());
    auswahl.insert(TodoFilter::kontext(AufgabenKontext::admin));
    // Four fixed filters plus one for each context, with the two repeats absorbed: 4 + 6 = 10. A
    // new entry in alleAufgabenKontexte changes this number.
    EXPECT_EQ(auswahl.size(), 10);
    EXPECT_TRUE(auswahl.contains(TodoFilter::kontext(AufgabenKontext::privat)));
}

} // namespace
} // namespace kx
