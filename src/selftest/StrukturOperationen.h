#pragma once

#include "selftest/QuellEinheiten.h"

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace kx::StrukturOperationen {

// A function of the model layer that takes a structure decision: one of the
// decisions in its body, or a call of another such function, however deep.
// A screen calling it decides as much as one writing the decision itself.
struct Operation {
    QString name;       // "gateEntfernen"
    QString qualifier;  // "Board"; empty for a function defined by its bare name
    QString text;       // as the report prints it: "Board::gateEntfernen("
    bool eindeutig = false; // a bare or member call by the name is enough (below)
};

// The operations defined in `modell` that other units can call, sorted by
// text. A call counts when it is qualified as defined ("Board::gateEntfernen("),
// made in the defining unit, or made unqualified by a name of several words
// ("laeufe().gateAnalyse("); a one-word name ("stop(", "clear(") may be a
// library's, so only the first two count for it. Functions in an anonymous
// namespace pass a decision on within their unit only. Comments and literals
// are not read.
std::vector<Operation> finden(const std::vector<const QuellEinheit*>& modell,
                              const std::vector<QRegularExpression>& entscheidungen);

// The operations a text calls, in the order of `operationen`.
QStringList aufgerufen(const QString& text, const std::vector<Operation>& operationen);

} // namespace kx::StrukturOperationen
