/*
 * Supplies the two fixed billing types, maps their names between stored and displayed form, and
 * carries types to and from JSON. Both name methods look up the German name by id, so a type
 * outside the base set passes its name through untouched. The selection switch is independent of
 * this and works on ids alone.
 */
#include "model/Abrechnungsart.h"

#include <QCoreApplication>

#include <algorithm>

namespace kx {

namespace {

// Stored German in every installation, as peers of any language share them.
constexpr const char* nameFakturierbar = QT_TRANSLATE_NOOP("Abrechnungsart", "fakturierbar");
constexpr const char* nameIntern = QT_TRANSLATE_NOOP("Abrechnungsart", "intern");

const char* basisName(const QUuid& id)
{
    return id == Abrechnungsart::idFakturierbar ? nameFakturierbar : id == Abrechnungsart::idIntern ? nameIntern : nullptr;
}

} // namespace

std::vector<Abrechnungsart> Abrechnungsart::basisSet()
{
    return {
        {.id = idFakturierbar, .name = QString::fromUtf8(nameFakturierbar), .fakturierbar = true, .stillgelegt = false},
        {.id = idIntern, .name = QString::fromUtf8(nameIntern), .fakturierbar = false, .stillgelegt = false},
    };
}

QString Abrechnungsart::anzeigeName() const
{
    const char* basis = basisName(id);
    return basis && name == QString::fromUtf8(basis) ? QCoreApplication::translate("Abrechnungsart", basis) : name;
}

QString Abrechnungsart::gespeicherterName(const QString& eingabe) const
{
    const char* basis = basisName(id);
    // Only the id and the input decide, not the current name: typing the translated default into a
    // renamed base type brings the German name back.
    return basis && eingabe == QCoreApplication::translate("Abrechnungsart", basis) ? QString::fromUtf8(basis) : eingabe;
}

bool auswahlUmschalten(std::vector<QUuid>& auswahl, const QUuid& artId, const std::vector<Abrechnungsart>& aktive)
{
    // Adding does not check that the type is active.
    if (std::ranges::find(auswahl, artId) == auswahl.end()) {
        auswahl.push_back(artId);
        return true;
    }
    // With ids {1, 2} selected and only 1 active, switching 1 off is refused because 2 alone
    // offers nothing, while switching 2 off succeeds.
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
