#include "model/Aktenordner.h"

#include "RecordJson.h"

using namespace kx;
using namespace kx::test;

TEST(Aktenordner, RoundTripKeepsEveryField)
{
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
    const auto o = decoded<Aktenordner>("{}");
    EXPECT_FALSE(o.id.isNull());
    EXPECT_EQ(o.elternId, std::nullopt);
    EXPECT_EQ(o.zielFuer, std::nullopt);
    EXPECT_EQ(writtenKeys(o), QStringList({"id", "name", "sortierung", "eigenesZeichen"}));
}

TEST(Aktenordner, UnknownKindIsNoFilingTarget)
{
    const auto o = decoded<Aktenordner>(R"({"name":"Verträge","zielFuer":"vertrag","sortierung":2})");
    EXPECT_EQ(o.zielFuer, std::nullopt);
    EXPECT_EQ(o.sortierung, 2);
    EXPECT_EQ(decoded<Aktenordner>(R"({"zielFuer":"statusbericht"})").zielFuer, DokumentArt::statusbericht);
}
