/*
 * Holds the rules of a timer run over its list of segments: state and start are read from the last
 * and first segment, so the list has to stay in time order. eintraege turns day totals into
 * bookable entries, and the JSON pair carries the run to its file and back.
 */
#include "time/ZeitLauf.h"

namespace kx {

bool ZeitLauf::pausiert() const
{
    // Only the last segment can be open; resuming appends a new one without an end, which makes
    // this false again.
    return !abschnitte.empty() && abschnitte.back().bis.has_value();
}

Date ZeitLauf::start(Date jetzt) const
{
    return abschnitte.empty() ? jetzt : abschnitte.front().von;
}

void ZeitLauf::waehleAbrechnungsart(const Abrechnungsart& art)
{
    abrechnungsartId = art.id;
    fakturierbar = art.fakturierbar;
}

void ZeitLauf::setzeFakturierbar(bool wert)
{
    fakturierbar = wert;
    abrechnungsartId.reset();
}

std::vector<Taetigkeit> ZeitLauf::eintraege(const std::vector<Zeitlogik::Tagesanteil>& tage,
                                            const std::optional<QUuid>& personId, Date erstelltAm) const
{
    std::vector<Taetigkeit> result;
    for (const auto& tag : tage) {
        // Written as a negation so that NaN is skipped along with zero and negative hours. Days of
        // 0 and 1.5 hours give one entry.
        if (!(tag.stunden > 0))
            continue;
        Taetigkeit t;
        // Each call makes new ids, so the ids noted in buchungIds must come from the same list
        // that is booked.
        t.id = QUuid::createUuid();
        t.datum = tag.tag;
        t.stunden = tag.stunden;
        t.notiz = notiz;
        t.personId = personId;
        t.fakturierbar = fakturierbar;
        t.abrechnungsartId = abrechnungsartId;
        t.erstelltAm = erstelltAm;
        result.push_back(std::move(t));
    }
    return result;
}

bool fromJson(const JsonValue& v, ZeitLauf& lauf)
{
    JsonRecord r(v);
    std::optional<std::vector<QUuid>> buchungIds;
    // The chain stops at the first key that fails, leaving the later fields as they were; lauf is
    // usable only when this returns true.
    const bool gelesen = r.isObject() && r.require("projektId", lauf.projektId)
        && r.require("projektName", lauf.projektName) && r.readChecked("aufgabeId", lauf.aufgabeId)
        && r.require("abschnitte", lauf.abschnitte) && r.require("notiz", lauf.notiz)
        && r.require("fakturierbar", lauf.fakturierbar) && r.readChecked("abrechnungsartId", lauf.abrechnungsartId)
        && r.readChecked("zuletztGesehen", lauf.zuletztGesehen) && r.readChecked("buchungIds", buchungIds);
    lauf.buchungIds = buchungIds.value_or(std::vector<QUuid>{});
    return gelesen;
}

void toJson(JsonWriter& w, const ZeitLauf& lauf)
{
    JsonObjectWriter o(w);
    o.write("projektId", lauf.projektId);
    o.write("projektName", lauf.projektName);
    o.writeIfPresent("aufgabeId", lauf.aufgabeId);
    o.write("abschnitte", lauf.abschnitte);
    o.write("notiz", lauf.notiz);
    o.write("fakturierbar", lauf.fakturierbar);
    o.writeIfPresent("abrechnungsartId", lauf.abrechnungsartId);
    o.writeIfPresent("zuletztGesehen", lauf.zuletztGesehen);
    // Left out when empty, which fromJson reads back as an empty list.
    if (!lauf.buchungIds.empty())
        o.write("buchungIds", lauf.buchungIds);
}

} // namespace kx
