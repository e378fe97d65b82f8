#include "update/Ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace kx::Ed25519 {

namespace {

constexpr int schluesselLaenge = 32;
constexpr int signaturLaenge = 64;

struct KeyFrei {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFrei {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct GenFrei {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFrei>;
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFrei>;

const unsigned char* roh(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

Key privaterSchluessel(const QByteArray& privat)
{
    if (privat.size() != schluesselLaenge)
        return nullptr;
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, roh(privat), size_t(privat.size())));
}

std::optional<QByteArray> rohOeffentlich(EVP_PKEY* key)
{
    QByteArray out(schluesselLaenge, '\0');
    size_t laenge = size_t(out.size());
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(out.data()), &laenge) != 1
        || laenge != size_t(schluesselLaenge))
        return std::nullopt;
    return out;
}

} // namespace

std::optional<Schluesselpaar> erzeugen()
{
    std::unique_ptr<EVP_PKEY_CTX, GenFrei> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* neu = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &neu) != 1)
        return std::nullopt;
    const Key key(neu);
    Schluesselpaar paar;
    paar.privat = QByteArray(schluesselLaenge, '\0');
    size_t laenge = size_t(paar.privat.size());
    if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(paar.privat.data()), &laenge) != 1
        || laenge != size_t(schluesselLaenge))
        return std::nullopt;
    const auto oeffentlich = rohOeffentlich(key.get());
    if (!oeffentlich)
        return std::nullopt;
    paar.oeffentlich = *oeffentlich;
    return paar;
}

std::optional<QByteArray> oeffentlichAus(const QByteArray& privat)
{
    const Key key = privaterSchluessel(privat);
    if (!key)
        return std::nullopt;
    return rohOeffentlich(key.get());
}

std::optional<QByteArray> unterschreiben(const QByteArray& privat, const QByteArray& daten)
{
    const Key key = privaterSchluessel(privat);
    const Ctx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return std::nullopt;
    QByteArray signatur(signaturLaenge, '\0');
    size_t laenge = size_t(signatur.size());
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signatur.data()), &laenge, roh(daten),
                       size_t(daten.size()))
            != 1
        || laenge != size_t(signaturLaenge))
        return std::nullopt;
    return signatur;
}

bool pruefen(const QByteArray& oeffentlich, const QByteArray& signatur, const QByteArray& daten)
{
    if (oeffentlich.size() != schluesselLaenge || signatur.size() != signaturLaenge)
        return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, roh(oeffentlich), size_t(oeffentlich.size())));
    const Ctx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), roh(signatur), size_t(signatur.size()), roh(daten), size_t(daten.size())) == 1;
}

std::optional<QByteArray> base64Streng(const QString& text)
{
    for (const QChar c : text) {
        const bool erlaubt = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || c == u'+' || c == u'/' || c == u'=';
        if (!erlaubt)
            return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Only the canonical form: the text must be what its bytes encode to.
    if (decoded.decoded.toBase64() != text.toLatin1())
        return std::nullopt;
    return decoded.decoded;
}

} // namespace kx::Ed25519
