/*
 * Exercises a pool that hands out records as shared pointers to const and takes them back once the
 * last reference is gone. A record taken back lends its buffers to the next kopie(); beyond the
 * given capacity the oldest goes to a disposal function. Here that function notes the names in a
 * static list, which the fixture clears before each test.
 */
#include "stores/Ruecklauf.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace kx {
namespace {

// The rows sit in a vector so that its data() address can show whether a buffer was reused.
struct Stand {
    QString name;
    std::vector<QString> zeilen;
    bool operator==(const Stand&) const = default;
};

Stand stand(const QString& name, int zeilen)
{
    Stand s{name, {}};
    for (int i = 0; i < zeilen; ++i)
        s.zeilen.push_back(name + QString::number(i));
    return s;
}

// What went to disposal, by name.
std::vector<QString>& entsorgt()
{
    // merken() is passed as a plain function and can capture nothing, so the list lives outside it
    // and lasts for the whole process.
    static std::vector<QString> namen;
    return namen;
}

// Takes ownership: the record is freed on return and only its name remains.
void merken(std::unique_ptr<Stand> s)
{
    entsorgt().push_back(s->name);
}

class RuecklaufTest : public ::testing::Test {
protected:
    void SetUp() override { entsorgt().clear(); }
};

TEST_F(RuecklaufTest, AReleasedRecordCarriesTheNextCopyInItsOwnBuffers)
{
    const auto ruecklauf = std::make_shared<Ruecklauf<Stand>>(2, &merken);
    std::shared_ptr<const Stand> alt = ruecklauf->teilen(stand(QStringLiteral("alt"), 40));
    // Kept only to compare addresses; it does not hold the record.
    const QString* puffer = alt->zeilen.data();
    // Shared: nothing to reuse yet, the copy is a plain one.
    const Stand quelle = stand(QStringLiteral("neu"), 40);
    EXPECT_EQ(ruecklauf->kopie(quelle), quelle);
    EXPECT_EQ(ruecklauf->vorraetig(), 0u);

    alt.reset();
    ASSERT_EQ(ruecklauf->vorraetig(), 1u);
    // Both records have 40 rows, so the source fits into the released buffer and the address stays
    // the same.
    const Stand kopie = ruecklauf->kopie(quelle);
    EXPECT_EQ(kopie, quelle);
    EXPECT_EQ(kopie.zeilen.data(), puffer);
    EXPECT_EQ(ruecklauf->vorraetig(), 0u);

    // Of another shape: still exactly the source.
    ruecklauf->teilen(stand(QStringLiteral("kurz"), 3)).reset();
    // 90 rows do not fit where 3 were, so only the content is compared, not the address.
    const Stand lang = stand(QStringLiteral("lang"), 90);
    EXPECT_EQ(ruecklauf->kopie(lang), lang);
    EXPECT_TRUE(entsorgt().empty());
}

TEST_F(RuecklaufTest, KeepsTheNewestReleasedAndHandsTheOldestToDisposal)
{
    auto ruecklauf = std::make_shared<Ruecklauf<Stand>>(2, &merken);
    // Each record is released at once. With room for two, the third release pushes out "eins" and
    // keeps "zwei" and "drei".
    for (const QString& name : {QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")})
        ruecklauf->teilen(stand(name, 2)).reset();
    EXPECT_EQ(entsorgt(), std::vector<QString>{QStringLiteral("eins")});
    EXPECT_EQ(ruecklauf->vorraetig(), 2u);

    // A record that outlives its Ruecklauf is freed as any other.
    std::shared_ptr<const Stand> spaet = ruecklauf->teilen(stand(QStringLiteral("spät"), 2));
    // Shows that a record still in use does not keep the pool itself alive.
    std::weak_ptr<Ruecklauf<Stand>> weg = ruecklauf;
    ruecklauf.reset();
    ASSERT_TRUE(weg.expired());
    spaet.reset();
    EXPECT_EQ(entsorgt(), std::vector<QString>{QStringLiteral("eins")});
}

} // namespace
} // namespace kx
