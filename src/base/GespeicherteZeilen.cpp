/*
 * Matches stored German lines against the patterns that may have written them, so they can be
 * shown in the interface language. The constructor turns each pattern into an anchored expression;
 * a lookup tries these in order, translates the first matching pattern and puts the captured texts
 * into the result. The context and pattern pointers are kept without copying, so their strings
 * must outlive the object.
 */
#include "base/GespeicherteZeilen.h"

#include <QCoreApplication>
#include <QStringList>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// A German pattern as an expression that takes its places apart, and which
// place each group stands for.
std::pair<QRegularExpression, std::vector<int>> zerlegung(const char* muster)
{
    const QString text = QString::fromUtf8(muster);
    QString ausdruck;
    std::vector<int> plaetze;
    qsizetype von = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        const int ziffer = text[i + 1].digitValue();
        const bool zahl = text[i + 1] == u'n';
        if (!zahl && ziffer < 1)
            continue;
        // "%1: %n" gives a text group and a number group with places 1 and 0. The text group is
        // greedy: "a: b: 3" splits into "a: b" and 3.
        ausdruck += QRegularExpression::escape(text.mid(von, i - von)) + (zahl ? uR"((-?\d+))"_s : u"(.+)"_s);
        plaetze.push_back(zahl ? 0 : ziffer);
        von = i + 2;
        ++i;
    }
    ausdruck += QRegularExpression::escape(text.mid(von));
    return {QRegularExpression(QRegularExpression::anchoredPattern(ausdruck), QRegularExpression::DotMatchesEverythingOption),
            std::move(plaetze)};
}

// "%1".."%9" filled in one pass, so a part that holds "%2" stays as it is.
QString fuellen(const QString& text, const QStringList& teile)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype nummer = i + 1 < text.size() && text[i] == u'%' ? text[i + 1].digitValue() : -1;
        // A place that captured nothing is null in the list, so its "%3" stays in the output as
        // written.
        if (nummer >= 1 && nummer <= teile.size() && !teile[nummer - 1].isNull()) {
            out += teile[nummer - 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

GespeicherteZeilen::GespeicherteZeilen(const char* kontext, std::initializer_list<const char*> muster)
    : m_kontext(kontext)
{
    for (const char* m : muster) {
        auto [ausdruck, plaetze] = zerlegung(m);
        m_muster.push_back({m, std::move(ausdruck), std::move(plaetze)});
    }
}

QString GespeicherteZeilen::anzeige(const QString& gespeichert, const Teil& teil) const
{
    return uebersetzt(gespeichert, teil).value_or(gespeichert);
}

std::optional<QString> GespeicherteZeilen::uebersetzt(const QString& gespeichert, const Teil& teil) const
{
    // The first match wins, so a narrow pattern has to stand before a broader one that also fits
    // its lines.
    for (const Muster& m : m_muster) {
        const QRegularExpressionMatch treffer = m.ausdruck.match(gespeichert);
        if (!treffer.hasMatch())
            continue;
        QStringList teile(9);
        int zahl = -1;
        for (std::size_t g = 0; g < m.plaetze.size(); ++g) {
            const QString text = treffer.captured(int(g) + 1);
            if (m.plaetze[g] == 0)
                zahl = text.toInt();
            else
                teile[m.plaetze[g] - 1] = teil ? teil(m.plaetze[g], text) : text;
        }
        // Translating comes before filling, so a "%n" inside a captured text is not replaced by
        // the count.
        return fuellen(QCoreApplication::translate(m_kontext, m.text, nullptr, zahl), teile);
    }
    return std::nullopt;
}

} // namespace kx
