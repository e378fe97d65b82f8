#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kx {

// The source tree as the developer scans read it: every .cpp and .h below a
// folder (symbolic links are not followed), a header and its source file of
// one base name in one folder making one unit named by its path without
// extension ("ui/board/GateLeiste"). Units are sorted by name; a file that
// cannot be read or is not UTF-8 is left out.
struct QuellDatei {
    QString pfad; // relative to the folder, with extension: "ui/board/GateLeiste.cpp"
    QString text;
};

struct QuellEinheit {
    QString name;
    std::vector<QuellDatei> dateien; // header first

    // The texts of the unit's files, joined by a line feed.
    QString text() const;
};

namespace QuellEinheiten {

// None when the folder cannot be listed.
std::optional<std::vector<QuellEinheit>> lesen(const QString& ordner);

// The unit's name padded with blanks to 26 characters; a longer name whole
// and one blank, where a cut would make paths ambiguous.
QString spalte(const QString& name);

} // namespace QuellEinheiten
} // namespace kx
