/*
 * Checks four scans over source text, for rights, AI calls, AI rules and translations, by
 * comparing exit code and report with what a known tree must give. The trees are fixtures, copies
 * of them with small changes, texts written on the spot, and the program's own sources, read
 * directly or copied with one screen planted. Changed trees lie below the test environment's root,
 * so fixtures and sources stay as they are. The scans read text and compile nothing, so the
 * snippets need not be valid programs. Cases over large or own trees also limit the processor time
 * used.
 */
#include "selftest/AufrufDiagnostic.h"
#include "selftest/I18nDiagnostic.h"
#include "selftest/KIRegelDiagnostic.h"
#include "selftest/RechteDiagnostic.h"

#include "PlanungsDaten.h"
#include "support/Rechenzeit.h"
#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kx {
namespace {

using namespace planung_test;

const QString daten = QStringLiteral(KX_TEST_DATA_DIR);

// The scan takes a list of arguments and gets the folder as its only one. The two helpers below
// work the same way, so a test compares a whole report through a single Lauf.
Lauf rechte(const QString& ordner)
{
    return laufe([&](std::ostream& out) { return RechteDiagnostic::run(out, {ordner}); });
}

Lauf aufrufe(const QString& ordner)
{
    return laufe([&](std::ostream& out) { return AufrufDiagnostic::run(out, {ordner}); });
}

Lauf kiRegeln(const QString& ordner)
{
    return laufe([&](std::ostream& out) { return KIRegelDiagnostic::run(out, {ordner}); });
}

class QuellScanTest : public test::IsolatedTest {
protected:
    // A copy of a fixture tree to change.
    QString kopie(const QString& name)
    {
        // The target depends on the name alone. A second call in the same test writes over the
        // first copy, which undoes edits and brings back removed files, while files added by the
        // test would remain.
        const QString ziel = env().root() + u'/' + name;
        const QDir quelle(daten + u'/' + name);
        // The relative path serves twice: it places the file in the copy and names it in the
        // fixture folder.
        for (QDirIterator it(quelle.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString pfad = it.next();
            schreibe(ziel + u'/' + quelle.relativeFilePath(pfad), fixtureDatei(name + u'/' + quelle.relativeFilePath(pfad)));
        }
        return ziel;
    }

    // Has to return void because ASSERT_ leaves the function with a plain return. A failed
    // assertion ends this helper only, and the calling test goes on.
    static void ersetze(const QString& pfad, const QString& alt, const QString& neu)
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(datei.readAll());
        datei.close();
        // Without this check a changed fixture would make the replacement do nothing, and the test
        // would then examine an unedited tree. All occurrences of the old text are replaced.
        ASSERT_TRUE(text.contains(alt)) << alt.toStdString();
        schreibe(pfad, text.replace(alt, neu).toUtf8());
    }
};

// --- the rights scan ---

TEST_F(QuellScanTest, RightsScanListsEachDecidingUnitWithItsDecisionsInTableOrder)
{
    const Lauf lauf = rechte(daten + u"/rechte"_s);
    EXPECT_EQ(lauf.exitCode, 0);
    // Compared as a whole, so order, padding and wording are all fixed. Short names are padded to
    // a common column, and an overlong name keeps a single space before its decisions. The seven
    // listed units make up the count; the exempted ones are named separately and do not enter it.
    EXPECT_EQ(lauf.out.toStdString(),
              "Struktur-Entscheidungen und ihre Rechteprüfung:\n"
              "  · ui/akten/AktenBaum         ordnerAnlegen(, ordnerLoeschen(, ordnerVerschieben(\n"
              "  · ui/akten/EinOrdnerMitSehrLangemNamen erase_if(beteiligte\n"
              "  · ui/board/GateLeiste        .freigegeben =\n"
              "  · ui/board/GateNeu           gates.push_back(\n"
              "  · ui/board/GateWeg           erase_if(gates\n"
              "  · ui/project/Feed            onGateAbschluss, gateWizardId =\n"
              "  · ui/team/TeamTab            erase_if(beteiligte, beteiligteZusammenfuehren(\n"
              "\n"
              "Ausgenommen: model/Project (Modell; geprüft wird die aufrufende Ansicht), "
              "selftest/DemoSeed (erzeugt Testdaten ohne Server-Rolle), "
              "selftest/GateProbe (kopflose Diagnose auf eigener Kopie), "
              "selftest/RechteDiagnostic (diese Prüfung selbst)\n"
              "\n"
              "✓ 7 Dateien entscheiden über Struktur, alle fragen nach Rechten.\n");
}

TEST_F(QuellScanTest, RightsScanNamesUnitsWithoutTheRightAndTooFewUnits)
{
    const QString ordner = kopie(u"rechte"_s);
    // Swapping the question for a constant leaves the decision in place, so the unit is still
    // listed but no longer asks. Such a unit appears twice, marked in the table and again as a
    // sentence in the closing part.
    ersetze(ordner + u"/ui/board/GateNeu.cpp"_s, u"!p.darfStrukturAendern()"_s, u"false"_s);
    ersetze(ordner + u"/ui/team/TeamTab.cpp"_s, u"!p.darfStrukturAendern()"_s, u"false"_s);
    const Lauf zwei = rechte(ordner);
    EXPECT_EQ(zwei.exitCode, 1);
    EXPECT_TRUE(zwei.out.contains(u"  ✗ ui/board/GateNeu           gates.push_back(\n"_s)) << zwei.out.toStdString();
    EXPECT_TRUE(zwei.out.endsWith(u"\n✗ Rechte:\n"
                                  "   ui/board/GateNeu entscheidet über Struktur, fragt aber nie darfStrukturAendern\n"
                                  "   ui/team/TeamTab entscheidet über Struktur, fragt aber nie darfStrukturAendern\n"_s))
        << zwei.out.toStdString();

    // Four counted units pass; three fail on the count even when all ask.
    const QString vier = kopie(u"rechte"_s);
    // The fresh copy has its rights questions back. Seven units minus these three leave
    // GateLeiste, GateNeu, GateWeg and TeamTab, which is just enough; taking GateWeg away as well
    // gives three and fails. The lower bound guards against a pattern or path that silently stops
    // matching.
    for (const char* weg : {"ui/akten/AktenBaum.cpp", "ui/akten/EinOrdnerMitSehrLangemNamen.cpp", "ui/project/Feed.cpp"})
        ASSERT_TRUE(QFile::remove(vier + u'/' + QLatin1String(weg)));
    const Lauf mitVier = rechte(vier);
    EXPECT_EQ(mitVier.exitCode, 0) << mitVier.out.toStdString();
    EXPECT_TRUE(mitVier.out.endsWith(u"✓ 4 Dateien entscheiden über Struktur, alle fragen nach Rechten.\n"_s));
    ASSERT_TRUE(QFile::remove(vier + u"/ui/board/GateWeg.cpp"_s));
    const Lauf mitDrei = rechte(vier);
    EXPECT_EQ(mitDrei.exitCode, 1);
    EXPECT_TRUE(mitDrei.out.endsWith(u"\n✗ Rechte:\n   nur 3 Datei(en) erfasst — Muster oder Pfad stimmen nicht\n"_s))
        << mitDrei.out.toStdString();
}

TEST_F(QuellScanTest, ScansTakeAFolderRelativeToTheWorkingFolder)
{
    // The working folder belongs to the whole process, so it is put back before anything is
    // compared and later tests do not inherit it.
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(daten));
    const Lauf r = rechte(u"rechte"_s);
    const Lauf a = aufrufe(u"./aufrufe"_s);
    ASSERT_TRUE(QDir::setCurrent(vorher));
    // The full reports must be equal, so units are named relative to the scanned folder and not by
    // the path that was passed in.
    EXPECT_EQ(r.out, rechte(daten + u"/rechte"_s).out);
    EXPECT_EQ(a.out, aufrufe(daten + u"/aufrufe"_s).out);
}

