/*
 * Reads the gate analysis answer from JSON and maps its entry numbers back to task ids. Gates and
 * missing items chain their reads with &&, so the first unreadable value rejects that whole entry,
 * while the outer result fails only when it is no object.
 */
#include "model/GateAnalyseResult.h"

namespace kx {

namespace {

// A list inside an entry: absent when missing or null, its unreadable
// elements dropped; anything but an array makes the entry unreadable.
template<class T> bool listeLesen(const JsonRecord& r, std::string_view key, std::optional<std::vector<T>>& field)
{
    const JsonValue v = r.value(key);
    // Cleared first, so a reused object does not keep an old list when the key is absent.
    field.reset();
    if (v.isMissing() || v.isNull())
        return true;
    if (!v.isArray())
        return false;
    field = JsonCodec<std::vector<T>>::readSkipping(v);
    return true;
}

} // namespace

std::map<qint64, QUuid> GateAnalyseStand::quellen() const
{
    std::map<qint64, QUuid> result;
    // If an index occurs twice, emplace keeps the first entry's id.
    for (const GateAnalyseEintrag& e : offene)
        result.emplace(e.index, e.eintrag.id);
    return result;
}

bool fromJson(const JsonValue& v, GateFehlend& out)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("art", out.art) && r.readChecked("titel", out.titel)
        && r.readChecked("datum", out.datum);
}

bool fromJson(const JsonValue& v, GateEntry& out)
{
    JsonRecord r(v);
    // If items is not an array, kriterien has already been filled: after a false return out may be
    // partly set and must not be used.
    return r.isObject() && r.readChecked("nummer", out.nummer) && r.readChecked("name", out.name)
        && r.readChecked("zweck", out.zweck) && r.readChecked("zieldatum", out.zieldatum)
        && listeLesen(r, "kriterien", out.kriterien) && listeLesen(r, "items", out.items)
        && listeLesen(r, "fehlend", out.fehlend);
}

bool fromJson(const JsonValue& v, GateAnalyseResult& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("gates", out.gates);
    r.read("ohne_gate", out.ohneGate);
    return true;
}

} // namespace kx
