#include "documents/DocumentText.h"

#include "Leser.h"
#include "documents/Docx.h"
#include "documents/MimeText.h"
#include "documents/Zip.h"
#include "support/Rechenzeit.h"
#include "support/TestEnvironment.h"
#include "support/TestPdf.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
namespace DocumentText = kx::DocumentText;
namespace MimeText = kx::MimeText;
namespace Docx = kx::Docx;

using kx::test::pdfMit;

class DocumentTextTest : public kx::test::IsolatedTest {
protected:
    QString datei(const QString& name, const QByteArray& bytes)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        EXPECT_TRUE(kx::test::schreibe(pfad, bytes));
        return pfad;
    }

    std::optional<QString> aus(const QString& name, const QByteArray& bytes) { return DocumentText::extract(datei(name, bytes)); }
};

TEST_F(DocumentTextTest, TextFilesByExtensionTrimmedOrNothing)
{
    EXPECT_EQ(aus(u"notiz.md"_s, "\n  # Titel\nText ä  \n\n"), u"# Titel\nText ä"_s);
    EXPECT_EQ(aus(u"liste.CSV"_s, "a,b\n1,2"), u"a,b\n1,2"_s);
    EXPECT_EQ(aus(u"README"_s, "ohne Endung"), u"ohne Endung"_s);
    EXPECT_EQ(aus(u"kaputt.txt"_s, "gut \xFF\xFE schlecht"), std::nullopt);
    EXPECT_EQ(aus(u"leer.txt"_s, " \n\t\r\n "), std::nullopt);
    EXPECT_EQ(aus(u"null.txt"_s, ""), std::nullopt);
    EXPECT_EQ(DocumentText::extract(QDir(env().root()).filePath(u"fehlt.txt"_s)), std::nullopt);
    // Types without a reader give nothing, whatever they hold.
    EXPECT_EQ(aus(u"alt.doc"_s, "Klartext in einer Word-97-Datei"), std::nullopt);
    EXPECT_EQ(aus(u"mail.msg"_s, "Klartext"), std::nullopt);
}

