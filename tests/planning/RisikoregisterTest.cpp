/*
 * Checks how risks are scored, coloured, sorted and numbered. Risks are created through
 * Risikoregister::neuesRisiko and then adjusted, so the fixtures start from the same defaults as a
 * new entry. The score is the product of likelihood and impact; the band and the display order are
 * both derived from it.
 */
#include "planning/Risikoregister.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using RS = ProjektRisiko::RisikoStatus;

// Likelihood and impact are taken as given, so tests can also build values outside the usual
// scale.
ProjektRisiko risiko(const QString& titel, qint64 w, qint64 a, RS status = RS::offen)
{
    ProjektRisiko r = Risikoregister::neuesRisiko();
    r.titel = titel;
    r.wahrscheinlichkeit = w;
    r.auswirkung = a;
    r.status = status;
    return r;
}

TEST(RisikoregisterTest, ScoreBands)
{
    using B = Risikoregister::Band;
    // Green ends at 2, yellow at 5, and everything from 6 up is red. The values 0 and 12 show that
    // the outer bands are open-ended.
    const std::vector<std::pair<qint64, B>> faelle{{0, B::gruen}, {1, B::gruen}, {2, B::gruen}, {3, B::gelb},
                                                   {4, B::gelb},  {5, B::gelb},  {6, B::rot},   {9, B::rot},
                                                   {12, B::rot}};
    for (const auto& [score, band] : faelle)
        EXPECT_EQ(Risikoregister::band(score), band) << score;
    // Stored values outside 1…3 keep their product.
    EXPECT_EQ(Risikoregister::score(risiko(QStringLiteral("x"), 0, 3)), 0);
    EXPECT_EQ(Risikoregister::score(risiko(QStringLiteral("x"), 4, 3)), 12);
}

TEST(RisikoregisterTest, OpenBeforeClosedThenScoreThenStoredOrder)
{
    Project p = projektMit({});
    // An occurred or mitigated risk ranks among the open ones; only geschlossen moves a risk to
    // the back, so zu9 with score 9 still comes after "null" with 0. The risks a4 (2 × 2) and b4
    // (4 × 1) tie at 4 and keep their stored order.
    p.risiken = {risiko(QStringLiteral("zu9"), 3, 3, RS::geschlossen), risiko(QStringLiteral("a4"), 2, 2),
                 risiko(QStringLiteral("eins"), 1, 1, RS::eingetreten), risiko(QStringLiteral("zu2"), 1, 2, RS::geschlossen),
                 risiko(QStringLiteral("b4"), 4, 1, RS::gemindert), risiko(QStringLiteral("sechs"), 2, 3),
                 risiko(QStringLiteral("null"), 0, 3)};
    std::vector<QString> titel;
    for (const ProjektRisiko* r : Risikoregister::reihenfolge(p))
        titel.push_back(r->titel);
    EXPECT_EQ(titel, (std::vector<QString>{QStringLiteral("sechs"), QStringLiteral("a4"), QStringLiteral("b4"),
                                           QStringLiteral("eins"), QStringLiteral("null"), QStringLiteral("zu9"),
                                           QStringLiteral("zu2")}));
}

TEST(RisikoregisterTest, NewRiskIsNumberedPastTheCounter)
{
    Project p = projektMit({});
    p.kuerzel = QStringLiteral("ABC");
    ProjektRisiko alt = risiko(QStringLiteral("alt"), 1, 1);
    alt.nummer = 7;
    p.risiken = {alt};
    // The counter is ahead of the highest number in use, 7, so the next number must be 10 and not
    // 8.
    p.nummernZaehler[QStringLiteral("risiko")] = 9;
    const ProjektRisiko neu = Risikoregister::neuesRisiko();
    EXPECT_EQ(Risikoregister::score(neu), 4);
    EXPECT_EQ(neu.quelle, QStringLiteral("manuell"));
    EXPECT_EQ(neu.status, RS::offen);
    p.risiken.push_back(neu);
    p.nummerierungAbgleichen();
    EXPECT_EQ(p.risiken.back().nummer, 10);
}

} // namespace
} // namespace kx
