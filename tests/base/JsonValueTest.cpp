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

// Numbers beyond the parser's own types spoil only themselves: a whole
// number past 64 bits reads as the double that holds it, a number past the
// double range is an unreadable number, and everything around them stays.
TEST(JsonValueTest, NumbersBeyondTheParsersTypesSpoilOnlyThemselves)
{
    const std::optional<double> none;
    struct Case {
        std::string json;
        std::vector<std::optional<double>> values;
    };
    const Case cases[] = {
        {"[18446744073709551616]", {18446744073709551616.0}},
        {"[-9223372036854775809, 18446744073709551615]", {-9223372036854777856.0, 18446744073709551615.0}},
        {"[1e400, -1E+999, 1e-400, 0.1e310, 0.1e308, 100e-330]", {none, none, 0.0, none, 1e307, 0.0}},
        // Positions count only numbers, not strings or literals that look like them.
        {R"([1, "1e400", 1e400, true, {"x": 2, "1e999": 18446744073709551616}, [null, 3.5, 1e999], 7])",
         {1.0, none, none, none, none, none, 7.0}},
        {"[" + std::string(400, '9') + ", 2]", {none, 2.0}},
    };
    for (const auto& c : cases) {
        const JsonDocument doc = parsed(c.json.c_str());
        std::vector<std::optional<double>> values;
        for (const JsonValue& e : doc.root().elements())
            values.push_back(e.toDouble());
        EXPECT_EQ(values, c.values) << c.json;
    }
    // Inside the mixed array: members and elements keep their own values.
    const JsonDocument mixed = parsed(R"([1, "1e400", 1e400, {"x": 2, "1e999": 18446744073709551616}, [3.5, 1e999]])");
    const auto e = mixed.root().elements().toVector();
    EXPECT_EQ(e[1].toString(), "1e400");
    EXPECT_TRUE(e[2].isNumber());
    EXPECT_EQ(e[2].toWholeNumber(), std::nullopt);
    EXPECT_EQ(e[3]["x"].toWholeNumber(), 2);
    EXPECT_EQ(e[3]["1e999"].toDouble(), 18446744073709551616.0);
    EXPECT_EQ(e[3]["1e999"].toWholeNumber(), std::nullopt);
    EXPECT_EQ(e[4].elements().toVector()[0].toDouble(), 3.5);
    EXPECT_EQ(mixed.root().toJsonText(), R"([1,"1e400",null,{"x":2,"1e999":18446744073709551616},[3.5,null]])");
}

// A surrogate escape without its partner spoils only that character: it
// reads as U+FFFD, a proper pair and every other value stay as written.
TEST(JsonValueTest, LoneSurrogateEscapesReadAsReplacementCharacter)
{
    const QString fffd(QChar(0xFFFD));
    const std::pair<const char*, QString> cases[] = {
        {R"(["\ud800"])", fffd},
        {R"(["a\udc00b"])", u'a' + fffd + u'b'},
        {R"(["\ud83d\ude00 \ud83d"])", QString::fromUtf8("\xF0\x9F\x98\x80 ") + fffd},
        {R"(["\uDE00\uD83D\uDE00"])", fffd + QString::fromUtf8("\xF0\x9F\x98\x80")},
        {R"(["\ud800\ud800\u0041"])", fffd + fffd + u'A'},
        {R"(["\\ud800 \"\ud800"])", QStringLiteral("\\ud800 \"") + fffd},
        {R"(["\ud800\n"])", fffd + u'\n'},
    };
    for (const auto& [json, text] : cases) {
        const JsonDocument doc = parsed(json);
        const auto elemente = doc.root().elements().toVector();
        ASSERT_EQ(elemente.size(), 1u) << json;
        const auto utf8 = elemente[0].toStringView();
        ASSERT_TRUE(utf8) << json;
        EXPECT_EQ(QByteArray(utf8->data(), qsizetype(utf8->size())), text.toUtf8()) << json;
    }
    // In keys too, together with a number beyond 64 bits, in either order.
    for (const char* json : {R"({"k\udfff":1,"n":18446744073709551616,"s":"x\ud800"})",
                             R"({"n":18446744073709551616,"k\udfff":1,"s":"x\ud800"})"}) {
        const JsonDocument doc = parsed(json);
        EXPECT_EQ(doc.root().member("k\xEF\xBF\xBD").toWholeNumber(), 1) << json;
        EXPECT_EQ(doc.root()["n"].toDouble(), 18446744073709551616.0) << json;
        EXPECT_EQ(doc.root()["s"].toString(), u'x' + fffd) << json;
        EXPECT_EQ(doc.root()["s"].toJsonText(), "\"x\xEF\xBF\xBD\"") << json;
    }
    // Other faults of a string stay errors.
    for (const char* json : {R"(["\x"])", R"(["\u12"])", R"(["\ud800)", "[\"\x01\"]"}) {
        QString reason;
        EXPECT_FALSE(JsonDocument::parse(QByteArrayView(json), &reason).has_value()) << json;
        EXPECT_FALSE(reason.isEmpty()) << json;
    }
}

// What a parse gives: the document written back, or the reason it failed.
QByteArray outcome(QByteArrayView json)
{
    QString reason;
    const auto doc = JsonDocument::parse(json, &reason);
    return doc ? doc->root().toJsonText() : "Fehler: " + reason.toUtf8();
}

