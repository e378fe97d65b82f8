/*
 * Checks that a name correction writes personId only when it is set, and that it reads back equal
 * with and without it.
 */
#include "model/NamensKorrektur.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(NamensKorrektur, PersonIdOnlyWhenPresent)
{
    const NamensKorrektur k{.id = QUuid::createUuid(),
                            .falsch = QStringLiteral("Meier"),
                            .richtig = QStringLiteral("Mayr"),
                            .personId = std::nullopt};
    EXPECT_EQ(writtenKeys(encode(k)), QStringList({"id", "falsch", "richtig"}));
    EXPECT_EQ(roundTrip(k), k);

    auto linked = k;
    linked.personId = QUuid::createUuid();
    // Guards the round trip below: if equality ignored personId, losing it would go unnoticed.
    EXPECT_NE(linked, k);
    EXPECT_EQ(writtenKeys(encode(linked)), QStringList({"id", "falsch", "richtig", "personId"}));
    EXPECT_EQ(roundTrip(linked), linked);
}
