/*
 * Prints a text report on one project, section by section, and then tests the skill-coverage count
 * on projects built here. The run method chooses the data, either the built-in sample or a stored
 * project together with the stored people and skills. It passes them to bericht, which asks
 * Arbeitspool for each section and turns every entry into a line through the small formatting
 * helpers. The findings in the report do not touch the exit code: it is 1 when the project is not
 * found or when pruefeAbdeckung returns a complaint, otherwise 0.
 */
#include "selftest/PoolDiagnostic.h"

#include "base/Clock.h"
#include "base/ZahlText.h"
#include "model/Todo.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

namespace kx {

namespace {



// Called anew for each section of the report, so two sections may be computed for slightly
// different instants.
Date jetzt()
{
    return Date::now();
}

// Sets only the four fields below and leaves status, gate, effort, skills and dependencies at
// their defaults. The coverage check builds on that: a task straight from here must count as open
// and as having no skills.
ProjektAufgabe sampleAufgabe(const QString& titel, const QDateTime& jetzt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.quelle = QStringLiteral("manuell");
    a.createdAt = Date::fromDateTime(jetzt);
    return a;
}

// The id is drawn fresh on every call, so tasks have to take their gateId from the finished gate
// and not from a second call with the same name.
ProjektGate sampleGate(const QString& name, const QDateTime& ziel, int reihenfolge)
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = name;
    g.zieldatum = Date::fromDateTime(ziel);
    g.reihenfolge = reihenfolge;
    return g;
}

// Missing values print as a placeholder instead of dropping out, which keeps the same fields in
// the same order on every gate line.
QString gateZeile(const Arbeitspool::GateKritikalitaet& k, const Project& projekt)
{
    const auto oderStrich = [](const std::optional<QString>& text) { return text.value_or(strich); };
    // Tests whether a buffer is present, not its value: a buffer of 0 days prints as "0" and only
    // an absent one becomes the placeholder.
    const auto puffer = k.pufferAT ? std::optional(QString::number(*k.pufferAT)) : std::nullopt;
    const auto ratio = k.ratio ? std::optional(ZahlText::datei(*k.ratio, 2)) : std::nullopt;
    const auto ziel = k.gate.zieldatum ? std::optional(Todo::isoDay.format(*k.gate.zieldatum)) : std::nullopt;
    // The arg calls bind to the literal they follow, before the pieces are joined, so a "%1"
    // inside a gate name is never replaced.
    return QStringLiteral("  [") + Arbeitspool::name(k.ampel) + QStringLiteral("] ") + k.gate.name
        + QStringLiteral(" · Ziel ") + oderStrich(ziel)
        + QStringLiteral(" · Puffer ") + oderStrich(puffer) + QStringLiteral(" AT")
        + QStringLiteral(" · Rest ") + ZahlText::datei(k.restPT, 1) + QStringLiteral(" PT (%1/%2 gepflegt)").arg(k.gepflegt).arg(k.gesamt)
        + QStringLiteral(" · ratio ") + oderStrich(ratio)
        + (Arbeitspool::phaseFreigegeben(k.gate, projekt) ? QStringLiteral(" · Phase frei") : QStringLiteral(" · Phase gesperrt"));
}

QString engpassZeile(const Arbeitspool::SkillEngpass& s)
{
    // Demand divided by capacity: 12 PT against 8 PT is a factor of 1.5, and above 1 the demand
    // exceeds what the people can give. Without capacity there is nothing to divide by, so a text
    // stands in for the number.
    const QString faktor = s.kapazitaetPT > 0 ? ZahlText::datei(s.nachfragePT / s.kapazitaetPT, 2) : QStringLiteral("∞ (keine Kapazität)");
    return QStringLiteral("  ") + s.name + QStringLiteral(": Bedarf ") + ZahlText::datei(s.nachfragePT, 1) + QStringLiteral(" PT · ")
        + QStringLiteral("Kapazität ") + ZahlText::datei(s.kapazitaetPT, 1) + QStringLiteral(" PT · ") + QString::number(s.traeger)
        + QStringLiteral(" Träger · Faktor ") + faktor;
}

QString poolZeile(const Arbeitspool::PoolEintrag& e)
{
    // Padding the priority to five characters lines up the titles below each other; a longer
    // number is printed whole and only shifts its own line.
    QString zeile = QStringLiteral("  ") + ZahlText::datei(e.prioritaet, 1).rightJustified(5) + QStringLiteral("  ") + e.aufgabe.titel
        + QStringLiteral("  (") + uiLabel(e.aufgabe.status) + u')';
    // Without reasons the brackets are left out too, so no empty pair trails the line.
    if (!e.gruende.isEmpty())
        zeile += QStringLiteral("  [") + e.gruende.join(QStringLiteral(" · ")) + u']';
    return zeile;
}

void bericht(const PoolDiagnostic::Sample& s, SelbsttestBericht& out)
{
    const Project& p = s.projekt;
    // The texts are passed to a single arg call, which fills the places in one pass. With chained
    // calls a "%2" in the project name would be taken for a place of its own.
    out.zeile(QStringLiteral("pooltest: %1 — planungAktiv: %2, %3 Aufgaben, %4 Gates, Kapazität/AT: %5")
                  .arg(p.name, p.planungAktiv ? QStringLiteral("true") : QStringLiteral("false"),
                       QString::number(p.aufgaben.size()), QString::number(p.gates.size()),
                       ZahlText::dateiGenau(Arbeitspool::kapazitaetProAT(p, s.personen))));

    out.zeile(QStringLiteral("\n== Gates (Phase implizit) =="));
    for (const auto& k : Arbeitspool::kritikalitaet(p, s.personen, jetzt()))
        out.zeile(gateZeile(k, p));

    out.zeile(QStringLiteral("\n== Engpässe =="));
    const auto engpaesse = Arbeitspool::engpaesse(p, s.personen, s.skills, jetzt());
    const auto abdeckung = Arbeitspool::skillAbdeckung({p});
    out.zeile(QStringLiteral("  Aufgaben mit Skills: %1 von %2 offenen").arg(abdeckung.mitSkills).arg(abdeckung.offen));
    // An empty bottleneck list can mean enough capacity or no requirements at all. This line
    // separates the two cases before the list is printed.
    if (abdeckung.mitSkills == 0)
        out.zeile(QStringLiteral("  (keine Skill-Anforderungen gepflegt — „kein Engpass\" waere hier keine Entwarnung)"));
    for (const auto& e : engpaesse)
        out.zeile(engpassZeile(e));

    out.zeile(QStringLiteral("\n== Arbeitspool =="));
    const auto pool = Arbeitspool::pool(p, s.personen, s.skills, jetzt());
    if (pool.empty())
        out.zeile(QStringLiteral("  (leer)"));
    for (const auto& e : pool)
        out.zeile(poolZeile(e));
}

// The coverage count must tell a project without skill requirements from
// one with them; these checks run whatever project the report was about.
QStringList pruefeAbdeckung()
{
    Project kontrolle;
    kontrolle.id = QStringLiteral("ohne-skills");
    kontrolle.name = QStringLiteral("Ohne Skills");
    kontrolle.createdAt = jetzt();
    // One open task without skills, so the expected counts are exactly 0 with skills and 1 open.
    kontrolle.aufgaben = {sampleAufgabe(QStringLiteral("Etwas"), Clock::now())};

    QStringList fehler;
    const auto ohne = Arbeitspool::skillAbdeckung({kontrolle});
    if (ohne.mitSkills != 0)
        fehler.append(QStringLiteral("Projekt ohne Skills gilt als gepflegt"));
    if (ohne.offen != 1)
        fehler.append(QStringLiteral("offene Aufgaben falsch gezaehlt"));
    // The counter-check: task A of the sample names a skill, so a count of zero here would mean
    // that requirements are overlooked.
    if (Arbeitspool::skillAbdeckung({PoolDiagnostic::sample().projekt}).mitSkills == 0)
        fehler.append(QStringLiteral("Sample MIT Skills gilt als ungepflegt"));
    return fehler;
}

} // namespace

