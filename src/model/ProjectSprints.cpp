/*
 * Selects the tasks of a sprint and computes from them how much was accepted per sprint and on
 * average. The unit, story points or person days, follows the project's setting.
 */
#include "model/Project.h"

#include <algorithm>

namespace kx {

std::vector<ProjektAufgabe> Project::aufgabenImSprint(const std::optional<QUuid>& sprintId) const
{
    std::vector<ProjektAufgabe> result;
    std::ranges::copy_if(aufgaben, std::back_inserter(result), [&](const ProjektAufgabe& a) {
        // Without a sprint id this selects the tasks that belong to no sprint; appointments are
        // left out in both cases.
        return a.sprintId == sprintId && a.art != ProjektAufgabe::Art::termin;
    });
    return result;
}

double Project::velocity(const Sprint& sprint) const
{
    double summe = 0.0;
    for (const ProjektAufgabe& a : aufgabenImSprint(sprint.id)) {
        if (a.status != ProjektAufgabe::Status::abgenommen)
            continue;
        const std::optional<double> schaetzung = schaetzEinheit == Schaetzeinheit::storyPoints ? a.storyPoints : a.aufwandPT;
        // An accepted task without an estimate adds nothing.
        summe += schaetzung.value_or(0.0);
    }
    return summe;
}

std::optional<double> Project::mittlereVelocity(int letzte) const
{
    std::vector<Sprint> abgeschlossen;
    std::ranges::copy_if(sprints, std::back_inserter(abgeschlossen), &Sprint::abgeschlossen);
    // A sprint without end counts as the oldest.
    std::ranges::stable_sort(abgeschlossen, [](const Sprint& a, const Sprint& b) { return a.ende < b.ende; });
    // A negative number counts as 0 and gives no value. With 2 closed sprints and a request for 3,
    // the average is taken over 2.
    const std::size_t anzahl = std::min(abgeschlossen.size(), std::size_t(std::max(letzte, 0)));
    if (anzahl == 0)
        return std::nullopt;
    double summe = 0.0;
    for (auto it = abgeschlossen.end() - std::ptrdiff_t(anzahl); it != abgeschlossen.end(); ++it)
        summe += velocity(*it);
    return summe / double(anzahl);
}

} // namespace kx
