/*
 * Checks the JSON form of a risk and the limits of its two scale values. Reading is where input is
 * brought into shape: numbers are clamped to 1 to 3, unfit types take the default 2 and an unknown
 * status becomes offen. Writing puts out what the record holds, so the two directions are tested
 * apart.
 */
#include "model/ProjektRisiko.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(ProjektRisiko, RoundTripKeepsEveryField)
{
    const ProjektRisiko risiko{.id = QUuid::createUuid(),
                               .titel = QStringLiteral("Lieferverzug Hardware"),
                               .wahrscheinlichkeit = 3,
                               .auswirkung = 1,
                               .gegenmassnahme = QStringLiteral("Zweitlieferant anfragen"),
                               .status = ProjektRisiko::RisikoStatus::eingetreten,
                               .ownerId = QUuid::createUuid(),
                               .quelle = QStringLiteral("KI"),
                               .nummer = 4};
    EXPECT_EQ(roundTrip(risiko), risiko);
}

TEST(ProjektRisiko, ScaleValuesAreClampedOnReading)
{
    struct Case {
        const char* value;
        int expected;
    };
    // Whole numbers are clamped, while null, a quoted number and 2.5 fall back to 2. The huge
    // value has to be clamped before it is narrowed: cut to 32 bits it would be -1 and end up as 1
    // instead of 3.
    const Case cases[] = {
        {"0", 1}, {"7", 3}, {"-2", 1}, {"1", 1}, {"3", 3}, {"9223372036854775807", 3},
        {"null", 2}, {"\"3\"", 2}, {"2.5", 2},
    };
    for (const auto& c : cases) {
        // The text is put in unquoted, so the case itself decides the JSON type; both fields get
        // the same value.
        const auto json = QByteArray(R"({"wahrscheinlichkeit":)") + c.value + R"(,"auswirkung":)" + c.value + "}";
        const auto risiko = decodeObject<ProjektRisiko>(json.constData());
        EXPECT_EQ(risiko.wahrscheinlichkeit, c.expected) << c.value;
        EXPECT_EQ(risiko.auswirkung, c.expected) << c.value;
    }
    EXPECT_EQ(decodeObject<ProjektRisiko>("{}").wahrscheinlichkeit, 2);
}

TEST(ProjektRisiko, WrittenAsHeldAndClampedWhenReadBack)
{
    ProjektRisiko risiko;
    risiko.id = QUuid::createUuid();
    risiko.wahrscheinlichkeit = 5;
    // An out-of-range 5 set in memory reaches the output unchanged and turns into 3 only on the
    // next read.
    EXPECT_TRUE(encode(risiko).contains(R"("wahrscheinlichkeit":5)"));
    EXPECT_EQ(roundTrip(risiko)->wahrscheinlichkeit, 3);
}

TEST(ProjektRisiko, UnknownStatusReadsAsOpenAndKeepsTheRest)
{
    const auto risiko = decodeObject<ProjektRisiko>(
        R"({"titel":"Ausfall Server","status":"Geschlossen","auswirkung":3,"quelle":"manuell","nummer":2})");
    // "Geschlossen" matches no status. The fallback must not abort the read, so the fields before
    // and after it are checked too.
    EXPECT_EQ(risiko.status, ProjektRisiko::RisikoStatus::offen);
    EXPECT_EQ(risiko.titel, QStringLiteral("Ausfall Server"));
    EXPECT_EQ(risiko.auswirkung, 3);
    EXPECT_EQ(risiko.quelle, QStringLiteral("manuell"));
    EXPECT_EQ(risiko.nummer, 2);
    EXPECT_EQ(decodeObject<ProjektRisiko>(R"({"status":"gemindert"})").status, ProjektRisiko::RisikoStatus::gemindert);
}

TEST(ProjektRisiko, OwnerOnlyWrittenWhenPresent)
{
    const auto risiko = decodeObject<ProjektRisiko>(R"({"ownerId":null,"titel":"X"})");
    EXPECT_EQ(risiko.ownerId, std::nullopt);
    // A null owner is read as no owner, and its key then disappears on writing instead of coming
    // back as null.
    EXPECT_EQ(writtenKeys(encode(risiko)), QStringList({"id", "titel", "wahrscheinlichkeit", "auswirkung", "gegenmassnahme",
                                                "status", "quelle", "nummer"}));
}
