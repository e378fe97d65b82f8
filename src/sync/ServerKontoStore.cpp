#include "sync/ServerKontoStore.h"

#include "base/SafePath.h"

#include <QDir>
#include <QFile>

namespace kx::ServerKontoStore {

QString file(const QString& datenOrdner)
{
    return QDir(datenOrdner).filePath(QStringLiteral("server.json"));
}

void save(const ServerKonto& konto, const QString& datenOrdner)
{
    QDir().mkpath(datenOrdner);
    const auto bytes = encodeJson(konto);
    if (!bytes)
        return;
    SafePath::writePrivateFileAtomically(file(datenOrdner), *bytes);
}

void clear(const QString& datenOrdner)
{
    QFile::remove(file(datenOrdner));
}

std::optional<ServerKonto> laden(const QString& datenOrdner)
{
    const auto bytes = SafePath::readRegularFile(file(datenOrdner));
    if (!bytes)
        return std::nullopt;
    return decodeJson<ServerKonto>(*bytes);
}

} // namespace kx::ServerKontoStore
