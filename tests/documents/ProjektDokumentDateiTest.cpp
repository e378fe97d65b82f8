/*
 * Tests the way from a file on disk to a project document, ausDatei(), and the way back to a file,
 * alsDatei(). The way in is tried at the embedding limit, on a missing file, and on a FIFO and a
 * device that must not be read. The way out is checked for the chosen path, the bytes, the file
 * modes and the fall-back to the original path. Input files lie below env().root(), while embedded
 * bytes are written to a private temp folder.
 */
#include "documents/ProjektDokumentDatei.h"

#include "documents/DokumentImport.h"

#include "Leser.h"
#include "base/SafePath.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
using kx::ProjektDokument;
namespace Datei = kx::ProjektDokumentDatei;

// Gives -1 when stat fails, so a missing file can equal no expected mode. The mask 07777 drops the
// file type but keeps the set-id and sticky bits, so those would show too.
int modus(const QString& pfad)
{
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class ProjektDokumentDateiTest : public kx::test::IsolatedTest {
protected:
    // resize() fills the file with zero bytes up to the wanted size, so no buffer of that size is
    // needed here. The check is an EXPECT because ASSERT does not compile in a function that
    // returns a value.
    QString datei(const QString& name, qint64 groesse)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(groesse));
        return pfad;
    }
};

TEST_F(ProjektDokumentDateiTest, DocumentFromAFileCarriesTextAndBytes)
{
    const QString pfad = QDir(env().root()).filePath(u"Notiz.md"_s);
    // The outer white space tells text and bytes apart: the text is trimmed, the bytes stay as
    // they are. The size counts bytes: 2 spaces, 6 for "# Plan", a line feed, 2 for ä and a line
    // feed make 12.
    ASSERT_TRUE(kx::test::schreibe(pfad, "  # Plan\nä\n"));
    const ProjektDokument d = Datei::ausDatei(pfad);
    EXPECT_FALSE(d.id.isNull());
    EXPECT_EQ(d.name, u"Notiz.md"_s);
    EXPECT_EQ(d.originalPath, pfad);
    EXPECT_EQ(d.text, u"# Plan\nä"_s);
    EXPECT_EQ(d.dateiBase64, QByteArray("  # Plan\nä\n").toBase64());
    EXPECT_EQ(d.groesse, 12);
    EXPECT_EQ(d.art, kx::DokumentArt::anhang);
    EXPECT_EQ(d.fassung, 1);
    EXPECT_FALSE(d.mimeTyp || d.ordnerId || d.herkunftSessionId || d.ausgechecktVon || d.ausgechecktAm);
}

// A file whose name hides its end is imported under a plain name, by
// either way in: as an attachment with its bytes, and as a text document.
TEST_F(ProjektDokumentDateiTest, AnImportedFileIsNamedWithoutControlOrDirectionCharacters)
{
    const QString pfad = QDir(env().root()).filePath(u"Rech\u0007nung\u202Efdp.exe"_s);
    ASSERT_TRUE(kx::test::schreibe(pfad, "Text"));
    EXPECT_EQ(Datei::ausDatei(pfad).name, u"Rechnungfdp.exe"_s);
    kx::Project p;
    kx::DokumentImport::uebernehmen(p, {{pfad, u"Text"_s}}, std::nullopt, kx::Date::fromSeconds(5));
    ASSERT_EQ(p.dokumente.size(), 1u);
    EXPECT_EQ(p.dokumente.front().name, u"Rechnungfdp.exe"_s);
}

// The limit, 10 * 1024 * 1024 = 10485760 bytes, is inclusive. One byte more still records the size
// but leaves dateiBase64 unset; for a missing file both stay unset.
TEST_F(ProjektDokumentDateiTest, TenMebibytesAreEmbeddedOneByteMoreOnlyReferenced)
{
    const ProjektDokument grenze = Datei::ausDatei(datei(u"grenze.bin"_s, 10'485'760));
    EXPECT_EQ(grenze.groesse, 10'485'760);
    ASSERT_TRUE(grenze.dateiBase64.has_value());
    EXPECT_EQ(QByteArray::fromBase64(*grenze.dateiBase64).size(), 10'485'760);

    const ProjektDokument gross = Datei::ausDatei(datei(u"gross.bin"_s, 10'485'761));
    EXPECT_EQ(gross.groesse, 10'485'761);
    EXPECT_FALSE(gross.dateiBase64.has_value());

    const ProjektDokument fehlt = Datei::ausDatei(QDir(env().root()).filePath(u"fehlt.pdf"_s));
    EXPECT_EQ(fehlt.name, u"fehlt.pdf"_s);
    EXPECT_TRUE(fehlt.text.isEmpty());
    EXPECT_FALSE(fehlt.groesse || fehlt.dateiBase64);
}

// A reference is never read whole: not even its text is taken.
TEST_F(ProjektDokumentDateiTest, AnOversizedTextFileKeepsNoText)
{
    for (const qint64 groesse : {qint64(10'485'760), qint64(10'485'761)}) {
        const QString pfad = QDir(env().root()).filePath(QString::number(groesse) + u".txt"_s);
        ASSERT_TRUE(kx::test::schreibe(pfad, QByteArray(groesse, 'a')));
        const ProjektDokument d = Datei::ausDatei(pfad);
        EXPECT_EQ(d.text.isEmpty(), groesse > Datei::maxEingebettet) << groesse;
        EXPECT_EQ(d.groesse, groesse);
    }
}

