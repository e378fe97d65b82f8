#include "meetings/AudioDatei.h"
#include "meetings/AufnahmeZeitachse.h"
#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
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

// A restarted stream's first frame: its age is taken off (it was captured
// that long ago, or is played that much later where the age is negative),
// and so is the paused time.
TEST(AufnahmeZeitachse, EinsatzNimmtAlterUndPauseAb)
{
    struct Fall {
        double seit, alter, pausiert, erwartet;
    };
    for (const Fall& f : {Fall{3.0, 0.2, 0.5, 2.3}, Fall{3.0, -0.15, 0.5, 2.65}, Fall{3.0, 0.2, 0.0, 2.8},
                          Fall{3.0, 0.0, 0.0, 3.0}})
        EXPECT_NEAR(AufnahmeZeitachse::einsatz(f.seit, f.alter, f.pausiert), f.erwartet, 1e-9)
            << "seit " << f.seit << ", Alter " << f.alter << ", pausiert " << f.pausiert;
}

// Every frame of a track lies where the time it stands for belongs: the time
// since the recording began, less the paused time. Recorded through a
// stand-in sound server whose samples carry their own time, with streams
// ahead of the clock (an output's monitor), a restart less far ahead than
// the stream before it (its first frames are in the track already), a
// restart whose first data the server held (their age is taken off), and
// data from before the recording's start (they belong to no track).
TEST(AufnahmeZeitachse, JederFrameLiegtBeiDerZeitFuerDieErSteht)
{
    const struct {
        const char* fall;
        const char* modus;
        const char* mikro;
        const char* ausgabe;
        QStringList spuren;
    } faelle[] = {
        {"Mikrofon voraus, nach Stumm weniger voraus, nach der Pause mit alten Daten", "mikrofon", "0.5,0.1,-0.3", "0",
         {QStringLiteral("mic")}},
        {"Systemton voraus: die Spur beginnt mit Stille", "recorder", "0", "0.3",
         {QStringLiteral("system"), QStringLiteral("mic")}},
        {"beide mit Daten von vor dem Beginn", "recorder", "-0.2", "-0.2", {QStringLiteral("system"), QStringLiteral("mic")}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        QTemporaryDir heim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), heim.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), heim.filePath(QStringLiteral("daten")));
        env.insert(QStringLiteral("KX_ZEITACHSE_EPOCHE_MS"), QString::number(QDateTime::currentMSecsSinceEpoch() - 10000));
        env.insert(QStringLiteral("KX_ZEITACHSE_MIKRO"), QString::fromLatin1(f.mikro));
        env.insert(QStringLiteral("KX_ZEITACHSE_AUSGABE"), QString::fromLatin1(f.ausgabe));
        QProcess helper;
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral(KX_ZEITACHSE_HELPER), {QString::fromLatin1(f.modus)});
        ASSERT_TRUE(helper.waitForFinished(60000));
        const QString out = QString::fromUtf8(helper.readAllStandardOutput());
        ASSERT_EQ(helper.exitCode(), 0) << out.toStdString() << helper.readAllStandardError().toStdString();
        for (const QString& spur : f.spuren) {
            const auto zeile = QRegularExpression(QStringLiteral("^%1 frames=(\\d+) abweichungMs=(\\d+) ").arg(spur),
                                                  QRegularExpression::MultilineOption)
                                   .match(out);
            ASSERT_TRUE(zeile.hasMatch()) << spur.toStdString() << "\n" << out.toStdString();
            EXPECT_GT(zeile.captured(1).toLongLong(), 24000) << spur.toStdString() << ": half a second of frames at least";
            EXPECT_LE(zeile.captured(2).toInt(), 30) << spur.toStdString() << ": the farthest frame lies that many ms off";
        }
    }
}

// A continuous stream's frames are kept by the time they stand for, at ten
// frames a second here: a pause cuts out what was captured while it lasted,
// whenever those frames arrive, and nothing from before the start is kept.
TEST(AufnahmeZeitachse, AusserhalbSchneidetPausenNachDerZeitDerFrames)
{
    using Lauf = AufnahmeZeitachse::Lauf;
    using Spanne = AufnahmeZeitachse::Spanne;
    constexpr double immer = std::numeric_limits<double>::infinity();
    const Spanne vorDemStart{-immer, 0.0};
    struct Fall {
        const char* name;
        qint64 von, bis;
        double ersterSek;
        std::vector<Spanne> pausen;
        std::vector<Lauf> erwartet;
    };
    const Fall faelle[] = {
        {"ohne Pause alles", 0, 30, 1.0, {vorDemStart}, {{0, 30}}},
        {"Pause mitten im Block", 0, 30, 1.0, {vorDemStart, {2.0, 3.0}}, {{0, 10}, {20, 30}}},
        {"Block ganz in der Pause", 12, 18, 1.0, {vorDemStart, {2.0, 3.0}}, {}},
        {"Block nach der Pause, der in ihr Aufgenommenes trägt", 15, 25, 1.0, {vorDemStart, {2.0, 3.0}}, {{20, 25}}},
        {"laufende Pause", 0, 30, 1.0, {vorDemStart, {2.5, immer}}, {{0, 15}}},
        {"Frames von vor dem Start", 0, 10, -0.35, {vorDemStart}, {{4, 10}}},
        {"zwei Pausen", 0, 40, 0.0, {vorDemStart, {0.5, 1.0}, {2.0, 2.5}}, {{0, 5}, {10, 20}, {25, 40}}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(AufnahmeZeitachse::ausserhalb(f.von, f.bis, f.ersterSek, 10, f.pausen), f.erwartet) << f.name;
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
