#pragma once

#include "base/JsonCoding.h"
#include "base/Wirkungszeile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kx {

// The triage's answer: which of the nine areas of a project's file the
// evaluation should regenerate. A key the answer leaves out still
// regenerates status, summary and topics, never the six other areas.
struct TriageResult {
    QString begruendung;
    bool status = true;
    bool summary = true;
    bool struktur = false;
    bool governance = false;
    bool beteiligte = false;
    bool raci = false;
    bool milestones = false;
    bool risiken = false;
    bool topicsSchritte = true;

    // Every area, for a complete evaluation without asking the triage.
    static TriageResult alle();

    // The labels of the set and of the unset areas, in their fixed order.
    QStringList aktive() const;
    QStringList uebersprungen() const;
    // The report line the project keeps as its last triage (stored German).
    QString zusammenfassung(Fassung fassung = Fassung::verlauf) const;
    // The result a stored report line was written from; none for any other text.
    static std::optional<TriageResult> ausZusammenfassung(const QString& gespeichert);

    bool operator==(const TriageResult&) const = default;
};

// A key that is missing, null or of the wrong type keeps its default.
bool fromJson(const JsonValue& v, TriageResult& out);

} // namespace kx
