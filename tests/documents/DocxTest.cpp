/*
 * Checks the Word writer at two levels: the XML of single blocks as strings, and whole packages
 * that are saved, tested with unzip and read back as a list of paragraphs and tables. The minutes
 * take their date as an argument, while the RACI and governance documents take theirs from the
 * clock, which the fixture therefore fixes. The string tests pin escaping, numbering and table
 * grids; the read-back tests pin the order, format and text of the complete documents.
 */
#include "documents/Docx.h"

#include "WordLeser.h"
#include "base/Clock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Qt::StringLiterals;
using kx::ProtokollDoc;
namespace Docx = kx::Docx;

// 5 March 2026, 14:30 in Berlin.
kx::Date maerz()
{
    // The named zone pins the instant: Berlin is still on winter time on this day, so it is 13:30
    // UTC on every machine.
    return kx::Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30), QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
}

// The texts of the runs of a block, in order.
QStringList texte(const QString& block)
{
    QStringList t;
    const QString auf = u"<w:t xml:space=\"preserve\">"_s;
    // Only runs opened with exactly this tag, including the space attribute, are found, so a
    // writer that changes the attribute makes the list come back empty.
    for (qsizetype pos = block.indexOf(auf); pos >= 0; pos = block.indexOf(auf, pos + 1)) {
        const qsizetype anfang = pos + auf.size();
        // The text is cut out as it stands in the XML, still escaped. Expectations built on this
        // helper therefore need the entity where the document shows an ampersand.
        t.append(block.mid(anfang, block.indexOf(u"</w:t>"_s, anfang) - anfang));
    }
    return t;
}

class DocxTest : public kx::test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // raci() and governance() print this day in their "Stand:" line; with the running clock
        // the expected text would be wrong from one day to the next.
        kx::Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
    }

    QString speichern(const QByteArray& docx, const QString& name = u"t.docx"_s)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        EXPECT_TRUE(kx::test::schreibe(pfad, docx));
        // unzip -t unpacks each entry in memory and compares its checksum, so a wrong offset,
        // length or CRC in the package shows up here, before a reader might tolerate it. The unzip
        // program has to be installed.
        const auto test = kx::test::starte(u"unzip"_s, {u"-t"_s, pfad});
        EXPECT_EQ(test.exitCode, 0) << test.out.toStdString();
        return pfad;
    }

    // Minutes with every section filled and with awkward values on purpose: XML special
    // characters, a control character, a second-level heading and an empty line in the context, a
    // tab in a task, and a task without person or date. The read-back test lists what becomes of
    // each.
    static ProtokollDoc voll()
    {
        return ProtokollDoc{
            .projekt = u"Neubau Nordwerk"_s,
            .titel = u"Baubesprechung & Abstimmung"_s,
            .anlass = u"Klärung <Termine>"_s,
            .teilnehmende = u"Eva Roth (Roth AG); Jan Berg"_s,
            .kontext = {u"### Lage"_s, u"Der Kran\x01 steht \"fest\"."_s, u"- **Gerüst** ab KW 14"_s, u"## kein Kopf"_s, u""_s},
            .verantwortlichkeiten = {{u"Eva Roth"_s, u"Roth AG / PL"_s, u"Gesamtleitung"_s}},
            .festlegungen = {u"Nur schriftlich"_s},
            .todos = {{u"Angebot einholen"_s, u"Jan"_s, u"Freitag"_s}, {u"Plan\tprüfen"_s, u""_s, u""_s}},
            .termine = {{u"Mo, 09:00"_s, u"Jour fixe"_s}},
            .naechsterMeilenstein = u"Richtfest im Mai."_s,
        };
    }
};

TEST_F(DocxTest, EmptyMinutesHaveTitleDateRemarkAndFooter)
{
    const auto bloecke = Docx::bodyTeile(ProtokollDoc{}, maerz(), 0);
    // Sections without content leave no block at all, not even a heading, so only four remain. It
    // has to be an ASSERT because the lines below index into the list.
    ASSERT_EQ(bloecke.size(), 4u);
    EXPECT_EQ(texte(bloecke[0]), QStringList{u"Meeting-Protokoll"_s});
    EXPECT_EQ(texte(bloecke[1]), (QStringList{u"Datum: "_s, u"5. März 2026 um 14:30 Uhr"_s}));
    EXPECT_EQ(texte(bloecke[2]), QStringList{u"Hinweis: Grundlage ist ein automatisch erstelltes Transkript; einige Eigennamen/Firmen "
                                              "waren ggf. phonetisch verschrieben und wurden sinngemäß vereinheitlicht."_s});
    EXPECT_EQ(texte(bloecke[3]), QStringList{u"Erstellt aus Meeting-Transkript · kontorix"_s});
    // Word counts w:sz in half-points, so 15 is 7.5 pt.
    EXPECT_TRUE(bloecke[3].contains(u"<w:i/><w:color w:val=\"808080\"/><w:sz w:val=\"15\"/>"_s));
}

