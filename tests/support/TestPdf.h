/*
 * Assembles a small PDF in memory. The objects are written one after another while their byte
 * offsets are noted, and the cross-reference table and trailer are then built from those offsets.
 */
#pragma once

#include <QByteArray>
#include <QList>

namespace kx::test {

// A one-page PDF showing the text in Helvetica, with a correct cross-reference
// table; `fuellung` bytes of an unused stream make it as large as needed.
inline QByteArray pdfMit(const QByteArray& text, qsizetype fuellung = 0)
{
    const QByteArray inhalt = "BT /F1 18 Tf 20 100 Td (" + text + ") Tj ET";
    // List position plus one is the object number, so references such as "4 0 R" depend on this
    // order. The filler goes last, as object 6, and shifts none of them.
    QList<QByteArray> objekte{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 144] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(inhalt.size()) + " >>\nstream\n" + inhalt + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    if (fuellung > 0)
        objekte.append("<< /Length " + QByteArray::number(fuellung) + " >>\nstream\n" + QByteArray(fuellung, 'x') + "\nendstream");
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objekte.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objekte[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0. Entries must be exactly 20 bytes: object 1 follows the
    // 9-byte header line, giving "0000000009 00000 n " and a newline.
    pdf += "xref\n0 " + QByteArray::number(objekte.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objekte.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace kx::test
