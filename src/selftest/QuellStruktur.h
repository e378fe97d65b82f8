#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kx::QuellStruktur {

// What the developer scans read from a masked C++ text (QuellText::maske):
// function definitions, connect calls and emitted signals, by position.

using Bereich = std::pair<qsizetype, qsizetype>; // [first, second)

// A function with a body: "name(params) qualifiers {", with a trailing
// return type or a constructor's initialiser list allowed before the "{".
struct Definition {
    QString name;       // the last part of a qualified name
    QStringList teile;  // "X", "X" for X::X
    qsizetype anfang;   // of the name
    qsizetype rumpfAuf; // its "{"
    qsizetype rumpfZu;  // its "}"
};

// The definitions of a text in text order; a body is skipped whole, so the
// lambdas inside belong to the function that holds them.
std::vector<Definition> definitionen(const QString& maske);

// One connect(...): the signal handed over as "&Type::signal", and what
// handles it: member functions handed over ("&Type::slot") and lambdas.
struct Verbindung {
    qsizetype anfang;  // of "connect"
    qsizetype auf, zu; // its brackets
    QString signal;    // empty when not written as "&Type::name"
    QStringList empfaenger;
    std::vector<Bereich> lambdas; // the braces of each lambda body
};

std::vector<Verbindung> verbindungen(const QString& maske, qsizetype von = 0, qsizetype bis = -1);

// Signals emitted ("Q_EMIT name(" or "emit name("), by position.
std::vector<std::pair<QString, qsizetype>> emittiert(const QString& maske);

} // namespace kx::QuellStruktur
