#include "base/JsonValue.h"

#include "base/JsonWriter.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace kx {

static_assert(sizeof(simdjson::dom::element) <= 16);
static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);

namespace {

// The simdjson values and iterators that the public types hold as plain bytes.
template<class T> T fromBytes(const unsigned char* bytes)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == 16);
    T out;
    std::memcpy(static_cast<void*>(&out), bytes, sizeof out);
    return out;
}

template<class T> void toBytes(unsigned char* bytes, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == 16);
    std::memcpy(bytes, static_cast<const void*>(&value), sizeof value);
}

} // namespace

struct JsonValueAccess {
    static simdjson::dom::element get(const JsonValue& v)
    {
        simdjson::dom::element e;
        std::memcpy(static_cast<void*>(&e), v.m_element, sizeof e);
        return e;
    }
    static void setArray(JsonElements& out, const simdjson::dom::array& arr)
    {
        toBytes(out.m_array, arr);
        out.m_isArray = true;
    }
    static JsonValue make(const simdjson::dom::element& e)
    {
        JsonValue v;
        std::memcpy(v.m_element, static_cast<const void*>(&e), sizeof e);
        v.m_present = true;
        return v;
    }
};

using simdjson::dom::element_type;

JsonValue::Kind JsonValue::kind() const
{
    if (!m_present)
        return Kind::Missing;
    switch (JsonValueAccess::get(*this).type()) {
    case element_type::ARRAY: return Kind::Array;
    case element_type::OBJECT: return Kind::Object;
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return Kind::Number;
    case element_type::STRING: return Kind::String;
    case element_type::BOOL: return Kind::Bool;
    case element_type::NULL_VALUE: return Kind::Null;
    }
    return Kind::Null;
}

std::optional<bool> JsonValue::toBool() const
{
    if (!m_present)
        return std::nullopt;
    bool b;
    if (JsonValueAccess::get(*this).get_bool().get(b))
        return std::nullopt;
    return b;
}

std::optional<double> JsonValue::toDouble() const
{
    if (!m_present)
        return std::nullopt;
    const auto e = JsonValueAccess::get(*this);
    switch (e.type()) {
    case element_type::INT64: return double(int64_t(e));
    case element_type::UINT64: return double(uint64_t(e));
    case element_type::DOUBLE: return double(e);
    default: return std::nullopt;
    }
}