// Counted in user-perceived characters: "é" written as e + combining accent is one.
TEST_F(DocumentTextTest, LongTextIsCutAtFiftyThousandCharacters)
{
    const QString zeichen = u"e\u0301"_s;
    EXPECT_EQ(aus(u"genau.txt"_s, zeichen.repeated(50'000).toUtf8()), zeichen.repeated(50'000));
    EXPECT_EQ(aus(u"lang.txt"_s, (zeichen.repeated(50'000) + u"x"_s).toUtf8()), zeichen.repeated(50'000) + u"\n…[gekürzt]"_s);
    // Characters of many code units, flags and joined emoji: the cut is the same
    // wherever the text around it ends.
    for (const QString& lang : {u"e\u0301\u0302\u0303\u0304\u0305"_s, u"🇩🇪"_s, u"👩\u200D👩\u200D👧"_s}) {
        EXPECT_EQ(DocumentText::gekuerzt(lang.repeated(50'000)), lang.repeated(50'000));
        EXPECT_EQ(DocumentText::gekuerzt(lang.repeated(50'001)), lang.repeated(50'000) + u"\n…[gekürzt]"_s);
        EXPECT_EQ(DocumentText::gekuerzt(u"a"_s + lang.repeated(60'000)), u"a"_s + lang.repeated(49'999) + u"\n…[gekürzt]"_s);
    }
}

TEST_F(DocumentTextTest, PdfTextThroughPoppler)
{
    const QByteArray pdf = pdfMit("Hallo PDF");
    EXPECT_EQ(aus(u"SCAN.PDF"_s, pdf), u"Hallo PDF"_s);
    // Damaged or fake files give nothing or what could be read, never a crash.
    const auto halb = aus(u"halb.pdf"_s, pdf.left(pdf.size() / 2));
    EXPECT_TRUE(!halb || halb->contains(u"Hallo"_s));
    EXPECT_EQ(aus(u"falsch.pdf"_s, "kein PDF, nur Text"), std::nullopt);
    EXPECT_EQ(aus(u"bild.pdf"_s, pdfMit("")), std::nullopt);
}

TEST_F(DocumentTextTest, RtfByOurOwnReader)
{
    const QByteArray rtf = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Helvetica;}}{\colortbl;\red255\green0\blue0;}{\*\generator Foo;}{\info{\title Geheim}}
\pard Gr\'fc\'dfe aus K\'f6ln\par
Euro: \u8364?, Smiley \uc2\u-10179 ??\u-8704 ??\par
Tab\tab Ende\line n\'e4chste{\*\unbekannt versteckt}\par
{\pict\pngblip 89504e47}Schluss \{ \} \\ \'80}
)";
    EXPECT_EQ(aus(u"brief.rtf"_s, rtf), u"Grüße aus Köln\nEuro: €, Smiley 😀\nTab\tEnde\nnächste\nSchluss { } \\ €"_s);
    EXPECT_EQ(aus(u"kein.rtf"_s, QByteArray("\x00\x01\x02\xFF junk", 9)), std::nullopt);
    EXPECT_EQ(aus(u"offen.rtf"_s, "{\\rtf1 abgeschnitten \\'"), u"abgeschnitten"_s);
}

TEST_F(DocumentTextTest, DocxReadBackFromOurOwnWriter)
{
    const QByteArray docx = Docx::package({Docx::paragraph(Docx::run(u"Erste Zeile & mehr"_s, true, false, 21), 0, 0),
                                           Docx::table({u"A"_s, u"B"_s}, {{u"1"_s, u"2"_s}}, {}), Docx::bullet(u"Punkt"_s)});
    EXPECT_EQ(aus(u"Bericht.DOCX"_s, docx), u"Erste Zeile & mehr\nA\nB\n1\n2\n\n•  Punkt"_s);
    // A cut-off package has no directory to read; junk is no package.
    EXPECT_EQ(aus(u"halb.docx"_s, docx.left(docx.size() - 30)), std::nullopt);
    EXPECT_EQ(aus(u"junk.docx"_s, QByteArray(4096, '\x7f')), std::nullopt);
    // A package whose document part is broken XML gives the text before the break.
    const QByteArray kaputt = kx::Zip::archive({{u"word/document.xml"_s, "<w:document><w:body><w:p><w:t>Vorher</w:t></w:p><w:p><w:t>Nach<"}});
    EXPECT_EQ(aus(u"kaputt.docx"_s, kaputt), u"Vorher\nNach"_s);
}

// Attaching hands over the bytes it read already: each type goes to the
// same reader as from disk, and the file is not needed again.
TEST_F(DocumentTextTest, BytesInHandGiveWhatTheFileGives)
{
    const QByteArray docx = Docx::package({Docx::paragraph(Docx::run(u"Absatz"_s, false, false, 21), 0, 0)});
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<QString> text;
    } faelle[] = {
        {"notiz.md", "  Text ä \n", u"Text ä"_s},
        {"bild.bin", QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10) + QByteArray(5000, '\xFF'), std::nullopt},
        {"spaet.txt", QByteArray(4000, 'a') + "\xC3", std::nullopt},
        {"scan.pdf", pdfMit("Hallo PDF"), u"Hallo PDF"_s},
        {"brief.rtf", "{\\rtf1 Gr\\'fc\\'dfe}", u"Grüße"_s},
        {"bericht.docx", docx, u"Absatz"_s},
        {"alt.eml", "Subject: K\xF6ln\r\n\r\nText\r\n", u"Subject: Köln\n\nText"_s},
        {"alt.doc", "Klartext", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = datei(QString::fromLatin1(f.name), f.bytes);
        EXPECT_EQ(DocumentText::extract(pfad), f.text);
        ASSERT_TRUE(QFile::remove(pfad));
        EXPECT_EQ(DocumentText::extract(pfad, f.bytes), f.text);
    }
    // More than the reading bound in hand: read up to the bound; the path
    // (here one that is gone) is never opened.
    const QString weg = QDir(env().root()).filePath(u"weg.txt"_s);
    const auto gross = DocumentText::extract(weg, "Anfang " + QByteArray(40 * 1024 * 1024, 'a'));
    ASSERT_TRUE(gross);
    EXPECT_TRUE(gross->startsWith(u"Anfang aaa"_s));
    EXPECT_TRUE(gross->endsWith(u"\n…[gekürzt]"_s));
}

TEST_F(DocumentTextTest, ArchiveWithTooManyEntriesIsNotRead)
{
    const auto mit = [](int eintraege) {
        std::vector<kx::Zip::Entry> e;
        for (int i = 0; i < eintraege - 1; ++i)
            e.push_back({u"x/"_s + QString::number(i), QByteArray()});
        e.push_back({u"word/document.xml"_s, "<w:p><w:t>Inhalt</w:t></w:p>"});
        return kx::Zip::archive(e);
    };
    EXPECT_EQ(aus(u"grenze.docx"_s, mit(10'000)), u"Inhalt"_s);
    EXPECT_EQ(aus(u"bombe.docx"_s, mit(10'001)), std::nullopt);
}

// 210 MB of blanks, deflated to a small file: reading stops at 200 MB,
// in memory, and the text before the blanks is kept.
TEST_F(DocumentTextTest, DeflateBombIsReadOnlyUpToTheLimit)
{
    const QString pfad = QDir(env().root()).filePath(u"bombe.docx"_s);
    const auto a = kx::test::python(uR"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    with z.open('word/document.xml', 'w', force_zip64=True) as f:
        f.write(b'<w:document><w:body><w:p><w:t>Anfang</w:t></w:p>')
        block = b' ' * (1 << 20)
        for _ in range(210):
            f.write(block)
        f.write(b'<w:p><w:t>Ende</w:t></w:p></w:body></w:document>')
)"_s, {pfad});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    const QStringList vorher = QDir(env().root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Processor time, so a loaded machine does not decide the outcome.
    const std::clock_t start = std::clock();
    EXPECT_EQ(DocumentText::extract(pfad), u"Anfang"_s);
    EXPECT_LT(kx::test::rechenzeitSeit(start), 30.0 * kx::test::rechenzeitFaktor);
    EXPECT_EQ(QDir(env().root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
}

// Word files can nest without end and leave a comment or CDATA section
// open: reading stops at the bounds and keeps the text found before.
TEST_F(DocumentTextTest, DeepNestingAndUnfinishedTokensEndQuickly)
{
    const QByteArray anfang = "<w:document><w:body><w:p><w:t>Vorher</w:t></w:p>";
    QByteArray tief = anfang;
    for (int i = 0; i < 4'000'000; ++i)
        tief += "<w:p>";
    const std::pair<QString, QByteArray> faelle[] = {
        {u"tief.docx"_s, tief},
        {u"kommentar.docx"_s, anfang + "<!--" + QByteArray(8'000'000, 'x')},
        {u"cdata.docx"_s, anfang + "<w:p><w:t><![CDATA[" + QByteArray(8'000'000, 'x')},
        {u"anweisung.docx"_s, anfang + "<?pi " + QByteArray(8'000'000, 'x')},
    };
    for (const auto& [name, xml] : faelle) {
        const QString pfad = datei(name, kx::Zip::archive({{u"word/document.xml"_s, xml}}));
        // Processor time, so that a machine busy with other work does not count.
        const std::clock_t vorher = std::clock();
        EXPECT_EQ(DocumentText::extract(pfad), u"Vorher"_s) << name.toStdString();
        EXPECT_LT(kx::test::rechenzeitSeit(vorher), 1.0 * kx::test::rechenzeitFaktor) << name.toStdString();
    }
    // Many elements side by side are read up to the bound.
    const QByteArray viele = anfang + QByteArray("<w:r/>").repeated(6'000'000) + "<w:p><w:t>Danach</w:t></w:p>";
    EXPECT_EQ(aus(u"viele.docx"_s, kx::Zip::archive({{u"word/document.xml"_s, viele}})), u"Vorher"_s);
}

// A FIFO or a device under a document's name is not opened for reading:
// extraction ends at once with a reason instead of waiting for a writer
// or reading without end.
TEST_F(DocumentTextTest, FifoOrDeviceEndsAtOnceWithAReason)
{
    QStringList pfade;
    for (const QString& endung : {u"txt"_s, u"pdf"_s, u"docx"_s, u"rtf"_s, u"eml"_s}) {
        const QString fifo = QDir(env().root()).filePath(u"x."_s + endung);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString geraet = QDir(env().root()).filePath(u"null."_s + endung);
        ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(geraet).constData()), 0);
        pfade << fifo << geraet;
    }
    for (const QString& pfad : pfade) {
        auto lauf = std::async(std::launch::async, [pfad] {
            QString fehler;
            const auto text = DocumentText::extract(pfad, &fehler);
            return std::pair(text, fehler);
        });
        const bool fertig = lauf.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
        if (!fertig) // set a reader that waits for a writer free, so that the test ends
            ::close(::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_NONBLOCK));
        ASSERT_TRUE(fertig) << pfad.toStdString();
        const auto [text, fehler] = lauf.get();
        EXPECT_EQ(text, std::nullopt) << pfad.toStdString();
        EXPECT_EQ(fehler, pfad + u" ist keine gewöhnliche Datei und wird nicht gelesen."_s);
    }
}

TEST_F(DocumentTextTest, MailFileInLatin1)
{
    EXPECT_EQ(aus(u"alt.EML"_s, "Subject: Gr\xFC\xDF" "e\r\nX-Mailer: y\r\n\r\nK\xF6ln\r\n"), u"Subject: Grüße\n\nKöln"_s);
}

TEST_F(DocumentTextTest, MailTextFromHeadersAndTheChosenPart)
{
    const QString kopf = u"To: Jan <jan@x.de>\nSubject: =?UTF-8?Q?=C3=9Cbergabe_Termin?=\nCc: nie\nFrom: Eva\nDate: Mo, 2 Mar 2026\n"_s;
    const struct {
        QString name;
        QString raw;
        std::optional<QString> text;
    } faelle[] = {
        {u"ohne Leerzeile"_s, u"Subject: x\r\nnur Kopf\r\n"_s, u"Subject: x\nnur Kopf"_s},
        {u"HTML vor Text"_s,
         kopf + u"Content-Type: multipart/alternative; boundary=\"b 1\"\n\n--b 1\nContent-Type: text/html\n\n<p>HTML</p>\n"
                 "--b 1\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\nGr=C3=BC=C3=9Fe=\n aus K=c3=b6ln=3D\n--b 1--\n"_s,
         u"Subject: Übergabe Termin\nFrom: Eva\nTo: Jan <jan@x.de>\nDate: Mo, 2 Mar 2026\n\nGrüße aus Köln=\n"_s.trimmed()},
        {u"nur HTML, kurze Präambel"_s,
         u"Subject: s\nContent-Type: multipart/mixed; boundary=XY;\n\nkurz\n--XY\nContent-Type: text/html\n\n<b>x</b>\n--XY--"_s,
         u"Subject: s\n\nkurz\n--XY\nContent-Type: text/html\n\n<b>x</b>\n--XY--"_s},
        {u"lange Präambel"_s,
         u"Subject: s\nContent-Type: multipart/mixed;\n boundary=XY\n\nDiese Präambel ist deutlich länger als vierzig Zeichen.\n--XY\nContent-Type: text/html\n\n<b>x</b>"_s,
         u"Subject: s\n\nDiese Präambel ist deutlich länger als vierzig Zeichen."_s},
        {u"Base64"_s,
         u"Subject: s\nContent-Transfer-Encoding: base64\n\nSMOk\nbGxv\n"_s, u"Subject: s\n\nHällo"_s},
        {u"Base64 mit fremdem Zeichen"_s,
         u"Subject: s\nContent-Transfer-Encoding: base64\n\nSMOk*bGxv"_s, u"Subject: s\n\nSMOk*bGxv"_s},
        {u"leer"_s, u"X-Only: 1\n\n  \n"_s, std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DocumentText::emlPlaintext(f.raw), f.text) << f.name.toStdString();
}

TEST_F(DocumentTextTest, EncodedWordsInHeaderLines)
{
    const struct {
        QString zeile, text;
    } faelle[] = {
        {u"=?UTF-8?Q?=C3=9Cbergabe_Termin?="_s, u"Übergabe Termin"_s},
        {u"=?utf-8?b?w5xiZXJnYWJlIFRlcm1pbg==?="_s, u"Übergabe Termin"_s},
        {u"Re: =?UTF-8?Q?a?= =?UTF-8?Q?b?= Ende"_s, u"Re: a b Ende"_s},
        {u"=?UTF-8?X?abc?="_s, u"UTF-8?X?abc"_s},
        {u"=?ISO-8859-1?B?5A==?="_s, u"ISO-8859-1?B?5A=="_s},
        {u"=?kaputt?="_s, u"kaputt"_s},
        {u"offen =?UTF-8?Q?x"_s, u"offen =?UTF-8?Q?x"_s},
        // The replacement itself may hold a new encoded word with the "=" before it.
        {u"==?UTF-8?Q?=3F=3D?="_s, u"=?="_s},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(MimeText::decodeMIMEWord(f.zeile), f.text) << f.zeile.toStdString();
}

TEST_F(DocumentTextTest, HeaderParameterQuotedOrNot)
{
    const QString kopf = u"Content-Type: multipart/mixed; BOUNDARY=abc;x=1\nX: y"_s;
    EXPECT_EQ(MimeText::headerValue(kopf, u"boundary"_s), u"abc"_s);
    EXPECT_EQ(MimeText::headerValue(u"boundary=ab cd"_s, u"boundary"_s), u"ab"_s);
    EXPECT_EQ(MimeText::headerValue(u"boundary=\"ab cd\"; x"_s, u"boundary"_s), u"ab cd"_s);
    EXPECT_EQ(MimeText::headerValue(u"boundary=\"offen"_s, u"boundary"_s), u"offen"_s);
    EXPECT_EQ(MimeText::headerValue(u"charset=utf-8"_s, u"boundary"_s), std::nullopt);
}

} // namespace
