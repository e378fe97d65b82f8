#include "base/JsonCoding.h"

#include <limits>

namespace kx {

namespace {
thread_local QString decodeFailure;

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
} // namespace

QString lastDecodeFailure()
{
    return decodeFailure;
}

void noteDecodeFailure(const QString& reason)
{
    decodeFailure = reason;
}

std::optional<int> JsonCodec<int>::read(const JsonValue& v)
{
    const auto n = v.toWholeNumber();
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

std::optional<QUuid> JsonCodec<QUuid>::read(const JsonValue& v)
{
    const auto s = v.toStringView();
    if (!s || s->size() != 36)
        return std::nullopt;
    for (std::size_t i = 0; i < 36; ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? (*s)[i] != '-' : !isHex((*s)[i]))
            return std::nullopt;
    }
    return QUuid::fromString(QLatin1StringView(s->data(), qsizetype(s->size())));
}

void JsonCodec<QUuid>::write(JsonWriter& w, const QUuid& id)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray raw = id.toRfc4122();
    char text[36];
    int pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text[pos++] = '-';
        const auto b = static_cast<unsigned char>(raw[i]);
        text[pos++] = hex[b >> 4];
        text[pos++] = hex[b & 0xF];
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

void JsonCodec<QUrl>::write(JsonWriter& w, const QUrl& url)
{
    w.string(QStringView(url.toString(QUrl::FullyEncoded)));
}

JsonRecord::JsonRecord(const JsonValue& value)
    : m_isObject(value.isObject())
{
    if (m_isObject)
        m_members = value.members();
}

JsonValue JsonRecord::value(std::string_view key) const
{
    const std::size_t n = m_members.size();
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (m_cursor + step) % n;
        if (m_members[i].first == key) {
            m_cursor = (i + 1) % n;
            return m_members[i].second;
        }
    }
    return {};
}

void JsonRecord::readId(std::string_view key, QUuid& id) const
{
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