// Parsers are kept for later documents; a kept parser reads every text as
// a new one would, whatever it read before, including texts it refused and
// texts too large for it to be kept afterwards.
TEST(JsonValueTest, ParsersReadTheSameWhetherNewOrKeptFromEarlierDocuments)
{
    const QByteArray deepest = QByteArray(1024, '[') + QByteArray(1024, ']');
    const QByteArray tooDeep = '[' + deepest + ']';
    const QByteArray large = "[\"" + QByteArray(5 << 20, 'x') + "\"]";
    const std::pair<QByteArray, QByteArray> cases[] = {
        {R"({"a":"x\n\t\"\\\/\u00e9\u20ac","b":[true,false,null]})", "{\"a\":\"x\\n\\t\\\"\\\\/\xC3\xA9\xE2\x82\xAC\",\"b\":[true,false,null]}"},
        {R"(["\ud83d\ude00","\ud800x"])", "[\"\xF0\x9F\x98\x80\",\"\xEF\xBF\xBDx\"]"},
        {"[18446744073709551616,1e400,-0.5]", "[18446744073709551616,null,-0.5]"},
        {deepest, deepest},
        {tooDeep, "Fehler: Das Dokument ist zu tief verschachtelt."},
        {"[\"\xC3\x28\"]", "Fehler: Der Text ist kein gültiges UTF-8."},
        {"[\"\xED\xA0\x80\"]", "Fehler: Der Text ist kein gültiges UTF-8."},
        {"[\"\xC0\xAF\"]", "Fehler: Der Text ist kein gültiges UTF-8."},
        {R"(["abc)", "Fehler: Eine Zeichenkette ist nicht geschlossen."},
        {"[1] 2", "Fehler: Das Dokument hat keinen gültigen JSON-Aufbau."},
        {"{\"k\":[1,{\"l\":2}", "Fehler: Das Dokument hat keinen gültigen JSON-Aufbau."},
        {large, large},
        {"7", "7"},
    };
    // Every document kept alive, so that none of them can hand its parser on.
    {
        std::vector<JsonDocument> held;
        for (int i = 0; i < 16; ++i)
            held.push_back(*JsonDocument::parse(QByteArrayView("[]")));
        for (const auto& [json, expected] : cases) {
            QString reason;
            auto doc = JsonDocument::parse(QByteArrayView(json), &reason);
            const QByteArray got = doc ? doc->root().toJsonText() : "Fehler: " + reason.toUtf8();
            EXPECT_EQ(got, expected) << json.left(60).constData() << " -> " << got.left(120).constData();
            if (doc)
                held.push_back(std::move(*doc));
        }
    }
    // Each document gone before the next: every parse after the first may
    // take a parser that read another case just before, in either order.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const auto& [json, expected] = cases[round == 0 ? k : std::size(cases) - 1 - k];
            EXPECT_EQ(outcome(json), expected) << json.left(60).constData() << " -> " << outcome(json).left(120).constData();
        }
    }
}

// Parsers go back to be kept only when their document goes: values of a
// document stay valid while others are parsed and dropped, also after the
// document was moved into another one.
TEST(JsonValueTest, DocumentsKeepTheirValuesWhileOthersComeAndGo)
{
    JsonDocument first = parsed(R"({"name":"erstes","n":[1,2,3]})");
    JsonDocument second = parsed(R"(["zweites"])");
    const JsonValue name = first.root()["name"];
    second = std::move(first);
    JsonDocument third(std::move(second));
    for (int i = 0; i < 40; ++i) {
        const QByteArray other = R"({"name":"anderes )" + QByteArray::number(i) + R"(","n":[9]})";
        EXPECT_EQ(outcome(other), other);
        JsonDocument again = parsed(R"(["noch eines"])");
        EXPECT_TRUE(again.parseAgain(QByteArrayView(R"({"name":"wieder"})")));
    }
    EXPECT_EQ(name.toString(), "erstes");
    EXPECT_EQ(third.root().toJsonText(), R"({"name":"erstes","n":[1,2,3]})");
}

TEST(JsonValueTest, MalformedNumbersStayErrors)
{
    for (const char* json : {"[01]", "[1.]", "[.5]", "[-]", "[1e]", "[1e400,]", "[18446744073709551616", "[+1]",
                             "[1e400 2]", R"({"a":1e400,})"}) {
        QString reason;
        EXPECT_FALSE(JsonDocument::parse(QByteArrayView(json), &reason).has_value()) << json;
        EXPECT_FALSE(reason.isEmpty()) << json;
    }
}

// An empty text may come without any bytes at all (a zero-byte file):
// it is an empty document, never a call into the parser with no bytes.
TEST(JsonValueTest, EmptyTextIsAnEmptyDocument)
{
    const QByteArray withoutBytes, withoutText("");
    for (const auto& [what, text] : {std::pair{"view", QByteArrayView()}, std::pair{"null array", QByteArrayView(withoutBytes)},
                                     std::pair{"empty array", QByteArrayView(withoutText)}}) {
        QString reason;
        EXPECT_FALSE(JsonDocument::parse(text, &reason).has_value()) << what;
        EXPECT_EQ(reason, "Das Dokument ist leer") << what;
    }
    QString reason;
    EXPECT_FALSE(JsonDocument::parse(withoutBytes, &reason).has_value());
    EXPECT_EQ(reason, "Das Dokument ist leer");
    JsonDocument doc = parsed("[1]");
    EXPECT_FALSE(doc.parseAgain(QByteArrayView(), &reason));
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
