#include "base/JsonWriter.h"

#include "base/HugePageHeap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace kx {

namespace {

// The most one input unit can become: a control character as \u00XX.
constexpr qsizetype maxBytesPerUnit = 6;

// One ASCII character, or one UTF-8 byte of 0x80 and above, escaped where JSON needs it.
char* putAscii(char* out, char32_t c)
{
    if (c >= 0x20 && c != '"' && c != '\\') {
        *out = char(c);
        return out + 1;
    }
    const char* escape = nullptr;
    switch (c) {
    case '"': escape = "\\\""; break;
    case '\\': escape = "\\\\"; break;
    case '\n': escape = "\\n"; break;
    case '\r': escape = "\\r"; break;
    case '\t': escape = "\\t"; break;
    case '\b': escape = "\\b"; break;
    case '\f': escape = "\\f"; break;
    default: break;
    }
    if (escape) {
        *out++ = escape[0];
        *out++ = escape[1];
        return out;
    }
    static const char hex[] = "0123456789abcdef";
    std::memcpy(out, "\\u00", 4);
    out[4] = hex[(c >> 4) & 0xF];
    out[5] = hex[c & 0xF];
    return out + 6;
}

char* putUtf8(char* out, char32_t cp)
{
    if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (cp & 0x3F));
    return out;
}

// Most text is plain ASCII. UTF-16 text is checked and narrowed eight units
// at a time in vector registers (the compiler's generic vectors: SSE2 or NEON).
using Units8 = quint16 __attribute__((vector_size(16)));
using Bytes8 = quint8 __attribute__((vector_size(8)));
constexpr int vectorUnits = 8;

bool plainUnits(const char16_t* p, Units8& units)
{
    std::memcpy(&units, p, sizeof units);
    const auto special = (units < 0x20) | (units > 0x7F) | (units == '"') | (units == '\\');
    quint64 halves[2];
    std::memcpy(halves, &special, sizeof halves);
    return !(halves[0] | halves[1]);
}

// UTF-8 bytes are checked a 64-bit word at a time; bytes of 0x80 and above
// pass unchanged. A false alarm only sends the word the slow way.
constexpr quint64 lanes8(quint64 v)
{
    return v * 0x0101010101010101ull;
}

constexpr quint64 anyBelow8(quint64 w, quint64 n) // some byte below n (n <= 0x80), or zero
{
    return (w - lanes8(n)) & ~w & lanes8(0x80);
}

bool plainBytes(const char* p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return !(anyBelow8(w, 0x20) | anyBelow8(w ^ lanes8('"'), 1) | anyBelow8(w ^ lanes8('\\'), 1));
}

// One character starting at p (a surrogate pair counts as one); returns the unit after it.
const char16_t* putUnit(char*& out, const char16_t* p, const char16_t* end)
{
    char32_t c = *p++;
    if (c < 0x80) {
        out = putAscii(out, c);
        return p;
    }
    if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
        c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
        c = 0xFFFD; // lone surrogate: keep the document valid UTF-8
    out = putUtf8(out, c);
    return p;
}

} // namespace

JsonWriter JsonWriter::nurPruefend()
{
    return JsonWriter(NurPruefen{});
}

void JsonWriter::grow(qsizetype n)
{
    if (m_size >= pieceBytes) {
        seal();
        m_buffer = QByteArray(std::max(pieceBytes, n), Qt::Uninitialized);
        m_data = m_buffer.data();
        m_capacity = m_buffer.size();
        return;
    }
    // A short text stays in one buffer, doubling up to a piece.
    const qsizetype wanted = std::max(m_size + n, std::min(2 * m_capacity, pieceBytes));
    m_buffer.resize(wanted); // keeps the bytes written so far
    m_data = m_buffer.data();
    m_capacity = wanted;
}

