/*
 * Turns a value into a quoted CSV field, putting an apostrophe before content that a spreadsheet
 * could take for a formula.
 */
#include "documents/CsvFeld.h"

#include <QRegularExpression>

namespace kx::CsvFeld {

namespace {

// Spreadsheets skip blanks and line breaks before a formula sign.
bool fuehrend(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

bool istFormel(const QString& wert)
{
    if (wert.isEmpty())
        return false;
    if (wert.front() == u'\t' || wert.front() == u'\r')
        return true;
    qsizetype i = 0;
    while (i < wert.size() && fuehrend(wert[i]))
        ++i;
    if (i == wert.size())
        return false;
    const QChar erstes = wert[i];
    if (erstes != u'=' && erstes != u'+' && erstes != u'-' && erstes != u'@')
        return false;
    // Plain signed numbers stay unmarked: -3,5 matches, while -3+2 does not and gets the
    // apostrophe.
    static const QRegularExpression zahl(QStringLiteral(R"(\A\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)\z)"));
    return !zahl.match(wert).hasMatch();
}

} // namespace

QString text(const QString& wert)
{
    QString inhalt = istFormel(wert) ? u'\'' + wert : wert;
    // Inner quotes are doubled before the outer pair is added, so =A"1 ends up as "'=A""1".
    inhalt.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inhalt + u'"';
}

} // namespace kx::CsvFeld
