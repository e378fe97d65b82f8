#include "base/DatumLesen.h"

#include "base/ZahlText.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace kx::DatumLesen {

namespace {

enum class Teil { tag, monat, jahr };
using Reihenfolge = std::array<Teil, 3>;

// Day, month and year in the order the locale writes its short date.
Reihenfolge reihenfolge(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<std::pair<qsizetype, Teil>, 3> stellen = {
        std::pair{format.indexOf(u'd'), Teil::tag}, std::pair{format.indexOf(u'M'), Teil::monat},
        std::pair{format.indexOf(u'y'), Teil::jahr}};
    if (std::any_of(stellen.begin(), stellen.end(), [](const auto& s) { return s.first < 0; }))
        return {Teil::tag, Teil::monat, Teil::jahr};
    std::sort(stellen.begin(), stellen.end());
    return {stellen[0].second, stellen[1].second, stellen[2].second};
}

bool istTrenner(QChar c)
{
    return c == u'.' || c == u'/' || c == u'-' || c.isSpace();
}

// The runs of digits between separators; none when anything else is in the text.
std::optional<QStringList> ziffernGruppen(const QString& text)
{
    QStringList gruppen;
    QString gruppe;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            gruppe.append(c);
        } else if (istTrenner(c)) {
            if (gruppe.isEmpty() && gruppen.isEmpty())
                return std::nullopt; // a separator before any digit
            if (!gruppe.isEmpty())
                gruppen.append(std::exchange(gruppe, {}));
        } else {
            return std::nullopt;
        }
    }
    if (!gruppe.isEmpty())
        gruppen.append(gruppe);
    return gruppen;
}

// The typed parts as written, the year empty when none was typed.
struct Teile {
    QString tag, monat, jahr;
};

std::optional<Teile> zuordnen(const QStringList& gruppen, Reihenfolge folge)
{
    Teile t;
    const auto setze = [&t](Teil teil, const QString& wert) {
        (teil == Teil::tag ? t.tag : teil == Teil::monat ? t.monat : t.jahr) = wert;
    };
    if (gruppen.size() == 3 && gruppen[0].size() == 4) {
        folge = {Teil::jahr, Teil::monat, Teil::tag}; // ISO, in every language
    } else if (gruppen.size() == 2 || (gruppen.size() == 1 && gruppen[0].size() == 4)) {
        // Day and month alone, in the locale's order.
        std::stable_partition(folge.begin(), folge.end(), [](Teil t) { return t != Teil::jahr; });
    }
    if (gruppen.size() == 1) {
        // Digits only: two for each part, four for a year in its place.
        const QString z = gruppen[0];
        if (z.size() != 4 && z.size() != 6 && z.size() != 8)
            return std::nullopt;
        qsizetype pos = 0;
        for (const Teil teil : folge) {
            const qsizetype laenge = teil == Teil::jahr ? (z.size() == 8 ? 4 : z.size() == 6 ? 2 : 0) : 2;
            setze(teil, z.mid(pos, laenge));
            pos += laenge;
        }
        return t;
    }
    if (gruppen.size() < 2 || gruppen.size() > 3)
        return std::nullopt;
    for (qsizetype i = 0; i < gruppen.size(); ++i)
        setze(folge[std::size_t(i)], gruppen[i]);
    return t;
}

Datum lesen(const Teile& t, const QDate& heute, const QDate& von, const QDate& bis)
{
    if (t.tag.isEmpty() || t.tag.size() > 2 || t.monat.isEmpty() || t.monat.size() > 2)
        return {};
    if (!t.jahr.isEmpty() && t.jahr.size() != 2 && t.jahr.size() != 4)
        return {};
    const int tag = t.tag.toInt();
    const int monat = t.monat.toInt();
    std::vector<int> jahre;
    if (t.jahr.size() == 4) {
        jahre = {t.jahr.toInt()};
    } else if (t.jahr.size() == 2) {
        const int jahrhundert = heute.year() - heute.year() % 100;
        for (const int j : {jahrhundert - 100, jahrhundert, jahrhundert + 100})
            jahre.push_back(j + t.jahr.toInt());
    } else {
        jahre = {heute.year() - 1, heute.year(), heute.year() + 1};
    }
    Datum out;
    qint64 bester = 0;
    for (const int jahr : jahre) {
        const QDate kandidat(jahr, monat, tag);
        if (!kandidat.isValid())
            continue;
        if (kandidat < von || kandidat > bis) {
            if (out.stand == Stand::unlesbar)
                out.stand = Stand::ausserhalb;
            continue;
        }
        const qint64 abstand = std::abs(heute.daysTo(kandidat));
        if (out.stand != Stand::gelesen || abstand < bester) {
            out = {Stand::gelesen, kandidat};
            bester = abstand;
        }
    }
    return out;
}

