/*
 * Stores a person's absences as JSON and edits them within a list that the caller owns. The
 * editing functions find an absence by its id and change the list in place.
 */
#include "model/Verfuegbarkeit.h"

#include <algorithm>

namespace kx {

bool fromJson(const JsonValue& v, Verfuegbarkeit& p)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", p.id);
    r.readDateOrNow("von", p.von);
    r.readDateOrNow("bis", p.bis);
    r.read("prozent", p.prozent);
    r.read("art", p.art);
    r.read("notiz", p.notiz);
    return true;
}

void toJson(JsonWriter& w, const Verfuegbarkeit& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.write("von", p.von);
    o.write("bis", p.bis);
    o.write("prozent", p.prozent);
    o.write("art", p.art);
    o.write("notiz", p.notiz);
}

bool abwesenheitAendern(std::vector<Verfuegbarkeit>& liste, const QUuid& id,
                        const std::function<void(Verfuegbarkeit&)>& aenderung)
{
    const auto it = std::ranges::find(liste, id, &Verfuegbarkeit::id);
    if (it == liste.end())
        return false;
    // The edit works directly on the list entry, so a copy taken beforehand is the only way to
    // tell whether anything really changed.
    const Verfuegbarkeit vorher = *it;
    aenderung(*it);
    return !(vorher == *it);
}

void urlaubsWocheAnlegen(std::vector<Verfuegbarkeit>& liste, const QUuid& id, const QDate& heute)
{
    // The start of the day is not always 00:00, since a clock change can skip midnight; startOfDay
    // gives the first moment that exists.
    const QDateTime anfang = heute.startOfDay();
    QDateTime inSieben = heute.addDays(7).startOfDay();
    if (!inSieben.isValid())
        inSieben = anfang;
    liste.push_back({.id = id,
                     .von = Date::fromDateTime(anfang),
                     .bis = Date::fromDateTime(inSieben),
                     .prozent = 0,
                     .art = Verfuegbarkeit::Art::urlaub});
}

bool abwesenheitEntfernen(std::vector<Verfuegbarkeit>& liste, const QUuid& id)
{
    // Removes every entry with this id, whereas abwesenheitAendern edits just the first.
    return std::erase_if(liste, [&](const Verfuegbarkeit& v) { return v.id == id; }) > 0;
}

void tagSetzen(Verfuegbarkeit& v, const QDate& tag, bool von)
{
    Date& ziel = von ? v.von : v.bis;
    // When the day stays the same, the stored instant is not rebuilt.
    if (ziel.toDateTime().date() != tag)
        ziel = Date::fromDateTime(QDateTime(tag, ziel.toDateTime().time()));
}

} // namespace kx
