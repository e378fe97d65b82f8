#include "base/JsonValue.h"

#include "base/JsonWriter.h"

#include <QRandomGenerator>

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

TEST(JsonValueTest, ParseInPlaceIgnoresWhatFollowsTheText)
{
    // Text kept in the array's free room past the end must not count.
    const auto inRoom = [](const QByteArray& text, const QByteArray& after) {
        QByteArray bytes;
        bytes.reserve(4096);
        bytes.append(text).append(after);
        bytes.truncate(text.size());
        return bytes;
    };
    const QByteArray whole = inRoom(R"([1,{"a":"x y"}])", R"("unclosed \ {[ ,2])");
    const auto doc = JsonDocument::parse(whole);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->root().toJsonText(), R"([1,{"a":"x y"}])");
    for (const auto& [text, after] : {std::pair<QByteArray, QByteArray>{"[1,2", "]"}, {R"(["abc)", R"("])"},
                                      {"tru", "e"}, {R"({"a":1)", "}"}}) {
        const QByteArray cut = inRoom(text, after);
        EXPECT_FALSE(JsonDocument::parse(cut).has_value()) << text.constData();
        EXPECT_EQ(JsonDocument::parse(QByteArrayView(cut)).has_value(), false) << text.constData();
    }
    EXPECT_EQ(JsonDocument::parse(inRoom("12", "3"))->root().toWholeNumber(), 12);
    EXPECT_EQ(JsonDocument::parse(inRoom(R"(["a"])", R"(,"b"])"))->root().size(), 1u);
}

TEST(JsonValueTest, ArrayElementsAreFoundWithoutParsing)
{
    const QByteArray longText = "\"" + QByteArray(37, 'x') + "\\\"]," + QByteArray(9, 'y') + "\\\\\"";
    struct Case {
        QByteArray json;
        std::optional<std::vector<QByteArray>> elements;
    };
    const Case cases[] = {
        {" [ ] ", std::vector<QByteArray>{}},
        {R"([1,"a,b]",{"x":[1,{"y":"}"}]},[3], null ])",
         std::vector<QByteArray>{"1", R"("a,b]")", R"({"x":[1,{"y":"}"}]})", "[3]", "null "}},
        {R"(["a\"],", "b\\"])", std::vector<QByteArray>{R"("a\"],")", R"("b\\")"}},
        {"[" + longText + "," + longText + "]", std::vector<QByteArray>{longText, longText}},
        {"[1 2]", std::vector<QByteArray>{"1 2"}}, // found here, refused by the parser
        {"[1,]", std::vector<QByteArray>{"1", ""}},
        {"", std::nullopt},
        {R"({"a":[1]})", std::nullopt},
        {"[1,2", std::nullopt},
        {R"(["abc])", std::nullopt},
        {R"(["abc\)", std::nullopt},
        {"[{]", std::nullopt},
        {"[1]x", std::nullopt},
        {"[1]]", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = jsonArrayElements(c.json);
        ASSERT_EQ(found.has_value(), c.elements.has_value()) << c.json.constData();
        if (!found)
            continue;
        std::vector<QByteArray> texts;
        for (const QByteArrayView text : *found)
            texts.push_back(text.toByteArray());
        EXPECT_EQ(texts, *c.elements) << c.json.constData();
    }
}

// Strings full of quotes, backslashes (runs of them), brackets and commas,
// at every position against the 64-byte blocks the splitter reads.
void writeRandomValue(JsonWriter& w, QRandomGenerator& rng, int depth)
{
    static const char16_t alphabet[] = u"\"\\\\\\[]{},:a ü";
    switch (depth > 2 ? 0 : rng.bounded(3)) {
    case 0: {
        QString text;
        for (int n = rng.bounded(90); n > 0; --n)
            text += QChar(alphabet[rng.bounded(int(std::size(alphabet)) - 1)]);
        w.string(QStringView(text));
        return;
    }
    case 1:
        w.beginArray();
        for (int n = rng.bounded(4); n > 0; --n)
            writeRandomValue(w, rng, depth + 1);
        w.endArray();
        return;
    default:
        w.beginObject();
        for (int n = rng.bounded(4); n > 0; --n) {
            w.key("k,]\"");
            writeRandomValue(w, rng, depth + 1);
        }
        w.endObject();
    }
}

TEST(JsonValueTest, ArrayElementsMatchTheParserOnTrickyStrings)
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 300; ++round) {
        JsonWriter w;
        w.beginArray();
        for (int n = rng.bounded(12); n > 0; --n)
            writeRandomValue(w, rng, 0);
        w.endArray();
        const QByteArray json = w.takeBytes();
        const auto found = jsonArrayElements(json);
        const JsonDocument whole = parsed(json.constData());
        ASSERT_TRUE(found.has_value()) << json.constData();
        std::vector<QByteArray> expected, texts;
        for (const JsonValue& e : whole.root().elements())
            expected.push_back(e.toJsonText());
        for (const QByteArrayView text : *found)
            texts.push_back(text.toByteArray());
        ASSERT_EQ(texts, expected) << json.constData();
    }
}

} // namespace
} // namespace kx
