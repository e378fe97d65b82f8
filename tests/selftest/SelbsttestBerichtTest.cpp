/*
 * Pins down, character by character, the text and the exit code that a SelbsttestBericht produces.
 * All tests but the last give the report a string stream, feed it checks, end it with one closing
 * call and compare the whole stream. Checks made with pruefe, gleich and pruefeMitEintrag are
 * repeated by abschluss if they failed, while those made with zaehle are only counted by ergebnis.
 * The last test runs runAndExit in a child process, because that call ends its process.
 */
#include "selftest/SelbsttestBericht.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using kx::SelbsttestBericht;

TEST(SelbsttestBericht, ComparisonFormListsEveryFailureInCheckOrder)
{
    std::ostringstream out;
    SelbsttestBericht bericht(QStringLiteral("Aktenplan"), out);
    bericht.pruefe(QStringLiteral("angelegt"), true, true);
    // A check passes when the actual value equals the expected one, so false against false is a
    // pass.
    bericht.pruefe(QStringLiteral("nicht gesperrt"), false, false);
    bericht.pruefe(QStringLiteral("Ordner weg"), false, true);
    bericht.abschnitt(QStringLiteral("Verschieben:"));
    // Two null strings count as equal, and the line still shows the value as an empty pair of
    // quotes.
    bericht.gleich(QStringLiteral("leer"), QString(), QString());
    // The actual value comes first: "1" against "0" prints the expected „0“ and then "ist „1“",
    // and the summary reuses that whole text as the name of the check.
    bericht.gleich(QStringLiteral("erste oberste Ebene"), QStringLiteral("1"), QStringLiteral("0"));
    const int code = bericht.abschluss(QStringLiteral("alles stimmt."));

    EXPECT_EQ(code, 1);
    // The blank lines belong to the format: abschnitt puts one before its heading and abschluss
    // one before the verdict. The closing sentence is missing because the run failed.
    EXPECT_EQ(out.str(), std::string("   · angelegt\n"
                              "   · nicht gesperrt\n"
                              "   ✗ Ordner weg\n"
                              "\n"
                              "Verschieben:\n"
                              "   · leer = „“\n"
                              "   ✗ erste oberste Ebene = „0“ — ist „1“\n"
                              "\n"
                              "✗ Aktenplan:\n"
                              "   Ordner weg: false statt true\n"
                              "   erste oberste Ebene = „0“ — ist „1“: false statt true\n"));
}

TEST(SelbsttestBericht, PassingRunEndsWithTheClosingSentence)
{
    std::ostringstream out;
    SelbsttestBericht bericht(QStringLiteral("Dokumente"), out);
    bericht.gleich(QStringLiteral("Titel"), QStringLiteral("Protokoll"), QStringLiteral("Protokoll"));
    bericht.pruefe(QStringLiteral("gespeichert"), true, true);

    // abschluss writes the verdict as well as returning the code, so it must run before the stream
    // is compared.
    EXPECT_EQ(bericht.abschluss(QStringLiteral("Ablage und Kopf stimmen.")), 0);
    EXPECT_EQ(out.str(), std::string("   · Titel = „Protokoll“\n"
                              "   · gespeichert\n"
                              "\n"
                              "✓ Dokumente: Ablage und Kopf stimmen.\n"));
}

// The third argument is the summary entry and replaces the "false statt true" wording; the line
// printed at once keeps the plain name.
TEST(SelbsttestBericht, ModeWordedEntryTakesThePlaceOfTheTruthValues)
{
    std::ostringstream out;
    SelbsttestBericht bericht(QStringLiteral("Namen"), out);
    // The entry of a passed check must not appear, so "nie" is absent from the text below.
    bericht.pruefeMitEintrag(QStringLiteral("genau ein Name: Eva"), true, QStringLiteral("nie"));
    bericht.pruefeMitEintrag(QStringLiteral("leerer Text: Eva"), false, QStringLiteral("leerer Text: Eva statt —"));
    bericht.pruefe(QStringLiteral("beide erkannt"), false, true);

    EXPECT_EQ(bericht.abschluss(QString()), 1);
    EXPECT_EQ(out.str(), std::string("   · genau ein Name: Eva\n"
                                     "   ✗ leerer Text: Eva\n"
                                     "   ✗ beide erkannt\n"
                                     "\n"
                                     "✗ Namen:\n"
                                     "   leerer Text: Eva statt —\n"
                                     "   beide erkannt: false statt true\n"));
}

