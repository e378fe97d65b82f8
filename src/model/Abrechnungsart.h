#pragma once

#include "base/JsonCoding.h"

namespace kx {

// A billing type that a time booking can carry.
struct Abrechnungsart {
    // The two base types carry the same ids in every installation.
    static constexpr QUuid idFakturierbar{0xA0000000, 0x0000, 0x4000, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    static constexpr QUuid idIntern{0xA0000000, 0x0000, 0x4000, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02};

    // A new list of the two base types, "fakturierbar" first.
    static std::vector<Abrechnungsart> basisSet();

    QUuid id;
    QString name;
    bool fakturierbar = true; // unreadable means billable
    bool stillgelegt = false; // kept for old bookings, not offered for new ones

    // The name as a screen shows it: a base type whose name is still the
    // program's German one reads in the interface language; a name the team
    // gave stays as stored.
    QString anzeigeName() const;
    // What a name field holding `eingabe` stores: the base type's name as
    // anzeigeName shows it stays German, so a field left unchanged in English
    // does not rename the type for everyone.
    QString gespeicherterName(const QString& eingabe) const;

    bool operator==(const Abrechnungsart&) const = default;
};

// Switches a type in or out of a project's selection of offered types (ids in
// click order). The last entry that is still among the active types stays:
// retired or deleted ids offer nothing, so without it the project would offer
// no type. False when nothing changed.
bool auswahlUmschalten(std::vector<QUuid>& auswahl, const QUuid& artId, const std::vector<Abrechnungsart>& aktive);

bool fromJson(const JsonValue& v, Abrechnungsart& a);
void toJson(JsonWriter& w, const Abrechnungsart& a);

} // namespace kx
