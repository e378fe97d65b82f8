/*
 * Checks the document record: its JSON form, the handling of embedded file content, and the
 * project's sum of embedded sizes. Documents are written without their id and get a new one at
 * each reading, so comparisons first align the ids. The Base64 text is treated as opaque bytes
 * that must return unchanged and must not take much more memory than in the file. The last test
 * sums sizes through a project, using the recorded size and not the text's length.
 */
#include "model/ProjektDokument.h"

#include "model/Project.h"

#include <limits>

#include <malloc.h>

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// The pinned clock makes the default for a missing addedAt comparable.
class ProjektDokumentTest : public PinnedClock {};

ProjektDokument protokoll()
{
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = QStringLiteral("Protokoll Kick-off.docx");
    d.originalPath = QStringLiteral("/home/eva/Dokumente/Protokoll Kick-off.docx");
    d.text = QStringLiteral("Teilnehmende: Eva Maier, Ole Sand\nFestlegungen: …");
    d.addedAt = Date{794'400'000.25};
    d.dateiBase64 = QByteArrayLiteral("UEsDBBQAAAAIAA==");
    d.mimeTyp = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    d.groesse = 11;
    d.art = DokumentArt::protokoll;
    d.herkunftSessionId = QStringLiteral("20260305-143000");
    d.ordnerId = uuid("6F1C2A44-0B7E-4D0E-9C61-3E2F5A7B8C9D");
    d.ausgechecktVon = QStringLiteral("Eva Maier");
    d.ausgechecktAm = Date{794'403'600.0};
    d.fassung = 3;
    return d;
}

TEST_F(ProjektDokumentTest, RoundTripKeepsEverythingButTheId)
{
    const ProjektDokument written = protokoll();
    const auto read = roundTrip(written);
    ASSERT_TRUE(read);
    EXPECT_NE(*read, written); // the id is never written
    EXPECT_FALSE(read->id.isNull());

    // With the id aligned the records are equal, so nothing else was lost.
    ProjektDokument sameId = *read;
    sameId.id = written.id;
    EXPECT_EQ(sameId, written);
}

TEST_F(ProjektDokumentTest, EveryReadingGivesAFreshId)
{
    // An id that stands in the JSON is ignored. A document's id therefore holds only within one
    // reading and cannot be used to find it again after loading.
    const char* json = R"({"id":"6F1C2A44-0B7E-4D0E-9C61-3E2F5A7B8C9D","name":"a.pdf"})";
    const auto first = decodeObject<ProjektDokument>(json);
    const auto second = decodeObject<ProjektDokument>(json);
    EXPECT_NE(first.id, uuid("6F1C2A44-0B7E-4D0E-9C61-3E2F5A7B8C9D"));
    EXPECT_NE(first.id, second.id);
}

TEST_F(ProjektDokumentTest, EmptyObjectGivesTheDefaults)
{
    const auto d = decodeObject<ProjektDokument>("{}");
    ProjektDokument expected;
    // The id is new at each reading, so it is taken over here and checked for null separately.
    expected.id = d.id;
    expected.addedAt = now();
    EXPECT_EQ(d, expected);
    EXPECT_FALSE(d.id.isNull());
    EXPECT_EQ(d.art, DokumentArt::anhang);
    EXPECT_EQ(d.fassung, 1);
}

TEST_F(ProjektDokumentTest, UnreadableValuesFallBackOneByOne)
{
    // The unknown kind becomes anhang, the quoted version falls back to 1 and the quoted size to
    // absent, while the name and MIME type next to them are kept.
    const auto d = decodeObject<ProjektDokument>(
        R"({"name":"Vertrag.pdf","art":"vertrag","fassung":"2","groesse":"12","mimeTyp":"application/pdf"})");
    EXPECT_EQ(d.name, QStringLiteral("Vertrag.pdf"));
    EXPECT_EQ(d.art, DokumentArt::anhang);
    EXPECT_EQ(d.fassung, 1);
    EXPECT_EQ(d.groesse, std::nullopt);
    EXPECT_EQ(d.mimeTyp, QStringLiteral("application/pdf"));
    EXPECT_EQ(decodeObject<ProjektDokument>(R"({"fassung":2.5})").fassung, 1);
}

TEST_F(ProjektDokumentTest, OnlyPresentOptionalsAreWritten)
{
    ProjektDokument d;
    // Set without ausgechecktVon, to show that the two check-out members are written and read
    // independently.
    d.ausgechecktAm = Date{794'403'600.0};
    const QByteArray json = encode(d);
    EXPECT_EQ(writtenKeys(json),
              QStringList({"name", "originalPath", "text", "addedAt", "art", "ausgechecktAm", "fassung"}));

    const auto read = decodeObject<ProjektDokument>(json.constData());
    EXPECT_EQ(read.ausgechecktVon, std::nullopt);
    EXPECT_EQ(read.ausgechecktAm, d.ausgechecktAm);
}

TEST_F(ProjektDokumentTest, OnlyAnObjectIsADocument)
{
    EXPECT_FALSE(decode<ProjektDokument>("\"a.pdf\""));
    EXPECT_FALSE(decode<ProjektDokument>("null"));
}

