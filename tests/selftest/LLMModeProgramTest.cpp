/*
 * Runs the program with its JSON, provider and answer-file switches and compares the printed text
 * with what is expected. The two self-tests have one fixed report each, while the answer-file
 * check reads a file the test has just written and reports how much was read, cut out and decoded.
 * A shared helper starts the runs and requires that they finish with an empty error stream. For
 * the answer-file check an unusable answer is a result and not a failure, so the exit code stays 0
 * even for a missing file.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Compared as a whole, spaces and quotation marks included. The arrow line is the message built
// for a field of the wrong type, so rewording that message breaks this test as well.
const char* const jsontestBericht =
    "Schnitt aus der Antwort:\n"
    "   · schlichtes Objekt — Titel „A“\n"
    "   · in einem Codezaun — Titel „A“\n"
    "   · mit Vorrede — Titel „A“\n"
    "   · mit Nachwort samt Klammern — Titel „A“\n"
    "   · zwei Objekte — das erste zählt — Titel „A“\n"
    "   · roher Zeilenumbruch in einer Zeichenkette — Titel „A“\n"
    "   · und der Umbruch bleibt erhalten\n"
    "   · verschachteltes Objekt — Titel „A“\n"
    "   · geschweifte Klammer im Text — Titel „A“\n"
    "   · maskiertes Anführungszeichen — Titel „A“\n"
    "\n"
    "Gerades Anführungszeichen im Text:\n"
    "   · deutsche Anführung mit geradem Schluss — Titel „A“\n"
    "   · und der ganze Satz bleibt erhalten\n"
    "   · zwei solche Stellen — Titel „A“\n"
    "   · echtes Zeichenketten-Ende bleibt Ende — Titel „A“\n"
    "\n"
    "Abbruch erkennen:\n"
    "   · offenes Objekt gilt als abgebrochen\n"
    "   · vollständiges Objekt nicht\n"
    "   · Text ganz ohne Klammer auch nicht\n"
    "   · und ohne Klammer gibt es kein Objekt\n"
    "\n"
    "Begründung statt Achselzucken:\n"
    "      → Feld „zahl“ hat den falschen Typ (erwartet: Int).\n"
    "   · nennt das Feld\n"
    "   · und ist kein leerer Satz\n"
    "\n"
    "✓ JSON-Schnitt: Vorrede, Nachwort, Umbrüche und Abbruch sitzen.\n";

// The address lines show one rule: trailing slashes are dropped and /v1 is added only where it is
// absent, so four spellings of the hub address lead to the same /v1/messages. The retry lines
// separate passing network trouble, such as a timeout, from errors that a second try would only
// repeat, such as a broken URL. The padding before the arrows and the typographic minus signs are
// part of the comparison.
const char* const anbietertestBericht =
    "Welches API-Format:\n"
    "   · Hub + Claude → nativ\n"
    "   · Hub + claude-sonnet-4-6 → nativ\n"
    "   · Groß-/Kleinschreibung egal\n"
    "   · Hub + gpt-4o bleibt OpenAI\n"
    "   · Ollama bleibt OpenAI\n"
    "   · Anthropic direkt bleibt nativ\n"
    "\n"
    "Gebaute URL für den nativen Weg:\n"
    "   · https://hub.torbel.example/v1          → https://hub.torbel.example/v1/messages\n"
    "   · https://hub.torbel.example/v1/         → https://hub.torbel.example/v1/messages\n"
    "   · https://hub.torbel.example             → https://hub.torbel.example/v1/messages\n"
    "   · https://hub.torbel.example///          → https://hub.torbel.example/v1/messages\n"
    "   · https://api.anthropic.com              → https://api.anthropic.com/v1/messages\n"
    "   · „/v1x\" wird nicht angetastet\n"
    "\n"
    "Abgeschnittene Antwort:\n"
    "   · vollständige Antwort wird gelesen\n"
    "   · halbe Antwort → eigene Meldung „abgeschnitten\"\n"
    "   · Meldung nennt den Abbruch\n"
    "   · Antwort ohne jede Klammer gilt NICHT als abgeschnitten\n"
    "\n"
    "Zweiter Versuch bei:\n"
    "   · ja  — Verbindung unterbrochen (−1005)\n"
    "   · ja  — Zeitüberschreitung (−1001)\n"
    "   · ja  — Host nicht erreichbar (−1004)\n"
    "   · ja  — kein Netz (−1009)\n"
    "   · nein — kaputte URL (−1000)\n"
    "   · nein — Anmeldung nötig\n"
    "   · nein — nicht unterstützte URL\n"
    "\n"
    "✓ Anbieter: Format-Wahl und URL stimmen.\n";

// The real program in an isolated environment; none of these modes reads
// or writes the user's folders or the saved LLM settings.
class LLMModeProgram : public kx::test::IsolatedTest {
protected:
    kx::test::ProgramResult run(const QStringList& arguments)
    {
        QProcessEnvironment environment = processEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        auto result = kx::test::runProgram(arguments, environment, 30000);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.err, QString());
        return result;
    }
};

TEST_F(LLMModeProgram, JsonSelfTestHoldsEveryAnswerShape)
{
    const auto result = run({u"--jsontest"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.toStdString(), jsontestBericht);
}

TEST_F(LLMModeProgram, ProviderSelfTestHoldsFormatsAddressesCutOffAndReSend)
{
    const auto result = run({u"--anbietertest"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.toStdString(), anbietertestBericht);
    // QFile::exists is true for folders too, so this fails as soon as the run creates the settings
    // folder.
    EXPECT_FALSE(QFile::exists(configDir()));
}

TEST_F(LLMModeProgram, AnswerFileCheckReportsHowASavedAnswerDecodes)
{
    // One saved answer and the full report for it. The name is used only for the trace of a
    // failing case.
    struct Fall {
        const char* name;
        std::optional<QByteArray> inhalt; // none: the file does not exist
        QString ausgabe;
    };
    // A byte that is not valid UTF-8 makes the whole input count as 0 characters, like a missing
    // file. An answer is called cut off only if a brace was opened and not closed, so the plain
    // refusal is not. Members of the wrong type count as empty and do not stop the decoding. In
    // the last case 233 characters become 234, because the straight quotation mark after "Plan"
    // gets a backslash; the title is printed up to its 60th character.
    const Fall faelle[] = {
        {"missing file", std::nullopt, u"Eingabe: 0 Zeichen\n✗ kein vollständiges Objekt — abgebrochen: false\n"_s},
        {"not UTF-8", QByteArray("{\"titel\":\"\xff\"}"), u"Eingabe: 0 Zeichen\n✗ kein vollständiges Objekt — abgebrochen: false\n"_s},
        {"cut off in a fence", QByteArray("```json\n{\"titel\":\"Kick"),
         u"Eingabe: 22 Zeichen\n✗ kein vollständiges Objekt — abgebrochen: true\n"_s},
        {"refusal", QByteArray("Geht nicht."), u"Eingabe: 11 Zeichen\n✗ kein vollständiges Objekt — abgebrochen: false\n"_s},
        {"wrong members only", QByteArray("Hier: {\"kontext\":\"eins\",\"todos\":5}"),
         u"Eingabe: 34 Zeichen\nObjekt geschnitten: 28 Zeichen\n✓ dekodiert — titel: \n"
         u"  kontext: 0 · todos: 0 · termine: 0 · verantwortlichkeiten: 0\n"_s},
        {"minutes", QByteArray("{\"titel\":\"Werkstatt „Plan\" mit einem sehr langen Titel, der über sechzig Zeichen hinaus geht\","
                               "\"kontext\":[\"### A\",\"- b\"],\"todos\":[{\"aufgabe\":\"x\"}],\"termine\":[],"
                               "\"verantwortlichkeiten\":[{\"person\":\"Eva\"},{\"person\":\"Jo\"},{\"person\":\"Li\"}]}"),
         u"Eingabe: 233 Zeichen\nObjekt geschnitten: 234 Zeichen\n"
         u"✓ dekodiert — titel: Werkstatt „Plan\" mit einem sehr langen Titel, der über sechz\n"
         u"  kontext: 2 · todos: 1 · termine: 0 · verantwortlichkeiten: 3\n"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = env().root() + u"/antwort.txt"_s;
        // The cases share one path, so the file of the case before must go. Otherwise a case
        // without content would find an old answer.
        QFile::remove(pfad);
        if (f.inhalt) {
            // The file object ends with this block, which closes and flushes it before the program
            // starts.
            QFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(*f.inhalt);
        }
        const auto result = run({u"--jsondatei"_s, pfad});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, f.ausgabe);
    }
}

TEST_F(LLMModeProgram, AnswerFileCheckNamesTheReaderErrorOfABrokenObject)
{
    const QString pfad = env().root() + u"/antwort.txt"_s;
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // The braces balance, so the object is cut out whole and only the decoder rejects it, for the
    // unquoted key. The length is 33 characters, although the ü makes it 34 bytes in UTF-8.
    datei.write("{titel: \"ohne Anführungszeichen\"}");
    datei.close();
    const auto result = run({u"--jsondatei"_s, pfad});
    EXPECT_EQ(result.exitCode, 0);
    const QStringList zeilen = result.out.split(u'\n');
    // Three printed lines give four parts, since the split adds an empty one after the last line
    // feed. ASSERT protects the index accesses below.
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_EQ(zeilen[1], u"Objekt geschnitten: 33 Zeichen"_s);
    EXPECT_TRUE(zeilen[2].startsWith(u"✗ Decoder: "_s));
    // The wording of the decoder's message is left open; the line only has to be longer than its
    // prefix.
    EXPECT_GT(zeilen[2].size(), QString(u"✗ Decoder: "_s).size());
}

} // namespace
