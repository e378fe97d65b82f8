#include "documents/MimeStrom.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
namespace MimeStrom = kx::MimeStrom;

// Piece sizes that cut escapes, quads, soft breaks and characters at every offset.
const int stueckGroessen[] = {1, 2, 3, 4, 5, 7, 13, 76, 77, 4096, 1 << 20};

QByteArray qpInStuecken(QByteArrayView text, int groesse)
{
    QByteArray out;
    MimeStrom::QuotedPrintable qp;
    for (qsizetype ab = 0; ab < text.size(); ab += groesse)
        qp.weiter(text.sliced(ab, std::min<qsizetype>(groesse, text.size() - ab)), out);
    qp.schluss(out);
    return out;
}

std::optional<QByteArray> base64InStuecken(QByteArrayView text, int groesse)
{
    QByteArray out;
    MimeStrom::Base64 b64;
    for (qsizetype ab = 0; ab < text.size(); ab += groesse)
        if (!b64.weiter(text.sliced(ab, std::min<qsizetype>(groesse, text.size() - ab)), out))
            return std::nullopt;
    if (!b64.schluss(out))
        return std::nullopt;
    return out;
}

TEST(MimeStrom, QuotedPrintableGivesTheSameBytesWhereverAPieceEnds)
{
    const struct {
        QByteArray text;
        QByteArray bytes;
    } faelle[] = {
        {"Gr=C3=BC=C3=9Fe", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"lange Zeile=\nweiter", "lange Zeileweiter"},
        // A soft break inside an escape joins its digits.
        {"=C=\n3", "\xC3"},
        {"==\nAB", "\xAB"},
        {"=\n=\n=41", "A"},
        // What is no escape stays, digits and all.
        {"=4x =G1 =\r\n 100=", "=4x =G1 =\r\n 100="},
        {"==41=", "=A="},
        {"a=4", "a=4"},
        {"=", "="},
        {"", ""},
    };
    for (const auto& fall : faelle)
        for (const int groesse : stueckGroessen)
            EXPECT_EQ(qpInStuecken(fall.text, groesse), fall.bytes) << fall.text.toStdString() << " / " << groesse;
}

TEST(MimeStrom, Base64GivesTheSameBytesWhereverAPieceEnds)
{
    QByteArray lang;
    for (int i = 0; i < 3000; ++i)
        lang.append(char(i * 37 % 256));
    QByteArray langKodiert = lang.toBase64();
    for (qsizetype ab = 76; ab < langKodiert.size(); ab += 78)
        langKodiert.insert(ab, "\r\n");

    const struct {
        QByteArray text;
        std::optional<QByteArray> bytes;
    } faelle[] = {
        {langKodiert, lang},
        {"SGFsbG8=", "Hallo"},
        {"SGFs\n bG8\t=", "Hallo"},
        {"SGFsbA==", "Hall"},
        {"SGFsbA", "Hall"}, // without its padding
        {"", ""},
        // A padding before the end, in the last quad but one, or a stray character.
        {"SGE=SGE=", std::nullopt},
        {"SGFsbA==SGFs", std::nullopt},
        {"SGFs=bG8", std::nullopt},
        {"SGFsbG8*", std::nullopt},
        {"SGFsbG8==", std::nullopt},
    };
    for (const auto& fall : faelle)
        for (const int groesse : stueckGroessen)
            EXPECT_EQ(base64InStuecken(fall.text, groesse), fall.bytes) << fall.text.left(40).toStdString() << " / " << groesse;
}