TEST_F(QuellScanTest, RightsScanOverAnEmptyOrMissingFolder)
{
    const QString leer = env().root() + u"/leer"_s;
    ASSERT_TRUE(QDir().mkpath(leer));
    // An empty folder is still scanned: the heading appears and the count of 0 fails the run. A
    // missing folder, tried next, yields a single message and no heading.
    const Lauf ohne = rechte(leer);
    EXPECT_EQ(ohne.exitCode, 1);
    EXPECT_EQ(ohne.out.toStdString(), "Struktur-Entscheidungen und ihre Rechteprüfung:\n\n✗ Rechte:\n"
                                      "   nur 0 Datei(en) erfasst — Muster oder Pfad stimmen nicht\n");
    const Lauf fehlt = rechte(env().root() + u"/fehlt"_s);
    EXPECT_EQ(fehlt.exitCode, 1);
    EXPECT_EQ(fehlt.out, u"rechtetest: Verzeichnis nicht lesbar: "_s + env().root() + u"/fehlt\n"_s);
}

// --- the call-site scan ---

TEST(AufrufScan, FieldsAreTheDesignatedInitialisersOfTheCallsOwnStruct)
{
    using A = AufrufDiagnostic::Aufruf;
    // One snippet and the calls expected from it. A call is its task name followed by the names of
    // its fields.
    struct Fall {
        const char* text;
        std::vector<A> erwartet;
    };
    // Fields come back sorted, so .y before .x gives x, y, and repeated ones are kept. Fields of a
    // nested call, member access such as b.c and the number .5 do not count. Brackets inside
    // strings, character literals, raw strings and comments must not end the call, nor may the
    // apostrophe in 1'000 or in "it's" open a literal. A call that is itself commented out is
    // still found. A space before the dot or the bracket, or an underscore in the name, prevents a
    // match.
    const Fall faelle[] = {
        {"LLMClient().a({.y = 1, .x = 2})", {{u"a"_s, {u"x"_s, u"y"_s}}}},
        {"LLMClient().a({.x = 1, .x = 2})", {{u"a"_s, {u"x"_s, u"x"_s}}}},
        {"LLMClient().a(vorbereitet)", {{u"a"_s, {}}}},
        {"LLMClient().a({.x = f({.tief = 1}), .y = g(.5)})", {{u"a"_s, {u"x"_s, u"y"_s}}}},
        {"LLMClient().a({.x = b.c == d, .e = \")\\\"(\"})", {{u"a"_s, {u"e"_s, u"x"_s}}}},
        {"LLMClient().a({.x = ')', .y = 1'000})", {{u"a"_s, {u"x"_s, u"y"_s}}}},
        {"LLMClient().a({.x = R\"d(a ) \" b)d\", .y = 1})", {{u"a"_s, {u"x"_s, u"y"_s}}}},
        {"LLMClient().a({ // it's a comment\n .x = 1 /* ) */})", {{u"a"_s, {u"x"_s}}}},
        {"// LLMClient().a({.x = 1});", {{u"a"_s, {u"x"_s}}}},
        {"LLMClient().a ({.x = 1}); LLMClient().b_c({.x = 1}); LLMClient() .d({})", {}},
        {"LLMClient().a({.x = 1}); LLMClient().b({.y = 2,", {{u"a"_s, {u"x"_s}}}},
        {"LLMClient().b({.y = 2, LLMClient().a({.x = 1});", {}},
        {"LLMClient().", {}},
    };
    // The last rows concern open calls. A call whose bracket is not closed is dropped, and so is a
    // complete call standing inside it, but calls that ended earlier are kept.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(AufrufDiagnostic::aufrufe(QString::fromUtf8(f.text)), f.erwartet);
    }
}

