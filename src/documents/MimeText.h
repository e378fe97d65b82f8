#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <stop_token>

// The small MIME decoder behind the e-mail text of DocumentText: it takes
// apart exactly one level of multipart, decodes Base64 and quoted-printable
// bodies and encoded words in header lines, and leaves whatever does not
// decode as raw text instead of failing. The byte-level decoders below are
// shared with the mail reader (MailLeser), which honours charsets. Private
// to the documents module.
namespace kx::MimeText {

// Header lines longer than this are cut before their encoded words are
// decoded; real ones stay below 1000 characters, and the cut keeps a
// crafted line from making the decoding slow.
constexpr qsizetype maxKopfzeile = 64 * 1024;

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

// Byte-level pieces, for text that is still bytes.
// Quoted-printable: soft line breaks ("=" before a line feed) go, "=XX"
// becomes its byte, every other byte stays.
QByteArray quotedPrintableBytes(QByteArrayView text);
// Standard Base64 with white space ignored; nothing when another character
// is in the way.
std::optional<QByteArray> base64Bytes(QByteArrayView text);
// The bytes in the named charset (any name the system's converters know,
// case ignored); UTF-8 when that fails or no charset is named, else
// ISO-8859-1, which takes any bytes.
QString decodeCharset(QByteArrayView bytes, QStringView charset);
// A header value with its encoded words decoded as RFC 2047 says: each in
// its own charset, and white space between two adjacent words dropped.
// Decoded text is not scanned again. Control characters are dropped (the
// tab stays), so that the text stays one line. Once `halt` is stopped the
// rest of the value is left out.
QString decodeHeader(const QString& value, const std::stop_token& halt = {});

} // namespace kx::MimeText
