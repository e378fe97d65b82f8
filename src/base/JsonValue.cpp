#include "base/JsonValue.h"

#include "base/HugePageHeap.h"
#include "base/JsonWriter.h"
#include "base/ZahlText.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    case element_type::DOUBLE: {
        // Not finite only where the text held a number beyond any double.
        const double d = double(e);
        return std::isfinite(d) ? std::optional(d) : std::nullopt;
    }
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
        if (w.layout() == JsonLayout::prettySorted) {
            std::vector<simdjson::dom::key_value_pair> fields;
            for (auto field : simdjson::dom::object(e))
                fields.push_back(field);
            std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
            for (const auto& field : fields) {
                w.key(field.key);
                writeElement(w, field.value);
            }
        } else {
            for (auto field : simdjson::dom::object(e)) {
                w.key(field.key);
                writeElement(w, field.value);
            }
        }
        w.endObject();
        return;
    case element_type::INT64: w.integer(int64_t(e)); return;
    case element_type::UINT64: {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, uint64_t(e)).ptr;
        w.raw(std::string_view(digits, std::size_t(end - digits)));
        return;
    }
    case element_type::DOUBLE: {
        // A number beyond any double has no value to pass on.
        const double d = double(e);
        std::isfinite(d) ? w.number(d) : w.null();
        return;
    }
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

QByteArray JsonValue::toJsonText() const
{
    JsonWriter w;
    writeJsonValue(w, *this);
    return w.takeBytes();
}

namespace {

// The parser refuses a whole document over one number beyond its types: a
// whole number past 64 bits or anything past the double range. Such a text
// is read a second time with those numbers rewritten: a whole number that a
// double holds becomes that double; one beyond any double becomes a
// placeholder that is then marked unreadable on the parsed tape. Ordinary
// documents never take this path.
struct WidenedText {
    std::string text;
    std::vector<std::size_t> unreadable; // positions among all numbers, ascending
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the JSON number at the start of text; 0 when there is none.
std::size_t numberLength(std::string_view text)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (digits() == 0)
        return 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0)
            return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return 0;
    }
    return i;
}

// Whether a number that no double holds is too large (rather than too close to 0).
bool beyondLargestDouble(std::string_view number)
{
    std::size_t i = number.front() == '-' ? 1 : 0;
    long long magnitude = 0; // decimal places before the point, counted from the first non-zero digit
    bool nonZeroSeen = false;
    for (; i < number.size() && isDigit(number[i]); ++i) {
        nonZeroSeen = nonZeroSeen || number[i] != '0';
        magnitude += nonZeroSeen ? 1 : 0;
    }
    if (i < number.size() && number[i] == '.')
        for (++i; i < number.size() && isDigit(number[i]) && !nonZeroSeen; ++i) {
            nonZeroSeen = number[i] != '0';
            magnitude -= nonZeroSeen ? 0 : 1;
        }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    if (i < number.size()) {
        ++i;
        const bool negative = number[i] == '-';
        i += (number[i] == '-' || number[i] == '+') ? 1 : 0;
        long long exponent = 0;
        for (; i < number.size(); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000LL);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

// The text that stands for one number in the rewritten document, or none
// when the parser reads the number as it is.
std::optional<std::string> widened(std::string_view number, bool& unreadable)
{
    const char* const begin = number.data();
    const char* const end = begin + number.size();
    const bool whole = number.find_first_of(".eE") == std::string_view::npos;
    if (whole) {
        int64_t i;
        uint64_t u;
        if (std::from_chars(begin, end, i).ec == std::errc() || std::from_chars(begin, end, u).ec == std::errc())
            return std::nullopt;
    }
    double d = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, d);
    if (ec == std::errc::result_out_of_range && beyondLargestDouble(number)) {
        unreadable = true;
        return std::string("0");
    }
    if (ec != std::errc() || !whole)
        return std::nullopt; // a fraction the parser reads, or a value too close to 0 (read as 0)
    // Just below the smallest whole number the nearest double is that number
    // itself; the next one down keeps the value out of the whole-number range.
    if (d == -9223372036854775808.0)
        d = std::nextafter(d, -std::numeric_limits<double>::infinity());
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, d, std::chars_format::scientific).ptr;
    return std::string(text, written);
}

