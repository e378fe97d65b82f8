#pragma once

#include "Leser.h"

#include <QMap>

namespace kx::test {

// The parts of a store-only package, by name, read by walking its local headers.
inline QMap<QString, QByteArray> paketTeile(const QByteArray& zip)
{
    const auto u16 = [&](qsizetype at) { return int(quint8(zip[at]) | quint8(zip[at + 1]) << 8); };
    const auto u32 = [&](qsizetype at) { return qsizetype(u16(at) | u16(at + 2) << 16); };
    QMap<QString, QByteArray> teile;
    qsizetype pos = 0;
    while (pos + 30 <= zip.size() && u32(pos) == 0x04034b50) {
        const int name = u16(pos + 26);
        const qsizetype groesse = u32(pos + 18);
        teile.insert(QString::fromUtf8(zip.mid(pos + 30, name)), zip.mid(pos + 30 + name, groesse));
        pos += 30 + name + groesse;
    }
    return teile;
}

// The body of a Word file as python-docx reads it, one line per block:
// "P|<format of the last run>|text" for a paragraph, where the format is
// B (bold), I (italic), the size in half-points and "#" with the colour;
// "T|<grid widths in twips>|<table width>" for a table, then "R|cell|cell…" per row.
inline QStringList wordBloecke(const QString& pfad)
{
    const QString skript = QStringLiteral(R"(
import sys, docx
from docx.table import Table
from docx.text.paragraph import Paragraph
d = docx.Document(sys.argv[1])
for block in d.element.body.iterchildren():
    tag = block.tag.split('}')[1]
    if tag == 'p':
        p = Paragraph(block, d)
        fmt = ''
        if p.runs:
            r = p.runs[-1]
            fmt = ('B' if r.bold else '') + ('I' if r.italic else '') + (str(int(r.font.size.pt * 2)) if r.font.size else '')
            if r.font.color is not None and r.font.color.rgb is not None:
                fmt += '#' + str(r.font.color.rgb)
        print('P', fmt, p.text.replace('\n', '\\n').replace('\t', '\\t'), sep='|')
    elif tag == 'tbl':
        t = Table(block, d)
        grid = [str(g.w.twips) for g in t._tbl.tblGrid.gridCol_lst]
        print('T', ','.join(grid), t._tbl.tblPr.xpath('./w:tblW/@w:w')[0], sep='|')
        for row in t.rows:
            print('R', *[c.text for c in row.cells], sep='|')
)");
    const Ausgabe a = python(skript, {pfad});
    EXPECT_EQ(a.exitCode, 0) << a.err.toStdString();
    return a.out.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace kx::test
