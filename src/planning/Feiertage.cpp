/*
 * Builds the holidays of a year from fixed dates, distances from Easter Sunday and a table of
 * regional additions. feiertage() starts with the nationwide days, adds the table rows that name
 * the region and treats the one weekday rule separately. The region codes tie that table to
 * regionTexte, from which regionen() and regionName() take their display names.
 */
#include "planning/Feiertage.h"

#include <QCoreApplication>

#include <array>
#include <initializer_list>

namespace kx::Feiertage {

namespace {

struct RegionText {
    const char* code;
    const char* name;
};

// The names are merely marked for translation here; regionen() looks them up at each call, so a
// changed interface language takes effect there. The array size has to match the rows, as missing
// ones would hold null pointers.
constexpr std::array<RegionText, 17> regionTexte{{
    {"", QT_TRANSLATE_NOOP("Feiertage", "Bundesweit (ohne Landesfeiertage)")},
    {"BW", QT_TRANSLATE_NOOP("Feiertage", "Baden-Württemberg")},
    {"BY", QT_TRANSLATE_NOOP("Feiertage", "Bayern")},
    {"BE", QT_TRANSLATE_NOOP("Feiertage", "Berlin")},
    {"BB", QT_TRANSLATE_NOOP("Feiertage", "Brandenburg")},
    {"HB", QT_TRANSLATE_NOOP("Feiertage", "Bremen")},
    {"HH", QT_TRANSLATE_NOOP("Feiertage", "Hamburg")},
    {"HE", QT_TRANSLATE_NOOP("Feiertage", "Hessen")},
    {"MV", QT_TRANSLATE_NOOP("Feiertage", "Mecklenburg-Vorpommern")},
    {"NI", QT_TRANSLATE_NOOP("Feiertage", "Niedersachsen")},
    {"NW", QT_TRANSLATE_NOOP("Feiertage", "Nordrhein-Westfalen")},
    {"RP", QT_TRANSLATE_NOOP("Feiertage", "Rheinland-Pfalz")},
    {"SL", QT_TRANSLATE_NOOP("Feiertage", "Saarland")},
    {"SN", QT_TRANSLATE_NOOP("Feiertage", "Sachsen")},
    {"ST", QT_TRANSLATE_NOOP("Feiertage", "Sachsen-Anhalt")},
    {"SH", QT_TRANSLATE_NOOP("Feiertage", "Schleswig-Holstein")},
    {"TH", QT_TRANSLATE_NOOP("Feiertage", "Thüringen")},
}};

// A regional holiday: a fixed day of the year, or a distance from Easter.
struct Landesfeiertag {
    int monat = 0; // 0: relative to Easter
    int tag = 0;   // day of month, or days after Easter Sunday
    // Does not own its elements. The lists written in the table below live as long as the table;
    // one assigned later from a temporary list would dangle.
    std::initializer_list<const char*> codes;
};

const std::array<Landesfeiertag, 7> landesfeiertage{{
    {1, 6, {"BW", "BY", "ST"}},                                    // Epiphany
    {3, 8, {"BE", "MV"}},                                          // International Women's Day
    {0, 60, {"BW", "BY", "HE", "NW", "RP", "SL"}},                 // Corpus Christi
    {8, 15, {"SL"}},                                               // Assumption Day
    {9, 20, {"TH"}},                                               // World Children's Day
    {10, 31, {"BB", "HB", "HH", "MV", "NI", "SN", "ST", "SH", "TH"}}, // Reformation Day
    {11, 1, {"BW", "BY", "NW", "RP", "SL"}},                       // All Saints' Day
}};

// Case-sensitive, so the caller has to pass the code in upper case, as feiertage() does.
bool nenntCode(std::initializer_list<const char*> codes, const QString& code)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// Day of Repentance and Prayer: the Wednesday before 23 November.
QDate bussUndBettag(int jahr)
{
    // 22 November is the latest possible day, and at most six steps back reach a Wednesday. In
    // 2024 the 22nd is a Friday, which gives the 20th.
    QDate tag(jahr, 11, 22);
    while (tag.dayOfWeek() != Qt::Wednesday)
        tag = tag.addDays(-1);
    return tag;
}

} // namespace

std::vector<Region> regionen()
{
    std::vector<Region> liste;
    liste.reserve(regionTexte.size());
    for (const RegionText& r : regionTexte)
        liste.push_back({QString::fromLatin1(r.code), QCoreApplication::translate("Feiertage", r.name)});
    return liste;
}

QDate ostersonntag(int jahr)
{
    const int a = jahr % 19;
    const int b = jahr / 100;
    const int c = jahr % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    // h places the spring full moon, counted from 21 March, and l leads on to the Sunday after it.
    // For 2024, a is 10, h is 4 and l is 5.
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    // Takes a week off again in the rare years in which the steps above land too late; otherwise
    // 0.
    const int m = (a + 11 * h + 22 * l) / 451;
    // 114 is 3 * 31 + 21, so h + l = 0 means 22 March, and sums from 10 on roll over into April.
    // For 2024, n is 123: month 3, day 30 + 1, that is 31 March.
    const int n = h + l - 7 * m + 114;
    return QDate(jahr, n / 31, n % 31 + 1);
}

std::set<QDate> feiertage(int jahr, const QString& region)
{
    const QDate ostern = ostersonntag(jahr);
    // The set merges holidays that coincide: in 2008 Ascension Day fell on 1 May, leaving eight
    // nationwide days instead of nine.
    std::set<QDate> tage{
        QDate(jahr, 1, 1),
        ostern.addDays(-2),  // Good Friday
        ostern.addDays(1),   // Easter Monday
        QDate(jahr, 5, 1),
        ostern.addDays(39),  // Ascension Day
        ostern.addDays(50),  // Whit Monday
        QDate(jahr, 10, 3),
        QDate(jahr, 12, 25),
        QDate(jahr, 12, 26),
    };
    const QString code = region.toUpper();
    for (const Landesfeiertag& f : landesfeiertage) {
        if (nenntCode(f.codes, code))
            tage.insert(f.monat == 0 ? ostern.addDays(f.tag) : QDate(jahr, f.monat, f.tag));
    }
    // A table row can hold a date or an Easter distance, but not a weekday rule, hence the extra
    // step.
    if (code == QLatin1String("SN"))
        tage.insert(bussUndBettag(jahr));
    return tage;
}

QString regionName(const QString& code)
{
    // Goes through regionen(), so the whole translated list is built anew for each lookup.
    for (const Region& r : regionen()) {
        if (r.code.compare(code, Qt::CaseInsensitive) == 0)
            return r.name;
    }
    return code;
}

} // namespace kx::Feiertage
