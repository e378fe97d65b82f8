/*
 * Works out the sprint figures and edits sprints and their tasks, as free functions that keep no
 * state between calls. imSprint() selects tasks, the sums add their estimates in the project's
 * unit, and forecast() divides the open backlog by the mean velocity. Pointers handed out lead
 * into the given project and hold only until its vectors change.
 */
#include "ui/sprints/SprintPlanung.h"

#include "base/ZahlText.h"

#include <QCoreApplication>

#include <algorithm>

namespace kx::SprintPlanung {

std::optional<double> schaetzung(const Project& p, const ProjektAufgabe& a)
{
    // The other unit's value is never a substitute: a task with 5 story points and no aufwandPT
    // has no estimate in a PT project.
    return p.schaetzEinheit == Schaetzeinheit::storyPoints ? a.storyPoints : a.aufwandPT;
}

QString einheit(const Project& p)
{
    return p.schaetzEinheit == Schaetzeinheit::storyPoints ? QCoreApplication::translate("kx::SprintPlanung", "SP") : QCoreApplication::translate("kx::SprintPlanung", "PT");
}

QString schaetzText(const Project& p, const ProjektAufgabe& a)
{
    const std::optional<double> wert = schaetzung(p, a);
    const int stellen = p.schaetzEinheit == Schaetzeinheit::storyPoints ? 0 : 1;
    return (wert ? ZahlText::fest(*wert, stellen) : QStringLiteral("—")) + u' ' + einheit(p);
}

QString figur(const Project& p, double wert)
{
    return ZahlText::fest(wert, 1) + u' ' + einheit(p);
}

namespace {

double summe(const Project& p, const std::vector<const ProjektAufgabe*>& aufgaben, bool erledigt)
{
    double s = 0.0;
    // The flag splits the tasks in two without overlap, so the open and the accepted sum together
    // give the full total.
    for (const ProjektAufgabe* a : aufgaben)
        if ((a->status == ProjektAufgabe::Status::abgenommen) == erledigt)
            s += schaetzung(p, *a).value_or(0.0);
    return s;
}

} // namespace

double offeneSchaetzung(const Project& p, const std::vector<const ProjektAufgabe*>& aufgaben)
{
    return summe(p, aufgaben, false);
}

double erledigteSchaetzung(const Project& p, const std::vector<const ProjektAufgabe*>& aufgaben)
{
    return summe(p, aufgaben, true);
}

std::vector<const ProjektAufgabe*> imSprint(const Project& p, const std::optional<QUuid>& sprintId)
{
    std::vector<const ProjektAufgabe*> r;
    for (const ProjektAufgabe& a : p.aufgaben)
        if (a.sprintId == sprintId && a.art != ProjektAufgabe::Art::termin)
            r.push_back(&a);
    return r;
}

std::vector<const ProjektAufgabe*> offenerBacklog(const Project& p)
{
    std::vector<const ProjektAufgabe*> r = imSprint(p, std::nullopt);
    std::erase_if(r, [](const ProjektAufgabe* a) { return a->status == ProjektAufgabe::Status::abgenommen; });
    return r;
}

std::optional<double> forecast(const Project& p)
{
    const std::optional<double> velocity = p.mittlereVelocity(3);
    // Also keeps a zero mean from becoming a divisor.
    if (!velocity || *velocity <= 0.0)
        return std::nullopt;
    // Accepted tasks may be in this list, as the open sum skips them. 24 open points at a mean of
    // 8 give 3.0 sprints.
    return offeneSchaetzung(p, imSprint(p, std::nullopt)) / *velocity;
}

double anteil(double erledigt, double gesamt)
{
    if (gesamt <= 0.0)
        return 0.0;
    return std::min(erledigt / gesamt, 1.0);
}

QString anzeigeName(const Sprint& s)
{
    return s.name.isEmpty() ? QCoreApplication::translate("SprintSection", "(Sprint)") : s.name;
}

QUuid neuerSprint(Project& p, const QDateTime& jetzt)
{
    qint64 hoechste = 0;
    for (const Sprint& s : p.sprints)
        hoechste = std::max(hoechste, s.nummer);
    Sprint s;
    s.id = QUuid::createUuid();
    // Existing numbers 1 and 4 give 5; gaps are not filled.
    s.nummer = p.sprints.empty() ? 1 : hoechste + 1;
    s.name = QStringLiteral("Sprint %1").arg(s.nummer);
    s.start = Date::fromDateTime(jetzt);
    // Calendar days: across a clock change the sprint still ends at the same local time.
    s.ende = Date::fromDateTime(jetzt.addDays(14));
    p.sprints.push_back(s);
    return s.id;
}

void loescheSprint(Project& p, const QUuid& sprintId)
{
    std::erase_if(p.sprints, [&](const Sprint& s) { return s.id == sprintId; });
    // Runs over all entries, appointments included, though imSprint() never lists those; otherwise
    // they would keep the id of a sprint that no longer exists.
    for (ProjektAufgabe& a : p.aufgaben)
        if (a.sprintId == sprintId)
            a.sprintId.reset();
}

void setAufgabeSprint(Project& p, const QUuid& aufgabeId, const std::optional<QUuid>& sprintId)
{
    if (ProjektAufgabe* a = p.aufgabeMitId(aufgabeId))
        a->sprintId = sprintId;
}

Sprint* sprint(Project& p, const QUuid& id)
{
    // The pointer leads into the vector, so adding or removing sprints can invalidate it.
    const auto it = std::ranges::find(p.sprints, id, &Sprint::id);
    return it != p.sprints.end() ? &*it : nullptr;
}

const Sprint* sprint(const Project& p, const QUuid& id)
{
    const auto it = std::ranges::find(p.sprints, id, &Sprint::id);
    return it != p.sprints.end() ? &*it : nullptr;
}

} // namespace kx::SprintPlanung
