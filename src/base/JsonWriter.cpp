#include "base/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace kx {

void JsonWriter::beforeValue()
{
    if (m_needComma)
        m_out.push_back(',');
    m_needComma = true;
}

void JsonWriter::beginObject()
{
    beforeValue();
    m_out.push_back('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    m_out.push_back('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    beforeValue();
    m_out.push_back('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    m_out.push_back(']');
    m_needComma = true;
}

void JsonWriter::key(std::string_view name)
{
    string(name);
    m_out.push_back(':');
    m_needComma = false;
}

void JsonWriter::null()
{
    beforeValue();
    m_out.append("null");
}

void JsonWriter::boolean(bool b)
{
    beforeValue();
    m_out.append(b ? "true" : "false");
}

void JsonWriter::integer(qint64 n)
{
    beforeValue();
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    m_out.append(buf, res.ptr);
}

void JsonWriter::number(double d)
{
    if (!std::isfinite(d)) {
        fail(QStringLiteral("Zahl ist nicht endlich (%1)").arg(d));
        beforeValue();
        m_out.append("null");
        return;
    }
    beforeValue();
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    m_out.append(buf, res.ptr);
}

namespace {

void appendEscapedAscii(std::string& out, char32_t c)
{
    switch (c) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    case '\b': out.append("\\b"); return;
    case '\f': out.append("\\f"); return;
    default: break;
    }
    if (c < 0x20) {
        static const char hex[] = "0123456789abcdef";
        out.append("\\u00");
        out.push_back(hex[(c >> 4) & 0xF]);
        out.push_back(hex[c & 0xF]);
        return;
    }
    out.push_back(char(c));
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        appendEscapedAscii(out, cp);
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

void JsonWriter::string(QStringView s)
{
    beforeValue();
    m_out.push_back('"');
    const char16_t* p = s.utf16();
    const char16_t* end = p + s.size();
    while (p < end) {
        char32_t c = *p++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\')
                m_out.push_back(char(c));
            else
                appendEscapedAscii(m_out, c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // lone surrogate: keep the document valid UTF-8
        }
        appendUtf8(m_out, c);
    }
    m_out.push_back('"');
}

void JsonWriter::string(std::string_view utf8)
{
    beforeValue();
    m_out.push_back('"');
    // Copy runs that need no escaping in one go; most texts are one run.
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    const char* run = p;
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(run, p);
        appendEscapedAscii(m_out, c);
        run = p + 1;
    }
    m_out.append(run, end);
    m_out.push_back('"');
}

void JsonWriter::raw(std::string_view json)
{
    beforeValue();
    m_out.append(json);
}

void JsonWriter::fail(const QString& reason)
{
    if (!m_failed) {
        m_failed = true;
        m_failure = reason;
    }
}

QByteArray JsonWriter::takeBytes()
{
    QByteArray bytes(m_out.data(), qsizetype(m_out.size()));
    m_out.clear();
    return bytes;
}

} // namespace kx
