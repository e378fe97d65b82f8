/*
 * Keeps the signed-in account as one JSON file in the data folder: save() replaces it, laden()
 * reads it back and clear() removes it.
 */
#include "sync/ServerKontoStore.h"

#include "base/SafePath.h"
#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <unistd.h>

namespace kx::ServerKontoStore {

QString file(const QString& datenOrdner)
{
    return QDir(datenOrdner).filePath(QStringLiteral("server.json"));
}

std::optional<QString> save(const ServerKonto& konto, const QString& datenOrdner)
{
    if (!QDir().mkpath(datenOrdner))
        return QCoreApplication::translate("ServerKontoStore", "Ordner %1 lässt sich nicht anlegen").arg(datenOrdner);
    QString grund;
    const auto bytes = encodeJson(konto, &grund);
    // Both the encoder and the writer put their reason into grund, so one return serves either
    // failure.
    if (!bytes || !SafePath::writePrivateFileAtomically(file(datenOrdner), *bytes, &grund))
        return grund;
    return std::nullopt;
}

std::optional<QString> clear(const QString& datenOrdner)
{
    // A file that is already gone counts as cleared, so signing out twice succeeds.
    if (::unlink(QFile::encodeName(file(datenOrdner)).constData()) == 0 || errno == ENOENT)
        return std::nullopt;
    return systemFehlerText(errno);
}

std::optional<ServerKonto> laden(const QString& datenOrdner)
{
    const auto bytes = SafePath::readRegularFile(file(datenOrdner));
    if (!bytes)
        return std::nullopt;
    return decodeJson<ServerKonto>(*bytes);
}

} // namespace kx::ServerKontoStore
