#include "base/JsonValue.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

JsonDocument parsed(const char* json)
{
    auto doc = JsonDocument::parse(QByteArrayView(json));
    EXPECT_TRUE(doc.has_value()) << json;
    return doc ? std::move(*doc) : JsonDocument();
}

TEST(JsonValueTest, MemberFinderFindsMembersInAnyOrder)
{
    const JsonDocument doc = parsed(R"({"a":1,"b":2,"c":3,"d":4})");
    JsonMemberFinder members(doc.root());
    ASSERT_TRUE(members.isObject());
    // In order, backwards, again, and keys that are not there.
    for (const char* key : {"a", "b", "c", "d", "d", "c", "x", "a", "a", "", "b", "d", "A"}) {
        const JsonValue v = members.find(key);
        const auto expected = doc.root().member(key).toWholeNumber();
        EXPECT_EQ(v.toWholeNumber(), expected) << key;
        EXPECT_EQ(v.isMissing(), !expected.has_value()) << key;
    }
}

TEST(JsonValueTest, MemberFinderOfOtherValuesFindsNothing)
{
    const JsonDocument doc = parsed(R"([{}, [1], "a", null])");
    for (const JsonValue& v : doc.root().elements()) {
        JsonMemberFinder members(v);
        EXPECT_EQ(members.isObject(), v.isObject());
        EXPECT_TRUE(members.find("a").isMissing());
    }
    EXPECT_FALSE(JsonMemberFinder(JsonValue()).isObject());
}

TEST(JsonValueTest, ElementsVisitAnArrayInOrder)
{
    const JsonDocument doc = parsed(R"({"l":[1,[2,3],{"x":4},5],"e":[],"o":{"a":1}})");
    std::vector<QByteArray> seen;
    const auto l = doc.root().member("l").elements();
    for (const JsonValue& e : l)
        seen.push_back(e.toJsonText());
    EXPECT_EQ(seen, (std::vector<QByteArray>{"1", "[2,3]", R"({"x":4})", "5"}));
    EXPECT_EQ(l.size(), 4u);
    EXPECT_TRUE(doc.root().member("e").elements().empty());
    EXPECT_TRUE(doc.root().member("o").elements().empty()); // an object has no elements
    EXPECT_TRUE(doc.root().member("fehlt").elements().empty());
    EXPECT_TRUE(doc.root().member("o").elements().begin() == doc.root().member("o").elements().end());
}

TEST(JsonValueTest, PaddedBytesAreParsedInPlaceAndNotKept)
{
    QByteArray bytes(R"({"text":"Prüfung","n":[1,2]})");
    bytes.reserve(bytes.size() + JsonDocument::padding);
    auto doc = JsonDocument::parse(bytes);
    bytes.fill('x'); // the document must not refer to the bytes
    bytes = QByteArray();
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->root().member("text").toString(), QString::fromUtf8("Prüfung"));
    EXPECT_EQ(doc->root().toJsonText(), QByteArray(R"({"text":"Prüfung","n":[1,2]})"));

    QByteArray broken(R"({"text":)");
    broken.reserve(broken.size() + JsonDocument::padding);
    QString reason;
    EXPECT_FALSE(JsonDocument::parse(broken, &reason).has_value());
    EXPECT_FALSE(reason.isEmpty());
}

} // namespace
} // namespace kx
