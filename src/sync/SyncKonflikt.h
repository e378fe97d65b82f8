#pragma once

#include "base/Date.h"
#include "model/Project.h"

#include <QString>
#include <QUuid>

#include <variant>

namespace kx {

// One open sync conflict: a write of the user's state was refused as
// outdated, the server's state won, and the local state waits in a backup
// file (and here) for the user's decision. Held in memory only.
struct SyncKonflikt {
    // What the conflict concerns, with the local state that keep-mine writes back:
    // a project, or the people-pool document text.
    struct Mitarbeiter {
        QByteArray json;
        bool operator==(const Mitarbeiter&) const = default;
    };
    using Gegenstand = std::variant<Project, Mitarbeiter>;

    QUuid id;
    QString projektId;      // empty for the people pool
    QString name;           // the project's name, or "Mitarbeiter-Pool"
    Gegenstand gegenstand;
    qint64 serverVersion = 0; // the server version that won
    QString gesichertePfad;   // the backup file
    Date zeit;

    bool istMitarbeiter() const { return std::holds_alternative<Mitarbeiter>(gegenstand); }

    bool operator==(const SyncKonflikt&) const = default;
};

} // namespace kx
