/*
 * Prints estimate-against-actual figures in three sections: per project, per category and skill,
 * and per person and category. run() first settles on one project, either the built-in sample or a
 * stored one, together with a skill list, then passes both to the Bewertung functions. The
 * calculation happens there; zeile() only formats a Kennzahlen, so the three sections share one
 * line layout and can be compared column by column.
 */
#include "selftest/BewertungDiagnostic.h"

#include "base/Clock.h"
#include "base/ZahlText.h"
#include "planning/Aufwand.h"
#include "planning/Bewertung.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

namespace kx {

namespace {



// The report words the figure light as the evaluation views read it.
QString lichtText(Bewertung::Ampel ampel)
{
    // There is no default branch, so a compiler can warn when Ampel gains a value. The return
    // after the switch covers values outside the enum.
    switch (ampel) {
    case Bewertung::Ampel::positiv: return QStringLiteral("im Rahmen");
    case Bewertung::Ampel::knapp: return QStringLiteral("knapp");
    case Bewertung::Ampel::negativ: return QStringLiteral("überzogen");
    case Bewertung::Ampel::offen: return QStringLiteral("offen");
    }
    return {};
}

QString zeile(const QString& label, const Bewertung::Kennzahlen& k)
{
    // These three figures can be missing, in which case strich takes the place of the number. Hit
    // rate and deviation are fractions, hence the factor 100: 0.5 is printed as 50 %.
    const auto treffer = k.trefferquote();
    const auto abweichung = k.abweichung();
    const auto median = k.medianIstPT();
    return QStringLiteral("  [") + lichtText(k.ampel()) + QStringLiteral("] ") + label + QStringLiteral(": n=")
        + QString::number(k.n)
        + QStringLiteral(" · Treffer ") + (treffer ? ZahlText::datei(*treffer * 100.0, 0) + QStringLiteral(" %") : strich)
        + QStringLiteral(" · Abw. ") + (abweichung ? ZahlText::dateiMitVorzeichen(*abweichung * 100.0, 0) + QStringLiteral(" %") : strich)
        + QStringLiteral(" · Schätzung ") + ZahlText::datei(k.geschaetztPT, 1) + QStringLiteral(" PT")
        + QStringLiteral(" · Ist ") + ZahlText::datei(k.geleistetPT, 1) + QStringLiteral(" PT")
        + QStringLiteral(" · Median-Ist ") + (median ? ZahlText::datei(*median, 1) : strich) + QStringLiteral(" PT");
}

ProjektAufgabe sampleAufgabe(const QString& titel, ProjektAufgabe::Status status, const QString& kategorie,
                             std::optional<QUuid> skill, double stunden, const QDateTime& jetzt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    a.kategorie = kategorie;
    // Every sample task starts with an estimate of one day; a caller that needs another value
    // overwrites it afterwards, as sample() does for Migration B.
    a.aufwandPT = 1.0;
    if (skill)
        a.skillIds = {*skill};
    a.quelle = QStringLiteral("manuell");
    a.createdAt = Date::fromDateTime(jetzt);
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = Date::fromDateTime(jetzt);
    t.stunden = stunden;
    t.notiz = QStringLiteral("Ist");
    t.erstelltAm = Date::fromDateTime(jetzt);
    a.taetigkeiten = {t};
    return a;
}

} // namespace

std::pair<std::vector<Project>, std::vector<Skill>> BewertungDiagnostic::sample()
{
    const QDateTime jetzt = Clock::now();
    const Skill backend{QUuid::createUuid(), QStringLiteral("Backend")};
    const QString migration = QStringLiteral("Migration");
    using S = ProjektAufgabe::Status;

    Project p;
    p.id = QStringLiteral("sample");
    p.name = QStringLiteral("Sample");
    p.createdAt = Date::fromDateTime(jetzt);
    p.methode = Projektmethode::wasserfall;
    p.stundenProTag = 8.0;
    // At 8 hours a day the 24 booked hours are 3 days against an estimate of 2, an overrun.
    // Migration A meets its estimate with 8 hours for 1 day, and Review A stays below it with 4
    // hours, half a day.
    ProjektAufgabe b = sampleAufgabe(QStringLiteral("Migration B"), S::abgenommen, migration, backend.id, 24.0, jetzt);
    b.aufwandPT = 2.0;
    p.aufgaben = {sampleAufgabe(QStringLiteral("Migration A"), S::abgenommen, migration, backend.id, 8.0, jetzt), b,
                  sampleAufgabe(QStringLiteral("Review A"), S::abgenommen, QStringLiteral("Review"), std::nullopt, 4.0, jetzt),
                  sampleAufgabe(QStringLiteral("Migration C offen"), S::inBearbeitung, migration, backend.id, 16.0, jetzt)};
    return {{p}, {backend}};
}

int BewertungDiagnostic::run(const QString& projektName, std::ostream& out)
{
    SelbsttestBericht bericht(QStringLiteral("bewertungtest"), out);
    std::pair<std::vector<Project>, std::vector<Skill>> daten;
    // The built-in name is compared exactly and takes precedence over a stored project called
    // "sample".
    if (projektName == QLatin1String("sample")) {
        daten = sample();
    } else {
        std::optional<Project> projekt = DiagnoseDaten::projekt(projektName);
        if (!projekt) {
            bericht.zeile(QStringLiteral("bewertungtest: Projekt ") + projektName + QStringLiteral(" nicht gefunden"));
            return 1;
        }
        daten = {{std::move(*projekt)}, DiagnoseDaten::pool().skills};
    }
    // The names refer into daten, which therefore has to stay unchanged and alive until the last
    // section is printed.
    const auto& [projekte, skills] = daten;

    for (const Project& p : projekte) {
        bericht.zeile(QStringLiteral("== ") + p.name + QStringLiteral(" — Projekt-Effektivität =="));
        bericht.zeile(zeile(QStringLiteral("Projekt"), Bewertung::kennzahlen(p.aufgaben, p.effektiveStundenProTag())));
    }
    bericht.zeile(QStringLiteral("\n== Aufgaben-Benchmark (Kategorie × Skill) =="));
    for (const Bewertung::Gruppe& g : Bewertung::benchmark(projekte, skills))
        bericht.zeile(zeile(g.kategorie + QStringLiteral(" / ") + g.skill, g.kennzahlen));
    bericht.zeile(QStringLiteral("\n== Ressourcen-Effektivität (Person × Kategorie) =="));
    // People appear by the first eight characters of their id, not by name. Without braces these
    // are the whole first group of the UUID: "1a2b3c4d-…" becomes "1A2B3C4D".
    for (const Bewertung::RessourcenZeile& r : Bewertung::ressource(projekte))
        bericht.zeile(zeile(r.personId.toString(QUuid::WithoutBraces).toUpper().left(8) + QStringLiteral(" / ") + r.kategorie,
                            r.kennzahlen));
    return 0;
}

void BewertungDiagnostic::runAndExit(const QString& projektName)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(projektName, out); });
}

} // namespace kx
