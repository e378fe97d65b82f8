/*
 * Creates loose to-dos, converts them to and from JSON, and carries their note and context over
 * into a project. Reading and writing share their keys, so a new field has to be added to both
 * functions to survive a round trip.
 */
#include "model/LoseAufgabe.h"

#include "model/Project.h"

namespace kx {

LoseAufgabe LoseAufgabe::neu()
{
    // The number stays 0 here, which marks the to-do as not numbered yet.
    LoseAufgabe a;
    a.id = QUuid::createUuid();
    a.createdAt = Date::now();
    return a;
}

bool fromJson(const JsonValue& v, LoseAufgabe& a)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", a.id);
    r.read("titel", a.titel);
    r.read("notiz", a.notiz);
    r.read("verlauf", a.verlauf);
    r.read("kontext", a.kontext);
    r.read("erledigt", a.erledigt);
    r.read("erledigtAm", a.erledigtAm);
    r.read("faellig", a.faellig);
    r.read("aufwandPT", a.aufwandPT);
    r.read("verantwortlichId", a.verantwortlichId);
    r.readDateOrNow("createdAt", a.createdAt);
    r.read("nummer", a.nummer);
    return true;
}

void toJson(JsonWriter& w, const LoseAufgabe& a)
{
    JsonObjectWriter o(w);
    o.write("id", a.id);
    o.write("titel", a.titel);
    o.write("notiz", a.notiz);
    o.write("verlauf", a.verlauf);
    o.write("kontext", a.kontext);
    o.write("erledigt", a.erledigt);
    o.writeIfPresent("erledigtAm", a.erledigtAm);
    o.writeIfPresent("faellig", a.faellig);
    o.writeIfPresent("aufwandPT", a.aufwandPT);
    o.writeIfPresent("verantwortlichId", a.verantwortlichId);
    o.write("createdAt", a.createdAt);
    o.write("nummer", a.nummer);
}

void inProjektUebernehmen(Project& projekt, const LoseAufgabe& aufgabe)
{
    // An empty note leaves the project's notes as they were. The group below is assigned in either
    // case, so a to-do of another context clears a group the project already had.
    if (!aufgabe.notiz.isEmpty())
        projekt.notes = aufgabe.notiz;
    projekt.gruppe = aufgabe.kontext == AufgabenKontext::lead ? QStringLiteral("Leads") : QString();
}

} // namespace kx