std::optional<WidenedText> widenNumbers(std::string_view text)
{
    WidenedText out;
    out.text.reserve(text.size() + 64);
    std::size_t numbers = 0;
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            std::size_t close = i + 1;
            while (close < text.size() && text[close] != '"')
                close += text[close] == '\\' ? 2 : 1;
            close = std::min(close + 1, text.size());
            out.text.append(text.substr(i, close - i));
            i = close;
            continue;
        }
        const std::size_t length = (c == '-' || isDigit(c)) ? numberLength(text.substr(i)) : 0;
        if (length == 0) {
            out.text.push_back(c);
            ++i;
            continue;
        }
        const std::string_view number = text.substr(i, length);
        bool unreadable = false;
        if (const auto replacement = widened(number, unreadable)) {
            out.text.append(*replacement);
            changed = true;
        } else {
            out.text.append(number);
        }
        if (unreadable)
            out.unreadable.push_back(numbers);
        ++numbers;
        i += length;
    }
    if (!changed)
        return std::nullopt;
    return out;
}

// Marks the numbers at the given positions (counted in document order) as
// unreadable: a double that is not finite, which no reader accepts.
void markUnreadable(simdjson::dom::document& doc, const std::vector<std::size_t>& positions)
{
    uint64_t* const tape = doc.tape.get();
    const std::size_t end = tape[0] & 0xFFFFFFFFFFFFFFull; // the root word holds where the tape ends
    auto next = positions.begin();
    std::size_t number = 0;
    for (std::size_t i = 1; i < end && next != positions.end(); ++i) {
        const char type = char(tape[i] >> 56);
        if (type != 'l' && type != 'u' && type != 'd')
            continue;
        if (number++ == *next) {
            tape[i] = uint64_t('d') << 56;
            const double nan = std::numeric_limits<double>::quiet_NaN();
            std::memcpy(&tape[i + 1], &nan, sizeof nan);
            ++next;
        }
        ++i; // a number takes two words
    }
}

// The code unit of a "\uXXXX" escape at text[i]; none when there is no such escape.
std::optional<char16_t> unicodeEscape(std::string_view text, std::size_t i)
{
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u')
        return std::nullopt;
    int unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int h = ZahlText::hexZiffer(text[k]);
        if (h < 0)
            return std::nullopt;
        unit = unit * 16 + h;
    }
    return char16_t(unit);
}

bool isHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The parser refuses a whole document over one surrogate escape without
// its partner, which any peer's text may carry. Such an escape is
// rewritten to U+FFFD, so only that character is lost; none when the text
// holds no such escape.
std::optional<std::string> withoutLoneSurrogates(std::string_view text)
{
    std::string out;
    bool changed = false;
    bool inString = false;
    std::size_t copied = 0; // text before this is in out already
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
            continue;
        }
        if (!inString || c != '\\')
            continue;
        const auto unit = unicodeEscape(text, i);
        if (!unit) {
            ++i; // the escaped character
            continue;
        }
        if (isHighSurrogate(*unit)) {
            const auto next = unicodeEscape(text, i + 6);
            if (next && isLowSurrogate(*next)) {
                i += 11;
                continue;
            }
        } else if (!isLowSurrogate(*unit)) {
            i += 5;
            continue;
        }
        if (!changed)
            out.reserve(text.size());
        out.append(text.substr(copied, i - copied));
        out.append("\\ufffd");
        changed = true;
        i += 5;
        copied = i + 1;
    }
    if (!changed)
        return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

} // namespace

struct JsonDocument::Impl {
    simdjson::dom::parser parser;
    simdjson::dom::element root;