// Everything is linked by ids drawn at run time, which fixes the order of building: the skill
// before the person, the person before the participant, the gates before the tasks, and A before
// B.
PoolDiagnostic::Sample PoolDiagnostic::sample()
{
    // Read once, so that all dates of the sample keep their exact distance: gates 14 and 42 days
    // ahead, one task 3 days overdue.
    const QDateTime now = Clock::now();
    Sample s;
    Skill skill{QUuid::createUuid(), QStringLiteral("DMS-Konfiguration")};
    Person person;
    person.id = QUuid::createUuid();
    person.name = QStringLiteral("Test Person");
    person.kapazitaetPT = 5.0;
    person.skills = {SkillLevel{skill.id, 4}};

    // The project refers to the person through this entry; the capacity and the skills stay with
    // the person, who is handed over separately in personen.
    Beteiligter beteiligter;
    beteiligter.id = QUuid::createUuid();
    beteiligter.name = person.name;
    beteiligter.personId = person.id;

    Project& p = s.projekt;
    p.id = QStringLiteral("sample");
    p.name = QStringLiteral("Sample");
    p.createdAt = Date::fromDateTime(now);
    p.methode = Projektmethode::wasserfall;
    p.planungAktiv = true;
    p.gates = {sampleGate(QStringLiteral("G1 Konzept"), now.addDays(14), 0),
               sampleGate(QStringLiteral("G2 Umsetzung"), now.addDays(42), 1)};
    p.beteiligte = {beteiligter};

    ProjektAufgabe a = sampleAufgabe(QStringLiteral("A: Konzept schreiben"), now);
    a.gateId = p.gates[0].id;
    a.restaufwandPT = 4.0;
    // The only skill requirement in the sample. Removing it would make pruefeAbdeckung fail for
    // every project reported on.
    a.skillIds = {skill.id};
    ProjektAufgabe b = sampleAufgabe(QStringLiteral("B: Konzept reviewen (hängt von A)"), now);
    b.gateId = p.gates[0].id;
    b.restaufwandPT = 1.0;
    b.abhaengigkeiten = {a.id};
    ProjektAufgabe c = sampleAufgabe(QStringLiteral("C: Umsetzung (Phase gesperrt)"), now);
    c.gateId = p.gates[1].id;
    c.restaufwandPT = 10.0;
    ProjektAufgabe d = sampleAufgabe(QStringLiteral("D: ohne Gate, überfällig"), now);
    d.faellig = Date::fromDateTime(now.addDays(-3));
    // The list takes copies, so a change to a, b, c or d after this line would no longer reach the
    // project.
    p.aufgaben = {a, b, c, d};

    s.personen = {person};
    s.skills = {skill};
    return s;
}