TEST_F(DocxTest, DurationIsRoundedToMinutesHalvesUp)
{
    // 29 s round to 0 minutes and 30 s to 1, and a result of 0 drops the addition altogether. 150
    // s are 2.5 minutes and must give 3; rounding halves to the even number would give 2. NaN and
    // infinity have no minute count and also leave the date alone.
    const struct {
        double sekunden;
        QString zusatz;
    } faelle[] = {
        {0, u""_s},
        {29, u""_s},
        {30, u" (Dauer ca. 1 Min.)"_s},
        {150, u" (Dauer ca. 3 Min.)"_s},
        {3360, u" (Dauer ca. 56 Min.)"_s},
        {std::numeric_limits<double>::quiet_NaN(), u""_s},
        {std::numeric_limits<double>::infinity(), u""_s},
    };
    for (const auto& f : faelle) {
        const auto bloecke = Docx::bodyTeile(ProtokollDoc{}, maerz(), f.sekunden);
        // With empty minutes the date line is the second block, and its second run holds the date
        // with the duration. value(1) yields an empty string if that run is missing, so the test
        // fails instead of reading past the end.
        EXPECT_EQ(texte(bloecke[1]).value(1), u"5. März 2026 um 14:30 Uhr"_s + f.zusatz) << f.sekunden;
    }
}

TEST_F(DocxTest, SectionsAreNumberedConsecutivelyOverThePresentOnes)
{
    const auto ueberschriften = [](const ProtokollDoc& p) {
        QStringList k;
        // Section headings are recognised by their spacing, 280 before and 100 after. If the
        // writer changes that spacing, this filter has to change with it, or the lists come back
        // empty.
        for (const QString& b : Docx::bodyTeile(p, maerz(), 0))
            if (b.contains(u"<w:spacing w:before=\"280\" w:after=\"100\"/>"_s))
                k.append(texte(b));
        return k;
    };
    EXPECT_EQ(ueberschriften(ProtokollDoc{.todos = {{u"a"_s}}, .termine = {{u"b"_s}}}),
              (QStringList{u"1. Konkrete To-Dos"_s, u"2. Termine &amp; Deadlines"_s}));
    // Without responsibilities the Festlegungen get a numbered heading of their own. When both are
    // present, as in voll(), they follow inside section 2 under an unnumbered line, so the to-dos
    // are number 3 and not 4.
    EXPECT_EQ(ueberschriften(ProtokollDoc{.festlegungen = {u"x"_s}, .todos = {{u"a"_s}}}),
              (QStringList{u"1. Festlegungen"_s, u"2. Konkrete To-Dos"_s}));
    EXPECT_EQ(ueberschriften(voll()), (QStringList{u"1. Kontext"_s, u"2. Geklärte Verantwortlichkeiten"_s, u"3. Konkrete To-Dos"_s,
                                                   u"4. Termine &amp; Deadlines"_s}));
}

TEST_F(DocxTest, TextsAreEscapedAndCharactersXmlForbidsDropped)
{
    // Quotes stay as they are, since the result is used as element text and not inside an
    // attribute. Text that already looks escaped is escaped again, because the input counts as
    // plain text.
    EXPECT_EQ(Docx::escape(u"A & B <c> \"q\" 'a' &amp;"_s), u"A &amp; B &lt;c&gt; \"q\" 'a' &amp;amp;"_s);
    // Tab, line feed and carriage return stay; other controls, U+FFFE/U+FFFF and
    // unpaired surrogates go; a pair (an emoji) stays whole.
    const QString roh = u"a\x01\x08\x0B\x1F\t\n\r b"_s + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800) + u"c"_s + QChar(0xDC00)
        + u"😀"_s + QChar(0xD83D);
    // The three lone surrogates cover different places: a high half followed by a letter, a low
    // half with no high half before it, and a high half at the very end, where there is no next
    // unit to look at.
    EXPECT_EQ(Docx::escape(roh), u"a\t\n\r bc😀"_s);
}

