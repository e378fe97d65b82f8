#include "support/Rechenzeit.h"
#include "ui/kit/ZeilenListe.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kx {
namespace {

TEST(ZeilenListeSchluessel, EveryRecordKeepsAKeyOfItsOwnAlsoWithCopiedIds)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString ta = a.toString(QUuid::WithoutBraces);
    const QString tb = b.toString(QUuid::WithoutBraces);
    const auto s = ZeilenListe::schluesselVon({a, b, a, a});
    EXPECT_EQ(s.liste, (std::vector<QString>{ta, tb, ta + QStringLiteral("#2"), ta + QStringLiteral("#3")}));
    EXPECT_EQ(s.stellen.value(tb), 1);
    EXPECT_EQ(s.stellen.value(ta + QStringLiteral("#3")), 3);
    // Every key leads back to the id it was made from.
    const std::vector<QUuid> ids{a, b, a, a};
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ZeilenListe::idVon(s.liste[i]), ids[i]) << i;
    EXPECT_TRUE(ZeilenListe::schluesselVon({}).liste.empty());

    // A file with one id copied a great many times stays quick: no search per copy.
    const std::clock_t seit = std::clock();
    const auto viele = ZeilenListe::schluesselVon(std::vector<QUuid>(20000, a));
    EXPECT_LT(test::rechenzeitSeit(seit), 1.0 * test::rechenzeitFaktor);
    ASSERT_EQ(viele.stellen.size(), 20000);
    EXPECT_EQ(viele.liste.back(), ta + QStringLiteral("#20000"));
}

} // namespace
} // namespace kx
