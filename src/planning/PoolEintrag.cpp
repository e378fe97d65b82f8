/*
 * Ranks the tasks that can be started now. pool() computes gate criticality and skill bottlenecks
 * once for the project, lets istBereit() filter the tasks, and then has four terms add points and
 * reason chips to each entry. The terms do not read each other's results; their call order sets
 * the order of the chips. The entries are sorted by score at the end.
 */
#include "planning/PoolEintrag.h"

#include "planning/Kalendertag.h"
#include "planning/SkillEngpass.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace kx::Arbeitspool {

namespace {

using Status = ProjektAufgabe::Status;

// A reason in German and in the interface language.
void grund(PoolEintrag& e, const char* muster, const QString& teil = {})
{
    // A null part marks a pattern without a placeholder, on which arg() would print a warning.
    const auto fuellen = [&](const QString& text) { return teil.isNull() ? text : text.arg(teil); };
    // Both lists grow together, so the same index names the same reason in either language.
    e.gruende.append(fuellen(QString::fromUtf8(muster)));
    e.gruendeText.append(fuellen(QCoreApplication::translate("kx::Arbeitspool", muster)));
}

// What one scoring needs beside the task: computed once per pool.
struct Lage {
    std::vector<GateKritikalitaet> gates;
    QHash<QUuid, SkillEngpass> skills;
    Date heute;
    QDate heuteTag;
};

void gateTerm(const ProjektAufgabe& a, const Lage& lage, PoolEintrag& e)
{
    if (!a.gateId)
        return;
    const auto it = std::ranges::find(lage.gates, *a.gateId, [](const GateKritikalitaet& k) { return k.gate.id; });
    // A gate without a criticality record adds neither points nor a chip.
    if (it == lage.gates.end())
        return;
    switch (it->ampel) {
    case Ampel::rot:
        e.prioritaet += 100;
        grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "Gate „%1“ kritisch"), it->gate.name);
        break;
    case Ampel::gelb:
        e.prioritaet += 60;
        grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "Gate „%1“ unter Druck"), it->gate.name);
        break;
    case Ampel::gruen:
        e.prioritaet += 30;
        break;
    case Ampel::grau:
        e.prioritaet += 10;
        break;
    }
    if (const std::optional<int> puffer = it->pufferAT) {
        // Comes on top of the light's points: 4 days left add 26, 30 or more add nothing. A gate
        // without a known buffer skips this part.
        e.prioritaet += std::max(0, 30 - *puffer);
        if (*puffer <= 10)
            grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "%1 Arbeitstage bis Gate"), QString::number(*puffer));
    }
}

void faelligkeitsTerm(const ProjektAufgabe& a, const Lage& lage, PoolEintrag& e)
{
    if (!a.faellig)
        return;
    const int tage = arbeitstage(lage.heute, *a.faellig);
    // Grows as the date comes closer: 3 working days left add 22, 25 or more add nothing.
    e.prioritaet += std::max(0, 25 - tage);
    // Overdue is decided on calendar days, so a task due earlier today does not count yet. The
    // overdue chip replaces the one with the remaining days.
    if (Kalendertag::von(*a.faellig) < lage.heuteTag) {
        e.prioritaet += 40;
        grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "Termin überschritten"));
    } else if (tage <= 5) {
        grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "fällig in %1 AT"), QString::number(tage));
    }
}

// The first required skill that is overloaded or has no bearer; at most one chip.
void skillTerm(const ProjektAufgabe& a, const Lage& lage, PoolEintrag& e)
{
    // The first match in the task's own skill order wins, not the worst bottleneck; skills without
    // a record or without a problem are passed over.
    for (const QUuid& id : a.skillIds) {
        const auto it = lage.skills.constFind(id);
        if (it == lage.skills.cend())
            continue;
        if (it->kapazitaetPT > 0 && it->last() > 1) {
            // A load of 1.2 adds 18, a load of 2 adds 30; from about 2.67 on the cap of 40 holds.
            e.prioritaet += std::min(15 * it->last(), 40.0);
            grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "Engpass-Skill „%1“"), it->name);
            return;
        }
        if (it->traeger == 0) {
            e.prioritaet += 20;
            grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "Skill „%1“ ohne Träger"), it->name);
            return;
        }
    }
}

void pruefTerm(const ProjektAufgabe& a, PoolEintrag& e)
{
    if (!a.prueftFuerId)
        return;
    e.prioritaet += 15;
    grund(e, QT_TRANSLATE_NOOP("kx::Arbeitspool", "Prüf-/Abnahme-Aufgabe"));
}

bool istBereit(const ProjektAufgabe& a, const Project& projekt)
{
    // Tasks in any other status are left out, as are milestones, topics and appointments. The
    // cheap checks come first, since the last two search the project's lists.
    return a.art == ProjektAufgabe::Art::task && (a.status == Status::geplant || a.status == Status::imPool)
        && abhaengigkeitenErfuellt(a, projekt) && phaseFreigegeben(a, projekt);
}

} // namespace

bool abhaengigkeitenErfuellt(const ProjektAufgabe& aufgabe, const Project& projekt)
{
    // The kind of a prerequisite does not matter: a milestone or topic has to be accepted too. An
    // empty list passes.
    return std::ranges::all_of(aufgabe.abhaengigkeiten, [&](const QUuid& id) {
        const auto it = std::ranges::find(projekt.aufgaben, id, &ProjektAufgabe::id);
        return it == projekt.aufgaben.end() || it->status == Status::abgenommen;
    });
}

bool phaseFreigegeben(const ProjektAufgabe& fuer, const Project& projekt)
{
    if (!fuer.gateId)
        return true;
    const auto it = std::ranges::find(projekt.gates, *fuer.gateId, &ProjektGate::id);
    // Calls the overload that takes a gate, not this function again.
    return it == projekt.gates.end() || phaseFreigegeben(*it, projekt);
}

std::vector<PoolEintrag> pool(const Project& projekt, const std::vector<Person>& personen,
                              const std::vector<Skill>& skills, const Date& heute)
{
    Lage lage{kritikalitaet(projekt, personen, heute), {}, heute, Kalendertag::von(heute)};
    // Keyed by skill id, so that skillTerm() need not search the list for every task.
    for (SkillEngpass& s : engpaesse(projekt, personen, skills, heute))
        lage.skills.insert(s.skillId, std::move(s));

    std::vector<PoolEintrag> eintraege;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (!istBereit(a, projekt))
            continue;
        PoolEintrag e{.aufgabe = a};
        gateTerm(a, lage, e);
        faelligkeitsTerm(a, lage, e);
        skillTerm(a, lage, e);
        pruefTerm(a, e);
        eintraege.push_back(std::move(e));
    }
    // Equal scores put the older task first; the stable sort keeps the stored order when the
    // creation times are equal as well.
    std::ranges::stable_sort(eintraege, [](const PoolEintrag& x, const PoolEintrag& y) {
        if (x.prioritaet != y.prioritaet)
            return x.prioritaet > y.prioritaet;
        return x.aufgabe.createdAt < y.aufgabe.createdAt;
    });
    return eintraege;
}

} // namespace kx::Arbeitspool
