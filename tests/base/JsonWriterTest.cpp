#include "base/JsonCoding.h"
#include "base/JsonValue.h"
#include "base/JsonWriter.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

namespace kx {
namespace {

QByteArray written(QStringView s)
{
    JsonWriter w;
    w.string(s);
    return w.takeBytes();
}

TEST(JsonWriterTest, EscapesExactlyWhatJsonNeeds)
{
    struct Case {
        QString text;
        QByteArray json;
    };
    const Case cases[] = {
        {QString(), R"("")"},
        {"Größe „Prüfung“", "\"Größe „Prüfung“\""},
        {"\"\\/\b\f\n\r\t", R"("\"\\/\b\f\n\r\t")"},
        {QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F), "\"\\u0001\\u001f\x7F\""},
        {QString::fromUtf8("😀"), "\"😀\""},
        {QString(QChar(0xD83D)), "\"\xEF\xBF\xBD\""},                       // high surrogate at the end
        {QString(QChar(0xDE00)) + u'a', "\"\xEF\xBF\xBD" "a\""},          // low surrogate alone
        {QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00), "\"\xEF\xBF\xBD😀\""},
        // Plain blocks next to escapes, a pair across a block boundary.
        {QString(15, u'a') + QString::fromUtf8("😀") + QString(17, u'b') + u'"',
         "\"" + QByteArray(15, 'a') + "😀" + QByteArray(17, 'b') + "\\\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.text), c.json) << c.text.toStdString();
}

TEST(JsonWriterTest, LongMixedTextReadsBackUnchanged)
{
    // Texts far beyond the first buffer, with escapes and non-ASCII scattered
    // at every offset of the plain-ASCII blocks.
    QRandomGenerator rng(7);
    const QStringList pieces{"a", "Z", "0", " ", "\"", "\\", "\n", "\t", QString(QChar(0x01)), "ä", "ß", "€", "😀"};
    JsonWriter w;
    w.beginArray();
    std::vector<QString> texts;
    for (int n = 0; n < 100; ++n) {
        QString text;
        for (int i = int(rng.bounded(400)); i > 0; --i) {
            text += pieces[rng.bounded(int(pieces.size()))];
            text += QString(int(rng.bounded(40)), u'x');
        }
        w.string(text);
        texts.push_back(text);
    }
    w.endArray();
    const auto doc = JsonDocument::parse(w.takeBytes());
    ASSERT_TRUE(doc.has_value());
    std::size_t i = 0;
    for (const JsonValue& e : doc->root().elements())
        EXPECT_EQ(e.toString(), texts.at(i++)) << i;
    EXPECT_EQ(i, texts.size());
}

TEST(JsonWriterTest, KeysNumbersAndNestingAreCompact)
{
    JsonWriter w;
    w.beginObject();
    w.key("a\"b");
    w.integer(-42);
    w.key("d");
    w.number(0.1);
    w.key("l");
    w.beginArray();
    w.boolean(true);
    w.null();
    w.string(std::string_view("x\ny"));
    w.endArray();
    w.endObject();
    EXPECT_EQ(w.text(), QByteArrayView(R"({"a\"b":-42,"d":0.1,"l":[true,null,"x\ny"]})"));
    EXPECT_EQ(w.takeBytes(), QByteArray(R"({"a\"b":-42,"d":0.1,"l":[true,null,"x\ny"]})"));
}

TEST(JsonWriterTest, TakenTextKeepsNoSpareRoom)
{
    // Stores keep the text of every record for later saves; room left over
    // from the buffer's growth would be held as long.
    JsonWriter w;
    w.beginArray();
    for (int i = 0; i < 2000; ++i)
        w.string(QStringLiteral("Zeile %1 mit etwas Text").arg(i));
    w.endArray();
    const QByteArray text = w.takeBytes();
    EXPECT_GT(text.size(), 50000);
    EXPECT_EQ(text.capacity(), text.size());
}

// A text of several MB is kept in pieces: in one piece, in its pieces or
// written again after clear(), it is byte for byte the text of its values,

// A string that starts a new piece gets a piece as large as it needs. The
// piece before it holds more than a piece's size (a long first string grew
// it), so the writer seals it and opens the next one for the long string.
TEST(JsonWriterTest, ALongStringAfterAFullPieceGetsAPieceOfItsSize)
{
    const QString erster(1'200'000, u'a');
    const QString langer(3'000'000, u'b');
    const QByteArray erwartet = "[" + written(erster) + "," + written(langer) + ",\"Ende\"]";
    const QByteArray ersterUtf8 = erster.toUtf8();
    const QByteArray langerUtf8 = langer.toUtf8();

    const auto alsQString = [&](JsonWriter& w) {
        w.string(erster);
        w.string(langer);
    };
    const auto alsUtf8 = [&](JsonWriter& w) {
        w.string(std::string_view(ersterUtf8.data(), size_t(ersterUtf8.size())));
        w.string(std::string_view(langerUtf8.data(), size_t(langerUtf8.size())));
    };
    for (const auto& [name, strings] : {std::pair<const char*, std::function<void(JsonWriter&)>>{"UTF-16", alsQString},
                                        {"UTF-8", alsUtf8}}) {
        const auto schreiben = [&](JsonWriter& w) {
            w.beginArray();
            strings(w);
            w.string(QStringLiteral("Ende"));
            w.endArray();
        };
        JsonWriter ganz;
        schreiben(ganz);
        EXPECT_EQ(ganz.size(), erwartet.size()) << name;
        EXPECT_TRUE(ganz.takeBytes() == erwartet) << name;

        JsonWriter stuecke;
        schreiben(stuecke);
        QByteArray zusammen;
        for (const QByteArray& teil : stuecke.takePieces())
            zusammen += teil;
        EXPECT_EQ(zusammen.size(), erwartet.size()) << name;
        EXPECT_TRUE(zusammen == erwartet) << name;
    }
}
// a string far longer than a piece included.
TEST(JsonWriterTest, ALongTextIsTheSameInOnePieceAndInPieces)
{
    QStringList texte;
    for (int i = 0; i < 30000; ++i)
        texte << QStringLiteral("Zeile %1 „mit“ Text\n").arg(i) + QString(i % 97, u'x');
    texte.insert(texte.size() - 1000, QString(2'500'000, u'\u00e4')); // 5 MB of UTF-8 in one string, after 2 MB
    QByteArray erwartet = "[";
    for (const QString& t : texte)
        erwartet += (erwartet.size() > 1 ? "," : "") + written(t);
    erwartet += "]";
    const auto schreiben = [&](JsonWriter& w) {
        w.beginArray();
        for (const QString& t : texte)
            w.string(t);
        w.endArray();
    };

    JsonWriter stuecke;
    schreiben(stuecke);
    EXPECT_EQ(stuecke.size(), erwartet.size());
    const JsonPieces teile = stuecke.takePieces();
    ASSERT_GT(teile.size(), 2u) << "the text must span several pieces";
    QByteArray zusammen;
    for (const QByteArray& teil : teile)
        zusammen += teil;
    EXPECT_EQ(zusammen, erwartet);
    EXPECT_EQ(stuecke.size(), 0);

    JsonWriter ganz;
    schreiben(ganz);
    EXPECT_EQ(ganz.text(), QByteArrayView(erwartet));
    const QByteArray genommen = ganz.takeBytes();
    EXPECT_EQ(genommen, erwartet);
    EXPECT_EQ(genommen.capacity(), genommen.size());

    // Emptied, a writer that failed and had pieces writes the next document alone.
    JsonWriter wieder;
    schreiben(wieder);
    wieder.number(std::numeric_limits<double>::infinity());
    ASSERT_TRUE(wieder.failed());
    wieder.clear();
    EXPECT_FALSE(wieder.failed());
    wieder.beginObject();
    wieder.key("a");
    wieder.integer(1);
    wieder.endObject();
    EXPECT_EQ(wieder.text(), QByteArrayView(R"({"a":1})"));
}

TEST(JsonWriterTest, PrettySortedLayoutIndentsAndSortsEveryObject)
{
    const QByteArray compact = R"({"z":1,"a":{"y":[],"b":{},"c":[1.5,{"q":true,"p":"ö\n"}]},"m":null,"Z":-3})";
    EXPECT_EQ(relayoutJson(compact, JsonLayout::prettySorted), QByteArray("{\n"
                                                                           "  \"Z\": -3,\n"
                                                                           "  \"a\": {\n"
                                                                           "    \"b\": {},\n"
                                                                           "    \"c\": [\n"
                                                                           "      1.5,\n"
                                                                           "      {\n"
                                                                           "        \"p\": \"ö\\n\",\n"
                                                                           "        \"q\": true\n"
                                                                           "      }\n"
                                                                           "    ],\n"
                                                                           "    \"y\": []\n"
                                                                           "  },\n"
                                                                           "  \"m\": null,\n"
                                                                           "  \"z\": 1\n"
                                                                           "}\n"));
    // The compact layout keeps the written order, byte for byte.
    EXPECT_EQ(relayoutJson(compact, JsonLayout::compact), compact);
    const std::map<QString, std::vector<double>> value{{QStringLiteral("b"), {0.1, 2}}, {QStringLiteral("a"), {}}};
    EXPECT_EQ(*encodeJson(value), QByteArray(R"({"a":[],"b":[0.1,2]})"));
    EXPECT_EQ(*encodeJson(value, nullptr, JsonLayout::prettySorted), QByteArray("{\n  \"a\": [],\n  \"b\": [\n    0.1,\n    2\n  ]\n}\n"));
}

} // namespace
} // namespace kx
