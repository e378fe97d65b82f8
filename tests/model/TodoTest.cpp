#include "model/Todo.h"

#include "RecordTesting.h"

#include <QTimeZone>

using namespace kx;
using namespace kx::testing_records;

namespace {

// 2025-03-14 00:00 in Berlin (winter time) and 2025-07-01 00:00 (summer time).
constexpr double berlinMarch14 = 763599600;
// Seconds count from 2001-01-01 00:00 UTC. July 1, 2025 lies 8947 days later, 773020800 s, and
// Berlin midnight comes two hours before UTC midnight in summer, hence 773013600. March 14 is 8838
// days less one hour.
constexpr double berlinJuly1 = 773013600;

// Builds an instant from UTC parts, so expectations can be stated independently of the local zone
// under test.
Date utc(int y, int mo, int d, int h, int mi)
{
    return Date::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()));
}

} // namespace

TEST(TodoTest, DayTextReadsAsLocalMidnightAndIsWrittenAsNumber)
{
    const Todo todo = decodeObject<Todo>(R"({"aufgabe":"Angebot senden","frist":"bis Freitag","frist_datum":"2025-03-14","id":"x"})");
    EXPECT_EQ(todo.fristDatum, Date{berlinMarch14});
    EXPECT_EQ(todo.frist, QString("bis Freitag"));
    EXPECT_FALSE(todo.owner);
    EXPECT_FALSE(todo.zeitmarke);
    EXPECT_FALSE(todo.done);
    EXPECT_FALSE(todo.id.isNull()); // "x" is no id: a new one
    // The comparison is byte for byte: the id is written in upper case without braces, absent
    // owner and zeitmarke leave no key at all, done is written even when false, and the day goes
    // out as a number although it came in as text.
    EXPECT_EQ(encode(todo), QByteArray(R"({"id":")") + todo.id.toString(QUuid::WithoutBraces).toUpper().toLatin1() +
                                QByteArray(R"(","aufgabe":"Angebot senden","frist":"bis Freitag","done":false,"frist_datum":763599600})"));
}

TEST(TodoTest, AllKeysWrittenInKeyOrder)
{
    // Every optional is set here so that no key is left out, and the half second in 86400.5 shows
    // that fractions survive writing.
    const Todo todo{.id = uuid("6F9619FF-8B86-D011-B42D-00C04FC964FF"), .aufgabe = "A", .owner = "Ina", .frist = "morgen",
                    .fristDatum = Date{86400.5}, .zeitmarke = "12:05", .done = true};
    EXPECT_EQ(encode(todo), QByteArray(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","aufgabe":"A","owner":"Ina",)"
                                       R"("frist":"morgen","zeitmarke":"12:05","done":true,"frist_datum":86400.5})"));
}

