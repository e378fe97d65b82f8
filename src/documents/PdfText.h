#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kx::PdfText {

// The text of every page of a PDF file's bytes, pages separated by line
// feeds. Nothing when the file does not open, is locked or holds no text.
std::optional<QString> text(const QByteArray& pdf);

} // namespace kx::PdfText