// Characters of one to four bytes laid across the converter's piece
// borders at every offset read as one pass of the system's decoder reads them.
TEST(MimeStrom, ACharacterAcrossAPieceBorderReadsWhole)
{
    const struct {
        const char* charset;
        QString zeichen;
    } faelle[] = {
        {"utf-8", u"ä€😀"_s},
        {"gb18030", u"中文😀a"_s},
        {"shift_jis", u"日本語ｶa"_s},
        {"utf-16le", u"Grüße😀"_s},
        {"windows-1252", u"€äß"_s},
    };
    for (const auto& fall : faelle) {
        QStringEncoder kodierer(fall.charset);
        ASSERT_TRUE(kodierer.isValid()) << fall.charset;
        const QByteArray einheit = kodierer.encode(fall.zeichen);
        for (int versatz = 0; versatz < 4; ++versatz) {
            QByteArray bytes = kodierer.encode(QString(versatz, u'a'));
            while (bytes.size() < 2 * MimeStrom::stueck + 100)
                bytes += einheit;
            QStringDecoder dekodierer(fall.charset);
            const QString erwartet = dekodierer.decode(bytes);
            ASSERT_FALSE(dekodierer.hasError()) << fall.charset;
            const auto text = MimeStrom::text(bytes, QString::fromLatin1(fall.charset));
            ASSERT_TRUE(text.has_value());
            EXPECT_TRUE(*text == erwartet) << fall.charset << " / " << versatz;
        }
    }
}

// UTF-8 throughout, or ISO-8859-1 throughout when any of it is no UTF-8,
// even a byte far behind the first piece.
TEST(MimeStrom, TextThatIsNoUtf8ReadsAsLatin1Throughout)
{
    QByteArray bytes = QByteArray("Gr\xC3\xBC\xC3\x9F" "e ").repeated(100'000);
    EXPECT_EQ(*MimeStrom::text(bytes, u""), QString::fromUtf8(bytes));
    bytes += "\xE4";
    EXPECT_EQ(*MimeStrom::text(bytes, u"UTF-8"), QString::fromLatin1(bytes));
    EXPECT_EQ(*MimeStrom::text(bytes, u"kein-zeichensatz"), QString::fromLatin1(bytes));
    // A byte order mark is dropped at the start only.
    const QByteArray mitBom = "\xEF\xBB\xBF" "a" + QByteArray(MimeStrom::stueck, 'b') + "\xEF\xBB\xBF" "c";
    EXPECT_EQ(*MimeStrom::text(mitBom, u"utf-8"), u"a"_s + QString(MimeStrom::stueck, u'b') + u"\uFEFFc"_s);
}

// Growing a text copies all of it in one step that no stop reaches (where
// the allocator cannot move the pages, as under the sanitizer, byte by
// byte): a large body is decoded into the room taken at its start.
TEST(MimeStrom, ALargeBodyIsDecodedWithoutGrowingItsText)
{
    const QByteArray cp1252 = QByteArray("Gr\xFC\xDF" "e \x80 ").repeated(3 * 1024 * 1024 / 8);
    const QByteArray keinUtf8 = QByteArray("Gr\xC3\xBC\xC3\x9F" "e ").repeated(3 * 1024 * 1024 / 8) + "\xE4";
    const struct {
        const char* charset;
        QByteArray bytes;
        QString erwartet;
    } faelle[] = {
        {"windows-1252", cp1252, u"Grüße € "_s.repeated(cp1252.size() / 8)},
        {"utf-8", keinUtf8, QString::fromLatin1(keinUtf8)},
    };
    for (const auto& fall : faelle) {
        const auto text = MimeStrom::text(fall.bytes, QString::fromLatin1(fall.charset));
        ASSERT_TRUE(text.has_value()) << fall.charset;
        EXPECT_TRUE(*text == fall.erwartet) << fall.charset;
        EXPECT_LT(text->capacity(), fall.bytes.size() * 5 / 4) << fall.charset;
    }
}

TEST(MimeStrom, AStoppedConversionGivesNothing)
{
    std::stop_source halt;
    halt.request_stop();
    const QByteArray bytes(3 * MimeStrom::stueck, 'a');
    for (const QStringView charset : {u"utf-8", u"iso-8859-1", u"windows-1252"})
        EXPECT_FALSE(MimeStrom::text(bytes, charset, halt.get_token()).has_value()) << charset.toString().toStdString();
}

} // namespace