    simdjson::error_code parseRewritten(std::string_view text, simdjson::error_code error);

    // After memory ran out in the parser: simdjson keeps a parser whose
    // depth stack could not be had as if it were whole, and its next parse
    // writes through the missing stack. A fresh one takes its place.
    [[noreturn]] void speicherFehlt()
    {
        root = {};
        parser = simdjson::dom::parser();
        throw std::bad_alloc(); // as every other allocation of the program
    }

    static std::unique_ptr<Impl> take();
    static void giveBack(std::unique_ptr<Impl> impl);

    class Stash;
};

// Parsers of documents that are gone, kept for the next documents. A new
// parser's buffers are fresh memory whose every page the kernel clears
// first, and freeing them hands the pages back; for a document of some
// hundred kilobytes that costs more than its parse. Only parsers sized for
// such documents are kept, and only a few, so the memory kept stays small.
class JsonDocument::Impl::Stash {
public:
    static constexpr std::size_t keptParsers = 8;
    static constexpr std::size_t keptCapacity = 4 << 20; // bytes of text a parser is sized for

    Stash() { m_kept.reserve(keptParsers); } // giving back never allocates

    // Never destroyed: documents may still be destroyed after static objects are.
    static Stash& instance()
    {
        static auto* const stash = new Stash;
        return *stash;
    }

    std::unique_ptr<Impl> take()
    {
        std::lock_guard lock(m_mutex);
        if (m_kept.empty())
            return nullptr;
        auto impl = std::move(m_kept.back());
        m_kept.pop_back();
        return impl;
    }

    void giveBack(std::unique_ptr<Impl> impl)
    {
        if (impl->parser.capacity() > keptCapacity)
            return;
        impl->root = {};
        std::lock_guard lock(m_mutex);
        if (m_kept.size() < keptParsers)
            m_kept.push_back(std::move(impl));
    }

