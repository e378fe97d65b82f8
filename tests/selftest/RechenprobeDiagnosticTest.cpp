/*
 * Checks the rechenprobe diagnostic in two ways: in process, through RechenprobeDiagnostic::run
 * with an argument list and an output stream, and as a started program with the switch
 * --rechenprobe. The in-process tests pin exit code 0 with the printed figures and exit code 2
 * with one message per kind of failure: file not readable, content not decodable, reference day
 * not readable. Faulty inputs are mostly the fixture probe with one piece of text replaced,
 * written to the test's own root folder. The program tests add what only a process shows: locale,
 * working folder and how the switch takes its argument.
 */
#include "selftest/RechenprobeDiagnostic.h"

#include "PlanungsDaten.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

const QString probeDatei = QStringLiteral(KX_TEST_DATA_DIR "/rechenprobe/probe.json");

QString erwartet()
{
    return QString::fromUtf8(fixtureDatei(QStringLiteral("rechenprobe/probe.txt")));
}

class RechenprobeTest : public test::IsolatedTest {
protected:
    static Lauf rechenprobe(const QStringList& args)
    {
        return laufe([&](std::ostream& out) { return RechenprobeDiagnostic::run(args, out); });
    }

    // The fixture probe with one change made to its JSON text.
    QString probeMit(const QString& alt, const QString& neu)
    {
        QString text = QString::fromUtf8(fixtureDatei(QStringLiteral("rechenprobe/probe.json")));
        // Without this check a changed fixture would go unnoticed: the replacement would find
        // nothing and the caller would test the intact probe.
        EXPECT_TRUE(text.contains(alt)) << alt.toStdString();
        // Every occurrence is replaced, so the searched text must be long enough to hit only the
        // place meant.
        text.replace(alt, neu);
        // The path is the same on each call within a test, so a variant has to be run before the
        // next one is made.
        const QString pfad = env().root() + QStringLiteral("/probe.json");
        schreibe(pfad, text.toUtf8());
        return pfad;
    }
};

// The expected lines of the fixture are worked out by hand from its sample:
// every figure of the printout is covered once.
TEST_F(RechenprobeTest, PrintsTheCanonicalFiguresOfTheFixtureProbe)
{
    const Lauf lauf = rechenprobe({probeDatei});
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out, erwartet());
}

TEST_F(RechenprobeTest, MinimalSampleWithIdsThatNameNothing)
{
    const QString pfad = env().root() + QStringLiteral("/mini.json");
    // Four ids that match no person or task: both merges report the source as gone and nothing
    // moved to the target. The empty person object still counts with a capacity of 5.00, and the
    // unknown key "extra" does not stop the decoding.
    schreibe(pfad, R"({"projekt": {"id": "m", "name": "Mini", "createdAt": 0}, "personen": [{}], "skills": [],
        "stichtagISO": "2025-03-05T09:00:00",
        "hygiene": {"beteiligterQuelle": "11111111-1111-4111-8111-111111111111",
                    "beteiligterZiel": "22222222-2222-4222-8222-222222222222",
                    "aufgabeQuelle": "33333333-3333-4333-8333-333333333333",
                    "aufgabeZiel": "44444444-4444-4444-8444-444444444444", "extra": 1}})");
    const Lauf lauf = rechenprobe({pfad});
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out,
              "rechenprobe (kontorix-qt)\n"
              "kapProAT: 1.000\n"
              "prueftasks gesamt: 0\n"
              "projektAmpel: nil\n"
              "dubletten gesamt: 0\n"
              "merge-bet quelle-weg=true\n"
              "merge-bet korrekturen-am-ziel=0\n"
              "merge-auf quelle-weg=true\n"
              "merge-auf rueckmeldungen-am-ziel=0\n"
              "auslastung : geplant=0.00,0.00,0.00,0.00,0.00,0.00 kap=5.00\n"
              "externe gesamt: 0\n");
}

TEST_F(RechenprobeTest, UnreadableFiles)
{
    const QString fehlt = env().root() + QStringLiteral("/fehlt.json");
    struct Fall {
        QStringList args;
        QString zeile;
    };
    // A missing file, an empty path (hence the two spaces in the message), a folder, and no
    // argument at all. The last case falls back to a relative default path, so the folder the
    // tests run in must not hold such a file.
    const Fall faelle[] = {
        {{fehlt}, QStringLiteral("rechenprobe: ") + fehlt + QStringLiteral(" nicht lesbar\n")},
        {{QString()}, QStringLiteral("rechenprobe:  nicht lesbar\n")},
        {{env().root()}, QStringLiteral("rechenprobe: ") + env().root() + QStringLiteral(" nicht lesbar\n")},
        {{}, QStringLiteral("rechenprobe: Diagnose/rechenprobe/probe.json nicht lesbar\n")},
    };
    for (const Fall& f : faelle) {
        const Lauf lauf = rechenprobe(f.args);
        EXPECT_EQ(lauf.exitCode, 2) << f.zeile.toStdString();
        EXPECT_EQ(lauf.out, f.zeile);
    }
}