// What a file holds is written back as it stood, also where it is no
// Base64: loading and saving a project changes no byte of its documents.
TEST_F(ProjektDokumentTest, Base64TextIsWrittenBackByteForByte)
{
    struct Case {
        const char* what;
        const char* json;
        QByteArray held;
    };
    const Case cases[] = {
        {"no padding", R"("QUJD")", "QUJD"},
        {"padding", R"("QQ==")", "QQ=="},
        {"empty", R"("")", ""},
        {"line break", R"("SW5o\nYWx0")", "SW5o\nYWx0"},
        {"other characters", R"("Ä€😀 \"\\ \u0001")", "Ä€😀 \"\\ \x01"},
    };
    for (const auto& c : cases) {
        // The output is compared as a whole, so the members must stand here in the order and form
        // the encoder uses.
        const QByteArray json = QByteArray(R"({"name":"a.pdf","originalPath":"","text":"","addedAt":1,"dateiBase64":)")
            + c.json + R"(,"art":"anhang","fassung":1})";
        const auto d = decode<ProjektDokument>(json.constData());
        ASSERT_TRUE(d) << c.what;
        EXPECT_EQ(d->dateiBase64, c.held) << c.what;
        EXPECT_EQ(encode(*d), json) << c.what;
    }
}

// The Base64 text of embedded files is most of a large data folder: it is
// held as it stands in the file, one byte a character.
TEST_F(ProjektDokumentTest, ReadDocumentHoldsItsBase64OneBytePerCharacter)
{
    // 3 MiB give 4,194,304 Base64 characters without padding, because the size is divisible by
    // three.
    QByteArray bytes(3 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    const QByteArray base64 = bytes.toBase64();
    const QByteArray json = R"({"name":"Plan.pdf","dateiBase64":")" + base64 + R"("})";
    // Adds the blocks glibc maps separately to those in its main arena. Large blocks are usually
    // mapped, so uordblks alone could miss the text.
    const auto held = [] {
        const struct mallinfo2 m = ::mallinfo2();
        return qint64(m.uordblks + m.hblkhd);
    };

    // Measured after the input has been built, so only what decoding leaves behind counts. The
    // result must still be alive at the second measurement.
    const qint64 before = held();
    const auto d = decode<ProjektDokument>(json.constData());
    const qint64 growth = held() - before;
    ASSERT_TRUE(d && d->dateiBase64);
    // The bound is 6,291,456 bytes. Text held as UTF-16 would need 8,388,608 and fail.
    EXPECT_LT(growth, base64.size() * 3 / 2) << base64.size() << " characters";
    EXPECT_EQ(QByteArray::fromBase64(*d->dateiBase64), bytes);
}

// Only the project's own documents that carry their bytes count; the size
// is what the record says, not the length of the Base64 text.
TEST_F(ProjektDokumentTest, EmbeddedBytesSumTheSizesOfCarriedDocuments)
{
    // Without bytes the document is only a reference to a file. Empty but present bytes count as
    // carried.
    const auto doc = [](std::optional<QByteArray> bytes, std::optional<qint64> groesse) {
        ProjektDokument d;
        d.dateiBase64 = std::move(bytes);
        d.groesse = groesse;
        return d;
    };
    const qint64 max = std::numeric_limits<qint64>::max();
    struct Case {
        const char* what;
        std::vector<ProjektDokument> dokumente;
        qint64 bytes;
    };
    // In the mixed case 3 + 10 + 3,000,000,000 are added and the reference's 5000 is left out; the
    // sum does not fit into 32 bits. In the last case the sum stays at the largest value, because
    // signed overflow would be undefined.
    const Case cases[] = {
        {"none", {}, 0},
        {"reference only", {doc(std::nullopt, 5000)}, 0},
        {"empty bytes count", {doc(QByteArray(), 10)}, 10},
        {"bytes without size", {doc(QByteArrayLiteral("QUJD"), std::nullopt)}, 0},
        {"mixed", {doc(QByteArrayLiteral("QUJD"), 3), doc(std::nullopt, 5000), doc(QByteArray(), 10), doc("eA==", 3000000000)},
         3000000013},
        {"past the range", {doc("eA==", max), doc("eA==", 2)}, max},
    };
    for (const auto& c : cases) {
        Project p;
        p.dokumente = c.dokumente;
        EXPECT_EQ(p.eingebetteteBytes(), c.bytes) << c.what;
    }

    // This project has no documents of its own, so neither the 100 nor the 200 may appear in the
    // sum.
    Project p;
    p.aufgaben.push_back(ProjektAufgabe{});
    p.aufgaben.back().dokumente = {doc("eA==", 100)};
    p.zeitEingang.push_back(Taetigkeit{});
    p.zeitEingang.back().dokumente = {doc("eA==", 200)};
    EXPECT_EQ(p.eingebetteteBytes(), 0) << "documents of tasks and bookings travel too, but are not counted";
}

} // namespace
} // namespace kx
