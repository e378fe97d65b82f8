/*
 * Builds Word files by joining strings of markup: text becomes runs, runs become paragraphs, rows
 * become tables, and the resulting blocks are strung together in page order. The minutes come out
 * as a list of blocks that still has to go through package, while the RACI and governance
 * documents call package themselves and return finished bytes. Plain text is escaped in one place,
 * run, so callers hand it raw text and must not escape it beforehand. Nothing is kept between
 * calls; the section counter of the minutes lives in bodyTeile and is passed along by reference.
 * The RACI and governance documents carry today's date, so their bytes depend on the clock.
 */
#include "documents/Docx.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "documents/Zip.h"

#include <cmath>
#include <numeric>

namespace kx::Docx {

using namespace Qt::StringLiterals;

namespace {

// Colours are six hex digits without a leading "#", the form the w:color attribute takes; run
// inserts them unescaped.
constexpr auto blau = u"2E5395";
constexpr auto grau = u"808080";
constexpr auto projektGrau = u"595959";

// Has to stand at the very start of a part: XML allows nothing before the declaration, not even a
// line break. The callers therefore add their "\n" after it.
const QString xmlDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"_s;

// Declares the type of the parts by extension and, for the main document, by name. The path
// "/word/document.xml" has to agree with the relationship target and with the entry name in
// package; renaming the part means changing all three.
QByteArray contentTypes()
{
    return (xmlDeclaration + u"\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>\n"
            "</Types>"_s)
        .toUtf8();
}

// The package's entry point: a word processor finds the main document through this relationship.
// The target has no leading slash because it is relative to the package root.
QByteArray relationships()
{
    return (xmlDeclaration + u"\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/>\n"
            "</Relationships>"_s)
        .toUtf8();
}

// Leaves w:document and w:body open; documentTail closes them, so the two belong together and the
// blocks go in between.
QString documentHead()
{
    return xmlDeclaration + u"\n<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">\n<w:body>"_s;
}

// The section properties must be the last child of w:body, hence their place after the blocks. The
// page is A4; 11906 less two margins of 1200 leaves 9506 for text, which is why the tables here
// are laid out 9360 wide.
QString documentTail()
{
    return u"\n<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
           "<w:pgMar w:top=\"1200\" w:right=\"1200\" w:bottom=\"1200\" w:left=\"1200\"/></w:sectPr>\n"
           "</w:body></w:document>"_s;
}

// Judges a single UTF-16 unit. Surrogates pass this test, so escape has to deal with them itself.
bool xmlErlaubt(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

QString zahl(int n)
{
    return QString::number(n);
}

// A table cell must contain a paragraph, so an empty text still produces one with an empty run.
// The shading follows the width because the schema fixes the order inside w:tcPr.
QString cell(const QString& text, int width, bool isHeader)
{
    QString c = u"<w:tc><w:tcPr><w:tcW w:w=\""_s + zahl(width) + u"\" w:type=\"dxa\"/>"_s;
    if (isHeader)
        c += u"<w:shd w:val=\"clear\" w:fill=\"DCE6F1\"/>"_s;
    c += u"</w:tcPr><w:p><w:pPr><w:spacing w:before=\"30\" w:after=\"30\"/></w:pPr>"_s;
    c += run(text, isHeader, false, 19);
    return c + u"</w:p></w:tc>"_s;
}

// Indexes the widths without a check: `spalten` needs at least as many entries as the row has
// texts. table ensures this by sizing it to the longest row. A shorter row simply gets fewer
// cells.
QString row(const QStringList& texts, const std::vector<int>& spalten, bool isHeader)
{
    QString r = u"<w:tr>"_s;
    for (qsizetype i = 0; i < texts.size(); ++i)
        r += cell(texts[i], spalten[size_t(i)], isHeader);
    return r + u"</w:tr>"_s;
}

// Counts up before printing, so a counter starting at 0 gives "1. " first. Call it only for a
// section that really appears, or the numbering gets a gap.
QString abschnittKopf(int& zaehler, const QString& titel)
{
    ++zaehler;
    return paragraph(run(zahl(zaehler) + u". "_s + titel, true, false, 28, blau), 280, 100);
}

QString datumsZeile(const Date& meetingDate, double duration)
{
    QString wert = DateText(u"de_DE"_s).longDateTime(meetingDate) + u" Uhr"_s;
    // Rounded to whole minutes, and left out below one: 29 s gives 0 and no note, 90 s gives 1.5
    // and so "ca. 2 Min.". The finite check comes first because converting NaN or infinity to an
    // integer is undefined.
    const double minuten = std::isfinite(duration) ? std::round(duration / 60.0) : 0.0;
    if (minuten >= 1)
        wert += u" (Dauer ca. "_s + QString::number(qint64(minuten)) + u" Min.)"_s;
    return keyValue(u"Datum"_s, wert);
}

QString bemerkung(const QString& text)
{
    return paragraph(run(text, false, true, 16, grau), 80, 200);
}

QString fusszeile(const QString& text)
{
    return paragraph(run(text, false, true, 15, grau), 320, 120);
}

QString projektZeile(const QString& text)
{
    return paragraph(run(text, false, false, 18, projektGrau), 0, 120);
}

QString dokumentTitel(const QString& text)
{
    return paragraph(run(text, true, false, 40), 0, 60);
}

// Knows just two markers, "### " and "- ". Unlike markdownBloecke it neither trims an entry nor
// removes "**", and an empty entry becomes an empty paragraph.
void kontextBloecke(std::vector<QString>& body, const std::vector<QString>& kontext)
{
    for (const QString& eintrag : kontext) {
        if (eintrag.startsWith(u"### "))
            body.push_back(paragraph(run(eintrag.mid(4), true, false, 23), 160, 60));
        else if (eintrag.startsWith(u"- "))
            body.push_back(bullet(eintrag.mid(2)));
        else
            body.push_back(paragraph(run(eintrag, false, false, 21), 0, 120));
    }
}

// Both lists share one section number. With responsibilities present, the decisions follow their
// table under an unnumbered subheading; without them they get a numbered heading of their own. If
// both are empty, nothing is added and the counter stays as it was.
void verantwortlichkeitenUndFestlegungen(std::vector<QString>& body, int& zaehler, const ProtokollDoc& p)
{
    if (!p.verantwortlichkeiten.empty()) {
        body.push_back(abschnittKopf(zaehler, u"Geklärte Verantwortlichkeiten"_s));
        std::vector<QStringList> zeilen;
        for (const auto& v : p.verantwortlichkeiten)
            zeilen.push_back({v.person, v.rolle, v.verantwortung});
        body.push_back(table({u"Person / Team"_s, u"Firma / Rolle"_s, u"Verantwortung"_s}, zeilen, {2500, 2200, 4660}));
        if (!p.festlegungen.empty())
            body.push_back(paragraph(run(u"Weitere Festlegungen:"_s, true, false, 21), 200, 60));
    } else if (!p.festlegungen.empty()) {
        body.push_back(abschnittKopf(zaehler, u"Festlegungen"_s));
    }
    for (const QString& festlegung : p.festlegungen)
        body.push_back(bullet(festlegung));
}

} // namespace

// Quotes are left alone, so the result suits element content but not an attribute value.
QString escape(QStringView text)
{
    QString out;
    // An eighth extra leaves room for entities without growing in the usual case; it is no limit.
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            // A valid pair is copied as two units, and ++i steps over the low half so the loop
            // does not meet it again. A high half without its partner is skipped.
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                out.append(text[i]);
                out.append(text[++i]);
            }
            continue;
        }
        // A low surrogate seen here has no high one before it, since pairs were consumed above.
        if (QChar::isLowSurrogate(c) || !xmlErlaubt(c))
            continue;
        switch (c) {
        case u'&': out.append(u"&amp;"); break;
        case u'<': out.append(u"&lt;"); break;
        case u'>': out.append(u"&gt;"); break;
        default: out.append(QChar(c));
        }
    }
    return out;
}