TEST_F(QuellScanTest, CallScanListsTasksCalledFromSeveralPlacesAndFailsOnDifferentFields)
{
    const Lauf lauf = aufrufe(daten + u"/aufrufe"_s);
    EXPECT_EQ(lauf.exitCode, 1);
    // Tasks are sorted by name and their places by path. A task passes when all its places set the
    // same fields, which includes two purely positional calls. For klassifiziere, a, b, c against
    // a, b is a difference and fails the run; orchestrate differs too, but is exempted, marked
    // with ~ and explained below the list.
    EXPECT_EQ(lauf.out.toStdString(),
              "KI-Aufrufe, die an mehreren Stellen vorkommen:\n"
              "   · analyse\n"
              "       ui/a/Eins                 (nur positionell)\n"
              "       ui/b/Zwei                 (nur positionell)\n"
              "   ✗ klassifiziere\n"
              "       ui/a/Eins                 a, b, c\n"
              "       ui/b/Zwei                 a, b\n"
              "   · notiz\n"
              "       ui/a/Eins                 nur\n"
              "       ui/b/Zwei                 nur\n"
              "   ~ orchestrate\n"
              "       ui/a/Eins                 heute, projekt\n"
              "       ui/b/Zwei                 projekt\n"
              "   · summarize\n"
              "       ui/a/Eins                 sprache, text\n"
              "       ui/b/Zwei                 sprache, text\n"
              "       ui/c/Drei                 sprache, text\n"
              "       ui/ordnermitsehrlangemnamen/Vier sprache, text\n"
              "\n"
              "Ausgenommen: orchestrate (heute: hat einen Vorgabewert; Ansicht setzt ihn, Diagnose nimmt heute)\n"
              "\n"
              "✗ Aufrufe:\n"
              "   klassifiziere wird mit verschiedenen Argumenten gerufen — eine Stelle prüft damit einen Weg, "
              "den es sonst nicht gibt\n");

    const QString ordner = kopie(u"aufrufe"_s);
    // The missing field goes between .a and .b. The scan sorts the names, so both places now read
    // a, b, c and the order in the source makes no difference.
    ersetze(ordner + u"/ui/b/Zwei.cpp"_s, u"{.a = 1, .b"_s, u"{.a = 1, .c = 3, .b"_s);
    const Lauf gleich = aufrufe(ordner);
    EXPECT_EQ(gleich.exitCode, 0) << gleich.out.toStdString();
    EXPECT_TRUE(gleich.out.contains(u"   · klassifiziere\n"_s));
    EXPECT_TRUE(gleich.out.endsWith(u"\n✓ Aufrufe: jede Stelle ruft dieselbe Fassung.\n"_s));
}

TEST_F(QuellScanTest, CallScanOverAnEmptyOrMissingFolder)
{
    const QString leer = env().root() + u"/leer"_s;
    ASSERT_TRUE(QDir().mkpath(leer));
    // Finding no call at all is a failure, for the same reason as the lower bound in the rights
    // scan: a search that no longer matches must not look like success.
    const Lauf ohne = aufrufe(leer);
    EXPECT_EQ(ohne.exitCode, 1);
    EXPECT_TRUE(ohne.out.endsWith(u"\n✗ Aufrufe:\n   kein einziger KI-Aufruf gefunden — das Suchmuster greift nicht mehr\n"_s))
        << ohne.out.toStdString();
    const Lauf fehlt = aufrufe(env().root() + u"/fehlt"_s);
    EXPECT_EQ(fehlt.exitCode, 1);
    EXPECT_EQ(fehlt.out, u"aufruftest: Verzeichnis nicht lesbar: "_s + env().root() + u"/fehlt\n"_s);
}

// --- the AI-rule scan ---

TEST_F(QuellScanTest, AiRuleScanFindsAutomaticStartsAndUnconfirmedCreations)
{
    const Lauf lauf = kiRegeln(daten + u"/kiregeln"_s);
    EXPECT_EQ(lauf.exitCode, 1);
    // The common tail of the rule B findings. It begins with the brackets, so the function name is
    // put directly in front of it.
    const char* const b = "() legt aus einem KI-Lauf heraus eine Aufgabe an oder setzt einen Status\n";
    // The 11 findings are 7 for rule A and 4 for rule B, A first and each group in path order. An
    // A finding names the trigger, which may be a signal, an event handler or a constructor, and
    // the function it starts. A B finding names the function that creates or changes something;
    // code without a name of its own appears as KnopfStart@4, the unit and its line.
    EXPECT_EQ(lauf.out.toStdString(),
              "kitest: 13 Dateien, 11 direkte KI-Aufrufe, 23 aufwärts / 16 abwärts erreichbar (Tiefe 3)\n"
              "\n"
              "VERSTOSS: 11\n"
              "  ✗ A  ui/a/StoreFolge.cpp:3  .changed startet neuBewerten()\n"
              "  ✗ A  ui/a/TimerStart.cpp:3  .timeout startet analyseStarten()\n"
              "  ✗ A  ui/a/ZeigeStart.cpp:11  .showEvent startet vorbereiten()\n"
              "  ✗ A  ui/b/Tiefe.cpp:26  .Konstruktor startet oben3()\n"
              "  ✗ A  ui/c/Direkt.cpp:1  .paintEvent startet zeichne()\n"
              "  ✗ A  ui/c/Text.cpp:8  .Konstruktor startet imText()\n"
              // A card's own signal that only relays a click is a user action; one also sent by a timer is not.
              "  ✗ A  ui/d/Seite.cpp:5  .neuLaden startet starten()\n"
              "  ✗ B  ui/a/KnopfStart.cpp:4  KnopfStart@4"
                  + std::string(b) + "  ✗ B  ui/b/Anleger.cpp:1  uebernehmen" + b + "  ✗ B  ui/b/Tiefe.cpp:18  drei" + b
                  + "  ✗ B  ui/c/Fremd.cpp:2  fremdNur" + b
                  + "\nA erwartet: Start über einen Knopf, in Blättern über KIStart.\n"
                    "B erwartet: Ergebnis als PLVorschlag in den PL-Dialog, nicht direkt in die Daten.\n");
}

