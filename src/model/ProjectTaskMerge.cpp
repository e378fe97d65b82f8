/*
 * Removes tasks and merges one task into another without leaving references to the vanished id in
 * dependencies or review links. Removal drops such references, while a merge redirects them to the
 * target and moves the feedback along. The merge first takes over the content, then redirects, and
 * erases the source only after that.
 */
#include "model/Project.h"

#include "base/EindeutigStabil.h"

#include <algorithm>

namespace kx {

namespace {

template<class T> void anhaengen(std::vector<T>& ziel, const std::vector<T>& quelle)
{
    ziel.insert(ziel.end(), quelle.begin(), quelle.end());
}

void entfernen(std::vector<QUuid>& ids, const QUuid& id)
{
    std::erase(ids, id);
}

void textAnhaengen(QString& ziel, const QString& teil, QStringView trenner)
{
    if (!ziel.isEmpty())
        ziel += trenner;
    ziel += teil;
}

// Step by step as the merge promises: the target keeps its own fields and
// gains the source's content. Bookings and documents move along, so no hour
// worked and no file is lost with the source.
void inhaltUebernehmen(ProjektAufgabe& ziel, const ProjektAufgabe& quelle)
{
    // The target's own dependencies come first and repeated ones are dropped. Both ids are then
    // removed, so the merged task depends neither on the source nor on itself.
    std::vector<QUuid> abhaengigkeiten = ziel.abhaengigkeiten;
    anhaengen(abhaengigkeiten, quelle.abhaengigkeiten);
    ziel.abhaengigkeiten = eindeutigStabil(abhaengigkeiten);
    entfernen(ziel.abhaengigkeiten, quelle.id);
    entfernen(ziel.abhaengigkeiten, ziel.id);

    std::vector<QUuid> skills = ziel.skillIds;
    anhaengen(skills, quelle.skillIds);
    ziel.skillIds = eindeutigStabil(skills);

    // These lists are simply joined, so equal entries from both tasks remain.
    anhaengen(ziel.subtasks, quelle.subtasks);
    anhaengen(ziel.kontext, quelle.kontext);
    anhaengen(ziel.checkliste, quelle.checkliste);
    anhaengen(ziel.taetigkeiten, quelle.taetigkeiten);
    anhaengen(ziel.dokumente, quelle.dokumente);

    if (!quelle.notizen.isEmpty())
        textAnhaengen(ziel.notizen, quelle.notizen, u"\n");
    // A source already mentioned in the target's text is not added a second time.
    if (!quelle.quelle.isEmpty() && !ziel.quelle.contains(quelle.quelle))
        textAnhaengen(ziel.quelle, quelle.quelle, u" · ");
    if (!ziel.faellig)
        ziel.faellig = quelle.faellig;
    if (!ziel.verantwortlichId) {
        ziel.verantwortlichId = quelle.verantwortlichId;
        if (ziel.verantwortlich.isEmpty())
            ziel.verantwortlich = quelle.verantwortlich;
    }
    // Remaining efforts add up: 2.0 and 1.5 days give 3.5. An unset target counts as 0, but
    // without a positive value from the source it stays unset.
    if (quelle.restaufwandPT && *quelle.restaufwandPT > 0)
        ziel.restaufwandPT = ziel.restaufwandPT.value_or(0.0) + *quelle.restaufwandPT;
}

} // namespace

void Project::removeAufgabe(const QUuid& id)
{
    std::erase_if(aufgaben, [&](const ProjektAufgabe& a) { return a.id == id; });
    for (ProjektAufgabe& a : aufgaben) {
        entfernen(a.abhaengigkeiten, id);
        // The review task itself stays, but as an ordinary task without a subject.
        if (a.prueftFuerId == id)
            a.prueftFuerId.reset();
    }
}

void Project::aufgabenZusammenfuehren(const QUuid& quelle, const QUuid& ziel)
{
    const ProjektAufgabe* quellAufgabe = aufgabeMitId(quelle);
    ProjektAufgabe* zielAufgabe = aufgabeMitId(ziel);
    if (quelle == ziel || !quellAufgabe || !zielAufgabe)
        return;
    // A copy, because the title is still needed for the entry after the source has been erased.
    const ProjektAufgabe weg = *quellAufgabe;
    inhaltUebernehmen(*zielAufgabe, weg);

    for (Rueckmeldung& r : rueckmeldungen)
        if (r.aufgabeId == quelle)
            r.aufgabeId = ziel;
    for (ProjektAufgabe& a : aufgaben) {
        std::ranges::replace(a.abhaengigkeiten, quelle, ziel);
        if (a.prueftFuerId == quelle)
            a.prueftFuerId = ziel;
    }
    // Must come before the erase, which shifts the tasks and so makes zielAufgabe unusable.
    entfernen(zielAufgabe->abhaengigkeiten, ziel);
    std::erase_if(aufgaben, [&](const ProjektAufgabe& a) { return a.id == quelle; });

    // Filed under the target, since the source's id no longer leads to a task.
    rueckmeldungen.push_back(Rueckmeldung::neu(
        ziel, Rueckmeldung::Typ::statuswechsel,
        Rueckmeldung::zusammengefuehrt(weg.titel),
        QStringLiteral("hygiene")));
}

} // namespace kx
