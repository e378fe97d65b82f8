/*
 * Prints the workload calculation for the diagnostic data as a text table. run selects the
 * projects with active planning, has Arbeitspool compute the matrix for the coming weeks, and
 * prints first the counts of tasks included and left out, then the matrix, then the external
 * participants. The small helpers each format one line. It compares nothing with expected values,
 * so the exit code is 0 whatever the numbers are.
 */
#include "selftest/AuslastungDiagnostic.h"

#include "base/ZahlText.h"
#include "planning/Auslastung.h"
#include "planning/ExternStatus.h"
#include "planning/Kalendertag.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

namespace kx {

namespace {


constexpr int wochen = 6;

// Filled with blanks to the width, or cut to it.
QString spalte(const QString& text, int breite)
{
    return text.leftJustified(breite, u' ', true);
}

QString kopfZeile(const std::vector<Date>& wochenStart)
{
    // The widths 24 and 7 must match those in matrixZeile, or the week headings no longer stand
    // above their values.
    QString zeile = spalte(QStringLiteral("Person"), 24);
    for (const Date& start : wochenStart)
        zeile += spalte(QStringLiteral("KW") + QString::number(Kalendertag::von(start).weekNumber()), 7);
    return zeile + QStringLiteral("Kap/Wo");
}

// Both week lists of z must hold at least wochenAnzahl entries, since each week is read through
// at().
QString matrixZeile(const Arbeitspool::AuslastungsZeile& z, size_t wochenAnzahl)
{
    const QString name = (z.person.typ == Person::Typ::kiAgent ? QStringLiteral("[KI] ") : QString()) + z.person.name;
    QString zeile = spalte(name, 24);
    for (size_t w = 0; w < wochenAnzahl; ++w) {
        const double geplant = z.geplantPT.at(w);
        const double kapazitaet = z.kapazitaetProWoche.at(w);
        // The test for capacity above 0 comes first and prevents a division by zero. Planning 6
        // against 5 gives 1.2 and an exclamation mark; 5 against 5 gives 1.0 and none.
        const bool ueber = kapazitaet > 0 && geplant / kapazitaet > 1.0;
        zeile += spalte(ZahlText::datei(geplant, 1) + (ueber ? QStringLiteral("!") : QString()), 7);
    }
    // The last column shows the capacity of the first week and stands for the whole row; differing
    // later weeks do not appear. With no weeks at all it reads 0.0.
    return zeile + (z.kapazitaetProWoche.empty() ? QStringLiteral("0.0") : ZahlText::datei(z.kapazitaetProWoche.front(), 1));
}

QString externZeile(const Arbeitspool::ExternStatus& e, const Project& projekt)
{
    // An empty stillSeitAT means there was never any feedback, which is worded differently from a
    // silence of some number of days.
    const QString still = e.stillSeitAT ? QStringLiteral("still seit %1 AT").arg(*e.stillSeitAT) : QStringLiteral("nie Rückmeldung");
    return QStringLiteral("  %1 [%2]: %3 Aufgabe(n), %4 überfällig, %5")
        .arg(e.beteiligter.name, projekt.name, QString::number(e.gebuchteTasks.size()), QString::number(e.ueberfaellig), still);
}

} // namespace

int AuslastungDiagnostic::run(std::ostream& out)
{
    SelbsttestBericht bericht(QStringLiteral("auslastungtest"), out);
    std::vector<Project> planung;
    // Projects without active planning are dropped here, so they count neither in the matrix nor
    // in the list of external participants.
    for (Project& p : DiagnoseDaten::projekte())
        if (p.planungAktiv)
            planung.push_back(std::move(p));
    const DiagnoseDaten::Pool pool = DiagnoseDaten::pool();

    bericht.zeile(QStringLiteral("auslastungtest: %1 Projekt(e) mit Planung, %2 Pool-Person(en), %3 Team(s), Region %4")
                      .arg(QString::number(planung.size()), QString::number(pool.personen.size()),
                           QString::number(pool.teams.size()),
                           pool.region.isEmpty() ? QStringLiteral("bundesweit") : pool.region));

    // Looks ahead wochen weeks from the current time, so the same data gives other columns and
    // values on another day.
    const Arbeitspool::Auslastung a = Arbeitspool::auslastung(planung, pool.personen, pool.region, wochen, Date::now());
    const Arbeitspool::AuslastungLuecke& l = a.luecke;
    // The sum includes ohnePlanung, although that number is printed apart at the end of the line.
    // With 2, 1, 0 and 3 the total shown is 6.
    const int ausgelassen = l.ohnePoolLink + l.ohneZuordnung + l.mehrdeutig + l.ohnePlanung;
    // Each chained arg fills the lowest number still open, so the calls must keep the order of the
    // places. Chaining works here because the inserted values are plain numbers without a percent
    // sign.
    bericht.zeile(QStringLiteral("Aufgaben in der Matrix: %1 · ausgelassen %2 (ohne Pool-Link %3, ohne Zustaendigen %4, mehrdeutig %5)"
                                 " · ohne aktive Planung %6")
                      .arg(l.beruecksichtigt).arg(ausgelassen).arg(l.ohnePoolLink).arg(l.ohneZuordnung).arg(l.mehrdeutig)
                      .arg(l.ohnePlanung));

    bericht.zeile(QStringLiteral("\n== Matrix (geplante PT je Woche) =="));
    bericht.zeile(kopfZeile(a.wochenStart));
    for (const auto& z : a.zeilen)
        bericht.zeile(matrixZeile(z, a.wochenStart.size()));

    bericht.zeile(QStringLiteral("\n== Externe =="));
    // Each project is queried separately, so an external who takes part in two projects can appear
    // once for each, told apart by the project name in brackets.
    for (const Project& p : planung)
        for (const auto& e : Arbeitspool::externe(p, Date::now()))
            bericht.zeile(externZeile(e, p));
    return 0;
}

void AuslastungDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit([](std::ostream& out) { return run(out); });
}

} // namespace kx
