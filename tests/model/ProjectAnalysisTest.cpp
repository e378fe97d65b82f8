/*
 * Pins the exact JSON bytes of a ProjectAnalysis, their reading back, and the empty defaults for
 * absent keys.
 */
#include "model/ProjectAnalysis.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(ProjectAnalysisTest, RoundTripWithSnakeCaseKeysInKeyOrder)
{
    // The fifth member, struktur, is written third: key order in the JSON is independent of the
    // order in the struct.
    const ProjectAnalysis analysis{"Gelb", "Verzug bei der Fassade", {"Gerüstkosten"}, {"Angebot einholen", "Termin"},
                                   {"Rohbau", "Ausbau"}};
    const QByteArray json = encode(analysis);
    EXPECT_EQ(json, QByteArray(R"({"status":"Gelb","summary":"Verzug bei der Fassade","struktur":["Rohbau","Ausbau"],)"
                               R"("offene_topics":["Gerüstkosten"],"naechste_schritte":["Angebot einholen","Termin"]})"));
    EXPECT_EQ(decodeJson<ProjectAnalysis>(json), analysis);
}

TEST(ProjectAnalysisTest, OnlyStatusGivesEmptyRest)
{
    const auto read = decode<ProjectAnalysis>(R"({"status":"Grün","offeneTopics":["x"]})");
    ASSERT_TRUE(read);
    // The camel-case key offeneTopics is not recognised, so its "x" is ignored and the list stays
    // empty.
    EXPECT_EQ(*read, ProjectAnalysis{.status = "Grün"});
    EXPECT_EQ(encode(*read),
              QByteArray(R"({"status":"Grün","summary":"","struktur":[],"offene_topics":[],"naechste_schritte":[]})"));
}
