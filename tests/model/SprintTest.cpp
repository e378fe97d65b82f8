/*
 * Writes sprints to JSON and reads them back, then reads objects with missing or unreadable
 * members. A damaged member falls back on its own while the rest of the sprint is still read.
 */
#include "model/Sprint.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(Sprint, RoundTripKeepsEveryFieldEvenWithEndBeforeStart)
{
    // The end lies before the start and the start has half a second: neither the order nor the
    // fraction may be corrected on the way.
    const Sprint s{.id = QUuid::createUuid(),
                   .name = QStringLiteral("Sprint 4"),
                   .ziel = QStringLiteral("Import der Stammdaten"),
                   .start = Date{797000000.5},
                   .ende = Date{796000000.0},
                   .abgeschlossen = true,
                   .nummer = 4};
    EXPECT_EQ(roundTrip(s), s);
}

TEST(Sprint, EmptyObjectTakesDefaultsAndWritesFiveKeys)
{
    const auto s = decodeObject<Sprint>("{}");
    EXPECT_FALSE(s.id.isNull());
    EXPECT_TRUE(s.name.isEmpty() && s.ziel.isEmpty());
    EXPECT_EQ(s.start, std::nullopt);
    EXPECT_EQ(s.ende, std::nullopt);
    EXPECT_FALSE(s.abgeschlossen);
    EXPECT_EQ(s.nummer, 0);
    // The two absent dates leave no key, so seven members give five keys.
    EXPECT_EQ(writtenKeys(encode(s)), QStringList({"id", "name", "ziel", "abgeschlossen", "nummer"}));
}

TEST(Sprint, DateTextIsUnreadableWhileOtherKeysAreRead)
{
    const auto s = decodeObject<Sprint>(R"({"start":"2026-03-02","ende":797000000,"abgeschlossen":true,"nummer":2})");
    EXPECT_EQ(s.start, std::nullopt);
    EXPECT_EQ(s.ende, Date{797000000.0});
    EXPECT_TRUE(s.abgeschlossen);
    EXPECT_EQ(s.nummer, 2);
    EXPECT_FALSE(decodeObject<Sprint>(R"({"abgeschlossen":null})").abgeschlossen);
}

TEST(Sprint, UnreadableIdGivesFreshIdOnEveryRead)
{
    // 42 is no id text, so each read creates an id of its own, and that makes two sprints from the
    // same text unequal.
    const char* json = R"({"id":42,"name":"Sprint 1"})";
    EXPECT_NE(decodeObject<Sprint>(json), decodeObject<Sprint>(json));
}
