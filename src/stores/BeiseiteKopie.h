#pragma once

#include "base/AtomicFile.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace kx {

// The copies a damaged store file leaves beside itself:
// "<stem>.beschaedigt-<seconds>.json", or "-2" … "-9" after the seconds
// where that name is taken. A damaged file that stays in its place is found
// again at every start; its content is copied once, and every later start
// names the copy that holds it already, so starts never fill the disk.
//
// Only names of that form count as copies, and only regular files under
// them (never a link, a FIFO or a folder): a user's other files are neither
// read nor touched. Copy and comparison read in pieces and end soon once a
// stop is asked for, leaving no part of a copy behind.
class BeiseiteKopie {
public:
    struct Ergebnis {
        std::optional<QString> name; // the copy's name in the folder; none when there is none
        QString grund;               // without a copy and without a stop: the German reason
        bool angehalten = false;     // a stop came first: no copy, nothing of one left
    };

    BeiseiteKopie(QString folder, const QString& fileName, AtomicFile::Access access);

    // A copy of the open regular file `quelle`, read from its start: one of
    // the copies there that holds the same bytes (the same size, then every
    // byte compared), else a new one.
    [[nodiscard]] Ergebnis behalten(int quelle, std::stop_token halt) const;

    // The name a new copy takes at this moment, by the Clock; none when
    // every name of this second is taken.
    std::optional<QString> freierName() const;

    // True for a name this class gives the copies of the file.
    bool istKopieName(const QString& name) const;

private:
    std::optional<QString> gleicheKopie(int quelle, qint64 groesse, std::stop_token halt, bool* angehalten) const;
    Ergebnis kopieren(int quelle, qint64 groesse, std::stop_token halt) const;
    QString pfad(const QString& name) const;

    QString m_folder;
    QString m_stem;
    AtomicFile::Access m_access;
};

} // namespace kx
