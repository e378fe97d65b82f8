/*
 * Compares estimates with booked effort and sums the result per set, gate, category or person.
 * Figures for sets are gathered through zaehle, so they share one filter and one way of counting.
 * benchmark and ressource merely turn their projects into pointers for benchmarkUeber and
 * ressourceUeber, which collect rows in a vector, find them again through a hash of positions, and
 * sort at the end. urteil judges a single task without that filter, but takes the light of an
 * accepted one from the same ampelDerQuote as Kennzahlen::ampel().
 */
#include "planning/Bewertung.h"

#include "base/JsonCoding.h"
#include "planning/Aufwand.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <utility>

namespace kx {

namespace {

// A missing estimate counts as 0 and fails. Code behind this test may therefore dereference
// aufwandPT, and a set with n above 0 has an estimate above 0.
bool bewertbar(const ProjektAufgabe& a)
{
    return a.status == ProjektAufgabe::Status::abgenommen && a.aufwandPT.value_or(0.0) > 0.0;
}

// Adds one task to the figures when it is evaluable.
void zaehle(Bewertung::Kennzahlen& k, const ProjektAufgabe& a, double stundenProTag)
{
    if (!bewertbar(a))
        return;
    const double ist = a.geleistetePT(stundenProTag);
    ++k.n;
    // Hitting the estimate exactly counts as within it.
    if (ist <= *a.aufwandPT)
        ++k.imRahmen;
    k.istWerte.push_back(ist);
    k.geschaetztPT += *a.aufwandPT;
    k.geleistetPT += ist;
}

// UTF-16 units ordered as the code points they encode: surrogates, which
// stand for code points above U+FFFF, move behind U+E000..U+FFFF.
char32_t codePunktRang(char16_t c)
{
    // E000 to FFFF move down to D800 to F7FF, and the surrogates D800 to DFFF move up to F800 to
    // FFFF. The two ranges swap places without overlapping, and units below D800 keep their value.
    if (c >= 0xD800)
        return c >= 0xE000 ? char32_t(c) - 0x800 : char32_t(c) + 0x2000;
    return c;
}

// Returns -1, 0 or 1 and does not depend on the locale, so the row order is the same on every
// system.
int nachCodePunkten(const QString& a, const QString& b)
{
    const auto [ia, ib] = std::ranges::mismatch(QStringView(a), QStringView(b));
    // One text is a prefix of the other, or both are equal. "AB" against "ABC" gives 0 - 1 = -1,
    // so the shorter one comes first; equal texts give 0 - 0.
    if (ia == a.end() || ib == b.end())
        return (ia == a.end() ? 0 : 1) - (ib == b.end() ? 0 : 1);
    return codePunktRang(char16_t(ia->unicode())) < codePunktRang(char16_t(ib->unicode())) ? -1 : 1;
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Stands for a missing skill as well as an unknown one, so both kinds of task share a row within
// their category.
const QString ohneSkill = QStringLiteral("—");

// One rule for a task and for a set: actual over estimate, at most ten per
// cent over is tight. The margin keeps the division's rounding (11 / 10 - 1
// is a hair above 0.1) from turning exactly ten per cent red.
Bewertung::Ampel ampelDerQuote(double quote)
{
    constexpr double rundung = 1e-9;
    // For an estimate of 10, an actual of 10 is positiv, 11 is knapp and 11.5 is negativ.
    if (quote <= 1.0 + rundung)
        return Bewertung::Ampel::positiv;
    return quote <= 1.1 + rundung ? Bewertung::Ampel::knapp : Bewertung::Ampel::negativ;
}

} // namespace

QString Bewertung::name(Ampel ampel)
{
    return enumQString(ampel);
}

std::optional<Bewertung::Ampel> Bewertung::ampelAus(const QString& name)
{
    return enumFromText<Ampel>(name.toStdString());
}

QString Bewertung::icon(Ampel ampel)
{
    // There is no default label, so a compiler can warn when a new light has no symbol here.
    switch (ampel) {
    case Ampel::positiv: return QStringLiteral("checkmark.circle.fill");
    case Ampel::knapp: return QStringLiteral("exclamationmark.circle.fill");
    case Ampel::negativ: return QStringLiteral("exclamationmark.triangle.fill");
    case Ampel::offen: return QStringLiteral("circle.dashed");
    }
    return {};
}

std::optional<double> Bewertung::Kennzahlen::medianIstPT() const
{
    if (istWerte.empty())
        return std::nullopt;
    // Sorts a copy, because istWerte keeps input order and takes part in comparing two Kennzahlen.
    std::vector<double> sortiert = istWerte;
    std::ranges::sort(sortiert);
    const std::size_t mitte = sortiert.size() / 2;
    if (sortiert.size() % 2 == 1)
        return sortiert[mitte];
    // The mean of the two middle values: 1, 2, 4 and 9 give 3.
    return (sortiert[mitte - 1] + sortiert[mitte]) / 2.0;
}

std::optional<double> Bewertung::Kennzahlen::trefferquote() const
{
    if (n < 1)
        return std::nullopt;
    return double(imRahmen) / double(n);
}

std::optional<double> Bewertung::Kennzahlen::abweichung() const
{
    // Written as a negated comparison so that NaN is turned away as well as 0.
    if (!(geschaetztPT > 0.0))
        return std::nullopt;
    return geleistetPT / geschaetztPT + -1.0;
}

// Judges the ratio of the sums, not the single tasks. Estimates of 5 and 10 with actuals of 6 and
// 8 give 14 / 15, positiv, although the first task alone would be negativ.
Bewertung::Ampel Bewertung::Kennzahlen::ampel() const
{
    if (!(geschaetztPT > 0.0))
        return Ampel::offen;
    return ampelDerQuote(geleistetPT / geschaetztPT);
}

QString Bewertung::Gruppe::id() const
{
    return kategorie + u'|' + skill;
}

QString Bewertung::RessourcenZeile::id() const
{
    return uuidText(personId) + u'|' + kategorie;
}

// The label for an empty category is translated. It enters the grouping keys and row ids, so these
// change with the interface language.
QString Bewertung::kategorie(const ProjektAufgabe& aufgabe)
{
    return aufgabe.kategorie.isEmpty() ? QCoreApplication::translate("kx::Bewertung", "(ohne Kategorie)") : aufgabe.kategorie;
}

// One value of hours per day applies to the whole list, so the tasks should come from projects
// with the same setting.
Bewertung::Kennzahlen Bewertung::kennzahlen(const std::vector<ProjektAufgabe>& aufgaben, double stundenProTag)
{
    Kennzahlen k;
    for (const ProjektAufgabe& a : aufgaben)
        zaehle(k, a, stundenProTag);
    return k;
}

Bewertung::Urteil Bewertung::urteil(const ProjektAufgabe& aufgabe, double stundenProTag)
{
    Urteil u;
    u.geschaetztPT = aufgabe.aufwandPT;
    u.geleistetPT = aufgabe.geleistetePT(stundenProTag);
    u.erfuellt = aufgabe.status == ProjektAufgabe::Status::abgenommen;
    u.hatIst = !aufgabe.taetigkeiten.empty();
    // Without an estimate there is nothing to divide by: quote and abweichungPT stay empty and the
    // light stays offen, even for an accepted task.
    if (!(aufgabe.aufwandPT.value_or(0.0) > 0.0))
        return u;
    const double quote = u.geleistetPT / *aufgabe.aufwandPT;
    u.quote = quote;
    u.abweichungPT = u.geleistetPT - *aufgabe.aufwandPT;
    // At a quote of 1.05 an accepted task is knapp, while an open one with bookings is already
    // negativ. An open task within its estimate stays offen, since more hours may follow.
    if (u.erfuellt)
        u.ampel = ampelDerQuote(quote);
    else
        // An open task is judged only once it has used more than its estimate.
        u.ampel = u.hatIst && quote > 1.0 ? Ampel::negativ : Ampel::offen;
    return u;
}

Bewertung::Kennzahlen Bewertung::gate(const ProjektGate& gate, const Project& projekt)
{
    const double h = projekt.effektiveStundenProTag();
    Kennzahlen k;
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.gateId == gate.id)
            zaehle(k, a, h);
    return k;
}

namespace {

// The pointers lead into the given vector and are valid only as long as it is neither changed nor
// destroyed.
std::vector<const Project*> zeigerAuf(const std::vector<Project>& projekte)
{
    std::vector<const Project*> zeiger;
    zeiger.reserve(projekte.size());
    for (const Project& p : projekte)
        zeiger.push_back(&p);
    return zeiger;
}

} // namespace

std::vector<Bewertung::Gruppe> Bewertung::benchmark(const std::vector<Project>& projekte, const std::vector<Skill>& skills)
{
    return benchmarkUeber(zeigerAuf(projekte), skills);
}

std::vector<Bewertung::RessourcenZeile> Bewertung::ressource(const std::vector<Project>& projekte)
{
    return ressourceUeber(zeigerAuf(projekte));
}

std::vector<Bewertung::Gruppe> Bewertung::benchmarkUeber(const std::vector<const Project*>& projekte, const std::vector<Skill>& skills)
{
    // Backwards, so that of two skills with one id the first one is named.
    QHash<QUuid, QString> skillNamen;
    for (auto it = skills.rbegin(); it != skills.rend(); ++it)
        skillNamen.insert(it->id, it->name);

    std::vector<Gruppe> zeilen;
    // Holds positions instead of pointers, because zeilen may move its elements when it grows.
    QHash<std::pair<QString, QString>, std::size_t> index;
    for (const Project* zeiger : projekte) {
        const Project& p = *zeiger;
        const double h = p.effektiveStundenProTag();
        for (const ProjektAufgabe& a : p.aufgaben) {
            // Tested before a row is created, so that no row with n = 0 appears.
            if (!bewertbar(a))
                continue;
            const QString skill = a.skillIds.empty() ? ohneSkill : skillNamen.value(a.skillIds.front(), ohneSkill);
            std::pair<QString, QString> key(kategorie(a), skill);
            auto it = index.constFind(key);
            if (it == index.constEnd()) {
                // The size before push_back is the position the new row is about to take, so the
                // index entry has to be made first.
                it = index.insert(key, zeilen.size());
                zeilen.push_back(Gruppe{key.first, key.second, {}});
            }
            // Each task in its own project's hours: rows span projects.
            zaehle(zeilen[*it].kennzahlen, a, h);
        }
    }
    // Category and skill together occur once among the rows, so no two compare as equal and an
    // unstable sort is enough.
    std::ranges::sort(zeilen, [](const Gruppe& x, const Gruppe& y) {
        if (x.kennzahlen.n != y.kennzahlen.n)
            return x.kennzahlen.n > y.kennzahlen.n;
        if (const int c = nachCodePunkten(x.kategorie, y.kategorie))
            return c < 0;
        return nachCodePunkten(x.skill, y.skill) < 0;
    });
    return zeilen;
}

std::vector<Bewertung::RessourcenZeile> Bewertung::ressourceUeber(const std::vector<const Project*>& projekte)
{
    std::vector<RessourcenZeile> zeilen;
    QHash<std::pair<QUuid, QString>, std::size_t> index;
    for (const Project* zeiger : projekte) {
        const Project& p = *zeiger;
        const double h = p.effektiveStundenProTag();
        for (const ProjektAufgabe& a : p.aufgaben) {
            if (!bewertbar(a))
                continue;
            const std::optional<QUuid> person = Aufwand::personId(a, p);
            // Evaluable tasks without a person drop out here, so these rows can add up to fewer
            // tasks than the benchmark.
            if (!person)
                continue;
            std::pair<QUuid, QString> key(*person, kategorie(a));
            auto it = index.constFind(key);
            if (it == index.constEnd()) {
                it = index.insert(key, zeilen.size());
                zeilen.push_back(RessourcenZeile{key.first, key.second, {}});
            }
            zaehle(zeilen[*it].kennzahlen, a, h);
        }
    }
    // Each row's id is formed once, not in every comparison.
    std::vector<std::pair<QString, RessourcenZeile>> sortiert;
    sortiert.reserve(zeilen.size());
    // std::move merely casts. The row's contents are moved inside emplace_back, after z.id() has
    // been formed from them.
    for (RessourcenZeile& z : zeilen)
        sortiert.emplace_back(z.id(), std::move(z));
    std::ranges::sort(sortiert, [](const auto& x, const auto& y) {
        if (x.second.kennzahlen.n != y.second.kennzahlen.n)
            return x.second.kennzahlen.n > y.second.kennzahlen.n;
        // The UUID text has a fixed length, so the category decides only between rows of one
        // person.
        return nachCodePunkten(x.first, y.first) < 0;
    });
    // The old elements have been moved from and are replaced by the sorted ones.
    zeilen.clear();
    for (auto& [id, z] : sortiert)
        zeilen.push_back(std::move(z));
    return zeilen;
}

} // namespace kx
