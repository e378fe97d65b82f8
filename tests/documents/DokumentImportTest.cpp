/*
 * Checks the two steps of importing documents into a project. First the texts are read from disk,
 * with one result per path; then those results are filed in the project, where a known path renews
 * its document and a new one adds a document. The second step works on the results alone, so its
 * test uses paths that need not exist.
 */
#include "documents/DokumentImport.h"

#include "Leser.h"
#include "support/TestEnvironment.h"
#include "support/TestPdf.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class DokumentImportTest : public test::IsolatedTest {
protected:
    QString datei(const QString& name, const QByteArray& bytes)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        EXPECT_TRUE(test::schreibe(pfad, bytes));
        return pfad;
    }
    // A fixed time handed in by the test, far from the old document's date, so that a renewed date
    // can be compared exactly.
    const Date jetzt = Date::fromSeconds(800'000'000);
};

TEST_F(DokumentImportTest, OnlyRegularFilesWithTextAreRead)
{
    const QString pdf = datei(u"Plan.pdf"_s, test::pdfMit("Hallo PDF"));
    const QString leer = datei(u"leer.txt"_s, " \n\t");
    const QString ordner = QDir(env().root()).filePath(u"Ordner"_s);
    ASSERT_TRUE(QDir().mkpath(ordner));
    // Opening a FIFO for reading normally waits for a writer, so an import that did not check the
    // file type would hang here.
    const QString fifo = QDir(env().root()).filePath(u"rohr.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString weg = QDir(env().root()).filePath(u"weg.txt"_s);

    // Each path keeps its place in the result, and those without text carry nullopt instead of
    // being left out.
    EXPECT_EQ(DokumentImport::lesen({pdf, leer, ordner, fifo, weg}),
              (std::vector<DokumentImport::GelesenerText>{
                  {pdf, u"Hallo PDF"_s}, {leer, std::nullopt}, {ordner, std::nullopt}, {fifo, std::nullopt}, {weg, std::nullopt}}));
}

TEST_F(DokumentImportTest, NewFilesAreFiledAndKnownPathsRenewed)
{
    Project p;
    // This folder is marked as the place for attachments, which is where new documents go when no
    // target is given. The next one has no such mark.
    const QUuid anhaenge = p.ordnerAnlegen(u"Anhänge"_s, std::nullopt, DokumentArt::anhang);
    const QUuid anderer = p.ordnerAnlegen(u"Verträge"_s, std::nullopt, std::nullopt);
    ProjektDokument alt{.id = QUuid::createUuid(), .name = u"Altname.pdf"_s, .originalPath = u"/a/b.pdf"_s,
                        .text = u"alt"_s, .addedAt = Date::fromSeconds(1), .art = DokumentArt::protokoll,
                        .ordnerId = anderer, .ausgechecktVon = u"Ida"_s, .fassung = 3};
    p.dokumente = {alt};

    // The same file twice in one go: one document, the second text wins.
    const QStringList liegen = DokumentImport::uebernehmen(
        p, {{u"/x/neu.txt"_s, u"eins"_s}, {u"/x/Brief.DOCX"_s, std::nullopt}, {u"/x/neu.txt"_s, u"zwei"_s}, {u"/a/b.pdf"_s, u"neu"_s}},
        std::nullopt, jetzt);
    // A file without text creates no document; its name, without the folder, is reported back.
    EXPECT_EQ(liegen, QStringList{u"Brief.DOCX"_s});
    ASSERT_EQ(p.dokumente.size(), 2u);
    // The document is matched by its original path, not its name, and keeps its own name, kind,
    // folder, checkout and version number.
    ProjektDokument erneuert = alt;
    erneuert.text = u"neu"_s;
    erneuert.addedAt = jetzt;
    EXPECT_EQ(p.dokumente[0], erneuert) << "without a target folder only text and date change";
    const ProjektDokument& neu = p.dokumente[1];
    // The id is created during the import, so it is taken from the result; all other fields are
    // compared with fixed values.
    EXPECT_EQ(neu, (ProjektDokument{.id = neu.id, .name = u"neu.txt"_s, .originalPath = u"/x/neu.txt"_s, .text = u"zwei"_s,
                                    .addedAt = jetzt, .art = DokumentArt::anhang, .ordnerId = anhaenge}));

    // A target folder wins over the filing place, for new and known files.
    DokumentImport::uebernehmen(p, {{u"/a/b.pdf"_s, u"drei"_s}, {u"/y/c.txt"_s, u"c"_s}}, anderer, jetzt);
    EXPECT_EQ(p.dokumente[0].ordnerId, anderer);
    EXPECT_EQ(p.dokumente[2].ordnerId, anderer);

    // Without a filing place for attachments new documents stay unfiled.
    Project ohne;
    DokumentImport::uebernehmen(ohne, {{u"/z.txt"_s, u"z"_s}}, std::nullopt, jetzt);
    ASSERT_EQ(ohne.dokumente.size(), 1u);
    EXPECT_EQ(ohne.dokumente[0].ordnerId, std::nullopt);
}

} // namespace
} // namespace kx