TEST_F(QuellScanTest, AiRuleScanIsCleanOnceStartsComeFromButtonsAndResultsWaitForConfirmation)
{
    const QString ordner = kopie(u"kiregeln"_s);
    // Nine of the 13 files go, which leaves the 4 in the expected line. Fremd.cpp stays although
    // it was reported before: its finding depended on a file removed here, so it clears without an
    // edit.
    for (const char* weg : {"ui/a/StoreFolge.cpp", "ui/a/TimerStart.cpp", "ui/a/ZeigeStart.cpp", "ui/b/Tiefe.cpp",
                            "ui/c/Direkt.cpp", "ui/c/Text.cpp", "ui/b/Anleger.cpp", "ui/d/Karte.cpp", "ui/d/Seite.cpp"})
        ASSERT_TRUE(QFile::remove(ordner + u'/' + QLatin1String(weg)));
    // The result now lands in a list of suggestions instead of the project's tasks, and that alone
    // clears the rule B finding. The start needs no change.
    ersetze(ordner + u"/ui/a/KnopfStart.cpp"_s, u"m_projekt.aufgaben.push_back(ProjektAufgabe{});"_s,
            u"m_vorschlaege.append(ProjektAufgabe{});"_s);
    const Lauf lauf = kiRegeln(ordner);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    EXPECT_EQ(lauf.out.toStdString(), "kitest: 4 Dateien, 3 direkte KI-Aufrufe, 4 aufwärts / 3 abwärts erreichbar (Tiefe 3)\n"
                                      "kitest: kein automatischer Start (A), kein unbestätigtes Anlegen (B).\n");

    // The only file belongs to the client and is left out, so no file remains to be read. That
    // ends with code 2, distinct from the 1 that stands for violations.
    const QString leer = env().root() + u"/nur-ki"_s;
    schreibe(leer + u"/ai/LLMClient.cpp"_s, "void f() {}");
    const Lauf ohne = kiRegeln(leer);
    EXPECT_EQ(ohne.exitCode, 2);
    EXPECT_EQ(ohne.out, u"kitest: keine .cpp/.h-Dateien unter "_s + leer + u'\n');
}

// The runs that call the client live beside it in ai/: only the client's
// own files are left out, so a run that applies its result is caught there.
TEST_F(QuellScanTest, AiRuleScanReadsTheRunsBesideTheLLMClient)
{
    const QString ordner = env().root() + u"/laeufe"_s;
    // The client's files both contain what rule B looks for, an addition to the tasks here and a
    // setStatus in the next one. They would add findings if they were read, so the count of 1 file
    // below proves that they are skipped.
    schreibe(ordner + u"/ai/LLMClient.cpp"_s, "QCoro::Task<Gate> LLMClient::gateAnalyse(GateArgs a) const\n"
                                               "{\n    m_projekt.aufgaben.push_back(a.neu);\n    co_return co_await senden(a);\n}\n");
    schreibe(ordner + u"/ai/LLMNetz.cpp"_s, "void Uebertragung::fertig()\n{\n    m_reply->setStatus(1);\n}\n");
    schreibe(ordner + u"/ai/ProjektLaeufe.cpp"_s, "#include \"ai/LLMClient.h\"\n"
                                                   "QCoro::Task<void> ProjektLaeufe::gateLauf(Project snapshot)\n"
                                                   "{\n"
                                                   "    auto lauf = LLMClient().gateAnalyse({.projekt = snapshot});\n"
                                                   "    const Gate ergebnis = co_await std::move(lauf);\n"
                                                   "    for (const ProjektAufgabe& a : ergebnis.aufgaben)\n"
                                                   "        m_projekt.aufgaben.push_back(a);\n"
                                                   "}\n");
    const Lauf lauf = kiRegeln(ordner);
    EXPECT_EQ(lauf.exitCode, 1) << lauf.out.toStdString();
    EXPECT_EQ(lauf.out.toStdString(),
              "kitest: 1 Dateien, 1 direkte KI-Aufrufe, 1 aufwärts / 1 abwärts erreichbar (Tiefe 3)\n"
              "\n"
              "VERSTOSS: 1\n"
              "  ✗ B  ai/ProjektLaeufe.cpp:2  gateLauf() legt aus einem KI-Lauf heraus eine Aufgabe an oder setzt einen Status\n"
              "\nA erwartet: Start über einen Knopf, in Blättern über KIStart.\n"
              "B erwartet: Ergebnis als PLVorschlag in den PL-Dialog, nicht direkt in die Daten.\n");
}

TEST_F(QuellScanTest, HostileTreesEndEveryScanNormally)
{
    const QString ordner = env().root() + u"/feindlich"_s;
    // A link back to the tree, a file ending inside a bracket, one not in UTF-8,
    // deep lambdas and a 5 MB generated file.
    ASSERT_TRUE(QDir().mkpath(ordner + u"/ui/schleife"_s));
    // The target ".." is resolved from the folder holding the link, so zurueck leads back to ui/.
    // A walk that followed links would descend through schleife/zurueck without end.
    ASSERT_EQ(::symlink("..", (ordner + u"/ui/schleife/zurueck"_s).toLocal8Bit().constData()), 0);
    schreibe(ordner + u"/ui/Offen.cpp"_s, "void offen() { LLMClient().a({.x = (1, [2, {3");
    // The byte 0xE4 starts a three-byte sequence in UTF-8, but a quotation mark follows, so the
    // file cannot be decoded.
    schreibe(ordner + u"/ui/Latin.cpp"_s, "void f() { LLMClient().a({.x = \"\xe4\"}); }");
    // 2000 lambdas inside one another, all on the first line and all within the connect call. The
    // scan has to get through this depth and still link the innermost AI call to the timer.
    QByteArray tief = "Tief::Tief() { connect(a, &QTimer::timeout, this, ";
    for (int i = 0; i < 2000; ++i)
        tief += "[this] { ";
    tief += "LLMClient().a({.x = 1});";
    for (int i = 0; i < 2000; ++i)
        tief += " }";
    tief += "); }\n";
    schreibe(ordner + u"/ui/Tief.cpp"_s, tief);
    // Each generated function decides over structure without asking and makes one AI call. The
    // closing brace inside the string would throw off a scan that counts braces without
    // recognising strings.
    QByteArray gross;
    for (int i = 0; gross.size() < 5 * 1024 * 1024; ++i)
        gross += "void f" + QByteArray::number(i) + "() { p.gates.push_back(g); LLMClient().a({.x = \"}\"}); }\n";
    schreibe(ordner + u"/ui/Gross.cpp"_s, gross);

    // std::clock measures processor time, so waiting for other processes does not count. One limit
    // covers the three scans together, stretched by the factor for slower builds or machines.
    const std::clock_t start = std::clock();
    const Lauf r = rechte(ordner);
    const Lauf a = aufrufe(ordner);
    const Lauf k = kiRegeln(ordner);
    EXPECT_LT(test::rechenzeitSeit(start), 10.0 * test::rechenzeitFaktor);
    EXPECT_EQ(r.exitCode, 1) << "too few units";
    EXPECT_TRUE(r.out.contains(u"  ✗ ui/Gross"_s)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(u"Latin"_s)) << "not UTF-8: skipped";
    // The calls that can be read all pass the single field x, so they agree and this scan succeeds
    // while the other two fail.
    EXPECT_EQ(a.exitCode, 0) << a.out.toStdString();
    EXPECT_TRUE(a.out.contains(u"   · a\n"_s));
    EXPECT_FALSE(a.out.contains(u"ui/Latin"_s));
    EXPECT_FALSE(a.out.contains(u"ui/Offen"_s)) << "the open call is dropped";
    EXPECT_EQ(k.exitCode, 1);
    // The report can be very long with this tree, so a failure prints only its beginning.
    EXPECT_TRUE(k.out.contains(u"  ✗ A  ui/Tief.cpp:1  .timeout startet a()\n"_s)) << k.out.left(2000).toStdString();
}

