#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <stop_token>

// The byte decoders of a mail body, fed piece by piece so that a reader can
// stop between two pieces. Whatever the pieces, the result is the one the
// whole body gives: an escape, a Base64 quad or a character split by a
// piece border is held back until its rest arrives.
namespace kx::MimeStrom {

// Bodies are converted in pieces of this size.
constexpr qsizetype stueck = qsizetype(256) << 10;

// Quoted-printable: soft line breaks ("=" before a line feed) go, "=XX"
// becomes its byte, every other byte stays.
class QuotedPrintable {
public:
    void weiter(QByteArrayView teil, QByteArray& out);
    void schluss(QByteArray& out);

private:
    void dekodieren(char c, QByteArray& out);

    bool m_gleichVorZeile = false; // a "=" that a line feed would make a soft break
    int m_stand = 0;               // 1 after an escape's "=", 2 after its first digit
    char m_ziffer = 0;
};

// Standard Base64 with white space ignored; false once another character
// or a misplaced "=" makes the whole text no Base64.
class Base64 {
public:
    bool weiter(QByteArrayView teil, QByteArray& out);
    bool schluss(QByteArray& out);

private:
    QByteArray m_offen; // without white space, not yet decoded
};

// The bytes in the named charset (any name the system's converters know,
// case ignored); UTF-8 when that fails or no charset is named, else
// ISO-8859-1, which takes any bytes. Nothing once `halt` is requested.
std::optional<QString> text(QByteArrayView bytes, QStringView charset, const std::stop_token& halt = {});

} // namespace kx::MimeStrom
