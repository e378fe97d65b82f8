#include "base/JsonCoding.h"
#include "base/JsonTextCache.h"
#include "base/JsonWriter.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kx {
namespace {

// Base64-like text of n characters, different for each seed.
QString base64Text(qsizetype n, quint32 seed)
{
    QByteArray bytes(n * 3 / 4 + 3, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    for (char& c : bytes)
        c = char(rng.bounded(256));
    return QString::fromLatin1(bytes.toBase64().left(n));
}

// A record as the stores write them: short members around long ones.
JsonWriter& documentWriter(JsonWriter& w, const std::vector<QString>& texts)
{
    w.beginObject();
    w.key("name");
    JsonCodec<QString>::write(w, QStringLiteral("Anhang „A“"));
    w.key("texte");
    JsonCodec<std::vector<QString>>::write(w, texts);
    w.key("groesse");
    w.integer(42);
    w.endObject();
    return w;
}

QByteArray piecewise(const std::vector<QString>& texts, JsonLayout layout = JsonLayout::compact)
{
    JsonWriter w(layout);
    w.setLongTextsAsPieces(true);
    QByteArray all;
    for (const QByteArray& piece : documentWriter(w, texts).takePieces())
        all += piece;
    return all;
}

QByteArray plain(const std::vector<QString>& texts, JsonLayout layout = JsonLayout::compact)
{
    JsonWriter w(layout);
    return documentWriter(w, texts).takeBytes();
}

TEST(JsonTextCacheTest, LongTextsAsPiecesGiveTheSameDocument)
{
    const qsizetype lang = JsonWriter::longText;
    const QString escapes = QString(QStringLiteral("\"\\\n\t\x01 ä € 😀")).repeated(lang / 8);
    QString loneSurrogate = base64Text(lang, 7);
    loneSurrogate[100] = QChar(0xD800);
    const std::vector<std::vector<QString>> cases = {
        {base64Text(lang, 1)},
        {base64Text(lang - 1, 2)},
        {escapes, QString(), base64Text(3 * lang, 3)},
        {QStringLiteral("kurz"), loneSurrogate, QStringLiteral("\"")},
        {},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(piecewise(cases[i]), plain(cases[i]));
        EXPECT_EQ(piecewise(cases[i], JsonLayout::prettySorted), plain(cases[i], JsonLayout::prettySorted));
        // Twice: the second time from the cache.
        EXPECT_EQ(piecewise(cases[i]), plain(cases[i]));
    }

    // A long text is a piece of its own, the very bytes the cache holds.
    const QString text = base64Text(2 * lang, 4);
    JsonWriter w;
    w.setLongTextsAsPieces(true);
    const JsonPieces pieces = documentWriter(w, {text, text}).takePieces();
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[1], '"' + text.toLatin1() + '"');
    EXPECT_EQ(pieces[1].constData(), pieces[3].constData());
}

TEST(JsonTextCacheTest, AChangedOrReplacedTextIsNeverWrittenWithAnOldText)
{
    const qsizetype lang = JsonWriter::longText;
    QString text = base64Text(lang, 11);
    const QByteArray vorher = piecewise({text});

    // Changed in place: the string detaches from the copy the cache holds.
    text[10] = u'"';
    EXPECT_EQ(piecewise({text}), plain({text}));
    EXPECT_NE(piecewise({text}), vorher);

    // Data the string does not own may change under it: never cached.
    piecewise({text}); // leaves only entries that somebody holds
    const std::size_t vorRoh = JsonTextCache::shared().size();
    QByteArray puffer = QByteArray(lang * 2, 'a');
    const QString roh = QString::fromRawData(reinterpret_cast<const QChar*>(puffer.constData()), lang);
    const QByteArray erst = piecewise({roh});
    EXPECT_EQ(JsonTextCache::shared().size(), vorRoh);
    puffer.fill('b');
    EXPECT_NE(piecewise({roh}), erst);
    EXPECT_EQ(piecewise({roh}), plain({roh}));

    // A new text where a freed one lay (the allocator likes to reuse the
    // place) is the new text.
    for (quint32 i = 0; i < 8; ++i) {
        const QByteArray frueher = piecewise({base64Text(lang, 30 + i)});
        const QString neu = base64Text(lang, 40 + i);
        EXPECT_EQ(piecewise({neu}), plain({neu}));
        EXPECT_NE(piecewise({neu}), frueher);
    }

    // A text nobody holds any more leaves the cache with the next long text.
    piecewise({text}); // drops the texts of above
    const std::size_t mitText = JsonTextCache::shared().size();
    {
        const QString weg = base64Text(lang, 12);
        piecewise({weg});
        EXPECT_EQ(JsonTextCache::shared().size(), mitText + 1);
    }
    piecewise({text});
    EXPECT_EQ(JsonTextCache::shared().size(), mitText);
}

TEST(JsonTextCacheTest, WritersOnManyThreadsShareTextsAndGetTheirOwnRight)
{
    const qsizetype lang = JsonWriter::longText;
    std::vector<QString> gemeinsam;
    for (quint32 i = 0; i < 4; ++i)
        gemeinsam.push_back(base64Text(lang + i, 20 + i));
    const QByteArray erwartet = plain(gemeinsam);

    std::vector<std::thread> threads;
    std::vector<int> fehler(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int runde = 0; runde < 20; ++runde) {
                std::vector<QString> eigene = gemeinsam;
                eigene.push_back(base64Text(lang, quint32(100 + t * 20 + runde)));
                if (piecewise(gemeinsam) != erwartet || piecewise(eigene) != plain(eigene))
                    ++fehler[t];
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(fehler, std::vector<int>(8, 0));
}

} // namespace
} // namespace kx