// --- the translation scan's detours ---

TEST_F(QuellScanTest, TranslationScanSeesGermanTextsReachingTheScreenByADetour)
{
    // Laid out like a checkout, with translations/ beside src/, while the scan is given src alone.
    const QString wurzel = env().root() + u"/checkout"_s;
    schreibe(wurzel + u"/translations/kontorix_en.ts"_s, "<?xml version=\"1.0\"?>\n<TS version=\"2.1\" language=\"en\"></TS>\n");
    // A kit block in one unit, used from another; a local helper; a state; a function answering a sentence.
    schreibe(wurzel + u"/src/ui/kit/Block.h"_s, "class Block {\npublic:\n    void setFusszeile(const QString& text);\n};\n");
    // The parameter goes straight to setText, which makes setFusszeile itself a way to the screen.
    // The page calls it from another file, so the scan has to carry that knowledge across units.
    schreibe(wurzel + u"/src/ui/kit/Block.cpp"_s, "void Block::setFusszeile(const QString& text)\n{\n    m_fuss->setText(text);\n}\n");
    // Four sentences reach the screen here. One goes through the local helper zeile, s goes to
    // setText, t passes through kopie and one branch of the footer call, and hinweis supplies the
    // other branch. The text inside tr() must not be reported.
    schreibe(wurzel + u"/src/ui/Seite.cpp"_s,
             "namespace {\n"
             "QLabel* zeile(const QString& inhalt)\n{\n    return new QLabel(inhalt);\n}\n"
             "QString hinweis(int art)\n{\n    if (art == 1)\n        return QStringLiteral(\"Basis-URL endet auf /v1\");\n"
             "    return tr(\"Übersetzt\");\n}\n"
             "}\n"
             "void Seite::baue()\n{\n"
             "    spalte->addWidget(zeile(QStringLiteral(\"Ein deutscher Satz hier\")));\n"           // line 15
             "    QString s = QStringLiteral(\"Speichern ist fehlgeschlagen\");\n"                      // 16
             "    label->setText(s);\n"
             "    const QString t = u\"Noch ein Satz ohne Übersetzung\"_s;\n"                          // 18
             "    const QString kopie = t;\n"
             "    block->setFusszeile(an ? kopie : hinweis(2));\n"
             "}\n");
    const Lauf lauf = laufe([&](std::ostream& out) { return I18nDiagnostic::run(out, {wurzel + u"/src"_s}); });
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.contains(u"WÖRTLICHER ZUSTAND — deutscher Satz in einem QString, der gezeichnet wird: 3\n"
                                  "  ✗ Seite.cpp:6  hinweis — QString ohne tr() (Basis-URL endet auf /v1…)\n"
                                  "  ✗ Seite.cpp:16  s — QString ohne tr() (Speichern ist fehlgeschlagen…)\n"
                                  "  ✗ Seite.cpp:18  t — QString ohne tr() (Noch ein Satz ohne Übersetzung…)\n"_s))
        << lauf.out.toStdString();
    EXPECT_TRUE(lauf.out.contains(u"WÖRTLICH — deutscher Satz ohne tr() an einem Bedienelement: 1\n"
                                  "  ✗ Seite.cpp:15  zeile(Ein deutscher Satz hier…) — ohne tr()\n"_s))
        << lauf.out.toStdString();
}