// The am/pm mark at the end of a time, taken off: 0 none, 1 am, 2 pm.
int ampmAbnehmen(QString& text, const QLocale& locale)
{
    const auto endetMit = [&text](const QString& mark) {
        if (mark.isEmpty() || !text.endsWith(mark))
            return false;
        text.chop(mark.size());
        return true;
    };
    for (const QString& am : {locale.amText().toLower(), QStringLiteral("a.m."), QStringLiteral("am"), QStringLiteral("a")})
        if (endetMit(am))
            return 1;
    for (const QString& pm : {locale.pmText().toLower(), QStringLiteral("p.m."), QStringLiteral("pm"), QStringLiteral("p")})
        if (endetMit(pm))
            return 2;
    return 0;
}

} // namespace

Datum datum(const QString& text, const QLocale& locale, const QDate& heute, const QDate& von, const QDate& bis)
{
    const auto gruppen = ziffernGruppen(text.trimmed());
    if (!gruppen)
        return {};
    Reihenfolge folge = reihenfolge(locale);
    // Where dates are written with dots the day comes first: "1.2.27" is the
    // first of February also on a screen whose own dates put the month first.
    if (text.contains(u'.') && !locale.dateFormat(QLocale::ShortFormat).contains(u'.'))
        folge = {Teil::tag, Teil::monat, Teil::jahr};
    const auto teile = zuordnen(*gruppen, folge);
    return teile ? lesen(*teile, heute, von, bis) : Datum{};
}

std::optional<QTime> uhrzeit(const QString& text, const QLocale& locale)
{
    QString t;
    for (const QChar c : text)
        if (!c.isSpace())
            t.append(c.toLower());
    // "14:30 Uhr", as German writes a time of day; never with am/pm.
    const bool uhr = t.endsWith(QStringLiteral("uhr"));
    if (uhr)
        t.chop(3);
    const int ampm = uhr ? 0 : ampmAbnehmen(t, locale);
    QString stunden;
    QString minuten;
    const qsizetype trenner = std::max(t.indexOf(u':'), t.indexOf(u'.'));
    if (trenner >= 0) {
        // "14:30:00" as copied from elsewhere: the seconds must be a real
        // pair of digits, and are dropped, as every time field keeps minutes.
        const QStringList teile = t.split(t[trenner]);
        if (teile.size() == 3 && (teile[2].size() != 2 || !ZahlText::nurZiffern(teile[2]) || teile[2].toInt() > 59))
            return std::nullopt;
        if (teile.size() > 3)
            return std::nullopt;
        stunden = teile[0];
        minuten = teile[1];
        if (stunden.size() > 2 || minuten.size() != 2)
            return std::nullopt;
    } else if (t.size() <= 2) {
        stunden = t;
        minuten = QStringLiteral("00");
    } else if (t.size() <= 4) {
        stunden = t.left(t.size() - 2);
        minuten = t.right(2);
    } else {
        return std::nullopt;
    }
    if (!ZahlText::nurZiffern(stunden) || !ZahlText::nurZiffern(minuten))
        return std::nullopt;
    int h = stunden.toInt();
    const int m = minuten.toInt();
    if (ampm != 0) {
        if (h == 0 || h > 23 || (h > 12 && ampm == 1))
            return std::nullopt;
        if (h <= 12)
            h = (h % 12) + (ampm == 2 ? 12 : 0);
    }
    const QTime zeit(h, m);
    if (h > 23 || m > 59 || !zeit.isValid())
        return std::nullopt;
    return zeit;
}

Zeitpunkt zeitpunkt(const QString& text, const QLocale& locale, const QDate& heute, const QDate& von, const QDate& bis)
{
    // The date is the first word ("1/21/27," with the comma English may write after it).
    const QString ganz = text.trimmed();
    qsizetype ende = 0;
    while (ende < ganz.size() && !ganz[ende].isSpace() && ganz[ende] != u',')
        ++ende;
    const Datum tag = datum(ganz.left(ende), locale, heute, von, bis);
    if (tag.stand != Stand::gelesen)
        return {tag.stand, {}, {}};
    QString rest = ganz.mid(ende).trimmed();
    if (rest.startsWith(u','))
        rest = rest.mid(1).trimmed();
    if (rest.isEmpty())
        return {Stand::gelesen, tag.tag, {}};
    const auto zeit = uhrzeit(rest, locale);
    if (!zeit)
        return {};
    return {Stand::gelesen, tag.tag, *zeit};
}

} // namespace kx::DatumLesen