// The name "sample" is taken by the built-in data, so a stored project of that name cannot be
// reported on. An unknown project returns before the checks have run.
int PoolDiagnostic::run(const QString& projektName, std::ostream& out)
{
    SelbsttestBericht ausgabe(QStringLiteral("Skill-Abdeckung"), out);
    Sample s;
    if (projektName == QLatin1String("sample")) {
        s = sample();
    } else {
        auto projekt = DiagnoseDaten::projekt(projektName);
        if (!projekt) {
            ausgabe.zeile(QStringLiteral("pooltest: Projekt %1 nicht gefunden").arg(projektName));
            return 1;
        }
        const DiagnoseDaten::Pool pool = DiagnoseDaten::pool();
        s = Sample{std::move(*projekt), pool.personen, pool.skills};
    }
    bericht(s, ausgabe);

    // Runs after the report, so the report is already written when a check fails.
    const QStringList fehler = pruefeAbdeckung();
    if (fehler.isEmpty())
        return 0;
    ausgabe.zeile(QStringLiteral("\n✗ Skill-Abdeckung:"));
    for (const QString& f : fehler)
        ausgabe.zeile(QStringLiteral("   ") + f);
    return 1;
}

void PoolDiagnostic::runAndExit(const QString& projektName)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(projektName, out); });
}

} // namespace kx
