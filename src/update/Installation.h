#pragma once

#include <QString>

#include <optional>

namespace kx {

// Where the program is installed. An updatable installation is a
// self-contained program folder (bin/kontorix and kontorix-paket.json at its
// root) inside an install root that the user can write, with the link
// "current" in that root pointing at the program folder:
//
//   ~/.local/opt/kontorix/current -> 0.2.0.343
//   ~/.local/opt/kontorix/0.2.0.343/{kontorix-paket.json, bin/kontorix, ...}
//
// Anything else (a build tree, a system package) is not updated in place.
struct Installation {
    QString wurzel;   // the install root, holding "current"
    QString programm; // the program folder "current" points at

    bool operator==(const Installation&) const = default;

    static inline const QString paketDatei = QStringLiteral("kontorix-paket.json");
    static inline const QString linkName = QStringLiteral("current");
    // The launcher inside a program folder.
    static inline const QString starter = QStringLiteral("bin/kontorix");

    // The installation of the program at that executable path; none unless
    // the layout above holds.
    static std::optional<Installation> von(const QString& programmDatei);
    // The installation of the running program.
    static std::optional<Installation> laufende();

    // The folder of the running program: the one of the executable's folder
    // and its parent that holds kontorix-paket.json, else the executable's folder.
    static QString programmOrdner(const QString& programmDatei);
    static QString laufenderProgrammOrdner();
    // The path of the running program's executable.
    static QString laufendeDatei();

    // The "kennung" member of a program folder's kontorix-paket.json; none
    // when the file is missing, unreadable or has no text there.
    static std::optional<QString> kennung(const QString& programmOrdner);

    // The start time of a process (clock ticks after boot, from /proc), so a
    // reused process id is told apart from the process waited for.
    static std::optional<qint64> startzeit(qint64 pid);
};

} // namespace kx
