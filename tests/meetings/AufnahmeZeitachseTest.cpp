#include "meetings/AudioDatei.h"
#include "meetings/AufnahmeZeitachse.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kx {
namespace {

QDateTime t(int sekunden)
{
    return QDateTime::fromSecsSinceEpoch(1000000 + sekunden, Qt::UTC);
}

// One step of a scenario: mute or pause switched at a time, or the books closed.
struct Schritt {
    enum Art { stumm, pause, abschluss } art;
    bool an;
    int zeit;
    double erwartet; // owed seconds the step returns (pause steps return nothing: 0)
};

struct Verlauf {
    const char* name;
    std::vector<Schritt> schritte;
};

void PrintTo(const Verlauf& v, std::ostream* os)
{
    *os << v.name;
}

class ZeitachseVerlauf : public ::testing::TestWithParam<Verlauf> {};

TEST_P(ZeitachseVerlauf, SchuldetNurStummeLaufzeit)
{
    AufnahmeZeitachse z;
    for (const Schritt& s : GetParam().schritte) {
        double erhalten = 0.0;
        switch (s.art) {
        case Schritt::stumm:
            erhalten = z.setzeStumm(s.an, t(s.zeit));
            break;
        case Schritt::pause:
            z.setzePause(s.an, t(s.zeit));
            break;
        case Schritt::abschluss:
            erhalten = z.abschluss(t(s.zeit));
            break;
        }
        EXPECT_NEAR(erhalten, s.erwartet, 1e-9) << "Schritt bei " << s.zeit << " s";
        EXPECT_GE(z.offeneStilleSek, 0.0);
        EXPECT_TRUE(!z.stummSeit || (z.stumm && !z.pausiert)) << "offene Spanne nur stumm und nicht pausiert";
    }
}

using S = Schritt;
INSTANTIATE_TEST_SUITE_P(
    Faelle, ZeitachseVerlauf,
    ::testing::Values(
        Verlauf{"StummVon10Bis25", {{S::stumm, true, 10, 0}, {S::stumm, false, 25, 15}, {S::abschluss, false, 30, 0}}},
        Verlauf{"ZweitesStummVerschiebtNichts",
                {{S::stumm, true, 30, 0}, {S::stumm, true, 35, 0}, {S::stumm, false, 40, 10}}},
        Verlauf{"PauseOhneStummSchuldetNichts", {{S::pause, true, 70, 0}, {S::pause, false, 80, 0}, {S::abschluss, false, 90, 0}}},
        Verlauf{"StummUeberPause",
                {{S::stumm, true, 10, 0}, {S::pause, true, 20, 0}, {S::pause, false, 200, 0}, {S::stumm, false, 205, 15}}},
        Verlauf{"StoppWaehrendStumm", {{S::stumm, true, 50, 0}, {S::abschluss, false, 62, 12}, {S::abschluss, false, 70, 0}}},
        Verlauf{"StummInPauseZaehltAbFortsetzen",
                {{S::pause, true, 10, 0}, {S::stumm, true, 20, 0}, {S::pause, false, 50, 0}, {S::stumm, false, 58, 8}}},
        Verlauf{"EntstummenInPauseGibtGeschlosseneZeitAus",
                {{S::stumm, true, 10, 0}, {S::pause, true, 16, 0}, {S::stumm, false, 30, 6}, {S::pause, false, 40, 0},
                 {S::abschluss, false, 50, 0}}},
        Verlauf{"ZurueckgestellteUhrZaehltNull", {{S::stumm, true, 100, 0}, {S::stumm, false, 90, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AufnahmeZeitachse, FramesNachDerRegel)
{
    EXPECT_EQ(AufnahmeZeitachse::frames(1.5, 16000), 24000);
    EXPECT_EQ(AufnahmeZeitachse::frames(-1.0, 16000), 0);
    EXPECT_EQ(AufnahmeZeitachse::frames(2.0, 0), 0);
    EXPECT_EQ(AufnahmeZeitachse::frames(0.99999, 16000), 15999);
}

class StilleSchreiben : public test::IsolatedTest {};

TEST_F(StilleSchreiben, HaengtGenauDieFramesAnUndBleibtStill)
{
    const QString pfad = QDir(env().tempDir()).filePath(QStringLiteral("stille.caf"));
    {
        auto datei = AudioDatei::schreiben(pfad, AudioDatei::Art::cafFloat, 16000, 2);
        ASSERT_TRUE(datei);
        EXPECT_EQ(AufnahmeZeitachse::schreibeStille(*datei, 24000), 24000);
        EXPECT_EQ(AufnahmeZeitachse::schreibeStille(*datei, 10001), 10001);
        EXPECT_EQ(AufnahmeZeitachse::schreibeStille(*datei, 0), 0);
        EXPECT_EQ(AufnahmeZeitachse::schreibeStille(*datei, -5), 0);
    }
    auto lesen = AudioDatei::lesen(pfad);
    ASSERT_TRUE(lesen);
    EXPECT_EQ(lesen->laenge(), 34001);
    std::vector<float> samples(34001 * 2, 1.0f);
    ASSERT_EQ(lesen->lese(samples.data(), 34001), 34001);
    for (float s : samples)
        ASSERT_EQ(s, 0.0f);
}

} // namespace
} // namespace kx
