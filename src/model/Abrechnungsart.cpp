#include "model/Abrechnungsart.h"

#include <algorithm>

namespace kx {

std::vector<Abrechnungsart> Abrechnungsart::basisSet()
{
    return {
        {.id = idFakturierbar, .name = QStringLiteral("fakturierbar"), .fakturierbar = true, .stillgelegt = false},
        {.id = idIntern, .name = QStringLiteral("intern"), .fakturierbar = false, .stillgelegt = false},
    };
}

bool auswahlUmschalten(std::vector<QUuid>& auswahl, const QUuid& artId, const std::vector<Abrechnungsart>& aktive)
{
    if (std::ranges::find(auswahl, artId) == auswahl.end()) {
        auswahl.push_back(artId);
        return true;
    }
    const auto bleibtAktiv = [&](const QUuid& id) {
        return id != artId && std::ranges::find(aktive, id, &Abrechnungsart::id) != aktive.end();
    };
    if (std::ranges::none_of(auswahl, bleibtAktiv))
        return false;
    std::erase(auswahl, artId);
    return true;
}

bool fromJson(const JsonValue& v, Abrechnungsart& a)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", a.id);
    r.read("name", a.name);
    r.read("fakturierbar", a.fakturierbar);
    r.read("stillgelegt", a.stillgelegt);
    return true;
}

void toJson(JsonWriter& w, const Abrechnungsart& a)
{
    JsonObjectWriter o(w);
    o.write("id", a.id);
    o.write("name", a.name);
    o.write("fakturierbar", a.fakturierbar);
    o.write("stillgelegt", a.stillgelegt);
}

} // namespace kx