// A failed preparation ends the report with its reason on the verdict line. The earlier failure
// stays visible only as the line already printed.
TEST(SelbsttestBericht, FixtureFailureNamesTheReasonAndNotTheFailuresSoFar)
{
    std::ostringstream out;
    SelbsttestBericht bericht(QStringLiteral("Aktenplan"), out);
    bericht.pruefe(QStringLiteral("vorher"), false, true);

    EXPECT_EQ(bericht.vorbereitungFehlgeschlagen(QStringLiteral("kein Dokument angelegt")), 1);
    EXPECT_EQ(out.str(), std::string("   ✗ vorher\n"
                              "\n"
                              "✗ Aktenplan: kein Dokument angelegt\n"));
}

TEST(SelbsttestBericht, CountingFormReportsTheNumberOfFailures)
{
    std::ostringstream failing;
    SelbsttestBericht counted(QStringLiteral("Zeit"), failing);
    counted.zaehle(QStringLiteral("Lauf gespeichert"), true);
    counted.zaehle(QStringLiteral("Tag gebucht"), false);
    counted.zaehle(QStringLiteral("Woche summiert"), false);
    // The exit code is 1 although two checks failed; the count goes into the text alone.
    EXPECT_EQ(counted.ergebnis(), 1);
    EXPECT_EQ(failing.str(), std::string("  ✓ Lauf gespeichert\n"
                                  "  ✗ Tag gebucht\n"
                                  "  ✗ Woche summiert\n"
                                  "\n"
                                  "Ergebnis: 2 FEHLGESCHLAGEN\n"));

    // A new report on its own stream, because the first one already carries two failures.
    std::ostringstream passing;
    SelbsttestBericht clean(QStringLiteral("Zeit"), passing);
    clean.zaehle(QStringLiteral("Lauf gespeichert"), true);
    EXPECT_EQ(clean.ergebnis(), 0);
    EXPECT_EQ(passing.str(), std::string("  ✓ Lauf gespeichert\n\nErgebnis: ALLE BESTANDEN\n"));
}

TEST(SelbsttestBericht, RunAndExitWritesTheReportToStdoutBeforeEnding)
{
    // The child process runs this test body again, so the file name must not be random.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString fileName = QCoreApplication::applicationDirPath() + QStringLiteral("/selbsttest-stdout.txt");
    // A file left by an earlier run could otherwise satisfy the comparison below.
    QFile::remove(fileName);
    const QByteArray path = fileName.toLocal8Bit();

    // Redirecting inside the statement affects only the child's stdout. If that fails, abort ends
    // the child by a signal, which cannot be mistaken for exit code 1.
    EXPECT_EXIT(
        {
            if (!std::freopen(path.constData(), "w", stdout))
                std::abort();
            SelbsttestBericht::runAndExit([](std::ostream& out) {
                // The value returned here becomes the exit code of the child.
                SelbsttestBericht bericht(QStringLiteral("Probe"), out);
                bericht.pruefe(QStringLiteral("a"), false, true);
                return bericht.abschluss(QStringLiteral("gut."));
            });
        },
        ::testing::ExitedWithCode(1), "");

    // The child has ended by now, so finding the full text shows that the output was flushed
    // before the exit.
    QFile written(fileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), std::string("   ✗ a\n\n✗ Probe:\n   a: false statt true\n"));
    written.remove();
}
