#pragma once

#include <QString>

#include <optional>

namespace kx::PdfText {

// The text of every page of a PDF file, pages separated by line feeds.
// Nothing when the file does not open, is locked or holds no text.
std::optional<QString> text(const QString& pfad);

} // namespace kx::PdfText
