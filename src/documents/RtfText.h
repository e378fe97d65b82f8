#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kx::RtfText {

// The plain text of an RTF document: paragraphs and line breaks as line
// feeds, cells and tabs as tabs, \'hh in Windows-1252, \uN with its
// fallback characters skipped, and the groups that hold no body text (font
// and colour tables, style sheet, document info, pictures, objects, headers,
// footers, every "\*" destination) left out. Nothing unless the bytes begin
// with "{\rtf".
std::optional<QString> text(const QByteArray& rtf);

} // namespace kx::RtfText
