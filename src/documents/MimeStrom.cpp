#include "documents/MimeStrom.h"

#include "base/ZahlText.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kx::MimeStrom {

namespace {

bool istLeerraum(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool istFolgebyte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Pieces that end before the lead byte of a UTF-8 character: a valid text
// is never cut inside a character, and an invalid one has an invalid piece.
std::vector<QByteArrayView> utf8Teile(QByteArrayView bytes)
{
    std::vector<QByteArrayView> teile;
    for (qsizetype ab = 0; ab < bytes.size();) {
        qsizetype bis = std::min(ab + stueck, bytes.size());
        for (int schritt = 0; schritt < 3 && bis < bytes.size() && bis > ab + 1 && istFolgebyte(bytes[bis]); ++schritt)
            --bis;
        teile.push_back(bytes.sliced(ab, bis - ab));
        ab = bis;
    }
    return teile;
}

std::optional<QString> utf8OderLatin1(QByteArrayView bytes, const std::stop_token& halt)
{
    const std::vector<QByteArrayView> teile = utf8Teile(bytes);
    QString text;
    text.reserve(bytes.size());
    bool utf8 = true;
    for (std::size_t i = 0; i < teile.size() && utf8; ++i) {
        if (halt.stop_requested())
            return std::nullopt;
        // A byte order mark is skipped at the start only, as in one pass.
        QStringDecoder dekoder(QStringDecoder::Utf8, i == 0 ? QStringDecoder::Flag::Stateless
                                                            : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text += dekoder.decode(teile[i]);
        utf8 = !dekoder.hasError();
    }
    if (utf8)
        return text;
    text.resize(0); // keeps its room: a growing text would be copied whole, past any stop
    for (const QByteArrayView teil : teile) {
        if (halt.stop_requested())
            return std::nullopt;
        text += QString::fromLatin1(teil);
    }
    return text;
}

using Wandler = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// Through the system's converters, which keep a character split between two
// pieces; false when they fail. Stopped, it leaves an empty text.
bool perIcu(QByteArrayView bytes, UConverter* wandler, const std::stop_token& halt, QString& text)
{
    // Room for the last piece at twice its size up front: a charset of at
    // most one unit per byte then never grows the text, which would copy
    // all of it in one step that no stop reaches.
    const qsizetype raum = bytes.size() + std::min(bytes.size(), stueck) + 16;
    text.reserve(raum);
    text.resize(raum);
    qsizetype geschrieben = 0;
    for (qsizetype ab = 0;;) {
        if (halt.stop_requested()) {
            text.clear();
            return true;
        }
        const qsizetype bis = std::min(ab + stueck, bytes.size());
        const bool letztes = bis == bytes.size();
        const char* quelle = bytes.data() + ab;
        UErrorCode fehler = U_ZERO_ERROR;
        do {
            fehler = U_ZERO_ERROR;
            const qsizetype noetig = geschrieben + 2 * (bis - ab) + 16;
            if (text.size() < noetig)
                text.resize(std::max(noetig, text.size() + text.size() / 2));
            auto* anfang = reinterpret_cast<UChar*>(text.data()) + geschrieben;
            UChar* ziel = anfang;
            ucnv_toUnicode(wandler, &ziel, reinterpret_cast<UChar*>(text.data()) + text.size(), &quelle,
                           bytes.data() + bis, nullptr, letztes, &fehler);
            geschrieben += ziel - anfang;
        } while (fehler == U_BUFFER_OVERFLOW_ERROR);
        if (U_FAILURE(fehler))
            return false;
        if (letztes)
            break;
        ab = bis;
    }
    text.truncate(geschrieben);
    return true;
}

} // namespace

void QuotedPrintable::weiter(QByteArrayView teil, QByteArray& out)
{
    for (const char c : teil) {
        if (m_gleichVorZeile) {
            m_gleichVorZeile = false;
            if (c == '\n')
                continue;
            dekodieren('=', out);
        }
        if (c == '=')
            m_gleichVorZeile = true;
        else
            dekodieren(c, out);
    }
}

void QuotedPrintable::dekodieren(char c, QByteArray& out)
{
    if (m_stand == 0) {
        if (c == '=')
            m_stand = 1;
        else
            out.append(c);
        return;
    }
    if (ZahlText::hexZiffer(c) >= 0) {
        if (m_stand == 1) {
            m_ziffer = c;
            m_stand = 2;
        } else {
            out.append(char(ZahlText::hexZiffer(m_ziffer) * 16 + ZahlText::hexZiffer(c)));
            m_stand = 0;
        }
        return;
    }
    // No escape: the "=" and a digit after it stay as they are.
    out.append('=');
    if (m_stand == 2)
        out.append(m_ziffer);
    m_stand = 0;
    dekodieren(c, out);
}

void QuotedPrintable::schluss(QByteArray& out)
{
    if (m_gleichVorZeile)
        dekodieren('=', out);
    m_gleichVorZeile = false;
    if (m_stand > 0)
        out.append('=');
    if (m_stand == 2)
        out.append(m_ziffer);
    m_stand = 0;
}

bool Base64::weiter(QByteArrayView teil, QByteArray& out)
{
    for (const char c : teil)
        if (!istLeerraum(c))
            m_offen.append(c);
    // Whole quads are decoded, always short of the last character: only the
    // text's last quad may hold "=".
    const qsizetype fertig = (m_offen.size() - 1) / 4 * 4;
    if (fertig <= 0)
        return true;
    const QByteArrayView quads = QByteArrayView(m_offen).first(fertig);
    if (quads.contains('='))
        return false;
    const auto bytes = QByteArray::fromBase64Encoding(quads.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return false;
    out += *bytes;
    m_offen.remove(0, fertig);
    return true;
}

bool Base64::schluss(QByteArray& out)
{
    const auto bytes = QByteArray::fromBase64Encoding(m_offen, QByteArray::AbortOnBase64DecodingErrors);
    m_offen.clear();
    if (!bytes)
        return false;
    out += *bytes;
    return true;
}

std::optional<QString> text(QByteArrayView bytes, QStringView charset, const std::stop_token& halt)
{
    const QByteArray name = charset.trimmed().toLatin1().toLower();
    if (name == "iso-8859-1" || name == "latin1") {
        QString text;
        text.reserve(bytes.size());
        for (qsizetype ab = 0; ab < bytes.size(); ab += stueck) {
            if (halt.stop_requested())
                return std::nullopt;
            text += QString::fromLatin1(bytes.sliced(ab, std::min(stueck, bytes.size() - ab)));
        }
        return text;
    }
    if (!name.isEmpty() && name != "utf-8" && name != "utf8" && name != "us-ascii") {
        UErrorCode fehler = U_ZERO_ERROR;
        const Wandler wandler(ucnv_open(name.constData(), &fehler), ucnv_close);
        QString text;
        if (U_SUCCESS(fehler) && wandler && perIcu(bytes, wandler.get(), halt, text)) {
            if (halt.stop_requested())
                return std::nullopt;
            return text;
        }
    }
    return utf8OderLatin1(bytes, halt);
}

} // namespace kx::MimeStrom
