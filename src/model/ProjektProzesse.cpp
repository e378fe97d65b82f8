/*
 * Edits the checklists stored in a project. A process is looked up by its id and a point by its id
 * within that process, and the entry found is changed in place; when a lookup fails, the function
 * returns before it has written anything. A point and the task made from it are joined by the
 * `aufgabeId` kept in the point: alsAufgabe reads it first and sets it last, so asking twice does
 * not put a second task on the board.
 */
#include "model/ProjektProzesse.h"

#include <algorithm>

namespace kx::ProjektProzesse {

namespace {

// The result points straight into the list of the instance. Callers write through it at once and
// must not keep it across an insert or erase.
ProzessPunkt* punktIn(ProzessInstanz& instanz, const QUuid& punktId)
{
    const auto it = std::find_if(instanz.punkte.begin(), instanz.punkte.end(),
                                 [&](const ProzessPunkt& p) { return p.id == punktId; });
    return it == instanz.punkte.end() ? nullptr : &*it;
}

ProzessPunkt* punktIn(Project& projekt, const QUuid& instanzId, const QUuid& punktId)
{
    ProzessInstanz* i = instanz(projekt, instanzId);
    return i ? punktIn(*i, punktId) : nullptr;
}

QString nameVon(const Project& p, const std::optional<QUuid>& beteiligterId)
{
    if (!beteiligterId)
        return {};
    for (const Beteiligter& b : p.beteiligte)
        if (b.id == *beteiligterId)
            return b.name;
    return {};
}

} // namespace

ProzessInstanz* instanz(Project& projekt, const QUuid& instanzId)
{
    const auto it = std::find_if(projekt.prozesse.begin(), projekt.prozesse.end(),
                                 [&](const ProzessInstanz& i) { return i.id == instanzId; });
    return it == projekt.prozesse.end() ? nullptr : &*it;
}

bool abhaken(Project& projekt, const QUuid& instanzId, const QUuid& punktId, const Date& jetzt)
{
    ProzessPunkt* punkt = punktIn(projekt, instanzId, punktId);
    if (!punkt)
        return false;
    punkt->erledigt = !punkt->erledigt;
    // Reads the flag just flipped, so a point has a date exactly when it is done: the first call
    // stores `jetzt`, a second one clears it again.
    punkt->erledigtAm = punkt->erledigt ? std::optional<Date>(jetzt) : std::nullopt;
    return true;
}

bool verantwortlichSetzen(Project& projekt, const QUuid& instanzId, const QUuid& punktId,
                          const std::optional<QUuid>& beteiligterId)
{
    ProzessPunkt* punkt = punktIn(projekt, instanzId, punktId);
    if (!punkt)
        return false;
    punkt->verantwortlichId = beteiligterId;
    return true;
}

bool abschlussUmschalten(Project& projekt, const QUuid& instanzId)
{
    ProzessInstanz* i = instanz(projekt, instanzId);
    if (!i)
        return false;
    i->abgeschlossen = !i->abgeschlossen;
    return true;
}

bool entfernen(Project& projekt, const QUuid& instanzId)
{
    return std::erase_if(projekt.prozesse, [&](const ProzessInstanz& i) { return i.id == instanzId; }) > 0;
}

std::optional<AufgabeAusPunkt> alsAufgabe(Project& projekt, const QUuid& instanzId, const QUuid& punktId,
                                          const QString& quelle, const Date& jetzt)
{
    ProzessPunkt* punkt = punktIn(projekt, instanzId, punktId);
    if (!punkt)
        return std::nullopt;
    // A linked point answers with its stored id and leaves the project untouched.
    if (punkt->aufgabeId)
        return AufgabeAusPunkt{*punkt->aufgabeId, false};
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = punkt->titel;
    a.art = ProjektAufgabe::Art::task;
    a.status = ProjektAufgabe::Status::geplant;
    a.fortschritt = 0;
    a.faellig = punkt->faellig;
    a.verantwortlichId = punkt->verantwortlichId;
    // The task carries the responsible person as an id and as text. The text stays empty when
    // nobody is set or the id matches no participant.
    a.verantwortlich = nameVon(projekt, punkt->verantwortlichId);
    a.notizen = punkt->hinweis;
    a.quelle = quelle;
    a.createdAt = jetzt;
    punkt->aufgabeId = a.id;
    // Copied out beforehand, because `a` is moved from on the next line and should not be read
    // after that.
    const QUuid id = a.id;
    projekt.aufgaben.push_back(std::move(a));
    return AufgabeAusPunkt{id, true};
}

void starten(Project& projekt, const Prozessvorlage& vorlage, const Date& starttag)
{
    // Inserting at the front shifts the other processes, so a pointer obtained from instanz()
    // earlier must not be used afterwards.
    projekt.prozesse.insert(projekt.prozesse.begin(), ProzessInstanz::aus(vorlage, starttag));
}

std::optional<AufgabeAusPunkt> alsAufgabeAusProzess(Project& projekt, const QUuid& instanzId, const QUuid& punktId,
                                                    const QString& quellePraefix, const Date& jetzt)
{
    const ProzessInstanz* i = instanz(projekt, instanzId);
    // With the process gone, the source is the bare prefix, but it is not used: alsAufgabe repeats
    // the lookup, fails too and returns none.
    return alsAufgabe(projekt, instanzId, punktId, quellePraefix + (i ? i->name : QString()), jetzt);
}

} // namespace kx::ProjektProzesse