// A FIFO would block the open for ever; a link to a device has size 0 and
// would be read without end. Both end at once as unreadable files.
TEST_F(ProjektDokumentDateiTest, FifoOrDeviceEndsAtOnceWithoutBytes)
{
    const QString fifo = QDir(env().root()).filePath(u"x.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString geraet = QDir(env().root()).filePath(u"null.pdf"_s);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(geraet).constData()), 0);
    for (const QString& pfad : {fifo, geraet}) {
        // A thread of its own keeps a blocked open from holding up the timed wait below. The
        // future's destructor waits for that thread, so a waiting reader must be set free before a
        // failed ASSERT leaves the test.
        auto lauf = std::async(std::launch::async, [pfad] {
            QString fehler;
            const ProjektDokument d = Datei::ausDatei(pfad, &fehler);
            return std::pair(d, fehler);
        });
        const bool fertig = lauf.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
        if (!fertig) // set a reader that waits for a writer free, so that the test ends
            ::close(::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_NONBLOCK));
        ASSERT_TRUE(fertig) << pfad.toStdString();
        const auto [d, fehler] = lauf.get();
        EXPECT_EQ(d.name, QFileInfo(pfad).fileName());
        EXPECT_TRUE(d.text.isEmpty());
        EXPECT_FALSE(d.groesse || d.dateiBase64) << pfad.toStdString();
        EXPECT_EQ(fehler, pfad + u" ist keine gewöhnliche Datei und wird nicht gelesen."_s);
    }
}

TEST_F(ProjektDokumentDateiTest, SizeText)
{
    // The unit is chosen before rounding: 1048575 is below 1024 * 1024 and reads 1024 KB, not 1,0
    // MB. KB are rounded to whole numbers: 500 / 1024 = 0.49 gives 0, 1536 / 1024 = 1.5 gives 2.
    // An unknown size gives an empty text, unlike a size of 0.
    const struct {
        std::optional<qint64> bytes;
        QString text;
    } faelle[] = {
        {std::nullopt, u""_s}, {0, u"0 KB"_s}, {1, u"0 KB"_s}, {500, u"0 KB"_s}, {1023, u"1 KB"_s}, {1024, u"1 KB"_s},
        {1536, u"2 KB"_s}, {1'047'552, u"1023 KB"_s}, {1'048'575, u"1024 KB"_s}, {1'048'576, u"1,0 MB"_s},
        {1'572'864, u"1,5 MB"_s}, {10'485'761, u"10,0 MB"_s},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Datei::groesseText(ProjektDokument{.groesse = f.bytes}), f.text) << f.bytes.value_or(-1);
}

// Names come from synced projects: only their last component, without
// leading dots, lands in the private folder, and never executable.
TEST_F(ProjektDokumentDateiTest, EmbeddedBytesOpenAsAPrivateFile)
{
    // A backslash separates components as a slash does. "../../.bashrc" is cut to ".bashrc" and
    // then, without its leading dot, to "bashrc".
    const struct {
        QString name, datei;
    } faelle[] = {
        {u"Plan.pdf"_s, u"Plan.pdf"_s},
        {u"../../.bashrc"_s, u"bashrc"_s},
        {u"C:\\Daten\\Bericht.docx"_s, u"Bericht.docx"_s},
        {u""_s, u"anhang"_s},
        {u".."_s, u"anhang"_s},
        {u"..."_s, u"anhang"_s},
        {u"Rechnung\u202Efdp.exe"_s, u"Rechnungfdp.exe"_s}, // no name that reads as something else
        {u"\u2067\u202E\u200F"_s, u"anhang"_s},
        {u"Be\u0007richt\u2028.pdf"_s, u"Bericht.pdf"_s},
    };
    const QString ordner = QDir(kx::SafePath::privateTempDir()).filePath(u"anhaenge"_s);
    for (const auto& f : faelle) {
        const ProjektDokument d{.name = f.name, .dateiBase64 = QByteArray("#!/bin/sh\necho x\n").toBase64()};
        // Four of the names leave nothing behind and end as "anhang" in the same folder, so a file
        // already there must neither fail the call nor change the path.
        const auto pfad = Datei::alsDatei(d);
        ASSERT_TRUE(pfad.has_value()) << f.name.toStdString();
        EXPECT_EQ(*pfad, QDir(ordner).filePath(f.datei)) << f.name.toStdString();
        EXPECT_EQ(kx::test::lies(*pfad), QByteArray("#!/bin/sh\necho x\n"));
        EXPECT_EQ(modus(*pfad), 0600) << f.name.toStdString();
    }
    EXPECT_EQ(modus(ordner), 0700);
    EXPECT_TRUE(ordner.startsWith(env().runtimeDir()));
}

// The original path comes back as it is, not as a copy, and only while the file exists; otherwise
// the result is empty.
TEST_F(ProjektDokumentDateiTest, WithoutBytesTheOriginalFileOrNothing)
{
    const QString original = datei(u"original.txt"_s, 3);
    EXPECT_EQ(Datei::alsDatei(ProjektDokument{.name = u"x"_s, .originalPath = original}), original);
    // Bytes that are no Base64 fall back to the original file too.
    EXPECT_EQ(Datei::alsDatei(ProjektDokument{.name = u"x"_s, .originalPath = original, .dateiBase64 = "***"_ba}), original);
    EXPECT_EQ(Datei::alsDatei(ProjektDokument{.name = u"x"_s, .originalPath = QDir(env().root()).filePath(u"weg.txt"_s)}), std::nullopt);
    EXPECT_EQ(Datei::alsDatei(ProjektDokument{.name = u"x"_s}), std::nullopt);
}

} // namespace
