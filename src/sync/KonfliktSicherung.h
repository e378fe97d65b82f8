#pragma once

#include "base/AtomicFile.h"
#include "model/Project.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace kx {

// The backup files of the local state that lost a sync conflict, in
// konflikte/ of the data folder. They are for the user: never read back or
// deleted, nor replaced: a name already taken gets a number. A backup that
// could not be written says why, and its caller then replaces nothing: the
// local state stays until a backup of it exists.
class KonfliktSicherung {
    Q_DECLARE_TR_FUNCTIONS(KonfliktSicherung)
public:
    // Where a backup went, or why it could not be written.
    struct [[nodiscard]] Ergebnis {
        QString datei;  // the file written; empty when nothing was
        QString fehler; // the German reason of a failure; empty on success
        bool gelungen() const { return fehler.isEmpty(); }
    };

    explicit KonfliktSicherung(QString datenOrdner) : m_datenOrdner(std::move(datenOrdner)) {}

    QString konfliktDir() const;

    // <praefix>-<seconds since 1970>.json holding the document text.
    Ergebnis sichereJSON(const QByteArray& json, const QString& praefix) const;
    // The same, readable by the owner only: for the user's private drafts.
    Ergebnis sicherePrivat(const QByteArray& json, const QString& praefix) const;
    // projekt-<id>-<seconds>.json holding the project as stored locally; a
    // project that cannot be encoded is a failure and leaves no file.
    Ergebnis sichereProjekt(const Project& project) const;

private:
    Ergebnis sichereDaten(const QByteArray& daten, QString name,
                          AtomicFile::Access zugriff = AtomicFile::Access::standard) const;

    QString m_datenOrdner;
};

} // namespace kx
