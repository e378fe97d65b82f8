/*
 * Compares the remaining effort that open tasks need per skill with the capacity of the internal
 * team members who have that skill, and words critical gates and uncovered skills as sentences.
 * Demand is collected first; capacity is filled in afterwards and the records are sorted by load,
 * so a skill without demand gets no record. The overload taking a catalogue only adds names to the
 * finished records, and the sentences build on that one. The coverage count stands apart and
 * shares just the test for an open task.
 */
#include "planning/SkillEngpass.h"

#include "base/ZahlText.h"
#include "base/ZahlText.h"
#include "planning/Aufwand.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace kx::Arbeitspool {

namespace {

bool istOffeneAufgabe(const ProjektAufgabe& a)
{
    return a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabe::Status::abgenommen;
}

// The horizon in working weeks, at least one: up to the earliest future
// target date of an unreleased gate, else one week.
double horizontFaktor(const Project& projekt, const Date& heute)
{
    std::optional<Date> naechstesZiel;
    for (const ProjektGate& g : projekt.gates) {
        // A target date that is today or already past sets no horizon; only later dates compete.
        if (g.freigegeben || !g.zieldatum || *g.zieldatum <= heute)
            continue;
        if (!naechstesZiel || *g.zieldatum < *naechstesZiel)
            naechstesZiel = g.zieldatum;
    }
    // Five working days make one week: 12 working days give 2.4, while 3 would give 0.6 and are
    // raised to 1.0.
    const int horizontAT = naechstesZiel ? arbeitstage(heute, *naechstesZiel) : 5;
    return std::max(horizontAT / 5.0, 1.0);
}

// Demand per skill, in the order the skills are first required. A skill
// listed twice by one task receives two shares.
std::vector<SkillEngpass> nachfrage(const Project& projekt)
{
    std::vector<SkillEngpass> records;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (!istOffeneAufgabe(a) || a.skillIds.empty())
            continue;
        // The effort is split evenly, so 6.0 over three skills adds 2.0 to each. A task without a
        // remaining effort counts as 1.0, and the check above keeps the divisor from being zero.
        const double anteil = Aufwand::restaufwandPT(a, projekt).value_or(1.0) / double(a.skillIds.size());
        for (const QUuid& id : a.skillIds) {
            auto it = std::ranges::find(records, id, &SkillEngpass::skillId);
            // Appending keeps the order of first need, which the stable sort in engpaesse relies
            // on for equal loads.
            if (it == records.end())
                it = records.insert(records.end(), SkillEngpass{.skillId = id});
            it->nachfragePT += anteil;
        }
    }
    return records;
}

bool hatSkill(const Person& p, const QUuid& skillId)
{
    return std::ranges::any_of(p.skills, [&](const SkillLevel& s) { return s.skillId == skillId; });
}

} // namespace

double SkillEngpass::last() const
{
    // Without the test, zero demand over zero capacity would be NaN, which has no place in a sort
    // order.
    return kapazitaetPT > 0 ? nachfragePT / kapazitaetPT : std::numeric_limits<double>::infinity();
}

std::vector<SkillEngpass> engpaesse(const Project& projekt, const std::vector<Person>& personen, const Date& heute)
{
    std::vector<SkillEngpass> records = nachfrage(projekt);
    if (records.empty())
        return records;
    const double faktor = horizontFaktor(projekt, heute);
    const std::vector<Person> team = internesTeam(projekt, personen);
    for (SkillEngpass& r : records) {
        double kapazitaet = 0;
        for (const Person& p : team) {
            if (!hatSkill(p, r.skillId))
                continue;
            // A member without a stated capacity still counts as a bearer but adds 0, so a skill
            // can have bearers and still an infinite load.
            ++r.traeger;
            kapazitaet += p.kapazitaetPT.value_or(0.0);
        }
        // The sum is scaled to the horizon: two members with 4.0 each and a factor of 2.4 give
        // 19.2.
        r.kapazitaetPT = faktor * kapazitaet;
    }
    std::ranges::stable_sort(records, std::greater<>(), &SkillEngpass::last);
    return records;
}

