/*
 * Checks the ZIP writer against the byte layout of the format and then against the unzip program.
 * Small helpers read little-endian fields at absolute offsets, and the expected offsets are added
 * up from header, name and data lengths. The tests build on each other: checksum and time stamp
 * first, then the empty archive, then a two-entry archive field by field, and last a package that
 * an independent reader has to accept.
 */
#include "documents/Zip.h"

#include "Leser.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
namespace Zip = kx::Zip;

// Reads the low byte first, so 50 4b 03 04 gives 0x04034b50. Going through quint8 keeps a byte of
// 0x80 or more from being sign-extended where char is signed. The caller must make sure that four
// bytes exist from the given offset.
quint32 u32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

quint16 u16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// The zone is named explicitly, so the instant does not depend on the zone of the machine running
// the test.
QDateTime berlin(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

class ZipTest : public kx::test::IsolatedTest {};

TEST_F(ZipTest, CrcIsTheStandardZipCrc)
{
    EXPECT_EQ(Zip::crc32(QByteArray()), 0u);
    EXPECT_EQ(Zip::crc32("123456789"), 0xCBF43926u); // the published check value
    EXPECT_EQ(Zip::crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    // Entry 1 depends on both the polynomial and the bit order, so a table built for the
    // unreflected form would fail here.
    EXPECT_EQ(Zip::crcTable()[1], 0x77073096u);
}

TEST_F(ZipTest, DosStampIsLocalWallClockWithTwoSecondSteps)
{
    struct Case {
        QDateTime instant;
        int time, date;
    };
    // Time packs hour * 2048 + minute * 32 + second / 2, so 59 seconds become 29. Date packs (year
    // - 1980) * 512 + month * 32 + day, which makes 1 January 1980 equal 33. The year part has
    // seven bits, so 2107 is the last year that fits: 127 * 512 + 12 * 32 + 31 = 65439.
    const Case cases[] = {
        {berlin(2026, 3, 5, 13, 45, 59), 13 * 2048 + 45 * 32 + 29, (2026 - 1980) * 512 + 3 * 32 + 5},
        {berlin(1980, 1, 1, 0, 0, 0), 0, 33},
        {berlin(2107, 12, 31, 23, 59, 58), 23 * 2048 + 59 * 32 + 29, 65439},
        {berlin(1975, 6, 1, 12, 0, 0), 12 * 2048, 6 * 32 + 1}, // before 1980: year part 0
        // 12:30 UTC is 14:30 in Berlin summer time.
        {QDateTime(QDate(2026, 7, 1), QTime(12, 30), QTimeZone::utc()), 14 * 2048 + 30 * 32, 46 * 512 + 7 * 32 + 1},
    };
    for (const Case& c : cases) {
        const auto stamp = Zip::dosStamp(c.instant);
        EXPECT_EQ(stamp.time, c.time) << c.instant.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(stamp.date, c.date) << c.instant.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(ZipTest, EmptyArchiveIsTheEndRecordAlone)
{
    const QByteArray a = Zip::archive({});
    ASSERT_EQ(a.size(), 22);
    EXPECT_EQ(u32(a, 0), 0x06054b50u);
    // The two entry counts, then the size and the offset of the directory.
    EXPECT_EQ(u16(a, 8), 0);
    EXPECT_EQ(u16(a, 10), 0);
    EXPECT_EQ(u32(a, 12), 0u);
    EXPECT_EQ(u32(a, 16), 0u);
}

TEST_F(ZipTest, HeadersCarrySizesCrcOffsetsAndOneStamp)
{
    const QDateTime stamp = berlin(2026, 3, 5, 13, 45, 59);
    const QByteArray daten = "<xml>ä</xml>";
    const QByteArray a = Zip::archive({{u"leer"_s, QByteArray()}, {u"word/ä.xml"_s, daten}}, stamp);
    // Lengths are counted in UTF-8 bytes: the name has ten characters but eleven bytes.
    const qsizetype name2 = QByteArray("word/ä.xml").size();
    // Local headers with name and data, central headers with name, and the end record, with no
    // room for extra fields or comments: 34 + 54 + 50 + 57 + 22 = 217.
    ASSERT_EQ(a.size(), (30 + 4) + (30 + name2 + daten.size()) + (46 + 4) + (46 + name2) + 22);

    // The empty entry: CRC 0, both sizes 0, the next local header right after its name.
    EXPECT_EQ(u32(a, 0), 0x04034b50u);
    EXPECT_EQ(u32(a, 14), 0u);
    EXPECT_EQ(u32(a, 18), 0u);
    EXPECT_EQ(u32(a, 22), 0u);
    const qsizetype zweiter = 30 + 4;
    EXPECT_EQ(u32(a, zweiter), 0x04034b50u);
    EXPECT_EQ(u16(a, zweiter + 6), 0); // no UTF-8 flag
    EXPECT_EQ(u32(a, zweiter + 14), Zip::crc32(daten));
    // Stored data is not compressed, so the compressed size and the original size are the same.
    EXPECT_EQ(u32(a, zweiter + 18), quint32(daten.size()));
    EXPECT_EQ(u32(a, zweiter + 22), quint32(daten.size()));
    EXPECT_EQ(a.mid(zweiter + 30, name2), QByteArray("word/ä.xml"));
    // Both entries carry the same stamp.
    EXPECT_EQ(u16(a, 10), u16(a, zweiter + 10));
    EXPECT_EQ(u16(a, 12), u16(a, zweiter + 12));
    EXPECT_EQ(u16(a, 10), 13 * 2048 + 45 * 32 + 29);

    // The directory follows the last entry's data directly, here at 34 + 54 = 88, and runs up to
    // the end record at 195.
    const qsizetype central = zweiter + 30 + name2 + daten.size();
    const qsizetype ende = a.size() - 22;
    EXPECT_EQ(u32(a, ende + 16), quint32(central));
    EXPECT_EQ(u32(a, ende + 12), quint32(ende - central));
    EXPECT_EQ(u16(a, ende + 10), 2);
    EXPECT_EQ(u32(a, central), 0x02014b50u);
    // The first central header is 46 + 4 = 50 bytes long, and the local offset sits 42 bytes into
    // the next one.
    EXPECT_EQ(u32(a, central + 50 + 42), quint32(zweiter)); // second central header's local offset
}

TEST_F(ZipTest, WordPackageEntriesCost344BytesAndPassUnzip)
{
    const std::vector<Zip::Entry> entries{
        {u"[Content_Types].xml"_s, QByteArray(434, 'a')},
        {u"_rels/.rels"_s, QByteArray(300, 'b')},
        {u"word/document.xml"_s, "<w:document/>"},
    };
    const QByteArray a = Zip::archive(entries);
    // Each entry costs 30 + 46 bytes plus its name twice. With names of 19, 11 and 17 bytes that
    // is 3 * 76 + 2 * 47 + 22 = 344.
    EXPECT_EQ(a.size(), 434 + 300 + 13 + 344);

    const QString pfad = QDir(env().root()).filePath(u"t.zip"_s);
    ASSERT_TRUE(kx::test::schreibe(pfad, a));
    // With -t, unzip reads every entry and compares its checksum, without writing files.
    const auto test = kx::test::starte(u"unzip"_s, {u"-t"_s, pfad});
    EXPECT_EQ(test.exitCode, 0) << test.out.toStdString();
    EXPECT_TRUE(test.out.contains(u"No errors detected"_s)) << test.out.toStdString();
    EXPECT_EQ(kx::test::starte(u"unzip"_s, {u"-p"_s, pfad, u"word/document.xml"_s}).out, u"<w:document/>"_s);
}

} // namespace