TEST_F(DocxTest, TableGridFollowsTheWidestRow)
{
    // The header has two cells but the longest row has three, so the grid needs three columns. The
    // missing third width repeats the last one given: 1000 + 2000 + 2000 = 5000, which is also the
    // table width.
    const QString t = Docx::table({u"A"_s, u"B"_s}, {{u"1"_s}, {u"1"_s, u"2"_s, u"3"_s}}, {1000, 2000});
    EXPECT_EQ(t.count(u"<w:gridCol "_s), 3);
    EXPECT_TRUE(t.contains(u"<w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"_s));
    EXPECT_TRUE(t.contains(u"<w:tblW w:w=\"5000\" w:type=\"dxa\"/>"_s));
    EXPECT_TRUE(t.contains(u"<w:tblLayout w:type=\"fixed\"/>"_s));
    // The short row has one cell, the long one three.
    const QStringList zeilen = t.split(u"<w:tr>"_s).mid(1);
    // Splitting at the row tag leaves the table's preamble as the first piece, which mid(1) drops.
    // The header and two data rows remain.
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[0].count(u"<w:shd w:val=\"clear\" w:fill=\"DCE6F1\"/>"_s), 2);
    EXPECT_EQ(zeilen[1].count(u"<w:tc>"_s), 1);
    EXPECT_EQ(zeilen[2].count(u"<w:tc>"_s), 3);
    // The table string brings its own empty paragraph along; the read-back tests see it as "P||"
    // after each table.
    EXPECT_TRUE(t.endsWith(u"</w:tbl><w:p><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:p>"_s));
    // Without widths the columns share 9360.
    EXPECT_TRUE(Docx::table({u"A"_s, u"B"_s, u"C"_s, u"D"_s}, {}, {}).contains(u"<w:tblW w:w=\"9360\""_s));
}

TEST_F(DocxTest, MarkdownBlocksOfTheGovernanceText)
{
    // Heading levels one to three shrink from 28 over 26 to 23 half-points. Four hashes, or a hash
    // without a blank after it, are no heading and keep their signs as body text. Numbered items
    // also stay plain paragraphs with their number. Blanks at the end go, the no-break space
    // included.
    const struct {
        QString zeile;
        QString text; // empty: no block
        QString format;
    } faelle[] = {
        {u"# Ziele"_s, u"Ziele"_s, u"<w:b/><w:color w:val=\"2E5395\"/><w:sz w:val=\"28\"/>"_s},
        {u"## Gremien"_s, u"Gremien"_s, u"<w:b/><w:color w:val=\"2E5395\"/><w:sz w:val=\"26\"/>"_s},
        {u"### Lenkungskreis"_s, u"Lenkungskreis"_s, u"<w:b/><w:sz w:val=\"23\"/>"_s},
        {u"#### tief"_s, u"#### tief"_s, u"\"Calibri\"/><w:sz w:val=\"21\"/>"_s},
        {u"#kein"_s, u"#kein"_s, u"\"Calibri\"/><w:sz w:val=\"21\"/>"_s},
        {u"   - eingerückt"_s, u"•  eingerückt"_s, u"<w:ind w:left=\"360\" w:hanging=\"200\"/>"_s},
        {u"• Punkt"_s, u"•  Punkt"_s, u"<w:ind w:left=\"360\" w:hanging=\"200\"/>"_s},
        {u"Ein **fetter** Satz\u00A0"_s, u"Ein fetter Satz"_s, u"w:before=\"0\" w:after=\"120\""_s},
        {u"1. Punkt"_s, u"1. Punkt"_s, u"w:before=\"0\" w:after=\"120\""_s},
        {u"  \t "_s, QString(), QString()},
        {u""_s, QString(), QString()},
    };
    for (const auto& f : faelle) {
        const auto bloecke = Docx::markdownBloecke(f.zeile);
        if (f.text.isEmpty()) {
            EXPECT_TRUE(bloecke.empty()) << f.zeile.toStdString();
            continue;
        }
        ASSERT_EQ(bloecke.size(), 1u) << f.zeile.toStdString();
        // One text per block means the asterisks are removed without splitting the line into bold
        // and normal runs.
        EXPECT_EQ(texte(bloecke[0]), QStringList{f.text}) << f.zeile.toStdString();
        EXPECT_TRUE(bloecke[0].contains(f.format)) << f.zeile.toStdString();
    }
    // Four lines, two of them blank: blank lines separate but produce no empty paragraphs.
    EXPECT_EQ(Docx::markdownBloecke(u"a\n\n  \nb"_s).size(), 2u);
}