TEST_F(QuellScanTest, TranslationScanLeavesTranslatedKeysAndForeignHelpersAlone)
{
    const QString wurzel = env().root() + u"/checkout"_s;
    // Has an entry for both texts that the page below hands to tr() and translate(), so neither is
    // left without a translation and the run can end with 0.
    schreibe(wurzel + u"/translations/kontorix_en.ts"_s,
             "<?xml version=\"1.0\"?>\n<TS version=\"2.1\" language=\"en\"><context><name>Seite</name>\n"
             "<message><source>Gespeichert</source><translation>Saved</translation></message>\n"
             "<message><source>Ein Satz</source><translation>A sentence</translation></message>\n</context></TS>\n");
    // A helper of one word in another unit that shows its argument is not this unit's "zeile".
    schreibe(wurzel + u"/src/ui/Andere.cpp"_s, "QLabel* zeile(const QString& text)\n{\n    return new QLabel(text);\n}\n");
    // Same name, but the text goes to a stream. The page calls zeile with a stream as first
    // argument, so the label builder in Andere.cpp must not be taken for its target.
    schreibe(wurzel + u"/src/selftest/Bericht.cpp"_s, "void zeile(std::ostream& out, const QString& text)\n{\n    out << text;\n}\n");
    // Nothing here may be reported. A single camel-case word, a bare HTML template and a command
    // in backticks reach widgets but are no German sentences. One sentence goes only into a file
    // and one only to the terminal. The last one does reach a label, and the i18n comment above
    // its declaration exempts it.
    schreibe(wurzel + u"/src/ui/Seite.cpp"_s,
             "void Seite::baue()\n{\n"
             "    QString s = tr(\"Gespeichert\");\n"
             "    label->setText(s);\n"
             "    const QString name = QStringLiteral(\"whisperModellAdresse\");\n"
             "    label->setText(name);\n"
             "    const QString html = QStringLiteral(\"<a href=\\\"%1\\\">%2</a>\");\n"
             "    label->setText(html);\n"
             "    const QString befehl = QStringLiteral(\"`ollama pull`\");\n"
             "    label->setToolTip(befehl);\n"
             "    const QString protokoll = QStringLiteral(\"Nur in der Datei stehend\");\n"
             "    datei.write(protokoll);\n"
             "    zeile(out, QStringLiteral(\"Ein Bericht ins Terminal\"));\n"
             "    feld->setPlaceholderText(QCoreApplication::translate(\"Seite\", \"Ein Satz\"));\n"
             "    // i18n: wörtlich\n"
             "    const QString marke = QStringLiteral(\"Bleibt so stehen\");\n"
             "    label->setText(marke);\n"
             "}\n");
    const Lauf lauf = laufe([&](std::ostream& out) { return I18nDiagnostic::run(out, {wurzel + u"/src"_s}); });
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    EXPECT_FALSE(lauf.out.contains(u"WÖRTLICH"_s)) << lauf.out.toStdString();
}

// German texts in every part of a widget's argument are found; a tr() in a
// comment is no text, and a file linked in from outside the tree is not read.
TEST_F(QuellScanTest, TranslationScanReadsEveryBranchAndOnlyTheTreesCode)
{
    const QString wurzel = env().root() + u"/checkout"_s;
    schreibe(wurzel + u"/translations/kontorix_en.ts"_s, "<?xml version=\"1.0\"?>\n<TS version=\"2.1\" language=\"en\"></TS>\n");
    schreibe(wurzel + u"/src/ui/Seite.cpp"_s,
             "void Seite::baue(bool ok)\n{\n"
             "    l->setText(ok ? QStringLiteral(\"Alles gespeichert\") : QStringLiteral(\"Speichern fehlgeschlagen\"));\n" // 3
             "    l->setText(u\"Bitte später erneut versuchen\"_s);\n"                                                     // 4
             "    // Früher stand hier tr(\"Ein alter Text im Kommentar\").\n"
             "    /* l->setToolTip(QStringLiteral(\"Auskommentierter Hinweis\")); */\n"
             "}\n");
    schreibe(env().root() + u"/draussen/Fremd.cpp"_s, "void f()\n{\n    l->setText(QStringLiteral(\"Fremder Satz von draussen\"));\n}\n");
    // QFile::link takes the target first and the new name second. A linked file and a linked
    // folder are both tried, since a walk could skip one and still follow the other. The folder
    // src/ must exist by now, which the page written above ensures.
    ASSERT_TRUE(QFile::link(env().root() + u"/draussen/Fremd.cpp"_s, wurzel + u"/src/Verlinkt.cpp"_s));
    ASSERT_TRUE(QFile::link(env().root() + u"/draussen"_s, wurzel + u"/src/verlinkt"_s));
    const Lauf lauf = laufe([&](std::ostream& out) { return I18nDiagnostic::run(out, {wurzel + u"/src"_s}); });
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.contains(u"WÖRTLICH — deutscher Satz ohne tr() an einem Bedienelement: 3\n"
                                  "  ✗ Seite.cpp:3  setText(Alles gespeichert…) — ohne tr()\n"
                                  "  ✗ Seite.cpp:3  setText(Speichern fehlgeschlagen…) — ohne tr()\n"
                                  "  ✗ Seite.cpp:4  setText(Bitte später erneut versuchen…) — ohne tr()\n"_s))
        << lauf.out.toStdString();
    // FEHLT is in the list because the translation file is empty: a key picked up from the comment
    // would have no entry there.
    for (const QString& nie : {u"Ein alter Text"_s, u"Auskommentierter"_s, u"Fremder Satz"_s, u"FEHLT"_s})
        EXPECT_FALSE(lauf.out.contains(nie)) << nie.toStdString() << "\n" << lauf.out.toStdString();
}

// A label builder handed on through another: found whichever of the two the
// scan meets first in the tree.
TEST_F(QuellScanTest, TranslationScanFollowsABuilderThroughAnotherInEitherOrder)
{
    // The paths, without ending, of the outer builder and of the inner one it calls.
    struct Fall {
        const char* aussen;
        const char* innen;
    };
    // The outer builder sits once in a/ and once in b/. Read before the inner one, it is not yet
    // known to show its argument, so a single pass in path order would miss it.
    for (const Fall& f : {Fall{"a/Aussen", "b/Innen"}, Fall{"b/Aussen", "a/Innen"}}) {
        // The first letter gives each round its own tree. With a shared one, the second round
        // would also see the builders of the first and prove nothing about the order.
        const QString wurzel = env().root() + u"/checkout-"_s + QString::fromLatin1(f.aussen).left(1);
        schreibe(wurzel + u"/translations/kontorix_en.ts"_s, "<?xml version=\"1.0\"?>\n<TS version=\"2.1\" language=\"en\"></TS>\n");
        schreibe(wurzel + u"/src/ui/"_s + QString::fromLatin1(f.innen) + u".cpp"_s,
                 "QLabel* innenZeile(const QString& text)\n{\n    return new QLabel(text);\n}\n");
        schreibe(wurzel + u"/src/ui/"_s + QString::fromLatin1(f.aussen) + u".cpp"_s,
                 "QWidget* aussenZeile(const QString& titel)\n{\n    return innenZeile(titel);\n}\n");
        schreibe(wurzel + u"/src/ui/Seite.cpp"_s, "void Seite::baue()\n{\n    spalte->addWidget(aussenZeile(QStringLiteral(\"Ein deutscher Satz hier\")));\n}\n");
        const Lauf lauf = laufe([&](std::ostream& out) { return I18nDiagnostic::run(out, {wurzel + u"/src"_s}); });
        EXPECT_EQ(lauf.exitCode, 1) << f.aussen;
        // The finding names the outer builder, because that is the call which receives the
        // sentence.
        EXPECT_TRUE(lauf.out.contains(u"  ✗ Seite.cpp:3  aussenZeile(Ein deutscher Satz hier…) — ohne tr()\n"_s))
            << f.aussen << "\n" << lauf.out.toStdString();
    }
}

