/*
 * Reads back archives that the project's own ZIP writer has just built in memory, so no sample
 * files are needed. One helper builds a two-entry archive. Another opens it, lists its directory
 * and hands one entry to a collecting receiver, giving the outcome together with the bytes
 * delivered. Entries are addressed by their position in the directory. Damage is made by
 * overwriting a single byte at an offset worked out from the header sizes.
 */
#include "base/ZipArchiv.h"

#include "documents/Zip.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using kx::ZipArchiv;
using Gelesen = ZipArchiv::Gelesen;

// Two stored entries: "a.txt" (ten bytes) and "b/leer" (none).
QByteArray zweiEintraege()
{
    return kx::Zip::archive({{u"a.txt"_s, "0123456789"}, {u"b/leer"_s, {}}},
                            QDateTime(QDate(2026, 1, 5), QTime(9, 30), QTimeZone::utc()));
}

struct ZipGelesen {
    Gelesen gelesen;
    QByteArray bytes;
};

// A negative stopNach means the receiver accepts everything; otherwise it refuses as soon as that
// many bytes have arrived. A result of fehler is preset, so an archive that does not open looks
// like a failed read, with the failed expectation telling the two apart.
ZipGelesen zipLesen(const QByteArray& zip, std::size_t nummer, qint64 hoechstens, qint64 stopNach = -1)
{
    const auto archiv = ZipArchiv::ausDaten(zip);
    EXPECT_NE(archiv, nullptr);
    if (!archiv)
        return {Gelesen::fehler, {}};
    EXPECT_TRUE(archiv->verzeichnis(10));
    ZipGelesen e{Gelesen::fehler, {}};
    e.gelesen = archiv->lesen(nummer, hoechstens, [&](const char* daten, qint64 laenge) {
        e.bytes.append(daten, qsizetype(laenge));
        // The chunk is appended before the decision to stop, so with stopNach 1 the test still
        // expects all ten bytes: they have arrived by the time the receiver first says no.
        return stopNach < 0 || e.bytes.size() < stopNach;
    });
    return e;
}

// A bound met exactly is the whole entry; one byte over hands over the
// bound's bytes and says so; damage shows only once the entry is read whole.
TEST(ZipArchivTest, ReadingStopsAtTheBoundAndChecksTheChecksum)
{
    QByteArray kaputt = zweiEintraege();
    // The local header takes 30 bytes and the name "a.txt" five, so the data starts at 35 and
    // index 38 holds the '3': the entry becomes "012X456789" while its stored checksum stays that
    // of the original.
    kaputt[30 + 5 + 3] = 'X'; // a byte of a.txt's data
    const struct {
        const char* was;
        QByteArray zip;
        std::size_t nummer;
        qint64 hoechstens;
        qint64 stopNach;
        Gelesen gelesen;
        // What the receiver must have been given, also when the read is refused or fails.
        QByteArray bytes;
    } faelle[] = {
        {"well below", zweiEintraege(), 0, 1000, -1, Gelesen::ganz, "0123456789"},
        {"exactly the bound", zweiEintraege(), 0, 10, -1, Gelesen::ganz, "0123456789"},
        {"one over", zweiEintraege(), 0, 9, -1, Gelesen::zuGross, "012345678"},
        {"bound zero", zweiEintraege(), 0, 0, -1, Gelesen::zuGross, ""},
        {"empty entry, bound zero", zweiEintraege(), 1, 0, -1, Gelesen::ganz, ""},
        {"receiver stops", zweiEintraege(), 0, 1000, 1, Gelesen::fehler, "0123456789"},
        {"checksum", kaputt, 0, 1000, -1, Gelesen::fehler, "012X456789"},
        {"checksum not reached", kaputt, 0, 5, -1, Gelesen::zuGross, "012X4"},
        {"no such entry", zweiEintraege(), 2, 1000, -1, Gelesen::fehler, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const ZipGelesen e = zipLesen(f.zip, f.nummer, f.hoechstens, f.stopNach);
        EXPECT_EQ(e.gelesen, f.gelesen);
        EXPECT_EQ(e.bytes, f.bytes);
    }
}

TEST(ZipArchivTest, DirectoryWithItsCountBoundAndDamage)
{
    const auto archiv = ZipArchiv::ausDaten(zweiEintraege());
    ASSERT_NE(archiv, nullptr);
    // Exactly as many entries as the bound is still accepted; the bounds 1 and 0 further down must
    // give no directory at all, not a shortened one.
    const auto v = archiv->verzeichnis(2);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ganz);
    ASSERT_EQ(v->eintraege.size(), 2u);
    EXPECT_EQ(v->eintraege[0].name, u"a.txt"_s);
    EXPECT_EQ(v->eintraege[0].groesse, 10);
    EXPECT_EQ(v->eintraege[1].name, u"b/leer"_s);
    EXPECT_EQ(v->eintraege[1].groesse, 0);
    EXPECT_FALSE(archiv->verzeichnis(1)) << "more entries than the bound";
    EXPECT_FALSE(archiv->verzeichnis(0));

    // The second directory header loses its signature: the first entry
    // is still listed and readable, the directory is not whole.
    QByteArray zip = zweiEintraege();
    const qsizetype verzeichnisAnfang = zip.indexOf("PK\x01\x02");
    ASSERT_GT(verzeichnisAnfang, 0);
    // A central header is 46 bytes plus its name, here five, so this hits the 'P' that opens the
    // second header.
    zip[verzeichnisAnfang + 46 + 5] = 'Q';
    const auto beschaedigt = ZipArchiv::ausDaten(zip);
    ASSERT_NE(beschaedigt, nullptr);
    const auto w = beschaedigt->verzeichnis(10);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->ganz);
    ASSERT_EQ(w->eintraege.size(), 1u);
    EXPECT_EQ(w->eintraege[0].name, u"a.txt"_s);
    QByteArray bytes;
    EXPECT_EQ(beschaedigt->lesen(0, 100, [&](const char* d, qint64 n) { bytes.append(d, qsizetype(n)); return true; }), Gelesen::ganz);
    EXPECT_EQ(bytes, "0123456789");
}

TEST(ZipArchivTest, NoArchiveIsNothingWithoutAModuleError)
{
    // No bytes, plain text, and a bare local header signature with nothing behind it: each must
    // give null and leave the error text empty.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("kein zip"), QByteArray("PK\x03\x04", 4)}) {
        QString fehler;
        EXPECT_EQ(ZipArchiv::ausDaten(bytes, &fehler), nullptr) << bytes.toStdString();
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    }
    QString fehler;
    EXPECT_EQ(ZipArchiv::ausDatei(u"/nicht/da.zip"_s, &fehler), nullptr);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
}

} // namespace
