/*
 * Turns weekly effort and capacity of persons and teams into CSV rows and a Markdown report. Entry
 * i of a series belongs to entry i of wochenStart, and the length of wochenStart decides how many
 * weeks are printed. The weekly percentages come from auslastungProzent(), while deckungsZeile()
 * works on the totals of a team. Both CSV builders and the report take finished figures and only
 * sort, format and count them.
 */
#include "documents/Export.h"

#include "base/DateText.h"
#include "base/ZahlText.h"
#include "documents/CsvFeld.h"
#include "planning/Feiertage.h"
#include "planning/Kalendertag.h"

#include <QCollator>

#include <algorithm>
#include <cmath>
#include <numeric>

// The resource exports of the people pool: utilisation and absences as
// CSV, and the resource report in Markdown.
namespace kx::Export {

using namespace Qt::StringLiterals;

namespace {

// A week's value; a row shorter than the horizon counts as 0 there.
double wert(const std::vector<double>& werte, size_t i)
{
    return i < werte.size() ? werte[i] : 0.0;
}

double summe(const std::vector<double>& werte)
{
    // The start value has to be 0.0: with a plain 0 the sum would be kept as an integer and lose
    // its fraction at each step.
    return std::accumulate(werte.begin(), werte.end(), 0.0);
}

// planned / capacity in percent, halves away from zero; none without capacity.
std::optional<double> auslastungProzent(double geplant, double kapazitaet)
{
    // For example, 4.5 planned against a capacity of 4 is 112.5 and gives 113. The test before it
    // also keeps the division away from zero.
    if (kapazitaet > 0)
        return std::round(geplant / kapazitaet * 100.0);
    return std::nullopt;
}

QString artLabel(Verfuegbarkeit::Art art)
{
    using A = Verfuegbarkeit::Art;
    switch (art) {
    case A::urlaub: return u"Urlaub"_s;
    case A::krank: return u"Krank"_s;
    case A::fortbildung: return u"Fortbildung"_s;
    case A::teilzeit: return u"Teilzeit/Freistellung"_s;
    case A::sonstiges: return u"Sonstiges"_s;
    }
    return QString();
}

// A table cell: a team name is data and must not break its row.
QString teamLabel(const Arbeitspool::TeamAuslastungsZeile& z)
{
    return z.team ? tabellenZelle(z.team->name) : u"Ohne Team"_s;
}

QString wochenZelle(double geplant, double kapazitaet)
{
    // The cell brings only its closing bar, because the text before it already ends in one; that
    // lets the cells of a row be appended one after another. Without capacity a dash replaces the
    // percentage.
    const auto prozent = auslastungProzent(geplant, kapazitaet);
    return u' ' + ZahlText::datei(geplant, 1) + u'/' + ZahlText::datei(kapazitaet, 1) + u" ("_s
        + (prozent ? ZahlText::datei(*prozent, 0) + u'%' : u"—"_s) + u") |"_s;
}

QString deckungsZeile(const Arbeitspool::TeamAuslastungsZeile& z)
{
    const double bedarf = summe(z.geplantPT);
    const double kapazitaet = summe(z.kapazitaetProWoche);
    QString deckung = u"—"_s;
    QString marke;
    // The marks compare the unrounded totals. Against a capacity of 10, a demand of 12 gives 120%
    // and "Unterdeckung", 5 gives 50% and "Reserve", and 6 up to 10 gives no mark. Without
    // capacity the dash stays and no mark is set, even when effort is planned.
    if (kapazitaet > 0) {
        deckung = ZahlText::datei(bedarf / kapazitaet * 100.0, 0) + u'%';
        if (bedarf > kapazitaet)
            marke = u" ⚠ Unterdeckung"_s;
        else if (bedarf < 0.6 * kapazitaet)
            marke = u" ⓘ Reserve"_s;
    }
    return u"| "_s + teamLabel(z) + u" | "_s + ZahlText::datei(bedarf, 1) + u" | "_s + ZahlText::datei(kapazitaet, 1) + u" | "_s + deckung + marke
        + u" |"_s;
}

// Checks week by week, so a quiet week does not offset an overloaded one. A week planned to
// exactly its capacity does not count, nor does one without capacity.
bool ueberlastet(const Arbeitspool::AuslastungsZeile& z, size_t wochen)
{
    for (size_t i = 0; i < wochen; ++i) {
        const double kapazitaet = wert(z.kapazitaetProWoche, i);
        if (kapazitaet > 0 && wert(z.geplantPT, i) / kapazitaet > 1.0)
            return true;
    }
    return false;
}

} // namespace

QString kwLabel(const Date& date)
{
    return u"KW"_s + QString::number(Kalendertag::von(date).weekNumber());
}

QString auslastungCSV(const std::vector<Date>& wochenStart, const std::vector<Arbeitspool::AuslastungsZeile>& zeilen,
                      const TeamName& teamName)
{
    QStringList csv{u"Typ,Name,Team,Woche,GeplantPT,NettoKapazitaetPT,Auslastung%,VerfuegbarAnteil%"_s};
    for (const auto& z : zeilen) {
        // Any type other than intern is labelled as an agent. These three fields are the same in
        // each week's row, so they are built once per person.
        const QString typ = CsvFeld::text(z.person.typ == Person::Typ::intern ? u"Intern"_s : u"KI-Agent"_s);
        const QString name = CsvFeld::text(z.person.name);
        const QString team = CsvFeld::text(teamName(z.person.teamId));
        for (size_t i = 0; i < wochenStart.size(); ++i) {
            const double geplant = wert(z.geplantPT, i);
            const double kapazitaet = wert(z.kapazitaetProWoche, i);
            const auto prozent = auslastungProzent(geplant, kapazitaet);
            // Without capacity the percentage stays an empty field instead of 0, which keeps the
            // row at eight columns. The availability is a share, so 0.8 is printed as 80.
            csv.append(QStringList{typ, name, team, CsvFeld::text(kwLabel(wochenStart[i])), ZahlText::datei(geplant, 2),
                                   ZahlText::datei(kapazitaet, 2), prozent ? ZahlText::datei(*prozent, 0) : QString(),
                                   ZahlText::datei(wert(z.verfuegbarAnteil, i) * 100.0, 0)}
                           .join(u','));
        }
    }
    return csv.join(u'\n');
}

QString abwesenheitCSV(const std::vector<Person>& personen, const TeamName& teamName)
{
    std::vector<Person> folge = personen;
    // The collator compares names by the rules of the locale, not by character codes, and ignores
    // case. Names that compare equal keep the order of the given list.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(folge.begin(), folge.end(), [&](const Person& a, const Person& b) { return collator.compare(a.name, b.name) < 0; });

    QStringList csv{u"Name,Team,Art,Von,Bis,Verfuegbar%,Notiz"_s};
    for (const Person& p : folge) {
        std::vector<Verfuegbarkeit> perioden = p.verfuegbarkeit;
        std::stable_sort(perioden.begin(), perioden.end(), [](const auto& a, const auto& b) { return a.von < b.von; });
        for (const Verfuegbarkeit& v : perioden) {
            csv.append(QStringList{CsvFeld::text(p.name), CsvFeld::text(teamName(p.teamId)), CsvFeld::text(artLabel(v.art)),
                                   Todo::isoDay.format(v.von), Todo::isoDay.format(v.bis), QString::number(v.prozent),
                                   CsvFeld::text(v.notiz)}
                           .join(u','));
        }
    }
    // A size of 1 means that only the header was written, either for want of persons or because
    // none has an absence period.
    if (csv.size() == 1)
        csv.append(u"(keine Abwesenheiten erfasst)"_s);
    return csv.join(u'\n');
}

QString teamReportMarkdown(const std::vector<Date>& wochenStart, const std::vector<Arbeitspool::AuslastungsZeile>& zeilen,
                           const std::vector<Arbeitspool::TeamAuslastungsZeile>& teamZeilen, const QString& region)
{
    const size_t n = wochenStart.size();
    QStringList labels;
    for (const Date& start : wochenStart)
        labels.append(kwLabel(start));

    int interne = 0;
    int ueberlast = 0;
    for (const auto& z : zeilen) {
        // Only internal staff enter the key figures, both the head count and the overload count.
        if (z.person.typ != Person::Typ::intern)
            continue;
        ++interne;
        if (ueberlastet(z, n))
            ++ueberlast;
    }
    // The row for people without a team is not counted as a team, yet it still gets its line in
    // both tables below.
    const auto teams = std::count_if(teamZeilen.begin(), teamZeilen.end(), [](const auto& t) { return t.team.has_value(); });

    // The labels are tested first because first() and last() must not be called on an empty list.
    // An empty horizon prints blank ends and 0 weeks.
    QStringList md{u"# Ressourcen-Report"_s, QString(), u"Feiertagsregion: "_s + Feiertage::regionName(region),
                   u"Horizont: "_s + (labels.isEmpty() ? QString() : labels.first()) + u" – "_s
                       + (labels.isEmpty() ? QString() : labels.last()) + u" ("_s + QString::number(n) + u" Wochen)"_s,
                   QString()};
    md << u"## Kennzahlen"_s << u"- Interne Mitarbeiter: "_s + QString::number(interne)
       << u"- Teams: "_s + QString::number(teams) << u"- Mitarbeiter mit Überlast-Woche: "_s + QString::number(ueberlast)
       << QString();

    // The separator needs one column for the team and one per week; two weeks give
    // "|---|---|---|".
    md << u"## Team-Auslastung (geplant / Netto-Kapazität)"_s << QString() << u"| Team | "_s + labels.join(u" | "_s) + u" |"_s
       << u"|---|"_s + QStringList(qsizetype(n), u"---"_s).join(u'|') + u'|';
    for (const auto& t : teamZeilen) {
        QString zeile = u"| "_s + teamLabel(t) + u" ("_s + QString::number(t.mitglieder) + u") |"_s;
        for (size_t i = 0; i < n; ++i)
            zeile += wochenZelle(wert(t.geplantPT, i), wert(t.kapazitaetProWoche, i));
        md.append(zeile);
    }
    md.append(QString());

    md << u"## Kapazität vs. Bedarf (Forecast über den Horizont)"_s << QString()
       << u"| Team | Bedarf PT | Netto-Kapazität PT | Deckung |"_s << u"|---|---|---|---|"_s;
    for (const auto& t : teamZeilen)
        md.append(deckungsZeile(t));
    md.append(QString());
    return md.join(u'\n');
}

} // namespace kx::Export
