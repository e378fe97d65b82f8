/*
 * Strict reads and fixed-format writes for the value types whose coding is more than one call,
 * plus the per-thread failure text they share with the header's templates. A codec's read returns
 * nothing on bad input and leaves the reason to its caller: JsonRecord::require notes it, and
 * decodeDocument clears the note before its read and fetches it after a failure. The two
 * JsonRecord fallbacks replace a bad value instead of failing.
 */
#include "base/JsonCoding.h"

#include <array>
#include <cstring>
#include <limits>

namespace kx {

namespace {
// One per thread, so documents decoded in parallel do not overwrite each other's reason. A
// successful read does not clear it.
thread_local QString decodeFailure;

// Where the two digits of each of the 16 bytes stand in the 8-4-4-4-12 text.
constexpr int uuidDigitPairs[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

// Value of a hexadecimal digit of either case; -1 for any other byte.
constexpr auto hexDigits = [] {
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i)
        table['a' + i] = table['A' + i] = static_cast<signed char>(10 + i);
    return table;
}();
} // namespace

QString lastDecodeFailure()
{
    return decodeFailure;
}

void noteDecodeFailure(const QString& reason)
{
    decodeFailure = reason;
}

QByteArray relayoutJson(QByteArrayView compact, JsonLayout layout)
{
    // The text was just written by the writer, so it parses.
    const auto doc = JsonDocument::parse(compact);
    JsonWriter w(layout);
    writeJsonValue(w, doc->root());
    QByteArray bytes = w.takeBytes();
    if (layout == JsonLayout::prettySorted)
        bytes += '\n';
    return bytes;
}

std::optional<int> JsonCodec<int>::read(const JsonValue& v)
{
    const auto n = v.toWholeNumber();
    // Checked before narrowing: 2147483648 is refused instead of wrapping to a negative int.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

std::optional<QUuid> JsonCodec<QUuid>::read(const JsonValue& v)
{
    // Exactly 8-4-4-4-12 hexadecimal digits, either case.
    const auto s = v.toStringView();
    // The length is tested first, which keeps the fixed indexes here and in the loop below within
    // the text.
    if (!s || s->size() != 36 || (*s)[8] != '-' || (*s)[13] != '-' || (*s)[18] != '-' || (*s)[23] != '-')
        return std::nullopt;
    // The cast keeps bytes from 0x80 up from becoming a negative index.
    const auto digit = [&](int i) { return hexDigits[static_cast<unsigned char>((*s)[std::size_t(i)])]; };
    unsigned char bytes[16];
    int bad = 0;
    for (int i = 0; i < 16; ++i) {
        const int high = digit(uuidDigitPairs[i]);
        const int low = digit(uuidDigitPairs[i] + 1);
        // -1 has its sign bit set and digits are at most 15, so one test after the loop covers all
        // 32 digits.
        bad |= high | low; // negative once any digit is not one
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    if (bad < 0)
        return std::nullopt;
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
}

void JsonCodec<QUuid>::writeText(JsonWriter& w, const QUuid& id)
{
    static const char hex[] = "0123456789ABCDEF";
    // Most significant byte first, the order fromRfc4122 expects when reading: data1 0x12345678 is
    // written as "12345678".
    const unsigned char bytes[16] = {
        uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
        uchar(id.data2 >> 8),  uchar(id.data2),       uchar(id.data3 >> 8), uchar(id.data3),
        id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7]};
    char text[36];
    std::memset(text, '-', sizeof text); // the hyphens at 8, 13, 18 and 23 stay
    for (int i = 0; i < 16; ++i) {
        text[uuidDigitPairs[i]] = hex[bytes[i] >> 4];
        text[uuidDigitPairs[i] + 1] = hex[bytes[i] & 0xF];
    }
    w.string(std::string_view(text, 36));
}

std::optional<QUrl> JsonCodec<QUrl>::read(const JsonValue& v)
{
    const auto s = v.toString();
    if (!s || s->isEmpty())
        return std::nullopt;
    QUrl url(*s, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void JsonRecord::readId(std::string_view key, QUuid& id) const
{
    // The new id differs on each read until the record is saved.
    if (auto v = get<QUuid>(key))
        id = *v;
    else
        id = QUuid::createUuid();
}

void JsonRecord::readDateOrNow(std::string_view key, Date& date) const
{
    if (auto v = get<Date>(key))
        date = *v;
    else
        date = Date::now();
}

} // namespace kx
