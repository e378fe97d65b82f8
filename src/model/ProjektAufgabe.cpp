/*
 * Answers who is responsible for an entry and how much effort is booked and left, and moves the
 * entry to and from JSON. restQuelle picks the one source that decides the remaining effort;
 * effektiverRestaufwandPT turns that choice into a number and calls geleistetePT only where
 * bookings count. These methods change nothing in the record and compute their answer afresh at
 * each call.
 */
#include "model/ProjektAufgabe.h"

#include "model/TextMatch.h"

#include <algorithm>

namespace kx {

bool ProjektAufgabe::istVerantwortlich(const QUuid& beteiligterId, const QString& name) const
{
    if (verantwortlichId)
        return *verantwortlichId == beteiligterId;
    return TextMatch::nennt(verantwortlich, name);
}

double ProjektAufgabe::geleistetePT(double stundenProTag) const
{
    // A day length of zero or less gives 0.0 as well, so the division below always has a positive
    // divisor.
    if (!(stundenProTag > 0.0)) // also catches NaN
        return 0.0;
    double stunden = 0.0;
    for (const Taetigkeit& t : taetigkeiten)
        stunden += t.stunden;
    // Bookings of 4 and 8 hours at 8 hours a day give 1.5 person-days.
    return stunden / stundenProTag;
}

ProjektAufgabe::RestQuelle ProjektAufgabe::restQuelle() const
{
    if (art == Art::termin)
        return RestQuelle::termin;
    // Tested before the status, so an accepted task with open sub-tasks still has effort left.
    if (!subtasks.empty())
        return RestQuelle::subtasks;
    if (status == Status::abgenommen)
        return RestQuelle::erledigt;
    // The estimate must be present for this answer, because effektiverRestaufwandPT dereferences
    // aufwandPT without a check of its own.
    if (aufwandPT && !taetigkeiten.empty())
        return RestQuelle::taetigkeiten;
    return RestQuelle::getippt;
}

std::optional<double> ProjektAufgabe::effektiverRestaufwandPT(double stundenProTag) const
{
    switch (restQuelle()) {
    case RestQuelle::termin:
    case RestQuelle::erledigt: return 0.0;
    case RestQuelle::subtasks: {
        double offen = 0.0;
        for (const SubAufgabe& s : subtasks)
            if (s.status != Status::abgenommen)
                offen += s.restaufwandPT.value_or(0.5);
        // Open sub-tasks with 2.0 and with no value, next to an accepted one with 3.0, give 2.5.
        // If all are accepted the sum is 0.0, which is a known remainder and not a missing one.
        return offen;
    }
    // With an estimate of 5 and 8 hours a day, 16 booked hours leave 3; 48 hours would give -1 and
    // are held at 0. Without a positive day length nothing counts as booked and the whole estimate
    // remains.
    case RestQuelle::taetigkeiten: return std::max(0.0, *aufwandPT - geleistetePT(stundenProTag));
    case RestQuelle::getippt: break;
    }
    // Presence decides, not the value: a typed 0 wins over the estimate.
    return restaufwandPT ? restaufwandPT : aufwandPT;
}

bool ProjektAufgabe::ohneVerantwortlichen() const
{
    // Only blanks and tabs are trimmed: a line break counts as naming someone.
    const bool textLeer = std::all_of(verantwortlich.cbegin(), verantwortlich.cend(), [](QChar c) {
        // A tab is a control character and not a space separator, so it needs its own test; the
        // category also takes in the no-break space. An empty text passes too, because all_of is
        // true for an empty range.
        return c == u'\t' || c.category() == QChar::Separator_Space;
    });
    return !verantwortlichId && !zugewiesenId && textLeer;
}

bool fromJson(const JsonValue& v, ProjektAufgabe& a)
{
    JsonRecord r(v);
    // Checked before the first field is read, so a value that is not an object leaves a as it was.
    if (!r.isObject())
        return false;
    r.readId("id", a.id);
    r.read("titel", a.titel);
    r.read("art", a.art);
    r.read("status", a.status);
    r.read("fortschritt", a.fortschritt);
    r.read("faellig", a.faellig);
    r.read("verantwortlich", a.verantwortlich);
    r.read("verantwortlichId", a.verantwortlichId);
    r.read("gateId", a.gateId);
    r.read("notizen", a.notizen);
    r.read("quelle", a.quelle);
    r.readDateOrNow("createdAt", a.createdAt);
    r.read("erledigtAm", a.erledigtAm);
    r.read("aufwandPT", a.aufwandPT);
    r.read("restaufwandPT", a.restaufwandPT);
    r.read("skillIds", a.skillIds);
    r.read("abhaengigkeiten", a.abhaengigkeiten);
    r.read("subtasks", a.subtasks);
    r.read("prueftFuerId", a.prueftFuerId);
    r.read("zugewiesenId", a.zugewiesenId);
    r.read("kontext", a.kontext);
    r.read("checkliste", a.checkliste);
    r.read("nummer", a.nummer);
    r.read("herkunftSessionId", a.herkunftSessionId);
    r.read("herkunftTodoId", a.herkunftTodoId);
    r.read("budgetPT", a.budgetPT);
    r.read("taetigkeiten", a.taetigkeiten);
    r.read("dokumente", a.dokumente);
    r.read("kategorie", a.kategorie);
    r.read("storyPoints", a.storyPoints);
    r.read("sprintId", a.sprintId);
    return true;
}

// The keys match those in fromJson, so a new field needs a line in both. Fields declared optional
// go through writeIfPresent, the others through write.
void toJson(JsonWriter& w, const ProjektAufgabe& a)
{
    JsonObjectWriter o(w);
    o.write("id", a.id);
    o.write("titel", a.titel);
    o.write("art", a.art);
    o.write("status", a.status);
    o.write("fortschritt", a.fortschritt);
    o.writeIfPresent("faellig", a.faellig);
    o.write("verantwortlich", a.verantwortlich);
    o.writeIfPresent("verantwortlichId", a.verantwortlichId);
    o.writeIfPresent("gateId", a.gateId);
    o.write("notizen", a.notizen);
    o.write("quelle", a.quelle);
    o.write("createdAt", a.createdAt);
    o.writeIfPresent("erledigtAm", a.erledigtAm);
    o.writeIfPresent("aufwandPT", a.aufwandPT);
    o.writeIfPresent("restaufwandPT", a.restaufwandPT);
    o.write("skillIds", a.skillIds);
    o.write("abhaengigkeiten", a.abhaengigkeiten);
    o.write("subtasks", a.subtasks);
    o.writeIfPresent("prueftFuerId", a.prueftFuerId);
    o.writeIfPresent("zugewiesenId", a.zugewiesenId);
    o.write("kontext", a.kontext);
    o.write("checkliste", a.checkliste);
    o.write("nummer", a.nummer);
    o.writeIfPresent("herkunftSessionId", a.herkunftSessionId);
    o.writeIfPresent("herkunftTodoId", a.herkunftTodoId);
    o.writeIfPresent("budgetPT", a.budgetPT);
    o.write("taetigkeiten", a.taetigkeiten);
    o.write("dokumente", a.dokumente);
    o.write("kategorie", a.kategorie);
    o.writeIfPresent("storyPoints", a.storyPoints);
    o.writeIfPresent("sprintId", a.sprintId);
}

} // namespace kx
