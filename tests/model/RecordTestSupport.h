#pragma once

#include "base/Clock.h"
#include "base/JsonCoding.h"


#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx::test {

// The member names of the JSON object that a record writes, in written order.
template<class T> std::vector<std::string> writtenKeys(const T& record)
{
    const auto bytes = encodeJson(record);
    if (!bytes)
        return {};
    const auto doc = JsonDocument::parse(*bytes);
    std::vector<std::string> keys;
    for (const auto& member : doc->root().members())
        keys.emplace_back(member.first);
    return keys;
}

// Writes a record and reads it back.
template<class T> std::optional<T> roundTrip(const T& record)
{
    const auto bytes = encodeJson(record);
    if (!bytes)
        return std::nullopt;
    return decodeJson<T>(*bytes);
}

// Pins "now" so that the time of reading is known.
class FixedClockTest : public ::testing::Test {
protected:
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15, 250), Qt::UTC); }
    void SetUp() override { Clock::setFixed(fixedNow()); }
    void TearDown() override { Clock::reset(); }
    static Date readingTime() { return Date::fromDateTime(fixedNow()); }
};

} // namespace kx::test