// The property elements are written in schema order: fonts, bold, italic, colour, size. A size of
// 21 means 10.5 pt.
QString run(const QString& text, bool bold, bool italic, int size, QStringView color)
{
    QString r = u"<w:r><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/>"_s;
    if (bold)
        r += u"<w:b/>"_s;
    if (italic)
        r += u"<w:i/>"_s;
    if (!color.isEmpty())
        r += u"<w:color w:val=\""_s + color.toString() + u"\"/>"_s;
    // Without xml:space="preserve" blanks at the ends of the text could be lost, such as the one
    // after the colon in keyValue.
    r += u"<w:sz w:val=\""_s + zahl(size) + u"\"/></w:rPr><w:t xml:space=\"preserve\">"_s;
    r += escape(text);
    return r + u"</w:t></w:r>"_s;
}

// Takes finished markup from run, not plain text: nothing is escaped here.
QString paragraph(const QString& runs, int before, int after)
{
    return u"<w:p><w:pPr><w:spacing w:before=\""_s + zahl(before) + u"\" w:after=\""_s + zahl(after) + u"\"/></w:pPr>"_s
        + runs + u"</w:p>"_s;
}

// The bullet is an ordinary character in the text, so no numbering part is needed in the package.
// The hanging indent starts the first line at 360 - 200 = 160 and wrapped lines at 360.
QString bullet(const QString& text)
{
    return u"<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"60\"/><w:ind w:left=\"360\" w:hanging=\"200\"/></w:pPr>"_s
        + run(u"•  "_s + text, false, false, 21) + u"</w:p>"_s;
}

