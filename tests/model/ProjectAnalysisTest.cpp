#include "model/ProjectAnalysis.h"

#include <gtest/gtest.h>

using namespace kx;

// Fixtures name only the fields that matter; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

TEST(ProjectAnalysisTest, RoundTripWithSnakeCaseKeysInKeyOrder)
{
    const ProjectAnalysis analysis{"Gelb", "Verzug bei der Fassade", {"Gerüstkosten"}, {"Angebot einholen", "Termin"},
                                   {"Rohbau", "Ausbau"}};
    const QByteArray json = encodeJson(analysis).value_or(QByteArray());
    EXPECT_EQ(json, QByteArray(R"({"status":"Gelb","summary":"Verzug bei der Fassade","struktur":["Rohbau","Ausbau"],)"
                               R"("offene_topics":["Gerüstkosten"],"naechste_schritte":["Angebot einholen","Termin"]})"));
    EXPECT_EQ(decodeJson<ProjectAnalysis>(json), analysis);
}

TEST(ProjectAnalysisTest, OnlyStatusGivesEmptyRest)
{
    const auto read = decodeJson<ProjectAnalysis>(QByteArray(R"({"status":"Grün","offeneTopics":["x"]})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, ProjectAnalysis{.status = "Grün"});
    EXPECT_EQ(encodeJson(*read).value_or(QByteArray()),
              QByteArray(R"({"status":"Grün","summary":"","struktur":[],"offene_topics":[],"naechste_schritte":[]})"));
}
