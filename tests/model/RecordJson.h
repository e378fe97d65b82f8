#pragma once

// Helpers for the record tests: decode a fixture, write a record and look at
// what was written.

#include "base/JsonCoding.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kx::test {

template<class T> T decoded(QByteArrayView json)
{
    QString reason;
    auto value = decodeJson<T>(json, &reason);
    EXPECT_TRUE(value.has_value()) << reason.toStdString() << " in " << json.toByteArray().toStdString();
    return value.value_or(T{});
}

template<class T> QByteArray encoded(const T& value)
{
    auto bytes = encodeJson(value);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

template<class T> std::optional<T> roundTrip(const T& value)
{
    return decodeJson<T>(encoded(value));
}

// The member names of a written record, in written order.
template<class T> QStringList writtenKeys(const T& value)
{
    const auto doc = JsonDocument::parse(encoded(value));
    QStringList keys;
    if (doc)
        for (const auto& [key, member] : doc->root().members())
            keys << QString::fromUtf8(key.data(), qsizetype(key.size()));
    return keys;
}

} // namespace kx::test
