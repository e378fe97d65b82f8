#include "documents/CsvFeld.h"

#include <QRegularExpression>

namespace kx::CsvFeld {

namespace {

bool istFormel(const QString& wert)
{
    if (wert.isEmpty())
        return false;
    const QChar erstes = wert.front();
    if (erstes != u'=' && erstes != u'+' && erstes != u'-' && erstes != u'@' && erstes != u'\t' && erstes != u'\r')
        return false;
    static const QRegularExpression zahl(QStringLiteral(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+)$)"));
    return !zahl.match(wert).hasMatch();
}

} // namespace

QString text(const QString& wert)
{
    QString inhalt = istFormel(wert) ? u'\'' + wert : wert;
    inhalt.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inhalt + u'"';
}

} // namespace kx::CsvFeld
