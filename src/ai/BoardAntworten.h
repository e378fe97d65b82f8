#pragma once

#include "base/JsonCoding.h"
#include "model/ConsolidateResult.h"
#include "model/RaciKonsolidierung.h"

#include <QString>

#include <optional>
#include <vector>

namespace kx {

// The answers of the board and staffing tasks of the LLM client, read from
// the model's JSON only. Every entry field is optional; a list entry holding
// a value of the wrong type is dropped on its own, the rest of its list stays.

// Staffing orchestration: an assessment, assignments of pool tasks (by their
// number in the pool as sent) to team members, and measures.
struct OrchestrierungResult {
    struct Zuweisung {
        std::optional<qint64> nummer;
        std::optional<QString> person;
        std::optional<QString> begruendung;

        bool operator==(const Zuweisung&) const = default;
    };

    QString einschaetzung;
    std::vector<Zuweisung> zuweisungen;
    std::vector<QString> massnahmen;

    bool operator==(const OrchestrierungResult&) const = default;
};

// One colloquial progress report, classified. Read field by field: a value
// of the wrong type (a number as text, 1e400, a fractional position) is
// absent and the other fields are kept.
struct RueckmeldungKlassifikation {
    std::optional<QString> typ; // "erledigt", "verzoegerung", "thema" as asked; not checked
    std::optional<double> restaufwandPt;
    std::optional<qint64> abhaengigVonNummer;
    std::optional<QString> zusammenfassung;

    bool operator==(const RueckmeldungKlassifikation&) const = default;
};

// Findings of the backlog check; numbers are positions in the open list as sent.
struct HygieneErgebnis {
    struct Duplikat {
        std::optional<qint64> a; // stays
        std::optional<qint64> b; // goes into a
        std::optional<qint64> score;
        std::optional<QString> begruendung;

        bool operator==(const Duplikat&) const = default;
    };
    struct Fund {
        std::optional<qint64> nummer;
        std::optional<QString> begruendung;

        bool operator==(const Fund&) const = default;
    };

    std::vector<Duplikat> duplikate;
    std::vector<Fund> bereitsErledigt;
    std::vector<Fund> vermutlichErledigt;
    std::vector<Fund> verwaiste;

    bool operator==(const HygieneErgebnis&) const = default;
};

bool fromJson(const JsonValue& v, ConsolidateEntry& e);
bool fromJson(const JsonValue& v, ConsolidateResult& r);
bool fromJson(const JsonValue& v, OrchestrierungResult::Zuweisung& z);
bool fromJson(const JsonValue& v, OrchestrierungResult& r);
bool fromJson(const JsonValue& v, RueckmeldungKlassifikation& k);
bool fromJson(const JsonValue& v, RaciKonsolidierung::Zeile& z);
bool fromJson(const JsonValue& v, RaciKonsolidierung::Entfernt& e);
bool fromJson(const JsonValue& v, RaciKonsolidierung& r);
bool fromJson(const JsonValue& v, HygieneErgebnis::Duplikat& d);
bool fromJson(const JsonValue& v, HygieneErgebnis::Fund& f);
bool fromJson(const JsonValue& v, HygieneErgebnis& r);

} // namespace kx
