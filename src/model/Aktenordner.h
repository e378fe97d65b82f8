#pragma once

#include "base/JsonCoding.h"
#include "model/DokumentArt.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One folder of a project's file plan. The tree exists only through
// `elternId`; nothing here checks that the parent exists or that the links
// are free of cycles (Aktenbaum copes with both).
struct Aktenordner {
    QUuid id;
    QString name;
    std::optional<QUuid> elternId; // none: top level
    qint64 sortierung = 0;            // position among siblings, lower first
    QString eigenesZeichen;        // a code set by the user; empty: computed
    std::optional<DokumentArt> zielFuer; // the kind this folder is the filing target for

    bool operator==(const Aktenordner&) const = default;
};

bool fromJson(const JsonValue& v, Aktenordner& o);
void toJson(JsonWriter& w, const Aktenordner& o);

} // namespace kx
