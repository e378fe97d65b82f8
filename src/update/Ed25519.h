#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

// Ed25519 signatures of release manifests (OpenSSL 3). Keys travel as the
// Base64 text of their 32 raw bytes, signatures as the Base64 text of their
// 64 raw bytes, as the release tools print them.
namespace kx::Ed25519 {

struct Schluesselpaar {
    QByteArray privat;   // 32 raw bytes
    QByteArray oeffentlich; // 32 raw bytes
};

// Each call fails when the signature module cannot be loaded; `fehler` then
// says why (German) and stays untouched otherwise.

// A new key pair; none when the random source fails.
[[nodiscard]] std::optional<Schluesselpaar> erzeugen(QString* fehler = nullptr);
// The public half of a private key; none for a key of the wrong length.
[[nodiscard]] std::optional<QByteArray> oeffentlichAus(const QByteArray& privat, QString* fehler = nullptr);
// The 64-byte signature of the bytes; none when the key is unusable.
[[nodiscard]] std::optional<QByteArray> unterschreiben(const QByteArray& privat, const QByteArray& daten, QString* fehler = nullptr);
// Whether the signature of the bytes verifies under the raw public key.
[[nodiscard]] bool pruefen(const QByteArray& oeffentlich, const QByteArray& signatur, const QByteArray& daten, QString* fehler = nullptr);

// Strict standard Base64 (with padding; no blanks or other characters);
// none when the text is not exactly that.
std::optional<QByteArray> base64Streng(const QString& text);

// The signature module (libcrypto, large and needed only for updates and
// the release tools), loaded on the first key or signature. The buffers
// hold schluesselLaenge and signaturLaenge bytes.
constexpr int schluesselLaenge = 32;
constexpr int signaturLaenge = 64;
constexpr char modulDatei[] = "kontorix-signatur.so";
constexpr char eintrag[] = "kx_ed25519";
struct Modul {
    bool (*erzeugen)(unsigned char* privat, unsigned char* oeffentlich);
    bool (*oeffentlichAus)(const unsigned char* privat, unsigned char* oeffentlich);
    bool (*unterschreiben)(const unsigned char* privat, const unsigned char* daten, std::size_t laenge,
                           unsigned char* signatur);
    bool (*pruefen)(const unsigned char* oeffentlich, const unsigned char* signatur, const unsigned char* daten,
                    std::size_t laenge);
};
using Eintrag = const Modul* (*)();

} // namespace kx::Ed25519
