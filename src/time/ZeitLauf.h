#pragma once

#include "model/Abrechnungsart.h"
#include "model/Taetigkeit.h"
#include "time/Zeitlogik.h"

#include <optional>
#include <vector>

namespace kx {

// The one run of the timer, as kept in zeitlauf.json. Read strictly: a
// missing required key or a value of the wrong type makes the file unreadable.
struct ZeitLauf {
    QString projektId;
    QString projektName;
    std::optional<QUuid> aufgabeId; // none: the project's time inbox
    std::vector<Zeitlogik::Abschnitt> abschnitte;
    QString notiz;
    bool fakturierbar = true;
    std::optional<QUuid> abrechnungsartId;
    std::optional<Date> zuletztGesehen; // the last moment the running timer was seen alive
    // Ids of the entries a stop is booking, recorded before the booking is
    // written, so that a restart can tell whether the booking landed.
    std::vector<QUuid> buchungIds;

    bool operator==(const ZeitLauf&) const = default;

    // The last segment is closed; a run without segments is not paused.
    bool pausiert() const;
    // The first segment's start; jetzt when there is none.
    Date start(Date jetzt) const;

    // Choosing a billing type brings its billable flag along; flipping the
    // flag by hand drops the type, so name and flag never contradict.
    void waehleAbrechnungsart(const Abrechnungsart& art);
    void setzeFakturierbar(bool wert);

    // The entries that book the run: one per day with more than 0 hours, each
    // with a new id and the run's note and billing.
    std::vector<Taetigkeit> eintraege(const std::vector<Zeitlogik::Tagesanteil>& tage,
                                      const std::optional<QUuid>& personId, Date erstelltAm) const;
};

bool fromJson(const JsonValue& v, ZeitLauf& lauf);
void toJson(JsonWriter& w, const ZeitLauf& lauf);

} // namespace kx