std::optional<qint64> JsonValue::toWholeNumber() const
{
    if (!m_present)
        return std::nullopt;
    const auto e = JsonValueAccess::get(*this);
    switch (e.type()) {
    case element_type::INT64: return qint64(int64_t(e));
    case element_type::UINT64: {
        const uint64_t u = uint64_t(e);
        if (u > uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case element_type::DOUBLE: {
        // 2.0 is a whole number; 1.5 is not. 2^63 itself does not fit.
        const double d = double(e);
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return qint64(d);
    }
    default: return std::nullopt;
    }
}

std::optional<std::string_view> JsonValue::toStringView() const
{
    if (!m_present)
        return std::nullopt;
    std::string_view s;
    if (JsonValueAccess::get(*this).get_string().get(s))
        return std::nullopt;
    return s;
}

std::optional<QString> JsonValue::toString() const
{
    const auto s = toStringView();
    if (!s)
        return std::nullopt;
    return QString::fromUtf8(s->data(), qsizetype(s->size()));
}

JsonValue JsonValue::member(std::string_view key) const
{
    if (!m_present)
        return {};
    simdjson::dom::object obj;
    if (JsonValueAccess::get(*this).get_object().get(obj))
        return {};
    simdjson::dom::element e;
    if (obj.at_key(key).get(e))
        return {};
    return JsonValueAccess::make(e);
}

JsonElements JsonValue::elements() const
{
    JsonElements out;
    simdjson::dom::array arr;
    if (m_present && !JsonValueAccess::get(*this).get_array().get(arr))
        JsonValueAccess::setArray(out, arr);
    return out;
}

JsonValue JsonElements::Iterator::operator*() const
{
    return JsonValueAccess::make(*fromBytes<simdjson::dom::array::iterator>(m_position));
}

JsonElements::Iterator& JsonElements::Iterator::operator++()
{
    auto it = fromBytes<simdjson::dom::array::iterator>(m_position);
    toBytes(m_position, ++it);
    return *this;
}

bool JsonElements::Iterator::operator==(const Iterator& other) const
{
    return std::memcmp(m_position, other.m_position, sizeof m_position) == 0;
}

JsonElements::Iterator JsonElements::begin() const
{
    Iterator it;
    if (m_isArray)
        toBytes(it.m_position, fromBytes<simdjson::dom::array>(m_array).begin());
    return it;
}

JsonElements::Iterator JsonElements::end() const
{
    Iterator it;
    if (m_isArray)
        toBytes(it.m_position, fromBytes<simdjson::dom::array>(m_array).end());
    return it;
}

std::size_t JsonElements::size() const
{
    return m_isArray ? fromBytes<simdjson::dom::array>(m_array).size() : 0;
}

JsonMemberFinder::JsonMemberFinder(const JsonValue& value)
{
    simdjson::dom::object obj;
    if (value.isMissing() || JsonValueAccess::get(value).get_object().get(obj))
        return;
    m_isObject = true;
    toBytes(m_begin, obj.begin());
    toBytes(m_next, obj.begin());
    toBytes(m_end, obj.end());
}

JsonValue JsonMemberFinder::find(std::string_view key)
{
    using Iterator = simdjson::dom::object::iterator;
    if (!m_isObject)
        return {};
    const auto search = [&](Iterator from, Iterator to) -> std::optional<Iterator> {
        for (; from != to; ++from)
            if (from.key_equals(key))
                return from;
        return std::nullopt;
    };
    const auto begin = fromBytes<Iterator>(m_begin);
    const auto next = fromBytes<Iterator>(m_next);
    const auto end = fromBytes<Iterator>(m_end);
    auto hit = search(next, end);
    if (!hit)
        hit = search(begin, next);
    if (!hit)
        return {};
    auto after = *hit;
    toBytes(m_next, ++after == end ? begin : after);
    return JsonValueAccess::make(hit->value());
}

std::vector<std::pair<std::string_view, JsonValue>> JsonValue::members() const
{
    std::vector<std::pair<std::string_view, JsonValue>> out;
    if (!m_present)
        return out;
    simdjson::dom::object obj;
    if (JsonValueAccess::get(*this).get_object().get(obj))
        return out;
    out.reserve(obj.size());
    for (auto field : obj)
        out.emplace_back(field.key, JsonValueAccess::make(field.value));
    return out;
}

std::size_t JsonValue::size() const
{
    if (!m_present)
        return 0;
    const auto e = JsonValueAccess::get(*this);
    simdjson::dom::array arr;
    if (!e.get_array().get(arr))
        return arr.size();
    simdjson::dom::object obj;
    if (!e.get_object().get(obj))
        return obj.size();
    return 0;
}

QByteArray JsonValue::toJsonText() const
{
    if (!m_present)
        return {};
    const std::string s = simdjson::minify(JsonValueAccess::get(*this));
    return QByteArray(s.data(), qsizetype(s.size()));
}

namespace {
void writeElement(JsonWriter& w, const simdjson::dom::element& e)
{
    switch (e.type()) {
    case element_type::ARRAY:
        w.beginArray();
        for (simdjson::dom::element child : simdjson::dom::array(e))
            writeElement(w, child);
        w.endArray();
        return;
    case element_type::OBJECT:
        w.beginObject();
        for (auto field : simdjson::dom::object(e)) {
            w.key(field.key);
            writeElement(w, field.value);
        }
        w.endObject();
        return;
    case element_type::INT64: w.integer(int64_t(e)); return;
    case element_type::UINT64: w.number(double(uint64_t(e))); return;
    case element_type::DOUBLE: w.number(double(e)); return;
    case element_type::STRING: w.string(std::string_view(e)); return;
    case element_type::BOOL: w.boolean(bool(e)); return;
    case element_type::NULL_VALUE: w.null(); return;
    }
}
} // namespace

void writeJsonValue(JsonWriter& w, const JsonValue& value)
{
    if (!value.isMissing())
        writeElement(w, JsonValueAccess::get(value));
}

struct JsonDocument::Impl {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
};

JsonDocument::JsonDocument() : d(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

std::optional<JsonDocument> JsonDocument::parse(QByteArrayView bytes, QString* reason)
{
    JsonDocument doc;
    if (!doc.parseAgain(bytes, reason))
        return std::nullopt;
    return doc;
}

bool JsonDocument::parseAgain(QByteArrayView bytes, QString* reason)
{
    // The parser copies the bytes into its own padded buffer and keeps no reference to them.
    const auto error = d->parser.parse(bytes.data(), std::size_t(bytes.size()), true).get(d->root);
    if (error) {
        d->root = {};
        if (reason)
            *reason = QString::fromUtf8(simdjson::error_message(error));
        return false;
    }
    return true;
}

JsonValue JsonDocument::root() const
{
    return JsonValueAccess::make(d->root);
}

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

const char* skipSpace(const char* p, const char* end)
{
    while (p < end && isJsonSpace(*p))
        ++p;
    return p;
}

// Whether one of the eight bytes at p is a quote or a backslash.
bool quoteOrBackslash(const char* p)
{
    constexpr quint64 ones = 0x0101010101010101ull;
    const auto zeroByte = [](quint64 w) { return (w - ones) & ~w & (ones * 0x80); };
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return zeroByte(w ^ (ones * '"')) | zeroByte(w ^ (ones * '\\'));
}

// Past the closing quote of a string whose content starts at p; null when it does not close.
const char* skipString(const char* p, const char* end)
{
    for (;;) {
        while (end - p >= 8 && !quoteOrBackslash(p))
            p += 8;
        if (p >= end)
            return nullptr;
        if (*p == '"')
            return p + 1;
        if (*p == '\\') {
            if (end - p < 2)
                return nullptr;
            p += 2; // the escaped byte may be a quote
            continue;
        }
        ++p;
    }
}

// Where the array element starting at p ends: at the comma or closing
// bracket that follows it outside any string or nesting.
const char* elementEnd(const char* p, const char* end)
{
    int depth = 0;
    while (p < end) {
        switch (*p) {
        case '"':
            p = skipString(p + 1, end);
            if (!p)
                return nullptr;
            continue;
        case '{':
        case '[': ++depth; break;
        case '}':
        case ']':
            if (depth == 0)
                return p;
            --depth;
            break;
        case ',':
            if (depth == 0)
                return p;
            break;
        default: break;
        }
        ++p;
    }
    return nullptr;
}

} // namespace

std::optional<std::vector<QByteArrayView>> jsonArrayElements(QByteArrayView json)
{
    const char* const end = json.data() + json.size();
    const char* p = skipSpace(json.data(), end);
    if (p == end || *p != '[')
        return std::nullopt;
    std::vector<QByteArrayView> elements;
    p = skipSpace(p + 1, end);
    if (p < end && *p == ']')
        return skipSpace(p + 1, end) == end ? std::optional(elements) : std::nullopt;
    for (;;) {
        const char* start = p;
        p = elementEnd(p, end);
        if (!p)
            return std::nullopt;
        elements.emplace_back(start, p - start);
        if (*p == ']')
            break;
        if (*p != ',')
            return std::nullopt;
        p = skipSpace(p + 1, end);
    }
    if (skipSpace(p + 1, end) != end)
        return std::nullopt;
    return elements;
}

} // namespace kx