TEST_F(QuellScanTest, TranslationScanOverAHostileTreeEndsInTime)
{
    const QString wurzel = env().root() + u"/checkout"_s;
    // The first two lines form a complete case before any bracket is left open. Its finding,
    // checked at the end, shows that the scan still works on such a file and does not merely give
    // up quickly.
    QByteArray gross = "QString erster = QStringLiteral(\"Ein deutscher Satz\");\nlabel->setText(erster);\n";
    // Calls left open, assignments without end, and many states: each read once.
    for (int i = 0; gross.size() < 3 * 1024 * 1024; ++i)
        gross += "QString s" + QByteArray::number(i) + " = QStringLiteral(\"Ein deutscher Satz\"); setText(s"
                 + QByteArray::number(i) + " + zeile(QStringLiteral(\"offen\"), x = (\n";
    schreibe(wurzel + u"/src/ui/Gross.cpp"_s, gross);
    schreibe(wurzel + u"/src/ui/Zeile.cpp"_s, "QLabel* zeile(const QString& text)\n{\n    return new QLabel(text);\n}\n");
    const std::clock_t start = std::clock();
    const Lauf lauf = laufe([&](std::ostream& out) { return I18nDiagnostic::run(out, {wurzel + u"/src"_s}); });
    EXPECT_LT(test::rechenzeitSeit(start), 10.0 * test::rechenzeitFaktor);
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.contains(u"  ✗ Gross.cpp:1  erster — QString ohne tr() (Ein deutscher Satz…)\n"_s)) << lauf.out.left(3000).toStdString();
}

// The scans over this program's own sources: they pass, and within their time.
class EigeneQuellen : public QuellScanTest {
protected:
    // Static, so that the tests can call it from lambdas that capture nothing.
    static QString src() { return QStringLiteral(KX_SOURCE_ROOT "/src"); }

    // Runs the scan twice and times the second run only, so the limit concerns the scan's own work
    // and not a cold disk cache. The result returned is the second one. EXPECT does not leave the
    // function, so callers still check the report after the limit is exceeded.
    template<class Scan> static Lauf gemessen(Scan scan, double sekunden)
    {
        scan(); // the first run reads the files from disk
        const std::clock_t start = std::clock();
        Lauf lauf = scan();
        EXPECT_LT(test::rechenzeitSeit(start), sekunden * test::rechenzeitFaktor);
        return lauf;
    }
};

