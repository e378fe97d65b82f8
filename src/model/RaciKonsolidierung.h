#pragma once

#include "model/RACIEintrag.h"

#include <QString>

#include <optional>
#include <vector>

namespace kx {

// A leaner RACI matrix as the LLM proposes it; numbers are positions in the
// project's raci list as sent, counted from 0. Every field may be missing.
// Held in the model so that applying it needs nothing of the LLM client.
struct RaciKonsolidierung {
    struct Zeile {
        std::optional<QString> aufgabe;
        std::optional<QString> responsible;
        std::optional<QString> accountable;
        std::optional<QString> consulted;
        std::optional<QString> informed;
        std::optional<std::vector<qint64>> quellen;

        // A row becomes part of the matrix only with a deliverable that is
        // not blank (blanks and tabs; line breaks count as text).
        bool brauchbar() const;
        bool operator==(const Zeile&) const = default;
    };
    struct Entfernt {
        std::optional<qint64> nummer;
        std::optional<QString> grund;

        bool operator==(const Entfernt&) const = default;
    };

    std::vector<Zeile> zeilen;
    std::vector<Entfernt> entfernt;

    // Whether confirming would put at least one row into the matrix.
    bool hatBrauchbareZeile() const;

    // The matrix after confirming. `gesendet` is the matrix as it was sent,
    // `aktuell` the one the project holds now. The usable proposed rows come
    // first, in their order, with new ids, the deliverable trimmed and the
    // roles as proposed. A current row is replaced only when it is a sent row
    // that a usable proposed row names among its sources or that the dropped
    // list names; every other current row (one no answer speaks of, one
    // added after the request) follows in its current order, so an answer
    // never loses a row it did not account for. A current row is the sent
    // row with its id, else the first not yet matched sent row of equal
    // content (a re-read gives rows fresh ids).
    std::vector<RACIEintrag> matrixNachBestaetigung(const std::vector<RACIEintrag>& aktuell,
                                                   const std::vector<RACIEintrag>& gesendet) const;

    bool operator==(const RaciKonsolidierung&) const = default;
};

} // namespace kx