TEST_F(RechenprobeTest, UndecodableFiles)
{
    // Each row breaks one rule: a required key renamed or removed, an id in braces (which QUuid
    // itself would accept), null for a list, a number among the persons, a number for an object.
    // Where a value is swapped, the old one moves under a spare key so that the text stays
    // well-formed JSON and only the type is wrong.
    const std::pair<const char*, const char*> aenderungen[] = {
        {R"("stichtagISO")", R"("stichtag")"},
        {R"("aufgabeZiel")", R"("aufgabeZielX")"},
        {R"("beteiligterZiel": "00000000-0000-4000-8000-000000000021")", R"("beteiligterZiel": "{00000000-0000-4000-8000-000000000021}")"},
        {R"("createdAt": 758199600.0,)", ""},
        {R"("skills": [)", R"("skills": null, "x": [)"},
        {R"("personen": [)", R"("personen": [7, )"},
        {R"("hygiene": {)", R"("hygiene": 5, "h": {)"},
    };
    for (const auto& [alt, neu] : aenderungen) {
        const QString pfad = probeMit(QString::fromUtf8(alt), QString::fromUtf8(neu));
        const Lauf lauf = rechenprobe({pfad});
        EXPECT_EQ(lauf.exitCode, 2) << alt;
        EXPECT_EQ(lauf.out, QStringLiteral("rechenprobe: ") + pfad + QStringLiteral(" nicht dekodierbar\n")) << alt;
    }
    // Cut off after a key, so this is not JSON at all, unlike the rows above.
    schreibe(env().root() + QStringLiteral("/kaputt.json"), "{\"projekt\": ");
    EXPECT_EQ(rechenprobe({env().root() + QStringLiteral("/kaputt.json")}).exitCode, 2);
}

TEST_F(RechenprobeTest, ReferenceDayMustBeADateTimeWithoutZone)
{
    // In order: zone Z, an offset, a fraction of a second, no time, a day that does not exist, and
    // a space instead of the T. The message quotes the value and not the path, because the file
    // itself decodes.
    for (const char* wert : {"2025-03-05T09:00:00Z", "2025-03-05T09:00:00+01:00", "2025-03-05T09:00:00.5", "2025-03-05",
                             "2025-02-30T09:00:00", "2025-03-05 09:00:00"}) {
        const QString pfad = probeMit(QStringLiteral("2025-03-05T09:00:00"), QString::fromUtf8(wert));
        const Lauf lauf = rechenprobe({pfad});
        EXPECT_EQ(lauf.exitCode, 2) << wert;
        EXPECT_EQ(lauf.out, QStringLiteral("rechenprobe: Stichtag %1 nicht lesbar\n").arg(QString::fromUtf8(wert)));
    }
}

class RechenprobeProgram : public test::IsolatedTest {
protected:
    test::ProgramResult run(const QStringList& arguments, const QString& locale, const QString& ordner = QString())
    {
        QProcessEnvironment environment = processEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), locale);
        // LC_ALL outranks LANG, so setting LANG alone could leave an inherited value in force.
        environment.insert(QStringLiteral("LC_ALL"), locale);
        auto result = test::runProgram(arguments, environment, 60000, ordner);
        EXPECT_TRUE(result.finished);
        // Anything on the error stream fails the test, even when the exit code is right.
        EXPECT_EQ(result.err, QString());
        return result;
    }
};

TEST_F(RechenprobeProgram, ReadsTheDefaultFileOfTheWorkingFolderUnderAnyLocale)
{
    // The file lies at the default path below the root, and the program starts there without a
    // path argument. German writes a decimal comma, so figures formatted by locale would differ
    // from the expected text.
    schreibe(env().root() + QStringLiteral("/Diagnose/rechenprobe/probe.json"), fixtureDatei(QStringLiteral("rechenprobe/probe.json")));
    for (const QString& locale : {QStringLiteral("de_DE.UTF-8"), QStringLiteral("C.UTF-8")}) {
        const auto result = run({QStringLiteral("--rechenprobe")}, locale, env().root());
        EXPECT_EQ(result.exitCode, 0) << locale.toStdString();
        EXPECT_EQ(result.out, erwartet()) << locale.toStdString();
    }
}

TEST_F(RechenprobeProgram, TheArgumentAfterTheSwitchIsAlwaysThePath)
{
    // A word that looks like another switch is still read as a file name, which the message proves
    // by naming it.
    const auto result = run({QStringLiteral("--rechenprobe"), QStringLiteral("--pooltest")}, QStringLiteral("C.UTF-8"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, QStringLiteral("rechenprobe: --pooltest nicht lesbar\n"));
}

} // namespace
} // namespace kx