QString keyValue(const QString& key, const QString& value)
{
    return u"<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"40\"/></w:pPr>"_s + run(key + u": "_s, true, false, 21)
        + run(value, false, false, 21) + u"</w:p>"_s;
}

QString standDatum()
{
    return DateText(u"de_DE"_s).longDate(Clock::now());
}

QString table(const QStringList& header, const std::vector<QStringList>& rows, const std::vector<int>& widths)
{
    // The longest row decides the number of columns, even if the header is shorter.
    qsizetype n = header.size();
    for (const QStringList& r : rows)
        n = std::max(n, r.size());
    std::vector<int> spalten;
    // Without any columns the loop does not run, so 9360 / n never divides by zero. The division
    // drops the remainder: 7 columns get 1337 each, 9359 together.
    for (qsizetype i = 0; i < n; ++i) {
        if (widths.empty())
            spalten.push_back(int(9360 / n));
        else
            spalten.push_back(size_t(i) < widths.size() ? widths[size_t(i)] : widths.back());
    }
    // Summed from the final widths rather than assumed to be 9360, so that the table width agrees
    // with the grid columns below.
    const int gesamt = std::accumulate(spalten.begin(), spalten.end(), 0);

    QString t = u"<w:tbl><w:tblPr><w:tblW w:w=\""_s + zahl(gesamt) + u"\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblBorders>"_s;
    // The order of the sides is the one the schema prescribes for w:tblBorders.
    for (const auto seite : {u"top", u"left", u"bottom", u"right", u"insideH", u"insideV"})
        t += u"<w:"_s + QStringView(seite).toString() + u" w:val=\"single\" w:sz=\"4\" w:color=\"9CB3D4\"/>"_s;
    t += u"</w:tblBorders><w:tblCellMar><w:left w:w=\"80\" w:type=\"dxa\"/><w:right w:w=\"80\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>"_s;
    for (const int w : spalten)
        t += u"<w:gridCol w:w=\""_s + zahl(w) + u"\"/>"_s;
    t += u"</w:tblGrid>"_s;
    t += row(header, spalten, true);
    for (const QStringList& r : rows)
        t += row(r, spalten, false);
    // The empty paragraph keeps two tables in a row from merging in Word and gives the gap below.
    return t + u"</w:tbl><w:p><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:p>"_s;
}

std::vector<QString> markdownBloecke(const QString& text)
{
    std::vector<QString> bloecke;
    // Covers tabs and all Unicode space separators, the no-break space included.
    const auto istRand = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    for (const QString& roh : text.split(u'\n')) {
        // Leading blanks go too, so nested bullets end up on one level: "  - Punkt" becomes the
        // same bullet as "- Punkt".
        qsizetype anfang = 0;
        qsizetype ende = roh.size();
        while (anfang < ende && istRand(roh[anfang]))
            ++anfang;
        while (ende > anfang && istRand(roh[ende - 1]))
            --ende;
        QString zeile = roh.mid(anfang, ende - anfang);
        // Done before the markers are looked at, so "**## Titel**" is still a heading, and a line
        // of nothing but "****" turns empty and is dropped.
        zeile.remove(u"**"_s);
        if (zeile.isEmpty())
            continue;
        // The blank is part of each marker: "#Titel" and "#### Titel" match none of them and
        // become plain paragraphs with their hashes kept.
        if (zeile.startsWith(u"### "))
            bloecke.push_back(paragraph(run(zeile.mid(4), true, false, 23), 160, 60));
        else if (zeile.startsWith(u"## "))
            bloecke.push_back(paragraph(run(zeile.mid(3), true, false, 26, blau), 240, 80));
        else if (zeile.startsWith(u"# "))
            bloecke.push_back(paragraph(run(zeile.mid(2), true, false, 28, blau), 280, 100));
        else if (zeile.startsWith(u"- ") || zeile.startsWith(u"• "))
            bloecke.push_back(bullet(zeile.mid(2)));
        else
            bloecke.push_back(paragraph(run(zeile, false, false, 21), 0, 120));
    }
    return bloecke;
}