TEST_F(DocxTest, PackagePartsHaveTheirFixedSizes)
{
    const QByteArray leer = Docx::package({});
    // 1372 is the three parts, 434 + 300 + 294 = 1028, plus 344 bytes of ZIP structure: a local
    // header of 30 and a directory entry of 46 bytes for each part, each followed by the part's
    // name (47 bytes for all three names), and 22 bytes at the end. The sum only works out because
    // the parts are stored uncompressed.
    EXPECT_EQ(leer.size(), 1372);
    const auto teile = kx::test::paketTeile(leer);
    EXPECT_EQ(teile.keys(), (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"word/document.xml"_s}));
    EXPECT_EQ(teile.value(u"[Content_Types].xml"_s).size(), 434);
    EXPECT_EQ(teile.value(u"_rels/.rels"_s).size(), 300);
    EXPECT_EQ(teile.value(u"word/document.xml"_s).size(), 294);
    const QByteArray mit = Docx::package({u"<w:p/>"_s, u"<w:p>ä</w:p>"_s});
    // The blocks add 6 and 13 bytes; the ä counts as two in UTF-8. The package grows by the same
    // 19 bytes over 1078, its size without the document part.
    EXPECT_EQ(kx::test::paketTeile(mit).value(u"word/document.xml"_s).size(), 294 + 6 + 13);
    EXPECT_EQ(mit.size(), 1078 + 294 + 19);

    // An empty body is a valid document.
    const auto bloecke = kx::test::wordBloecke(speichern(leer));
    EXPECT_TRUE(bloecke.isEmpty()) << bloecke.join(u'\n').toStdString();
}

// The minutes of a fixture meeting as Word and python-docx read them back.
TEST_F(DocxTest, MinutesReadBackByAnIndependentReader)
{
    const QString pfad = speichern(Docx::package(Docx::bodyTeile(voll(), maerz(), 3360)), u"protokoll.docx"_s);
    // P is a paragraph with bold or italic, size in half-points and colour, T a table with its
    // column widths and their sum, and R a row with its cells. Context lines know only third-level
    // headings and bullets: the second-level heading and the asterisks stay as text, and the empty
    // line stays an empty paragraph. The control character after "Kran" is gone.
    EXPECT_EQ(kx::test::wordBloecke(pfad),
              (QStringList{
                  u"P|18#595959|Neubau Nordwerk"_s,
                  u"P|B40|Meeting-Protokoll"_s,
                  u"P|B26#2E5395|Baubesprechung & Abstimmung"_s,
                  u"P|21|Datum: 5. März 2026 um 14:30 Uhr (Dauer ca. 56 Min.)"_s,
                  u"P|21|Anlass: Klärung <Termine>"_s,
                  u"P|21|Teilnehmende: Eva Roth (Roth AG); Jan Berg"_s,
                  u"P|I16#808080|Hinweis: Grundlage ist ein automatisch erstelltes Transkript; einige Eigennamen/Firmen waren ggf. "
                  "phonetisch verschrieben und wurden sinngemäß vereinheitlicht."_s,
                  u"P|B28#2E5395|1. Kontext"_s,
                  u"P|B23|Lage"_s,
                  u"P|21|Der Kran steht \"fest\"."_s,
                  u"P|21|•  **Gerüst** ab KW 14"_s,
                  u"P|21|## kein Kopf"_s,
                  u"P|21|"_s,
                  u"P|B28#2E5395|2. Geklärte Verantwortlichkeiten"_s,
                  u"T|2500,2200,4660|9360"_s,
                  u"R|Person / Team|Firma / Rolle|Verantwortung"_s,
                  u"R|Eva Roth|Roth AG / PL|Gesamtleitung"_s,
                  u"P||"_s,
                  u"P|B21|Weitere Festlegungen:"_s,
                  u"P|21|•  Nur schriftlich"_s,
                  u"P|B28#2E5395|3. Konkrete To-Dos"_s,
                  u"T|4660,2400,2300|9360"_s,
                  u"R|Aufgabe|Verantwortlich|Termin"_s,
                  u"R|Angebot einholen|Jan|Freitag"_s,
                  u"R|Plan\tprüfen||"_s,
                  u"P||"_s,
                  u"P|B28#2E5395|4. Termine & Deadlines"_s,
                  u"T|2800,6560|9360"_s,
                  u"R|Termin|Was"_s,
                  u"R|Mo, 09:00|Jour fixe"_s,
                  u"P||"_s,
                  u"P|B21|Nächster fixer Meilenstein: Richtfest im Mai."_s,
                  u"P|I15#808080|Erstellt aus Meeting-Transkript · kontorix"_s,
              }));
}

