#include "model/InspektorRegeln.h"

#include <algorithm>

namespace kx::InspektorRegeln {

namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabeStatus;

const QString manuell = QStringLiteral("manuell");

Beteiligter neuerBeteiligter(const QString& name)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    return b;
}

} // namespace

std::vector<Sektion> sektionen(const ProjektAufgabe& aufgabe, bool hatRueckmeldungen)
{
    std::vector<Sektion> out{Sektion::kopf};
    if (aufgabe.art == Art::task)
        out.push_back(Sektion::statusmodell);
    out.push_back(Sektion::planung);
    if (aufgabe.art == Art::task || aufgabe.art == Art::milestone)
        out.push_back(Sektion::taetigkeiten);
    out.insert(out.end(), {Sektion::arbeitskontext, Sektion::dokumente, Sektion::checkliste, Sektion::notizen});
    if (hatRueckmeldungen)
        out.push_back(Sektion::rueckmeldungen);
    out.insert(out.end(), {Sektion::melden, Sektion::loeschen});
    return out;
}

PlanungsZeilen planungsZeilen(const Project* project, const ProjektAufgabe& aufgabe, bool angemeldet)
{
    const bool task = aufgabe.art == Art::task;
    const bool sp = project && project->schaetzEinheit == Schaetzeinheit::storyPoints;
    const bool sprints = project
        && (project->methode == Projektmethode::scrum || project->methode == Projektmethode::hybrid);
    PlanungsZeilen z;
    z.budget = aufgabe.art == Art::milestone;
    z.storyPoints = task && sp;
    z.sprint = task && sprints;
    z.aufwand = task;
    z.aufwandInPT = sp;
    z.kategorie = task;
    z.skills = task;
    z.abhaengigkeiten = task;
    z.extern_ = angemeldet && task && aufgabe.status != Status::abgenommen;
    z.subtasks = task || !aufgabe.subtasks.empty();
    return z;
}

void zuweisen(Project& project, const QUuid& aufgabeId, const std::optional<Beteiligter>& wer)
{
    ProjektAufgabe* a = project.aufgabeMitId(aufgabeId);
    if (!a)
        return;
    a->zugewiesenId = wer ? std::optional(wer->id) : std::nullopt;
    if (wer && a->status == Status::geplant)
        project.setStatus(aufgabeId, Status::imPool, QStringLiteral("zugewiesen"), manuell);
    else if (!wer && a->status == Status::imPool)
        project.setStatus(aufgabeId, Status::geplant, QStringLiteral("Zuweisung entfernt"), manuell);
}

void verantwortlichSetzen(Project& project, const QUuid& aufgabeId, const std::optional<Beteiligter>& wer)
{
    ProjektAufgabe* a = project.aufgabeMitId(aufgabeId);
    if (!a)
        return;
    a->verantwortlichId = wer ? std::optional(wer->id) : std::nullopt;
    a->verantwortlich = wer ? wer->name : QString();
}

QUuid verantwortlichUebernehmen(Project& project, const QUuid& aufgabeId, const QString& name)
{
    const Beteiligter neu = neuerBeteiligter(name);
    project.beteiligte.push_back(neu);
    if (ProjektAufgabe* a = project.aufgabeMitId(aufgabeId)) {
        a->verantwortlichId = neu.id;
        a->verantwortlich = name;
    }
    return neu.id;
}

void ausPool(Project& project, const QUuid& aufgabeId, const Person& person, bool alsVerantwortlich)
{
    auto it = std::find_if(project.beteiligte.begin(), project.beteiligte.end(),
                           [&](const Beteiligter& b) { return b.personId == person.id; });
    Beteiligter wer;
    if (it != project.beteiligte.end()) {
        wer = *it;
    } else {
        wer = neuerBeteiligter(person.name);
        wer.email = person.email;
        wer.telefon = person.telefon;
        wer.personId = person.id;
        project.beteiligte.push_back(wer);
    }
    if (alsVerantwortlich)
        verantwortlichSetzen(project, aufgabeId, wer);
    else if (ProjektAufgabe* a = project.aufgabeMitId(aufgabeId)) {
        // Only geplant moves; taking someone off is not possible from the pool.
        a->zugewiesenId = wer.id;
        if (a->status == Status::geplant)
            project.setStatus(aufgabeId, Status::imPool, QStringLiteral("zugewiesen"), manuell);
    }
}

void umschalten(std::vector<QUuid>& ids, const QUuid& id)
{
    if (std::erase(ids, id) == 0)
        ids.push_back(id);
}

std::vector<ProjektGate> gatesGeordnet(const Project& project)
{
    std::vector<ProjektGate> gates = project.gates;
    std::stable_sort(gates.begin(), gates.end(),
                     [](const ProjektGate& x, const ProjektGate& y) { return x.reihenfolge < y.reihenfolge; });
    return gates;
}

std::vector<const ProjektAufgabe*> abhaengigkeitsKandidaten(const Project& project, const QUuid& selbst)
{
    std::vector<const ProjektAufgabe*> out;
    for (const ProjektAufgabe& a : project.aufgaben)
        if (a.art == Art::task && a.id != selbst)
            out.push_back(&a);
    return out;
}

double stundenProTag(const Project* project)
{
    if (project && project->stundenProTag && *project->stundenProTag > 0)
        return *project->stundenProTag;
    return 8;
}

double storyPointsPT(const Project* project, double punkte)
{
    const double f = project && project->ptProStoryPoint && *project->ptProStoryPoint > 0 ? *project->ptProStoryPoint : 1;
    return punkte * f;
}

double restAusTaetigkeiten(const Project* project, const ProjektAufgabe& aufgabe)
{
    if (aufgabe.aufwandPT)
        return std::max(0.0, *aufgabe.aufwandPT - aufgabe.geleistetePT(stundenProTag(project)));
    return aufgabe.restaufwandPT.value_or(0);
}

QString punktText(const QString& eingabe)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype anfang = 0;
    qsizetype ende = eingabe.size();
    while (anfang < ende && blank(eingabe[anfang]))
        ++anfang;
    while (ende > anfang && blank(eingabe[ende - 1]))
        --ende;
    return eingabe.mid(anfang, ende - anfang);
}

ProjektAufgabeStatus subtaskGetickt(ProjektAufgabeStatus status)
{
    return status == Status::abgenommen ? Status::geplant : Status::abgenommen;
}

QString externName(const Project* project, const ProjektAufgabe& aufgabe)
{
    const std::optional<QUuid> id = aufgabe.zugewiesenId ? aufgabe.zugewiesenId : aufgabe.verantwortlichId;
    if (!project || !id)
        return {};
    for (const Beteiligter& b : project->beteiligte)
        if (b.id == *id)
            return b.name;
    return {};
}

QString statusLinkTitel(const QString& externName)
{
    if (externName.isEmpty())
        return QStringLiteral("Status-Link (extern)");
    return QStringLiteral("Status-Link (extern: %1)").arg(externName);
}

KontextRef statusLinkEintrag(const QString& url, const QString& externName)
{
    KontextRef ref;
    ref.id = QUuid::createUuid();
    ref.art = KontextRef::Art::link;
    ref.titel = statusLinkTitel(externName);
    ref.url = url;
    ref.quelle = KontextRef::Quelle::automatisch;
    ref.bestaetigt = true;
    return ref;
}

} // namespace kx::InspektorRegeln
