/*
 * Runs the built program in its self-test modes as a separate process and judges it by exit code,
 * output and the files it leaves. One mode writes a drawing as PNG, which is compared in size with
 * the same drawing rendered inside the test and searched for its colours. The other scans sources
 * for texts without a translation, once over this project's own tree and once over a small
 * checkout written for the test, where each expected finding is planted.
 */
#include "selftest/VisuellDiagnostic.h"
#include "support/PixelNahe.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace kx;

namespace {

class ProbeProgramTest : public kx::test::IsolatedTest {
protected:
    // Creates the folders above the file as well. A failed ASSERT leaves only this helper, not the
    // test that called it, and needs a function returning void.
    static void schreibe(const QString& pfad, const QByteArray& inhalt)
    {
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    }
};

} // namespace

TEST_F(ProbeProgramTest, VisualProbeWritesTheDrawingAsPng)
{
    const QString pfad = env().root() + QStringLiteral("/visuell.png");
    const auto lauf = kx::test::runProgram({QStringLiteral("--visuelltest"), pfad}, processEnvironment());
    ASSERT_TRUE(lauf.finished);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString() << lauf.err.toStdString();
    // The whole line is compared, so the program has to name the very path it was given.
    EXPECT_EQ(lauf.out.trimmed(), QStringLiteral("visuelltest: geschrieben -> ") + pfad);

    QImage bild(pfad);
    ASSERT_FALSE(bild.isNull()) << "the file decodes as an image";
    // Rendered here by the same code, so the expected size follows the drawing when that changes.
    const std::optional<QImage> hier = VisuellDiagnostic::rendern();
    ASSERT_TRUE(hier);
    EXPECT_EQ(bild.size(), hier->size()) << "the drawing at twice its size";
    EXPECT_EQ(bild.width() % 2, 0);
    // Six capsules of 60 each, doubled by the scale, make 720 pixels; the picture has to be wider
    // than that.
    EXPECT_GT(bild.width(), 2 * 6 * 60) << "six full capsules side by side";
    // Close to the corner there is only background.
    EXPECT_EQ(bild.pixelColor(2, 2), QColor(Qt::white));
    // The coloured dots and capsules are there, and so is the grey row.
    EXPECT_GT(test::pixelNahe(bild, QColor(215, 48, 39), 40), 20);
    EXPECT_GT(test::pixelNahe(bild, QColor(40, 160, 70), 40), 20);

    // A second run overwrites the file; a folder that does not exist fails.
    ASSERT_TRUE(QFile::resize(pfad, 10));
    // The file was just cut to ten bytes and no longer decodes, so reading it afterwards proves
    // that this run wrote it anew.
    EXPECT_EQ(kx::test::runProgram({QStringLiteral("--visuelltest"), pfad}, processEnvironment()).exitCode, 0);
    EXPECT_FALSE(QImage(pfad).isNull());
    // The folder "fehlt" is never made, and the program has to report that instead of creating it.
    const auto fehler = kx::test::runProgram({QStringLiteral("--visuelltest"), env().root() + "/fehlt/x.png"},
                                             processEnvironment());
    EXPECT_EQ(fehler.exitCode, 1);
    EXPECT_TRUE(fehler.out.startsWith(QStringLiteral("visuelltest: "))) << fehler.out.toStdString();
    EXPECT_FALSE(fehler.out.contains(QStringLiteral("geschrieben")));
}

TEST_F(ProbeProgramTest, TranslationScanFindsNothingMissingInTheSources)
{
    // No folder follows the option here; the source root is handed to runProgram instead.
    const auto lauf = kx::test::runProgram({QStringLiteral("--i18ntest")}, processEnvironment(), 60000,
                                           QStringLiteral(KX_SOURCE_ROOT));
    ASSERT_TRUE(lauf.finished);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    // Shows that the scan got as far as its summary; without it, the absence of "FEHLT" would
    // prove nothing.
    EXPECT_TRUE(lauf.out.contains(QStringLiteral("Abdeckung: "))) << lauf.out.toStdString();
    EXPECT_FALSE(lauf.out.contains(QStringLiteral("FEHLT")));
}

