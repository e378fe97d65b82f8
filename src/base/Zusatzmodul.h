#pragma once

#include <QString>

namespace kx {

// A part of the program built as a shared module of its own, loaded on its
// first use, so that the large libraries it needs (speech recognition, PDF)
// stay out of the start. A module lies in the folder of the running
// executable and is looked for only there, by the kernel's path of the
// executable: never in a folder named by the environment or the current one.
class Zusatzmodul {
public:
    // The entry function `symbol` of the module file `datei` (a name, no
    // folder). The module is loaded once and stays loaded. Nothing when it
    // cannot be loaded or lacks the function; `fehler` then says why (German).
    static void* funktion(const QString& datei, const char* symbol, QString* fehler);

    // Whether the module file `datei` has been loaded.
    static bool geladen(const QString& datei);

    // The folder modules are loaded from.
    static QString ordner();
};

} // namespace kx
