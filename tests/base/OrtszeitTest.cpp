/*
 * Checks that a process without TZ is given one naming the system's zone file, that local times do
 * not shift by it, and that a TZ already set is left as it is. The second test changes the real
 * environment of the process, so it notes TZ first and puts it back at the end.
 */
#include "base/Ortszeit.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>

namespace kx {
namespace {

TEST(OrtszeitTest, NamesTheSystemZoneOnlyWhenTzIsUnset)
{
    EXPECT_EQ(Ortszeit::tzFuer(std::nullopt), QByteArray(":/etc/localtime"));
    for (const QByteArray& eigene : {QByteArray("Europe/Berlin"), QByteArray(""), QByteArray(":/etc/localtime")})
        EXPECT_EQ(Ortszeit::tzFuer(eigene), std::nullopt) << eigene.constData();
}

// The zone stays the system's: local times read the same before and after,
// and the user's own TZ is kept.
TEST(OrtszeitTest, KeepsTheZoneAndTheUsersChoice)
{
    // qgetenv gives an empty array for an unset TZ and for an empty one alike, so this flag
    // decides which of the two is restored.
    const bool warGesetzt = qEnvironmentVariableIsSet("TZ");
    const QByteArray vorher = qgetenv("TZ");
    qunsetenv("TZ");
    tzset();
    // One instant in November 2023 and one in July 2024, so a zone with daylight saving is
    // compared under both of its offsets.
    const QDateTime winter = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    const QDateTime sommer = QDateTime::fromMSecsSinceEpoch(1'720'000'000'000);
    const int winterVorher = winter.offsetFromUtc();
    const int sommerVorher = sommer.offsetFromUtc();
    const QByteArray zoneVorher = QTimeZone::systemTimeZoneId();

    Ortszeit::festlegen();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000).offsetFromUtc(), winterVorher);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(1'720'000'000'000).offsetFromUtc(), sommerVorher);
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zoneVorher);

    qputenv("TZ", "America/New_York");
    Ortszeit::festlegen();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("America/New_York"));

    if (warGesetzt)
        qputenv("TZ", vorher);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace
} // namespace kx