TEST_F(EigeneQuellen, EveryStructureScreenConsultsTheRight)
{
    const Lauf lauf = gemessen([] { return rechte(src()); }, 1.0);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    // Success alone would also hold if a pattern stopped matching one of these screens, as long as
    // enough other units remained. Each must therefore appear as a passing entry. A name ending in
    // a slash is satisfied by any unit in that folder.
    for (const char* einheit : {"ui/board/", "ui/team/", "ui/overview/AktenRegister", "ui/project/ProjectDetail",
                                "ui/wizards/GateWizard", "ui/review/"}) {
        // The multiline option lets ^ match at every line start; without it only the first line of
        // the report could match.
        const QRegularExpression zeile(u"^  · "_s + QRegularExpression::escape(QLatin1String(einheit)),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(zeile.match(lauf.out).hasMatch()) << einheit << "\n" << lauf.out.toStdString();
    }
}

// A copy of this program's sources with one screen planted in it.
class GepflanzteQuellen : public EigeneQuellen {
protected:
    // Each test gets its own copy, so a planted file does not reach the next test or the real
    // sources. The base set-up goes first because the copy is placed below env().root(). A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        EigeneQuellen::SetUp();
        baum = env().root() + u"/src"_s;
        const QDir quelle(src());
        for (QDirIterator it(quelle.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString pfad = it.next();
            const QString ziel = baum + u'/' + quelle.relativeFilePath(pfad);
            // QFile::copy neither creates folders nor replaces an existing file, so the folder has
            // to be there first.
            QDir().mkpath(QFileInfo(ziel).path());
            ASSERT_TRUE(QFile::copy(pfad, ziel)) << ziel.toStdString();
        }
    }
    // A screen function that makes the call and never asks for the right.
    Lauf mitAufruf(const QString& aufruf)
    {
        // The same file is written each time, so a new call replaces the one before and each run
        // judges exactly one planted call.
        schreibe(baum + u"/ui/gepflanzt/Pflanze.cpp"_s, (u"void Pflanze::tun(Project& p, const QUuid& id)\n{\n    "_s + aufruf
                                                          + u"\n}\n"_s).toUtf8());
        return rechte(baum);
    }
    QString baum;
};

TEST_F(GepflanzteQuellen, EveryStructureCallWithoutTheRightFailsTheScan)
{
    // The baseline for everything below: as the untouched copy passes, a later failure can only
    // come from what was planted.
    ASSERT_EQ(rechte(baum).exitCode, 0) << "the copy passes as the sources do";
    struct Fall {
        QString aufruf;
        QString gefunden; // as the scan's line names it
    };
    // The report may name a call differently from how it is written. Calls on an object are traced
    // to the class, so p.startplanAnlegen() appears as Project::startplanAnlegen( and
    // m_laeufe.gateAnalyse as ProjektLaeufe::gateAnalyse(. An assignment through an arrow is
    // listed as .freigegeben =. GateAbschluss and ProjektEinrichtung are recognised by the type
    // name.
    const std::vector<Fall> faelle{
        {u"Board::gateUmschalten(p, id);"_s, u"Board::gateUmschalten("_s},
        {u"Board::gateEntfernen(p, id);"_s, u"Board::gateEntfernen("_s},
        {u"p.gates.push_back(Board::neuesGate(p));"_s, u"gates.push_back("_s},
        {u"auto g = p.gates.begin(); g->freigegeben = true;"_s, u".freigegeben ="_s},
        {u"ProjektTeam::beteiligtenEntfernen(p, id);"_s, u"beteiligtenEntfernen("_s},
        {u"p.beteiligteZusammenfuehren(id, QUuid());"_s, u"beteiligteZusammenfuehren("_s},
        {u"p.ordnerAnlegen(u\"Neu\"_s, id, std::nullopt);"_s, u"ordnerAnlegen("_s},
        {u"p.ordnerLoeschen(id);"_s, u"ordnerLoeschen("_s},
        {u"p.ordnerVerschieben(id, std::nullopt);"_s, u"ordnerVerschieben("_s},
        {u"p.startplanAnlegen();"_s, u"Project::startplanAnlegen("_s},
        {u"p.applyGateAnalyse(antwort, stand);"_s, u"applyGateAnalyse("_s},
        {u"m_laeufe.gateAnalyse(p.id, {});"_s, u"ProjektLaeufe::gateAnalyse("_s},
        {u"GateAbschluss{}.anwenden(p, id, Date::now());"_s, u"GateAbschluss"_s},
        {u"ProjektEinrichtung::aus(p).anwenden(p, {}, Date::now());"_s, u"ProjektEinrichtung"_s},
        {u"m_u.onGateAbschluss(id);"_s, u"onGateAbschluss"_s},
    };
    for (const Fall& f : faelle) {
        const Lauf lauf = mitAufruf(f.aufruf);
        SCOPED_TRACE(f.aufruf.toStdString());
        EXPECT_EQ(lauf.exitCode, 1);
        EXPECT_TRUE(lauf.out.contains(u"  ✗ ui/gepflanzt/Pflanze       "_s)) << lauf.out.toStdString();
        // [^\n]* keeps the match on the planted unit's own line but allows other decisions before
        // the expected one. The escaping is needed for the brackets and dots in the names.
        EXPECT_TRUE(QRegularExpression(u"✗ ui/gepflanzt/Pflanze [^\n]*"_s + QRegularExpression::escape(f.gefunden))
                        .match(lauf.out)
                        .hasMatch())
            << lauf.out.toStdString();
        EXPECT_TRUE(lauf.out.contains(u"   ui/gepflanzt/Pflanze entscheidet über Struktur, fragt aber nie darfStrukturAendern\n"_s));
    }

    // Look-alikes decide nothing: a one-word name a model helper also bears,
    // a designated initialiser, a local set of gate ids.
    for (const QString& harmlos : {u"weg(p); clear(p); stop();"_s, u"Zeile z{.freigegeben = true};"_s,
                                   u"QSet<QUuid> gates; gates.insert(id);"_s}) {
        // The unit must be absent from the report altogether. Exit code 0 alone would also fit a
        // unit that is listed as deciding and passes.
        const Lauf lauf = mitAufruf(harmlos);
        EXPECT_EQ(lauf.exitCode, 0) << harmlos.toStdString() << "\n" << lauf.out.toStdString();
        EXPECT_FALSE(lauf.out.contains(u"Pflanze"_s)) << harmlos.toStdString();
    }
}

TEST_F(GepflanzteQuellen, ADecisionPassedThroughTheModelIsTheCallersDecision)
{
    // A core function that removes a gate through a helper only its own unit sees.
    schreibe(baum + u"/rules/Umweg.cpp"_s, "namespace {\nvoid weg(Project& p, QUuid id)\n{\n    Board::gateEntfernen(p, id);\n}\n}\n"
                                           "void Umweg::gateRaeumen(Project& p, QUuid id)\n{\n    weg(p, id);\n}\n");
    // Called once by class name and once on an object; both must lead to the same entry.
    for (const QString& aufruf : {u"Umweg::gateRaeumen(p, id);"_s, u"umweg.gateRaeumen(p, id);"_s}) {
        const Lauf lauf = mitAufruf(aufruf);
        EXPECT_EQ(lauf.exitCode, 1) << aufruf.toStdString();
        // The chain runs from the screen to gateRaeumen, on to weg and from there to
        // Board::gateEntfernen. The report names the first step, the one the screen itself takes,
        // because the question about rights belongs there. The unit in rules/ does not ask either,
        // but is listed as exempt.
        EXPECT_TRUE(lauf.out.contains(u"  ✗ ui/gepflanzt/Pflanze       Umweg::gateRaeumen(\n"_s)) << lauf.out.toStdString();
        EXPECT_TRUE(lauf.out.contains(u"rules/Umweg (Modell; geprüft wird die aufrufende Ansicht)"_s));
    }
    // The helper's one-word name stays the unit's own.
    EXPECT_EQ(mitAufruf(u"weg(p, id);"_s).exitCode, 0);
}

TEST_F(EigeneQuellen, EveryLlmTaskIsCalledAlikeWhereverItIsCalled)
{
    const Lauf lauf = gemessen([] { return aufrufe(src()); }, 1.0);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    // Guards against an empty success: if no task were called from two places, there would be
    // nothing to compare and the run would pass anyway.
    EXPECT_TRUE(lauf.out.contains(u"\n   · "_s)) << "at least one task called from two places";
}

TEST_F(EigeneQuellen, NoAutomaticAiStartAndNoUnconfirmedCreation)
{
    // This scan is allowed twice the time of the other two, as it also follows calls up and down
    // between functions.
    const Lauf lauf = gemessen([] { return kiRegeln(src()); }, 2.0);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
}

} // namespace
} // namespace kx
