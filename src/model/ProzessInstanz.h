#pragma once

#include "base/JsonCoding.h"
#include "model/ProzessKategorie.h"
#include "model/ProzessPunkt.h"
#include "model/Prozessvorlage.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// A running checklist of a project: an independent copy of a template, so
// later changes to the template never reach it.
struct ProzessInstanz {
    QUuid id;
    std::optional<QUuid> vorlageId;
    QString name;
    ProzessKategorie kategorie = ProzessKategorie::sonstiges;
    Date gestartetAm;
    bool abgeschlossen = false; // set by the user, not derived from the points
    std::vector<ProzessPunkt> punkte;

    bool operator==(const ProzessInstanz&) const = default;

    // A new run of the template started at `start`. A step's due offset is
    // added in calendar days of the local time zone, so the wall-clock time
    // stays the same across a daylight-saving change.
    static ProzessInstanz aus(const Prozessvorlage& vorlage, const Date& start);

    int erledigteAnzahl() const; // done points, optional ones included
    int pflichtOffen() const;    // mandatory points not done
    // Share of done points over the mandatory ones; over all points when no
    // point is mandatory; 0 without points.
    double fortschritt() const;
};

bool fromJson(const JsonValue& v, ProzessInstanz& p);
void toJson(JsonWriter& w, const ProzessInstanz& p);

} // namespace kx
