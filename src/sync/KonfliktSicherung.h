#pragma once

#include "model/Project.h"

#include <QByteArray>
#include <QString>

namespace kx {

// The backup files of the local state that lost a sync conflict, in
// konflikte/ of the data folder. They are for the user: never read back or
// deleted. Write failures are ignored; the location is returned all the same.
class KonfliktSicherung {
public:
    explicit KonfliktSicherung(QString datenOrdner) : m_datenOrdner(std::move(datenOrdner)) {}

    QString konfliktDir() const;

    // <praefix>-<seconds since 1970>.json holding the document text.
    QString sichereJSON(const QByteArray& json, const QString& praefix) const;
    // projekt-<id>-<seconds>.json holding the project as stored locally
    // (an empty file when it cannot be encoded).
    QString sichereProjekt(const Project& project) const;

private:
    QString sichereDaten(const QByteArray& daten, QString name) const;

    QString m_datenOrdner;
};

} // namespace kx
