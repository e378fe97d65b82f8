#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 signatures of release manifests (OpenSSL 3). Keys travel as the
// Base64 text of their 32 raw bytes, signatures as the Base64 text of their
// 64 raw bytes, as the release tools print them.
namespace kx::Ed25519 {

struct Schluesselpaar {
    QByteArray privat;   // 32 raw bytes
    QByteArray oeffentlich; // 32 raw bytes
};

// A new key pair; none when the random source fails.
std::optional<Schluesselpaar> erzeugen();
// The public half of a private key; none for a key of the wrong length.
std::optional<QByteArray> oeffentlichAus(const QByteArray& privat);
// The 64-byte signature of the bytes; none when the key is unusable.
std::optional<QByteArray> unterschreiben(const QByteArray& privat, const QByteArray& daten);
// Whether the signature of the bytes verifies under the raw public key.
bool pruefen(const QByteArray& oeffentlich, const QByteArray& signatur, const QByteArray& daten);

// Strict standard Base64 (with padding; no blanks or other characters);
// none when the text is not exactly that.
std::optional<QByteArray> base64Streng(const QString& text);

} // namespace kx::Ed25519
