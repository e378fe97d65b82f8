#pragma once

#include "selftest/QuellEinheiten.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace kx::WoertlicheTexte {

// German sentences that reach the screen without tr(): handed to a widget
// call anywhere in its argument, kept in a QString first, or handed to one
// of the program's own functions that puts its argument into a label.

// The widget calls that draw their first argument as it stands.
const QStringList& elemente();

// The program's functions that draw a QString parameter, directly or through
// another such function. A call reaches one when it is made in the unit
// that defines it (a header and its source), qualified as defined
// ("Kit::textLabel("), or by a name of several words ("setFusszeile("): a
// one-word name ("zeile(") means another function in another unit.
struct Baustein {
    QString qualifier; // "Kit"; empty for a function defined by its bare name
    QString einheit;   // the path without extension
    QSet<int> stellen; // the drawn parameters, from 0
};
using Bausteine = QHash<QString, std::vector<Baustein>>; // by name

// Files by path; every file's functions count, wherever it lies.
Bausteine bausteine(const std::vector<QuellDatei>& dateien);

struct Befunde {
    // A German literal without tr() handed to a widget call or a building block:
    // "Datei.cpp:12  zeile(Ein deutscher Satz…) — ohne tr()".
    QStringList aufrufe;
    // A QString variable, or a function answering a QString, that holds a
    // German literal without tr() and is drawn in the same file:
    // "Datei.cpp:3  hinweis — QString ohne tr() (OpenAI-kompatibles Firmen-Gate…)".
    QStringList zustaende;
};

// One file's findings; `name` is the file name the lines give. "i18n:
// wörtlich" in a comment up to 220 characters before a call, a declaration
// or a building block's definition exempts it.
Befunde pruefen(const QuellDatei& datei, const QString& name, const Bausteine& bausteine);

} // namespace kx::WoertlicheTexte