std::vector<QString> bodyTeile(const ProtokollDoc& p, const Date& meetingDate, double duration)
{
    std::vector<QString> body;
    if (!p.projekt.isEmpty())
        body.push_back(projektZeile(p.projekt));
    body.push_back(dokumentTitel(u"Meeting-Protokoll"_s));
    if (!p.titel.isEmpty())
        body.push_back(paragraph(run(p.titel, true, false, 26, blau), 0, 160));
    body.push_back(datumsZeile(meetingDate, duration));
    if (!p.anlass.isEmpty())
        body.push_back(keyValue(u"Anlass"_s, p.anlass));
    if (!p.teilnehmende.isEmpty())
        body.push_back(keyValue(u"Teilnehmende"_s, p.teilnehmende));
    body.push_back(bemerkung(u"Hinweis: "_s
                             + (p.hinweis.isEmpty() ? u"Grundlage ist ein automatisch erstelltes Transkript; einige "
                                                      "Eigennamen/Firmen waren ggf. phonetisch verschrieben und wurden "
                                                      "sinngemäß vereinheitlicht."_s
                                                    : p.hinweis)));

    // Passed by reference through the sections, so skipped ones use no number: with only to-dos
    // and dates, these are 1 and 2.
    int zaehler = 0;
    if (!p.kontext.empty()) {
        body.push_back(abschnittKopf(zaehler, u"Kontext"_s));
        kontextBloecke(body, p.kontext);
    }
    verantwortlichkeitenUndFestlegungen(body, zaehler, p);
    if (!p.todos.empty()) {
        body.push_back(abschnittKopf(zaehler, u"Konkrete To-Dos"_s));
        std::vector<QStringList> zeilen;
        for (const auto& t : p.todos)
            zeilen.push_back({t.aufgabe, t.verantwortlich, t.termin});
        // Column widths add up to 9360, as do those of the other tables with set widths; keep the
        // sum when changing one.
        body.push_back(table({u"Aufgabe"_s, u"Verantwortlich"_s, u"Termin"_s}, zeilen, {4660, 2400, 2300}));
    }
    if (!p.termine.empty()) {
        body.push_back(abschnittKopf(zaehler, u"Termine & Deadlines"_s));
        std::vector<QStringList> zeilen;
        for (const auto& t : p.termine)
            zeilen.push_back({t.termin, t.was});
        body.push_back(table({u"Termin"_s, u"Was"_s}, zeilen, {2800, 6560}));
    }
    // Independent of the dates table: the milestone also appears when there are no dates, and it
    // takes no number.
    if (!p.naechsterMeilenstein.isEmpty())
        body.push_back(paragraph(run(u"Nächster fixer Meilenstein: "_s + p.naechsterMeilenstein, true, false, 21), 280, 120));
    body.push_back(fusszeile(u"Erstellt aus Meeting-Transkript · kontorix"_s));
    return body;
}

QByteArray package(const std::vector<QString>& body)
{
    QString document = documentHead();
    // The 160 covers the closing markup of documentTail, so the joining below needs no second
    // allocation.
    qsizetype laenge = document.size() + 160;
    for (const QString& block : body)
        laenge += block.size();
    document.reserve(laenge);
    for (const QString& block : body)
        document += block;
    document += documentTail();
    // The parts are encoded as UTF-8, matching their XML declaration.
    return Zip::archive({
        {u"[Content_Types].xml"_s, contentTypes()},
        {u"_rels/.rels"_s, relationships()},
        {u"word/document.xml"_s, document.toUtf8()},
    });
}

// Without RACI rows this is a table with just its header row. raci lets that through; governance
// checks beforehand.
QString raciTabelle(const Project& projekt)
{
    std::vector<QStringList> zeilen;
    for (const RACIEintrag& r : projekt.raci)
        zeilen.push_back({r.aufgabe, r.responsible, r.accountable, r.consulted, r.informed});
    return table({u"Aufgabe / Deliverable"_s, u"R"_s, u"A"_s, u"C"_s, u"I"_s}, zeilen, {3160, 1550, 1550, 1550, 1550});
}

QByteArray raci(const Project& projekt)
{
    return package({
        projektZeile(u"Projekt "_s + projekt.name),
        dokumentTitel(u"RACI-Matrix"_s),
        keyValue(u"Stand"_s, standDatum()),
        bemerkung(u"R = Responsible (führt aus) · A = Accountable (rechenschaftspflichtig, genau eine Person) · "
                  "C = Consulted (wird konsultiert) · I = Informed (wird informiert)"_s),
        raciTabelle(projekt),
        fusszeile(u"Erstellt mit kontorix"_s),
    });
}

QByteArray governance(const Project& projekt, bool mitRaci)
{
    // The empty run of size 8 is a small spacer between the date line and the text.
    std::vector<QString> body{
        projektZeile(u"Projekt "_s + projekt.name),
        dokumentTitel(u"Governance"_s),
        keyValue(u"Stand"_s, standDatum()),
        paragraph(run(QString(), false, false, 8), 0, 120),
    };
    for (QString& block : markdownBloecke(projekt.governance))
        body.push_back(std::move(block));
    if (mitRaci && !projekt.raci.empty()) {
        // Built directly instead of with abschnittKopf, since the headings of this document are
        // not numbered.
        body.push_back(paragraph(run(u"RACI-Matrix"_s, true, false, 28, blau), 320, 100));
        body.push_back(raciTabelle(projekt));
    }
    body.push_back(fusszeile(u"Erstellt mit kontorix"_s));
    return package(body);
}

} // namespace kx::Docx
