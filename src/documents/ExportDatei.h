#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kx::ExportDatei {

// Writes an export atomically, replacing a file of that name; the folder is
// created when missing. On failure the file is untouched and the result is
// a German sentence naming the file and the reason, fit to show the user.
std::optional<QString> schreiben(const QString& pfad, const QByteArray& inhalt);

} // namespace kx::ExportDatei
