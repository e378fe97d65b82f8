#pragma once

#include <QString>

#include <optional>

// Plain text from a file on disk, for the extracted text of a project
// document: PDF, RTF, Word (.docx) and e-mail files by their readers,
// anything else as UTF-8 text. Never throws, never writes: a damaged or
// unreadable file gives the text that could be read, or nothing.
namespace kx::DocumentText {

constexpr qsizetype maxZeichen = 50'000; // user-perceived characters

// The trimmed text, cut to maxZeichen with the marker "\n…[gekürzt]";
// nothing for an empty result. Word 97 (.doc) and Outlook (.msg) files
// have no reader and give nothing. Only a regular file is read (a FIFO
// or a device gives nothing at once), and only up to a bound; when it
// cannot be read, fehler gets the reason.
[[nodiscard]] std::optional<QString> extract(const QString& pfad, QString* fehler = nullptr);
// The same from the file's whole content already in hand (the name gives
// its type, the same bounds apply); the file is never opened.
[[nodiscard]] std::optional<QString> extract(const QString& pfad, const QByteArray& inhalt);

// The text cut to its first maxZeichen characters with the marker
// "\n…[gekürzt]"; unchanged when it is not longer.
QString gekuerzt(QStringView text);

// The readable text of a whole e-mail message (see MimeText).
std::optional<QString> emlPlaintext(const QString& raw);

} // namespace kx::DocumentText