TEST_F(DocxTest, RaciDocumentWithoutRowsHasLegendAndHeaderRow)
{
    kx::Project p; // empty name: the project line still reads "Projekt "
    // The table is written even without entries, with its header row alone. The columns fill the
    // full width: 3160 + 4 × 1550 = 9360.
    EXPECT_EQ(kx::test::wordBloecke(speichern(Docx::raci(p))),
              (QStringList{
                  u"P|18#595959|Projekt "_s,
                  u"P|B40|RACI-Matrix"_s,
                  u"P|21|Stand: 9. März 2026"_s,
                  u"P|I16#808080|R = Responsible (führt aus) · A = Accountable (rechenschaftspflichtig, genau eine Person) · "
                  "C = Consulted (wird konsultiert) · I = Informed (wird informiert)"_s,
                  u"T|3160,1550,1550,1550,1550|9360"_s,
                  u"R|Aufgabe / Deliverable|R|A|C|I"_s,
                  u"P||"_s,
                  u"P|I15#808080|Erstellt mit kontorix"_s,
              }));
}

TEST_F(DocxTest, GovernanceDocumentWithTheRaciMatrix)
{
    kx::Project p;
    p.name = u"Nordwerk"_s;
    // Unlike the context lines of the minutes, this text goes through the Markdown rules: the
    // first-level heading is formatted, the asterisks vanish and the blank line leaves nothing
    // behind.
    p.governance = u"# Gremien\n\n**Lenkungskreis** tagt monatlich\n- PL <berichtet>\n"_s;
    // Consulted and informed stay unset and must come back as empty cells, so that the row keeps
    // its five columns.
    p.raci = {kx::RACIEintrag{.aufgabe = u"Statik"_s, .responsible = u"Eva / Jan & Co"_s, .accountable = u"Eva"_s}};
    EXPECT_EQ(kx::test::wordBloecke(speichern(Docx::governance(p, true))),
              (QStringList{
                  u"P|18#595959|Projekt Nordwerk"_s,
                  u"P|B40|Governance"_s,
                  u"P|21|Stand: 9. März 2026"_s,
                  u"P|8|"_s,
                  u"P|B28#2E5395|Gremien"_s,
                  u"P|21|Lenkungskreis tagt monatlich"_s,
                  u"P|21|•  PL <berichtet>"_s,
                  u"P|B28#2E5395|RACI-Matrix"_s,
                  u"T|3160,1550,1550,1550,1550|9360"_s,
                  u"R|Aufgabe / Deliverable|R|A|C|I"_s,
                  u"R|Statik|Eva / Jan & Co|Eva||"_s,
                  u"P||"_s,
                  u"P|I15#808080|Erstellt mit kontorix"_s,
              }));
}

TEST_F(DocxTest, GovernanceWithoutRaciRowsOrTextAddsNothing)
{
    kx::Project p;
    p.governance = u"\n  \n\n"_s;
    // Asking for the matrix makes no difference while there are no rows: no heading and no empty
    // table. Comparing whole packages byte by byte needs the same date line in both, which the
    // fixed clock ensures.
    EXPECT_EQ(Docx::governance(p, true), Docx::governance(p, false));
    const QString dokument = QString::fromUtf8(kx::test::paketTeile(Docx::governance(p, true)).value(u"word/document.xml"_s));
    const QString spacer = u"<w:sz w:val=\"8\"/></w:rPr><w:t xml:space=\"preserve\"></w:t></w:r></w:p>"_s;
    // Without this stop a missing spacer would give -1 below, and the check would look at an
    // unrelated place in the document.
    ASSERT_TRUE(dokument.contains(spacer));
    // Right after the spacer comes the footer.
    EXPECT_TRUE(dokument.mid(dokument.indexOf(spacer) + spacer.size()).startsWith(u"<w:p><w:pPr><w:spacing w:before=\"320\" w:after=\"120\"/>"_s));
}

} // namespace