TEST_F(ProbeProgramTest, TranslationScanReportsMissingGluedAndLiteralTexts)
{
    const QString wurzel = env().root() + QStringLiteral("/checkout");
    schreibe(wurzel + "/src/ui/Seite.cpp", QByteArrayLiteral(
        "void Seite::baue() {\n"
        "    titel->setText(tr(\"Übersetzt\"));\n"
        "    hinweis->setText(tr(\"Fehlt noch\"));\n"
        "    zeile->setText(tr(\"Noch \") + tr(\"zusammengeklebt\"));\n"
        "    knopf->setToolTip(QStringLiteral(\"Deutscher Satz ohne Übersetzung\"));\n"
        "    // i18n: wörtlich\n"
        "    name->setText(QStringLiteral(\"wird so gezeigt\"));\n"
        "    zahl->setText(tr(\"%1 Aufgaben\").arg(3));\n"
        "    treffer->setText(tr(\"%n Treffer\", nullptr, 2));\n"
        "    quelle->setText(tr(\"aus „\") + name + QStringLiteral(\"“\"));\n"
        "}\n"));
    schreibe(wurzel + "/src/ai/LLMClient.cpp", QByteArrayLiteral("auto x = tr(\"Nur für das Modell\");\n"));
    // Lies beside src, while the scan is told only about src. "Alt" has no use in the sources, and
    // "Übersetzt" is translated differently in the second context, so both have to be reported.
    schreibe(wurzel + "/translations/kontorix_en.ts", QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\" language=\"en\">\n<context><name>Seite</name>\n"
        // A plural entry holds its forms as child elements; the entries after it still count.
        "<message numerus=\"yes\"><source>%n Treffer</source><translation>"
        "<numerusform>%n hit</numerusform><numerusform>%n hits</numerusform></translation></message>\n"
        "<message><source>Übersetzt</source><translation>Translated</translation></message>\n"
        "<message><source>Noch </source><translation>Still </translation></message>\n"
        "<message><source>zusammengeklebt</source><translation>glued</translation></message>\n"
        "<message><source>%1 Aufgaben</source><translation type=\"unfinished\"></translation></message>\n"
        "<message><source>aus „</source><translation>from “</translation></message>\n"
        "<message><source>Alt</source><translation>Old</translation></message>\n"
        "</context>\n<context><name>Andere</name>\n"
        "<message><source>Übersetzt</source><translation>Rendered</translation></message>\n"
        "</context>\n</TS>\n"));

    const auto lauf = kx::test::runProgram({QStringLiteral("--i18ntest"), wurzel + "/src"}, processEnvironment());
    ASSERT_TRUE(lauf.finished);
    EXPECT_EQ(lauf.exitCode, 1);
    const QString& out = lauf.out;
    // An unfinished entry counts as missing. The list is not in source order, since "Fehlt noch"
    // comes first in the code.
    EXPECT_TRUE(out.contains(QStringLiteral("FEHLT in kontorix_en.ts: 2\n  · %1 Aufgaben\n  · Fehlt noch\n"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Nur für das Modell"))) << "the LLM client is excluded";
    EXPECT_TRUE(out.contains(QStringLiteral("PRÜFEN"))) << "Alt is used nowhere";
    EXPECT_TRUE(out.contains(QStringLiteral("✗ Übersetzt: Translated / Rendered")));
    EXPECT_TRUE(out.contains(QStringLiteral("VERKETTET")));
    EXPECT_TRUE(out.contains(QStringLiteral("Seite.cpp:5  setToolTip(Deutscher Satz ohne Übersetzung")));
    EXPECT_FALSE(out.contains(QStringLiteral("wird so gezeigt"))) << "the marker exempts";
    EXPECT_TRUE(out.contains(QStringLiteral("ZITAT — „ und “ in verschiedenen Texten, die Übersetzung kann sie nicht paaren: 1\n  ✗ aus „\n")))
        << out.toStdString();
    // Seven texts are counted: "Übersetzt", "Fehlt noch", "Noch ", "zusammengeklebt", "%1
    // Aufgaben", "%n Treffer" and "aus „". Two are missing, and 5/7 is 71.4, shown as 71.
    EXPECT_TRUE(out.contains(QStringLiteral("Abdeckung: 5/7 (71 %)"))) << out.toStdString();

    QDir().mkpath(wurzel + "/leer");
    const auto leer = kx::test::runProgram({QStringLiteral("--i18ntest"), wurzel + "/leer"}, processEnvironment());
    // Code 2 keeps a folder with nothing to scan apart from code 1, which stands for findings.
    EXPECT_EQ(leer.exitCode, 2);
    EXPECT_TRUE(leer.out.startsWith(QStringLiteral("i18ntest: keine .cpp/.h-Dateien unter "))) << leer.out.toStdString();
}
