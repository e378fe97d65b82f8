/*
 * Encodes bytes as padded Base64 by sizing the string once and filling its UTF-16 units in place.
 */
#include "base/Base64Text.h"

namespace kx {

QString Base64Text::aus(QByteArrayView bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype ganze = bytes.size() / 3;
    const qsizetype rest = bytes.size() % 3;
    // Rounded up to whole groups: 10 bytes make 3 groups and 1 byte over, so 16 characters. They
    // start uninitialized, so each must be written below.
    QString text(4 * (ganze + (rest ? 1 : 0)), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < ganze; ++i, in += 3) {
        const quint32 v = quint32(in[0]) << 16 | quint32(in[1]) << 8 | in[2];
        out[0] = char16_t(alphabet[v >> 18]);
        out[1] = char16_t(alphabet[(v >> 12) & 63]);
        out[2] = char16_t(alphabet[(v >> 6) & 63]);
        out[3] = char16_t(alphabet[v & 63]);
        out += 4;
    }
    if (rest) {
        // Missing bytes count as zero bits: a single 0x41 gives v = 0x410000 and the text "QQ==".
        const quint32 v = quint32(in[0]) << 16 | (rest == 2 ? quint32(in[1]) << 8 : 0);
        out[0] = char16_t(alphabet[v >> 18]);
        out[1] = char16_t(alphabet[(v >> 12) & 63]);
        out[2] = rest == 2 ? char16_t(alphabet[(v >> 6) & 63]) : u'=';
        out[3] = u'=';
    }
    return text;
}

} // namespace kx
