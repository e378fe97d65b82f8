#pragma once

#include "base/JsonCoding.h"
#include "model/ProzessKategorie.h"
#include "model/ProzessSchritt.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace kx {

// A reusable checklist of the tenant's process library.
struct Prozessvorlage {
    QUuid id;
    QString name;
    ProzessKategorie kategorie = ProzessKategorie::sonstiges;
    QString beschreibung;
    std::vector<ProzessSchritt> schritte;
    qint64 nummer = 0; // 0: not numbered yet; the people pool numbers on saving

    bool operator==(const Prozessvorlage&) const = default;

    // The four built-in templates, with new ids on every call: a built-in is
    // recognised by its name only.
    static std::vector<Prozessvorlage> standardvorlagen();
};

bool fromJson(const JsonValue& v, Prozessvorlage& p);
void toJson(JsonWriter& w, const Prozessvorlage& p);

} // namespace kx