struct FristCase {
    const char* name;
    const char* json;
    std::optional<Date> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FristCase. Failure messages then show the case name.
void PrintTo(const FristCase& c, std::ostream* os)
{
    *os << c.name;
}

class TodoFristDatum : public testing::TestWithParam<FristCase> {};

TEST_P(TodoFristDatum, ReadsNumberOrDayTextAndNeverFails)
{
    const Todo todo = decodeObject<Todo>(GetParam().json);
    EXPECT_EQ(todo.fristDatum, GetParam().expected) << GetParam().json;
    EXPECT_EQ(todo.frist, QString("Ende März")); // the words stay whatever the date gives
}

// Two forms give a date: a JSON number, fractions and negatives included, and a text that is
// exactly one existing day. The rest gives no date, even an ISO day followed by a time. The last
// argument turns the case name into the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TodoFristDatum,
    testing::Values(FristCase{"SummerDay", R"({"frist":"Ende März","frist_datum":"2025-07-01"})", Date{berlinJuly1}},
                    FristCase{"Number", R"({"frist":"Ende März","frist_datum":86400})", Date{86400}},
                    FristCase{"NegativeNumber", R"({"frist":"Ende März","frist_datum":-0.25})", Date{-0.25}},
                    FristCase{"GermanDate", R"({"frist":"Ende März","frist_datum":"14.03.2025"})", std::nullopt},
                    FristCase{"WithTimeOfDay", R"({"frist":"Ende März","frist_datum":"2025-03-14T10:00:00"})", std::nullopt},
                    FristCase{"WithSpaceAndTime", R"({"frist":"Ende März","frist_datum":"2025-03-14 10:00"})", std::nullopt},
                    FristCase{"NoSuchDay", R"({"frist":"Ende März","frist_datum":"2025-02-30"})", std::nullopt},
                    FristCase{"Weekday", R"({"frist":"Ende März","frist_datum":"Freitag"})", std::nullopt},
                    FristCase{"True", R"({"frist":"Ende März","frist_datum":true})", std::nullopt},
                    FristCase{"Null", R"({"frist":"Ende März","frist_datum":null})", std::nullopt},
                    FristCase{"CamelCaseKeyIgnored", R"({"frist":"Ende März","fristDatum":86400})", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TodoTest, WrongTypesTakeDefaultsAndTheItemStillReads)
{
    // Neither the text "true" nor the number 1 counts as a true done; both give false.
    for (const char* json : {R"({"done":"true"})", R"({"aufgabe":null,"done":1})", R"({"aufgabe":7,"owner":3,"zeitmarke":false})"}) {
        const Todo todo = decodeObject<Todo>(json);
        EXPECT_EQ(todo.aufgabe, QString()) << json;
        EXPECT_FALSE(todo.owner) << json;
        EXPECT_FALSE(todo.zeitmarke) << json;
        EXPECT_FALSE(todo.done) << json;
    }
    EXPECT_FALSE(decode<Todo>(R"("Angebot senden")"));
}

TEST(TodoTest, AStoredIdIsKeptAndAMissingOneIsNewOnEveryRead)
{
    const char* stored = R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","aufgabe":"A"})";
    EXPECT_EQ(decodeObject<Todo>(stored).id, uuid("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    // Whole records can be compared here because the id is stored; without one, two reads of the
    // same text differ, as shown next.
    EXPECT_EQ(decode<Todo>(stored), decode<Todo>(stored));

    const Todo first = decodeObject<Todo>(R"({"aufgabe":"A"})");
    const Todo second = decodeObject<Todo>(R"({"aufgabe":"A"})");
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);
    // Writing stores the id made up on the first read, so from then on it stays the same.
    const auto again = roundTrip(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, first);
}

TEST(TodoTest, IsoDayPrintsTheLocalDay)
{
    EXPECT_EQ(Todo::isoDay.format(utc(2025, 3, 13, 23, 30)), QString("2025-03-14")); // 00:30 in Berlin
    EXPECT_EQ(Todo::isoDay.format(utc(2025, 7, 1, 21, 59)), QString("2025-07-01"));  // 23:59 in Berlin
    EXPECT_EQ(Todo::isoDay.format(Date{berlinMarch14}), QString("2025-03-14"));
    // The zero instant is 01:00 in Berlin, still the same calendar day.
    EXPECT_EQ(Todo::isoDay.format(Date{0}), QString("2001-01-01"));
}

TEST(TodoTest, IsoDayParsesDaysOfThePatternOnly)
{
    EXPECT_EQ(Todo::isoDay.parse(u"2025-03-14"), Date{berlinMarch14});
    // Berlin midnight in winter is 23:00 UTC of the day before, so the leap day begins on February
    // 28 in UTC.
    EXPECT_EQ(Todo::isoDay.parse(u"2024-02-29"), utc(2024, 2, 28, 23, 0));
    // The whole text must match and the day must exist: a trailing space, slashes, months 13 and
    // 0, and a leap day in 2025 are all refused.
    for (const char16_t* text : {u"2025-03-14 ", u"2025/03/14", u"2025-13-01", u"2025-00-10", u"2025-02-29", u""})
        EXPECT_FALSE(Todo::isoDay.parse(text)) << QString::fromUtf16(text).toStdString();
}
