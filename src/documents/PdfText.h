#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kx::PdfText {

// The text of every page of a PDF file's bytes, pages separated by line
// feeds. Nothing when the file does not open, is locked or holds no text,
// or when the PDF module cannot be loaded: `fehler` then says why.
[[nodiscard]] std::optional<QString> text(const QByteArray& pdf, QString* fehler = nullptr);

// The PDF module (poppler and its image and crypto libraries), loaded on
// the first PDF read. Its entry fills `text` with the pages' text and
// says whether the file opened.
constexpr char modulDatei[] = "kontorix-pdf.so";
constexpr char eintrag[] = "kx_pdf_text";
using Lesen = bool (*)(const char* daten, int laenge, QString* text);

} // namespace kx::PdfText
