/*
 * Checks that a folder record survives writing and reading, and that missing or unknown values
 * fall back.
 */
#include "model/Aktenordner.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(Aktenordner, RoundTripKeepsEveryField)
{
    // No field is left at its default, so a key forgotten on either side breaks the equality.
    const Aktenordner o{.id = QUuid::createUuid(),
                        .name = QStringLiteral("Protokolle"),
                        .elternId = QUuid::createUuid(),
                        .sortierung = 3,
                        .eigenesZeichen = QStringLiteral("11.1"),
                        .zielFuer = DokumentArt::protokoll};
    EXPECT_EQ(roundTrip(o), o);
}

TEST(Aktenordner, EmptyObjectTakesDefaultsAndLeavesOutAbsentLinks)
{
    const auto o = decodeObject<Aktenordner>("{}");
    EXPECT_FALSE(o.id.isNull());
    EXPECT_EQ(o.elternId, std::nullopt);
    EXPECT_EQ(o.zielFuer, std::nullopt);
    // Unset links are left out, not written as null, while the empty sign is written.
    EXPECT_EQ(writtenKeys(encode(o)), QStringList({"id", "name", "sortierung", "eigenesZeichen"}));
}

TEST(Aktenordner, UnknownKindIsNoFilingTarget)
{
    // "vertrag" is no known kind and reads as no target, without harm to sortierung in the same
    // object.
    const auto o = decodeObject<Aktenordner>(R"({"name":"Verträge","zielFuer":"vertrag","sortierung":2})");
    EXPECT_EQ(o.zielFuer, std::nullopt);
    EXPECT_EQ(o.sortierung, 2);
    EXPECT_EQ(decodeObject<Aktenordner>(R"({"zielFuer":"statusbericht"})").zielFuer, DokumentArt::statusbericht);
}