void JsonWriter::seal()
{
    m_buffer.truncate(m_size);
    // A piece made for one long string may have room it will never use.
    if (m_buffer.capacity() - m_size > pieceBytes)
        m_buffer.squeeze();
    m_sealed += m_size;
    m_pieces.push_back(std::move(m_buffer));
    m_buffer = QByteArray();
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void JsonWriter::append(std::string_view text)
{
    char* out = reserve(qsizetype(text.size()));
    std::memcpy(out, text.data(), text.size());
    commit(out + text.size());
}

void JsonWriter::beforeValue()
{
    if (m_needComma)
        put(',');
    m_needComma = true;
    if (m_pretty) {
        if (!m_afterKey && m_depth > 0)
            newLine();
        m_afterKey = false;
    }
}

void JsonWriter::newLine()
{
    char* out = reserve(1 + 2 * m_depth);
    *out++ = '\n';
    std::memset(out, ' ', size_t(2 * m_depth));
    commit(out + 2 * m_depth);
}

void JsonWriter::openObject()
{
    beforeValue();
    put('{');
    m_needComma = false;
    m_depth += m_pretty;
}

void JsonWriter::closeObject()
{
    if (m_pretty) {
        --m_depth;
        if (m_needComma) // not empty
            newLine();
    }
    put('}');
    m_needComma = true;
}

void JsonWriter::openArray()
{
    beforeValue();
    put('[');
    m_needComma = false;
    m_depth += m_pretty;
}

void JsonWriter::closeArray()
{
    if (m_pretty) {
        --m_depth;
        if (m_needComma)
            newLine();
    }
    put(']');
    m_needComma = true;
}

void JsonWriter::keyText(std::string_view name)
{
    string(name);
    put(':');
    if (m_pretty) {
        put(' ');
        m_afterKey = true;
    }
    m_needComma = false;
}

void JsonWriter::nullText()
{
    beforeValue();
    append("null");
}

void JsonWriter::booleanText(bool b)
{
    beforeValue();
    append(b ? "true" : "false");
}

void JsonWriter::integerText(qint64 n)
{
    beforeValue();
    char* out = reserve(24);
    commit(std::to_chars(out, out + 24, n).ptr);
}

void JsonWriter::notFinite(double d)
{
    fail(QStringLiteral("Zahl ist nicht endlich (%1)").arg(d));
    null();
}

void JsonWriter::numberText(double d)
{
    beforeValue();
    char* out = reserve(32);
    commit(std::to_chars(out, out + 32, d).ptr);
}

void JsonWriter::stringText(QStringView s)
{
    beforeValue();
    char* out = reserve(s.size() * maxBytesPerUnit + 2);
    *out++ = '"';
    const char16_t* p = s.utf16();
    const char16_t* const end = p + s.size();
    Units8 units;
    while (p < end) {
        if (end - p >= vectorUnits && plainUnits(p, units)) {
            const Bytes8 narrow = __builtin_convertvector(units, Bytes8);
            std::memcpy(out, &narrow, sizeof narrow);
            out += vectorUnits, p += vectorUnits;
        } else {
            p = putUnit(out, p, end);
        }
    }
    *out++ = '"';
    commit(out);
}

void JsonWriter::stringText(std::string_view utf8)
{
    beforeValue();
    char* out = reserve(qsizetype(utf8.size()) * maxBytesPerUnit + 2);
    *out++ = '"';
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p < end) {
        if (end - p >= 8 && plainBytes(p)) {
            std::memcpy(out, p, 8);
            out += 8, p += 8;
        } else {
            out = putAscii(out, static_cast<unsigned char>(*p++));
        }
    }
    *out++ = '"';
    commit(out);
}

void JsonWriter::rawText(std::string_view json)
{
    beforeValue();
    append(json);
}

void JsonWriter::fail(const QString& reason)
{
    if (!m_failed) {
        m_failed = true;
        m_failure = reason;
    }
}

QByteArrayView JsonWriter::text()
{
    if (!m_pieces.empty()) {
        m_buffer = takeBytes();
        m_data = m_buffer.data();
        m_size = m_capacity = m_buffer.size();
    }
    return QByteArrayView(m_data, m_size);
}

QByteArray JsonWriter::takeBytes()
{
    QByteArray bytes;
    if (m_pieces.empty()) {
        m_buffer.truncate(m_size);
        // The buffer grew by doubling; a text kept for later saves keeps no
        // room it will never use. Shrinking in place copies nothing.
        m_buffer.squeeze();
        bytes = std::move(m_buffer);
    } else {
        bytes = QByteArray(size(), Qt::Uninitialized);
        HugePageHeap::grosseSeiten(bytes.data(), std::size_t(bytes.size()));
        char* out = bytes.data();
        for (const QByteArray& piece : m_pieces)
            out = std::copy(piece.cbegin(), piece.cend(), out);
        std::copy(m_data, m_data + m_size, out);
        m_pieces.clear();
        m_sealed = 0;
    }
    m_buffer = QByteArray();
    m_data = nullptr;
    m_size = m_capacity = 0;
    return bytes;
}

JsonPieces JsonWriter::takePieces()
{
    if (m_size > 0)
        seal();
    JsonPieces pieces = std::move(m_pieces);
    m_pieces.clear();
    m_sealed = 0;
    return pieces;
}

void JsonWriter::clear()
{
    m_pieces.clear();
    m_sealed = 0;
    m_size = 0;
    m_needComma = false;
    m_failed = false;
    m_failure.clear();
    m_afterKey = false;
    m_depth = 0;
}

} // namespace kx