    std::size_t capacity()
    {
        std::lock_guard lock(m_mutex);
        std::size_t sum = 0;
        for (const auto& impl : m_kept)
            sum += impl->parser.capacity();
        return sum;
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Impl>> m_kept;
};

std::unique_ptr<JsonDocument::Impl> JsonDocument::Impl::take()
{
    auto impl = Stash::instance().take();
    return impl ? std::move(impl) : std::make_unique<Impl>();
}

void JsonDocument::Impl::giveBack(std::unique_ptr<Impl> impl)
{
    if (impl)
        Stash::instance().giveBack(std::move(impl));
}

// A text the parser refused over lone surrogates or numbers beyond its
// types, read again with those rewritten (each kind at most once; a text
// may hold both). Ordinary documents never take this path.
simdjson::error_code JsonDocument::Impl::parseRewritten(std::string_view text, simdjson::error_code error)
{
    std::string rewritten;
    std::vector<std::size_t> unreadable;
    bool surrogatesDone = false;
    bool numbersDone = false;
    while ((error == simdjson::STRING_ERROR && !surrogatesDone) || (error == simdjson::NUMBER_ERROR && !numbersDone)) {
        if (error == simdjson::STRING_ERROR) {
            surrogatesDone = true;
            auto next = withoutLoneSurrogates(text);
            if (!next)
                break;
            rewritten = std::move(*next);
        } else {
            numbersDone = true;
            auto next = widenNumbers(text);
            if (!next)
                break;
            rewritten = std::move(next->text);
            unreadable = std::move(next->unreadable);
        }
        text = rewritten;
        error = parser.parse(text.data(), text.size(), true).get(root);
    }
    if (!error)
        markUnreadable(parser.doc, unreadable);
    return error;
}

JsonDocument::JsonDocument() : d(Impl::take()) {}

std::size_t JsonDocument::keptParserCapacity()
{
    return Impl::Stash::instance().capacity();
}

JsonDocument::~JsonDocument()
{
    if (m_keepParser)
        Impl::giveBack(std::move(d));
}

JsonDocument::JsonDocument(JsonDocument&& other) noexcept
    : d(std::move(other.d))
    , m_keepParser(std::exchange(other.m_keepParser, true))
{
}

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept
{
    if (this != &other) {
        if (m_keepParser)
            Impl::giveBack(std::move(d));
        d = std::move(other.d);
        m_keepParser = std::exchange(other.m_keepParser, true);
    }
    return *this;
}

std::optional<JsonDocument> JsonDocument::parse(QByteArrayView bytes, QString* reason)
{
    JsonDocument doc;
    if (!doc.parseAgain(bytes, reason))
        return std::nullopt;
    return doc;
}

std::optional<JsonDocument> JsonDocument::parse(const QByteArray& bytes, QString* reason)
{
    // The parser reads up to its padding past the end (what it finds there
    // does not matter); the terminating zero takes one byte of the free room.
    // (data_ptr() only reads here; Qt 6.4 has no const form of it.)
    const qsizetype room = const_cast<QByteArray&>(bytes).data_ptr().freeSpaceAtEnd();
    const bool padded = room > qsizetype(simdjson::SIMDJSON_PADDING);
    JsonDocument doc;
    if (!doc.parseText(bytes.constData(), std::size_t(bytes.size()), padded, reason))
        return std::nullopt;
    return doc;
}

QByteArray jsonTextToParse(std::string_view bytes)
{
    // One more byte than the padding: the terminating zero takes one byte of the room.
    QByteArray text;
    text.reserve(qsizetype(bytes.size() + simdjson::SIMDJSON_PADDING + 1));
    text.append(bytes.data(), qsizetype(bytes.size()));
    return text;
}

bool JsonDocument::parseAgain(QByteArrayView bytes, QString* reason)
{
    return parseText(bytes.data(), std::size_t(bytes.size()), false, reason);
}

static_assert(JsonDocument::parsePadding >= simdjson::SIMDJSON_PADDING);

bool JsonDocument::parseFollowed(QByteArrayView bytes, QString* reason)
{
    return parseText(bytes.data(), std::size_t(bytes.size()), true, reason);
}

namespace {
std::atomic<std::size_t> parserAllocationCount = 0;
} // namespace

std::size_t JsonDocument::parserAllocations()
{
    return parserAllocationCount.load(std::memory_order_relaxed);
}

void JsonDocument::reserve(std::size_t bytes)
{
    auto& parser = d->parser;
    if (bytes <= parser.capacity() && bytes <= parser.doc.capacity())
        return;
    // Memory that cannot be had is no fault of the text: it must not read as
    // a damaged document (which a store would set aside and lock).
    simdjson::error_code fehler = parser.allocate(bytes);
    if (!fehler)
        fehler = parser.doc.allocate(bytes);
    if (fehler == simdjson::MEMALLOC)
        d->speicherFehlt();
    if (fehler)
        return;
    parserAllocationCount.fetch_add(1, std::memory_order_relaxed);
    // The parser's buffers are at least this large, and not written yet.
    HugePageHeap::grosseSeiten(parser.implementation->structural_indexes.get(), bytes * sizeof(uint32_t));
    HugePageHeap::grosseSeiten(parser.doc.tape.get(), bytes * sizeof(uint64_t));
    HugePageHeap::grosseSeiten(parser.doc.string_buf.get(), bytes);
}

// The reader's description of unreadable text, in the user's German.
static QString leseFehlerText(simdjson::error_code fehler)
{
    switch (fehler) {
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
        return QStringLiteral("Das Dokument ist zu groß zum Lesen.");
    case simdjson::DEPTH_ERROR:
        return QStringLiteral("Das Dokument ist zu tief verschachtelt.");
    case simdjson::STRING_ERROR:
    case simdjson::UNESCAPED_CHARS:
        return QStringLiteral("Eine Zeichenkette ist fehlerhaft.");
    case simdjson::UNCLOSED_STRING:
        return QStringLiteral("Eine Zeichenkette ist nicht geschlossen.");
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
        return QStringLiteral("Ein Wahrheitswert oder null ist falsch geschrieben.");
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE:
        return QStringLiteral("Eine Zahl ist nicht lesbar.");
    case simdjson::UTF8_ERROR:
        return QStringLiteral("Der Text ist kein gültiges UTF-8.");
    case simdjson::EMPTY:
        return QStringLiteral("Das Dokument ist leer");
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
        return QStringLiteral("Das Dokument bricht vor seinem Ende ab.");
    case simdjson::TRAILING_CONTENT:
        return QStringLiteral("Nach dem Dokument folgt weiterer Text.");
    default:
        return QStringLiteral("Das Dokument hat keinen gültigen JSON-Aufbau.");
    }
}

namespace {
// From here on the fresh pages a parse touches cost more than the parse.
constexpr std::size_t grosserText = 8 * 1024 * 1024;
} // namespace

bool JsonDocument::parseText(const char* data, std::size_t size, bool padded, QString* reason)
{
    // Unless the bytes are padded, the parser copies them into its own padded
    // buffer. Either way the parsed document keeps no reference to them.
    if (size == 0) {
        // Never handed to the parser: an empty text may come without any bytes at all.
        d->root = {};
        if (reason)
            *reason = QStringLiteral("Das Dokument ist leer");
        return false;
    }
    // A large text: the parser's buffers, and the padded copy of the text
    // it would make, are laid on huge pages first.
    std::unique_ptr<char[]> gepolstert;
    if (size >= grosserText) {
        reserve(size);
        if (!padded) {
            gepolstert.reset(new char[size + simdjson::SIMDJSON_PADDING]);
            HugePageHeap::grosseSeiten(gepolstert.get(), size);
            std::memcpy(gepolstert.get(), data, size);
            data = gepolstert.get();
            padded = true;
        }
    }
    const std::size_t capacity = d->parser.capacity();
    auto error = d->parser.parse(data, size, !padded).get(d->root);
    if (d->parser.capacity() > capacity)
        parserAllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (error == simdjson::STRING_ERROR || error == simdjson::NUMBER_ERROR)
        error = d->parseRewritten(std::string_view(data, size), error);
    if (error == simdjson::MEMALLOC)
        d->speicherFehlt();
    if (error) {
        d->root = {};
        if (reason)
            *reason = leseFehlerText(error);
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

// The array splitter reads 64 bytes at a time as bit masks, one bit per
// byte, the way simdjson finds its structural characters: quotes that are
// not escaped open and close strings, and only brackets and commas outside
// strings count.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// One bit per byte of a compare result (bytes of 0 or 0xFF).
quint64 byteBits(Bytes16 flags)
{
#ifdef __SSE2__
    return quint64(quint16(_mm_movemask_epi8(__m128i(flags))));
#else
    quint64 halves[2];
    std::memcpy(halves, &flags, sizeof halves);
    const auto eight = [](quint64 w) { return ((w & 0x8040201008040201ull) * 0x0101010101010101ull) >> 56; };
    return eight(halves[0]) | eight(halves[1]) << 8;
#endif
}

struct BlockBits {
    quint64 quote = 0, backslash = 0, open = 0, close = 0, comma = 0;
};

BlockBits classify(const char* p)
{
    BlockBits b;
    for (int i = 0; i < 4; ++i) {
        Bytes16 v;
        std::memcpy(&v, p + 16 * i, sizeof v);
        const Bytes16 folded = v | 0x20; // '[' and '{', ']' and '}' differ only in this bit
        const int shift = 16 * i;
        b.quote |= byteBits(v == '"') << shift;
        b.backslash |= byteBits(v == '\\') << shift;
        b.open |= byteBits(folded == '{') << shift;
        b.close |= byteBits(folded == '}') << shift;
        b.comma |= byteBits(v == ',') << shift;
    }
    return b;
}

// Bits of the characters that a backslash escapes; a run of backslashes
// escapes every second one. `carry` holds whether the next block's first
// character is escaped.
quint64 escapedBits(quint64 backslash, quint64& carry)
{
    constexpr quint64 evenBits = 0x5555555555555555ull;
    backslash &= ~carry;
    const quint64 followsEscape = backslash << 1 | carry;
    const quint64 oddStarts = backslash & ~evenBits & ~followsEscape;
    quint64 evenStarts;
    carry = __builtin_add_overflow(oddStarts, backslash, &evenStarts);
    return (evenBits ^ (evenStarts << 1)) & followsEscape;
}

// Each bit set from its own position on, when an odd number of bits are set up to there.
quint64 prefixXor(quint64 x)
{
    for (int shift = 1; shift < 64; shift *= 2)
        x ^= x << shift;
    return x;
}

class ArraySplitter {
public:
    explicit ArraySplitter(const char* end) : m_end(end) {}

    // Splits the text after the opening bracket; false when it does not
    // close or something other than space follows the closing bracket.
    bool split(const char* afterOpen, std::vector<QByteArrayView>& elements)
    {
        m_elementStart = afterOpen;
        for (const char* block = afterOpen; block < m_end; block += 64) {
            const qsizetype left = m_end - block;
            if (left >= 64) {
                if (const auto close = scan(block, block, elements))
                    return finish(*close, elements);
            } else {
                char tail[64];
                std::memset(tail, ' ', sizeof tail);
                std::memcpy(tail, block, std::size_t(left));
                if (const auto close = scan(tail, block, elements))
                    return finish(*close, elements);
            }
        }
        return false;
    }

private:
    // Walks one block (bytes at p, standing for the text at origin); answers
    // where the array closes when it does in this block.
    std::optional<const char*> scan(const char* p, const char* origin, std::vector<QByteArrayView>& elements)
    {
        const BlockBits b = classify(p);
        const quint64 quote = b.quote & ~escapedBits(b.backslash, m_escapeCarry);
        const quint64 inString = prefixXor(quote) ^ m_inStringCarry;
        m_inStringCarry = quint64(qint64(inString) >> 63);
        for (quint64 bits = (b.open | b.close | b.comma) & ~inString; bits; bits &= bits - 1) {
            const int i = __builtin_ctzll(bits);
            const quint64 bit = quint64(1) << i;
            if (b.open & bit) {
                ++m_depth;
            } else if (b.close & bit) {
                if (m_depth-- == 0)
                    return p[i] == ']' ? std::optional(origin + i) : std::optional(static_cast<const char*>(nullptr));
            } else if (m_depth == 0) {
                elements.emplace_back(m_elementStart, origin + i - m_elementStart);
                m_elementStart = skipSpace(origin + i + 1, m_end);
                m_sawComma = true;
            }
        }
        return std::nullopt;
    }

    bool finish(const char* close, std::vector<QByteArrayView>& elements)
    {
        if (!close)
            return false;
        if (m_sawComma || m_elementStart != close)
            elements.emplace_back(m_elementStart, close - m_elementStart);
        return skipSpace(close + 1, m_end) == m_end;
    }

    const char* m_end;
    const char* m_elementStart = nullptr;
    quint64 m_escapeCarry = 0;
    quint64 m_inStringCarry = 0;
    int m_depth = 0;
    bool m_sawComma = false;
};

} // namespace

std::optional<std::vector<QByteArrayView>> jsonArrayElements(QByteArrayView json)
{
    const char* const end = json.data() + json.size();
    const char* p = skipSpace(json.data(), end);
    if (p == end || *p != '[')
        return std::nullopt;
    std::vector<QByteArrayView> elements;
    if (!ArraySplitter(end).split(skipSpace(p + 1, end), elements))
        return std::nullopt;
    return elements;
}

} // namespace kx
