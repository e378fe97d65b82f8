#pragma once

#include "base/JsonCoding.h"
#include "model/ProjektDokument.h"

namespace kx {

// One booking of worked hours, on a task or in the project's time inbox.
// The billable flag and the billing type are kept independently; the editors
// keep them in step.
struct Taetigkeit {
    QUuid id;
    Date datum; // the day worked; reading default: now
    double stunden = 0.0; // decimal hours, not person-days
    QString notiz;
    std::optional<QUuid> personId; // pool person
    bool fakturierbar = true;
    std::optional<QUuid> abrechnungsartId; // pool billing type
    std::vector<ProjektDokument> dokumente;
    Date erstelltAm; // reading default: now

    bool operator==(const Taetigkeit&) const = default;
};

bool fromJson(const JsonValue& v, Taetigkeit& t);
void toJson(JsonWriter& w, const Taetigkeit& t);

} // namespace kx
