/*
 * Checks that a project participant survives JSON, and that damage to one key stays confined to
 * that key. Only a value that is no object makes decoding fail.
 */
#include "model/Beteiligter.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(Beteiligter, RoundTripKeepsEveryField)
{
    // The umlauts and the quotation marks in the notes also test encoding and escaping.
    const Beteiligter b{.id = QUuid::createUuid(),
                        .name = QStringLiteral("Dr. Jürgen Weiß"),
                        .funktion = QStringLiteral("Fachbereichsleitung"),
                        .organisation = QStringLiteral("Stadtwerke Nord"),
                        .email = QStringLiteral("j.weiss@example.org"),
                        .telefon = QStringLiteral("+49 40 123"),
                        .notizen = QStringLiteral("Vertritt \"Einkauf\""),
                        .personId = QUuid::createUuid(),
                        .firmaId = QUuid::createUuid(),
                        .nummer = 7};
    EXPECT_EQ(roundTrip(b), b);
}

TEST(Beteiligter, EmptyObjectTakesDefaultsAndWritesEightKeys)
{
    const auto b = decodeObject<Beteiligter>("{}");
    EXPECT_FALSE(b.id.isNull());
    EXPECT_TRUE(b.name.isEmpty() && b.funktion.isEmpty() && b.organisation.isEmpty() && b.email.isEmpty()
                && b.telefon.isEmpty() && b.notizen.isEmpty());
    EXPECT_EQ(b.personId, std::nullopt);
    EXPECT_EQ(b.firmaId, std::nullopt);
    EXPECT_EQ(b.nummer, 0);
    // The two links are left out when unset, whereas nummer is written even at 0.
    EXPECT_EQ(writtenKeys(encode(b)),
              QStringList({"id", "name", "funktion", "organisation", "email", "telefon", "notizen", "nummer"}));
}

TEST(Beteiligter, DamagedKeyFallsBackAloneAndLowerCaseIdIsAccepted)
{
    // Four kinds of input in one record: a lower-case id, a link that is no UUID, a number given
    // as text and a null text. "4" is not converted, so nummer stays 0.
    const auto b = decodeObject<Beteiligter>(R"({"id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b","name":"Anna Ost",
        "firmaId":"Firma 1","personId":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","nummer":"4","email":null})");
    EXPECT_EQ(b.id, QUuid::fromString(QStringLiteral("6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B")));
    EXPECT_EQ(b.name, QStringLiteral("Anna Ost"));
    EXPECT_EQ(b.firmaId, std::nullopt);
    // The valid link must survive although its neighbour firmaId is unreadable.
    EXPECT_TRUE(b.personId.has_value());
    EXPECT_EQ(b.nummer, 0);
    EXPECT_EQ(b.email, QString());
    // Ids are written in upper case, so a record read with a lower-case id does not come back byte
    // for byte.
    EXPECT_TRUE(encode(b).startsWith(R"({"id":"6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B")"));
}

TEST(Beteiligter, NonObjectFails)
{
    EXPECT_FALSE(decodeJson<Beteiligter>(R"("Anna")"));
    EXPECT_FALSE(decodeJson<Beteiligter>("null"));
}
