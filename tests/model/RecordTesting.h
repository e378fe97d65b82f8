#pragma once

// Small helpers for the record tests: decode a fixture, list the keys a
// writer produced, and pin the clock that reading defaults come from.

#include "base/Clock.h"
#include "base/JsonCoding.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kx::testing_records {

template<class T> std::optional<T> decode(const char* json)
{
    return decodeJson<T>(QByteArrayView(json));
}

template<class T> T decodeObject(const char* json)
{
    auto value = decode<T>(json);
    EXPECT_TRUE(value.has_value()) << json;
    return value.value_or(T{});
}

template<class T> QByteArray encode(const T& value)
{
    auto bytes = encodeJson(value);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

template<class T> std::optional<T> roundTrip(const T& value)
{
    return decodeJson<T>(encode(value));
}

// The member names of a written object, in written order.
inline QStringList writtenKeys(const QByteArray& json)
{
    QStringList keys;
    const auto doc = JsonDocument::parse(json);
    if (!doc)
        return keys;
    for (const auto& [key, value] : doc->root().members())
        keys.append(QString::fromUtf8(key.data(), qsizetype(key.size())));
    return keys;
}

inline QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1StringView(text));
}

// Reading defaults of "now" come from this fixed instant.
class PinnedClock : public ::testing::Test {
protected:
    static inline const QDateTime pinned = QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);

    void SetUp() override { Clock::setFixed(pinned); }
    void TearDown() override { Clock::reset(); }

    static Date now() { return Date::fromDateTime(pinned); }
};

} // namespace kx::testing_records

static inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
