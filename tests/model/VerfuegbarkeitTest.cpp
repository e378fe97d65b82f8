#include "model/Verfuegbarkeit.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

class VerfuegbarkeitTest : public PinnedClock {};

TEST_F(VerfuegbarkeitTest, RealisticPeriodReadsBackEqual)
{
    const Verfuegbarkeit p{.id = QUuid::createUuid(),
                           .von = Date{-86400.5},
                           .bis = Date{794620800.75},
                           .prozent = 0,
                           .art = Verfuegbarkeit::Art::fortbildung,
                           .notiz = QStringLiteral("Schulung")};
    EXPECT_EQ(roundTrip(p), p);
}

TEST_F(VerfuegbarkeitTest, MissingEndsAreTheTimeOfReading)
{
    const auto p = decodeJson<Verfuegbarkeit>(R"({"von": 86400, "art": "ausflug", "notiz": "Brücke"})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->von, Date{86400.0});
    EXPECT_EQ(p->bis, now());
    EXPECT_EQ(p->prozent, 0);
    EXPECT_EQ(p->art, Verfuegbarkeit::Art::urlaub);
    EXPECT_EQ(p->notiz, QStringLiteral("Brücke"));

    const auto textDate = decodeJson<Verfuegbarkeit>(R"({"bis": "2026-03-05"})");
    ASSERT_TRUE(textDate);
    EXPECT_EQ(textDate->bis, now());
}

TEST_F(VerfuegbarkeitTest, EveryReasonReadsFromItsRawText)
{
    for (const auto art : Verfuegbarkeit::allCases) {
        Verfuegbarkeit p;
        p.art = art;
        EXPECT_EQ(roundTrip(p)->art, art) << enumText(art);
    }
    EXPECT_EQ(enumText(Verfuegbarkeit::Art::teilzeit), "teilzeit");
}

} // namespace
} // namespace kx
