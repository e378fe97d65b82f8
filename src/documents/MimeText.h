#pragma once

#include <QString>

#include <optional>

// The small MIME decoder behind the e-mail text of DocumentText: it takes
// apart exactly one level of multipart, decodes Base64 and quoted-printable
// bodies and encoded words in header lines, and leaves whatever does not
// decode as raw text instead of failing. Private to the documents module.
namespace kx::MimeText {

// The readable text of a whole message: the Subject, From, To and Date
// lines, an empty line and the body's text; nothing when that is empty.
std::optional<QString> emlPlaintext(const QString& raw);

// Encoded words (RFC 2047, B and Q) anywhere in a header line.
QString decodeMIMEWord(const QString& line);
QString decodeQuotedPrintable(const QString& text);
// A body decoded as its header block's transfer encoding says.
QString decodeTransferEncoding(const QString& body, const QString& header);
// One part of a multipart body: its own header block, then its body.
QString decodeMIMEPart(const QString& part);
// A parameter's value anywhere in a header block ("boundary"), quoted or not.
std::optional<QString> headerValue(const QString& header, const QString& param);

} // namespace kx::MimeText
