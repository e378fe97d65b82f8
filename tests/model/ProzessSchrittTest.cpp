/*
 * Checks that a process step survives writing and reading, negative day offset included, and that
 * unusable values fall back to defaults.
 */
#include "model/ProzessSchritt.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(ProzessSchritt, RoundTripKeepsEveryField)
{
    const ProzessSchritt s{.id = QUuid::createUuid(),
                           .titel = QStringLiteral("Kickoff terminieren"),
                           .hinweis = QStringLiteral("Termin mit allen Kernbeteiligten."),
                           .rolle = QStringLiteral("Projektleitung"),
                           .optional = true,
                           .fristTage = -3};
    EXPECT_EQ(roundTrip(s), s);
}

// Nothing is converted: the text "5" is no offset and the number 1 is not true. The offset's key
// is left out when unset, while the id is written although the input had none.
TEST(ProzessSchritt, WrongTypesTakeDefaultsAndNoDueOffsetIsLeftOut)
{
    for (const char* json : {R"({"optional":"ja","fristTage":"5"})", R"({"optional":1,"fristTage":null})"}) {
        const auto s = decodeObject<ProzessSchritt>(json);
        EXPECT_FALSE(s.optional) << json;
        EXPECT_EQ(s.fristTage, std::nullopt) << json;
        EXPECT_EQ(writtenKeys(encode(s)), QStringList({"id", "titel", "hinweis", "rolle", "optional"})) << json;
    }
}