std::vector<SkillEngpass> engpaesse(const Project& projekt, const std::vector<Person>& personen,
                                    const std::vector<Skill>& skills, const Date& heute)
{
    std::vector<SkillEngpass> records = engpaesse(projekt, personen, heute);
    for (SkillEngpass& r : records) {
        // A skill missing from the catalogue keeps its record, since its demand is real.
        const auto it = std::ranges::find(skills, r.skillId, &Skill::id);
        r.name = it == skills.end() ? QStringLiteral("?") : it->name;
    }
    return records;
}

namespace {

constexpr const char* gateKritisch =
    QT_TRANSLATE_NOOP("kx::Arbeitspool", "Gate „%1“ ist kritisch (überfällig oder Puffer reicht nicht).");
constexpr const char* gateUnterSchwelle = QT_TRANSLATE_NOOP("kx::Arbeitspool", "Gate „%1“ unter der Schwelle (Ratio %2 < %3).");
constexpr const char* skillOhneTraeger =
    QT_TRANSLATE_NOOP("kx::Arbeitspool", "Skill „%1“ wird gebraucht, hat aber keinen Träger im Team.");

QString satz(Ausgabe ausgabe, const char* muster)
{
    // The pattern itself is the German text, so a report needs no translation lookup.
    return ausgabe == Ausgabe::bildschirm ? QCoreApplication::translate("kx::Arbeitspool", muster) : QString::fromUtf8(muster);
}

QString zahl(Ausgabe ausgabe, double wert, int stellen)
{
    return ausgabe == Ausgabe::bildschirm ? ZahlText::fest(wert, stellen) : ZahlText::datei(wert, stellen);
}

} // namespace

QStringList eskalationen(const Project& projekt, const std::vector<Person>& personen,
                         const std::vector<Skill>& skills, const Date& heute, Ausgabe ausgabe)
{
    return eskalationen(projekt, kritikalitaet(projekt, personen, heute), personen, skills, heute, ausgabe);
}

QStringList eskalationen(const Project& projekt, const std::vector<GateKritikalitaet>& kritik, const std::vector<Person>& personen,
                         const std::vector<Skill>& skills, const Date& heute, Ausgabe ausgabe)
{
    QStringList saetze;
    for (const GateKritikalitaet& k : kritik) {
        if (k.gate.freigegeben)
            continue;
        // A red gate gets this sentence alone, even if its ratio is also under the threshold.
        if (k.ampel == Ampel::rot) {
            saetze.append(satz(ausgabe, gateKritisch).arg(k.gate.name));
        } else if (k.ratio && *k.ratio < projekt.eskalationsSchwelle) {
            // All three pieces go into one arg() call, so a "%2" inside a gate name is not taken
            // for a placeholder.
            saetze.append(satz(ausgabe, gateUnterSchwelle)
                              .arg(k.gate.name, zahl(ausgabe, *k.ratio, 2), zahl(ausgabe, projekt.eskalationsSchwelle, 1)));
        }
    }
    for (const SkillEngpass& s : engpaesse(projekt, personen, skills, heute)) {
        // Tests the number of bearers, not the load: bearers without capacity raise no sentence
        // here. Skills whose tasks have no effort left are passed over too.
        if (s.traeger == 0 && s.nachfragePT > 0)
            saetze.append(satz(ausgabe, skillOhneTraeger).arg(s.name));
    }
    return saetze;
}

SkillAbdeckung skillAbdeckung(const std::vector<Project>& projekte)
{
    SkillAbdeckung abdeckung;
    for (const Project& p : projekte) {
        const SkillAbdeckung eine = skillAbdeckungVon(p);
        abdeckung.offen += eine.offen;
        abdeckung.mitSkills += eine.mitSkills;
    }
    return abdeckung;
}

SkillAbdeckung skillAbdeckungVon(const Project& projekt)
{
    SkillAbdeckung abdeckung;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (!istOffeneAufgabe(a))
            continue;
        ++abdeckung.offen;
        // The bool adds 1 or 0, so mitSkills cannot exceed offen.
        abdeckung.mitSkills += !a.skillIds.empty();
    }
    return abdeckung;
}

} // namespace kx::Arbeitspool
