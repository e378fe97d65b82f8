/*
 * Wraps the key and signature functions of a separately loaded module in calls on byte arrays.
 * Each operation fetches the function table through modul() and hands it raw pointers, so the
 * lengths are settled on this side: inputs are checked and outputs allocated in full before the
 * call. base64Streng() stands apart and needs no module.
 */
#include "update/Ed25519.h"

#include "base/Zusatzmodul.h"

namespace kx::Ed25519 {

namespace {

const Modul* modul(QString* fehler)
{
    const auto eintragen = reinterpret_cast<Eintrag>(Zusatzmodul::funktion(QLatin1String(modulDatei), eintrag, fehler));
    return eintragen ? eintragen() : nullptr;
}

const unsigned char* roh(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// The non-const data() detaches the array first, so the module never writes into bytes shared with
// another copy.
unsigned char* roh(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

} // namespace

std::optional<Schluesselpaar> erzeugen(QString* fehler)
{
    const Modul* m = modul(fehler);
    if (!m)
        return std::nullopt;
    Schluesselpaar paar{QByteArray(schluesselLaenge, '\0'), QByteArray(schluesselLaenge, '\0')};
    if (!m->erzeugen(roh(paar.privat), roh(paar.oeffentlich)))
        return std::nullopt;
    return paar;
}

std::optional<QByteArray> oeffentlichAus(const QByteArray& privat, QString* fehler)
{
    // The module is given no key length, so a shorter key would be read past its end. This refusal
    // leaves fehler untouched.
    if (privat.size() != schluesselLaenge)
        return std::nullopt;
    const Modul* m = modul(fehler);
    QByteArray oeffentlich(schluesselLaenge, '\0');
    if (!m || !m->oeffentlichAus(roh(privat), roh(oeffentlich)))
        return std::nullopt;
    return oeffentlich;
}

std::optional<QByteArray> unterschreiben(const QByteArray& privat, const QByteArray& daten, QString* fehler)
{
    if (privat.size() != schluesselLaenge)
        return std::nullopt;
    const Modul* m = modul(fehler);
    QByteArray signatur(signaturLaenge, '\0');
    if (!m || !m->unterschreiben(roh(privat), roh(daten), std::size_t(daten.size()), roh(signatur)))
        return std::nullopt;
    return signatur;
}

bool pruefen(const QByteArray& oeffentlich, const QByteArray& signatur, const QByteArray& daten, QString* fehler)
{
    if (oeffentlich.size() != schluesselLaenge || signatur.size() != signaturLaenge)
        return false;
    const Modul* m = modul(fehler);
    return m && m->pruefen(roh(oeffentlich), roh(signatur), roh(daten), std::size_t(daten.size()));
}

std::optional<QByteArray> base64Streng(const QString& text)
{
    // Besides refusing blanks, this leaves only ASCII, so toLatin1() below loses nothing.
    for (const QChar c : text) {
        const bool erlaubt = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || c == u'+' || c == u'/' || c == u'=';
        if (!erlaubt)
            return std::nullopt;
    }
    // Decoding alone is not enough: "QUJ=" holds the same two bytes as "QUI=" and differs only in
    // unused bits. Encoding them again gives "QUI=", so "QUJ=" is refused.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Only the canonical form: the text must be what its bytes encode to.
    if (decoded.decoded.toBase64() != text.toLatin1())
        return std::nullopt;
    return decoded.decoded;
}

} // namespace kx::Ed25519
