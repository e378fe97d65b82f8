// The signature module: OpenSSL's Ed25519 behind Ed25519.h. Built as a shared
// module of its own, so that libcrypto is loaded on the first key or signature.
#include "update/Ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace {

using kx::Ed25519::schluesselLaenge;
using kx::Ed25519::signaturLaenge;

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

// The length goes in as the size of the buffer and comes back as the number of bytes written, so
// the buffer must hold schluesselLaenge bytes. A key of another length counts as a failure.
bool rohOeffentlich(EVP_PKEY* key, unsigned char* oeffentlich)
{
    size_t laenge = schluesselLaenge;
    return EVP_PKEY_get_raw_public_key(key, oeffentlich, &laenge) == 1 && laenge == size_t(schluesselLaenge);
}

Key privaterSchluessel(const unsigned char* privat)
{
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privat, schluesselLaenge));
}

bool erzeugen(unsigned char* privat, unsigned char* oeffentlich)
{
    std::unique_ptr<EVP_PKEY_CTX, GenFrei> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    // Keygen allocates the key into this null pointer. On success it passes straight to the owning
    // Key below, so the later returns free it.
    EVP_PKEY* neu = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &neu) != 1)
        return false;
    const Key key(neu);
    size_t laenge = schluesselLaenge;
    return EVP_PKEY_get_raw_private_key(key.get(), privat, &laenge) == 1 && laenge == size_t(schluesselLaenge)
        && rohOeffentlich(key.get(), oeffentlich);
}

bool oeffentlichAus(const unsigned char* privat, unsigned char* oeffentlich)
{
    const Key key = privaterSchluessel(privat);
    return key && rohOeffentlich(key.get(), oeffentlich);
}

bool unterschreiben(const unsigned char* privat, const unsigned char* daten, std::size_t laenge, unsigned char* signatur)
{
    const Key key = privaterSchluessel(privat);
    const Ctx ctx(EVP_MD_CTX_new());
    // The digest is null because Ed25519 does its own hashing; OpenSSL refuses to initialise it
    // with a named digest.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    size_t geschrieben = signaturLaenge;
    // Ed25519 takes the whole message in one call, not through update calls. The buffer must have
    // room for signaturLaenge bytes.
    return EVP_DigestSign(ctx.get(), signatur, &geschrieben, daten, laenge) == 1 && geschrieben == size_t(signaturLaenge);
}

bool pruefen(const unsigned char* oeffentlich, const unsigned char* signatur, const unsigned char* daten, std::size_t laenge)
{
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, oeffentlich, schluesselLaenge));
    const Ctx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // The result is 1 for a match, 0 for a mismatch and possibly negative for an error. Comparing
    // with 1 keeps an error from reading as true.
    return EVP_DigestVerify(ctx.get(), signatur, signaturLaenge, daten, laenge) == 1;
}

constexpr kx::Ed25519::Modul modul{erzeugen, oeffentlichAus, unterschreiben, pruefen};

} // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by name. The returned table is
// static and stays valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const kx::Ed25519::Modul* kx_ed25519()
{
    return &modul;
}
