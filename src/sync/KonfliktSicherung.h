#pragma once

#include "base/AtomicFile.h"
#include "model/Project.h"

#include <QByteArray>
#include <QString>

namespace kx {

// The backup files of the local state that lost a sync conflict, in
// konflikte/ of the data folder. They are for the user: never read back or
// deleted, nor replaced: a name already taken gets a number. Write failures
// are ignored; the location is returned all the same.
class KonfliktSicherung {
public:
    explicit KonfliktSicherung(QString datenOrdner) : m_datenOrdner(std::move(datenOrdner)) {}

    QString konfliktDir() const;

    // <praefix>-<seconds since 1970>.json holding the document text.
    // With `fehler`, why the file could not be written (empty when it was).
    QString sichereJSON(const QByteArray& json, const QString& praefix, QString* fehler = nullptr) const;
    // The same, readable by the owner only: for the user's private drafts.
    QString sicherePrivat(const QByteArray& json, const QString& praefix, QString* fehler = nullptr) const;
    // projekt-<id>-<seconds>.json holding the project as stored locally
    // (an empty file when it cannot be encoded).
    QString sichereProjekt(const Project& project, QString* fehler = nullptr) const;

private:
    QString sichereDaten(const QByteArray& daten, QString name, QString* fehler,
                         AtomicFile::Access zugriff = AtomicFile::Access::standard) const;

    QString m_datenOrdner;
};

} // namespace kx
