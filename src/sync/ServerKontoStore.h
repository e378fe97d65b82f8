#pragma once

#include "sync/ServerKonto.h"

#include <QString>

#include <optional>

namespace kx {

// server.json in the data folder: the one signed-in account. The file holds
// the bearer token, so it is owner-only (0600) from its first byte.
// Save and clear answer the German reason of a failure, none on success.
namespace ServerKontoStore {

QString file(const QString& datenOrdner);

[[nodiscard]] std::optional<QString> save(const ServerKonto& konto, const QString& datenOrdner);
[[nodiscard]] std::optional<QString> clear(const QString& datenOrdner);

// The account in the file; none when the file is missing, unreadable or
// does not decode (the file is left as it is).
std::optional<ServerKonto> laden(const QString& datenOrdner);

} // namespace ServerKontoStore

} // namespace kx
