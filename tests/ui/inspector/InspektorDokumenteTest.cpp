/*
 * Drives the attachments block through real files: import, chips, removal, opening, and imports
 * that outlive their task or panel. Tests write files into a temporary folder, hand their paths to
 * importieren, and wait for importLaeuft to turn false, since the work ends on later turns of the
 * event loop. Results are then checked twice, in what the block shows and in the project read back
 * from disk. Opening is observed through a URL handler that stands in for the desktop.
 */
#include "InspektorFixture.h"

#include "support/Warten.h"
#include "ui/inspector/DokumenteBlock.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Qt calls the handler slot by its name, given as a string, so this class needs Q_OBJECT and the
// moc include at the end, and renaming the slot means changing that string too.
class DokumentSammler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    QList<QByteArray> inhalte; // the bytes of each opened file at the moment it was handed over
public Q_SLOTS:
    void oeffnen(const QUrl& url)
    {
        urls << url;
        // The file is read during the call, so later changes to it don't matter. A file that can't
        // be opened adds an empty array, which keeps both lists at the same length and index.
        QFile f(url.toLocalFile());
        inhalte << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
};

class InspektorDokumenteTest : public InspektorFixture {
protected:
    // Writes groesse copies of one character and returns the full path; differing characters let a
    // test tell the contents of its files apart.
    QString datei(const QString& name, qint64 groesse, char zeichen = 'x')
    {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(QByteArray(groesse, zeichen)), groesse);
        return pfad;
    }
    bool importieren(DokumenteBlock* block, const QStringList& pfade)
    {
        block->importieren(pfade, std::nullopt);
        // False means the wait ran out, so callers assert on the result before they look at chips
        // or saved data.
        const bool fertig = warteBis([&] { return !block->importLaeuft(); });
        // The panel shows the new attachments on its next turn.
        QCoreApplication::processEvents();
        return fertig;
    }
    // ASSERT_TRUE needs a function returning void, and a failure in it leaves only this helper,
    // not the calling test. The block has to be on screen already, or isVisible fails.
    static void chipsGanzSichtbar(DokumenteBlock* block)
    {
        QScrollArea* reihe = block->findChild<QScrollArea*>();
        ASSERT_TRUE(reihe);
        for (QToolButton* chip : block->chips()) {
            SCOPED_TRACE(chip->text().toStdString());
            EXPECT_TRUE(chip->isVisible());
            EXPECT_FALSE(chip->size().isEmpty());
            EXPECT_GE(chip->height(), chip->minimumSizeHint().height()) << "no row squeezed below its text";
            // Scrolled to sideways, the chip is whole inside the block: no row too low for it.
            reihe->ensureWidgetVisible(chip, 0, 0);
            // The chip's corner is mapped into the block's coordinates, because its own position
            // is relative to its parent inside the scroll area.
            const QRect imBlock(chip->mapTo(block, QPoint()), chip->size());
            EXPECT_TRUE(block->rect().contains(imBlock));
            // visibleRegion is clipped by the parent widgets, so a chip cut off by even one pixel
            // row gives a smaller rectangle than its size.
            EXPECT_EQ(chip->visibleRegion().boundingRect().size(), chip->size());
        }
    }
    static QByteArray base64Werkzeug(const QString& pfad)
    {
        QProcess p;
        // An encoder independent of Qt supplies the expected text; -w0 turns off line wrapping, so
        // the output is one line and only the trimming of its end is needed.
        p.start(u"base64"_s, {u"-w0"_s, pfad});
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.readAllStandardOutput().trimmed();
    }

    QTemporaryDir ordner;
};

TEST_F(InspektorDokumenteTest, TenMebibytesEmbedOneByteMoreIsAReferenceAndOversizedOnesAreNamedInOneLine)
{
    // The limit is 10 × 1024 × 1024 = 10,485,760 bytes and is inclusive: this file is embedded,
    // while the next one, a single byte larger, is kept as a reference.
    const QString grenze = datei(u"grenze.bin"_s, 10'485'760, 'g');
    const QString gross = datei(u"gross.bin"_s, 10'485'761);
    const QString riesig = datei(u"riesig.bin"_s, 12'000'000);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    DokumenteBlock* block = i.dokumente();
    EXPECT_FALSE(block->leerText()->isHidden());
    EXPECT_EQ(block->leerText()->text(), u"Keine Anhänge."_s);

    // Taken after oeffnen, which itself stores the project, so the difference counts only the
    // saves of the import.
    const qint64 vorher = projects->changeCounter();
    ASSERT_TRUE(importieren(block, {grenze, gross, riesig}));
    EXPECT_EQ(projects->changeCounter(), vorher + 3) << "one save per file";
    EXPECT_EQ(block->fehler(), u"Zu groß zum Einbetten (>10 MB) — nur Verweis (öffnet nur auf diesem Gerät): gross.bin, riesig.bin"_s);
    EXPECT_FALSE(block->fehlerZeile()->isHidden());

    const ProjektAufgabe nachher = gespeichert(a.id);
    ASSERT_EQ(nachher.dokumente.size(), 3u);
    EXPECT_EQ(nachher.dokumente[0].name, u"grenze.bin"_s);
    EXPECT_EQ(nachher.dokumente[0].groesse, 10'485'760);
    ASSERT_TRUE(nachher.dokumente[0].dateiBase64);
    EXPECT_EQ(*nachher.dokumente[0].dateiBase64, base64Werkzeug(grenze));
    EXPECT_EQ(nachher.dokumente[1].name, u"gross.bin"_s);
    EXPECT_EQ(nachher.dokumente[1].groesse, 10'485'761);
    EXPECT_FALSE(nachher.dokumente[1].dateiBase64);
    // A reference keeps the full path, as without embedded bytes that is the only way back to the
    // file.
    EXPECT_EQ(nachher.dokumente[1].originalPath, gross);
    EXPECT_EQ(nachher.dokumente[2].name, u"riesig.bin"_s);
    EXPECT_TRUE(gespeichert().dokumente.empty()) << "never in the project's register";

    QStringList namen;
    for (QToolButton* chip : block->chips())
        namen << chip->text();
    EXPECT_EQ(namen, (QStringList{"grenze.bin", "gross.bin", "riesig.bin"}));

    // A clean import clears the old warning; removing leaves the others in place.
    ASSERT_TRUE(importieren(block, {datei(u"klein.txt"_s, 500)}));
    EXPECT_FALSE(block->fehler());
    EXPECT_TRUE(block->fehlerZeile()->isHidden());
    // Index 1 is gross.bin. The saved list goes from grenze, gross, riesig, klein to grenze,
    // riesig, klein, so the order survives a removal from the middle.
    block->entfernenKnoepfe()[1]->click();
    QStringList rest;
    for (const ProjektDokument& d : gespeichert(a.id).dokumente)
        rest << d.name;
    EXPECT_EQ(rest, (QStringList{"grenze.bin", "riesig.bin", "klein.txt"}));
}

TEST_F(InspektorDokumenteTest, OpeningHandsOverTheEmbeddedBytesAndAMovedReferenceIsNotAvailable)
{
    DokumentSammler sammler;
    // The handler is registered for the whole process, not for this test alone, and is therefore
    // unset again further down.
    QDesktopServices::setUrlHandler(u"file"_s, &sammler, "oeffnen");
    const QString klein = datei(u"Plan.txt"_s, 3000, 'p');
    const QString gross = datei(u"Modell.bin"_s, 10'485'761);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    DokumenteBlock* block = i.dokumente();
    ASSERT_TRUE(importieren(block, {klein, gross}));
    QFile::remove(klein); // the embedded copy no longer needs the original

    // The signal marks the end of an attempt to open, failed ones included: after the third click
    // the spy holds 3 while the handler has seen only 2 URLs.
    QSignalSpy geoeffnet(block, &DokumenteBlock::geoeffnet);
    block->chips()[0]->click();
    ASSERT_TRUE(warteBis([&] { return geoeffnet.size() == 1; }));
    ASSERT_EQ(sammler.inhalte.size(), 1);
    EXPECT_EQ(sammler.inhalte[0], QByteArray(3000, 'p'));
    EXPECT_EQ(QFileInfo(sammler.urls[0].toLocalFile()).fileName(), u"Plan.txt"_s);

    // The reference opens where it was added while the file is there.
    block->chips()[1]->click();
    ASSERT_TRUE(warteBis([&] { return geoeffnet.size() == 2; }));
    // value(1) yields an empty URL if the second one never arrived, so the comparison fails
    // instead of reading past the end.
    EXPECT_EQ(sammler.urls.value(1), QUrl::fromLocalFile(gross));

    // Renaming leaves the stored path pointing at nothing, which is what a reference meets once
    // its file has moved.
    ASSERT_TRUE(QFile::rename(gross, gross + u".alt"_s));
    block->chips()[1]->click();
    ASSERT_TRUE(warteBis([&] { return geoeffnet.size() == 3; }));
    QDesktopServices::unsetUrlHandler(u"file"_s);
    EXPECT_EQ(sammler.urls.size(), 2);
    EXPECT_EQ(block->fehler(), u"Datei nicht verfügbar (Verweis öffnet nur auf dem Ursprungsgerät)."_s);
    EXPECT_EQ(block->chips().size(), 2) << "the chip stays";
}

TEST_F(InspektorDokumenteTest, AttachmentsAddedWhileThePanelIsShownGetAVisibleChipEachAtOnce)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    DokumenteBlock* block = i.dokumente();
    int n = 0;
    // One file, then two more: n goes from 1 to 3, so the second round also checks that the
    // earlier chip keeps its place beside the new ones.
    for (const QStringList& namen : {QStringList{u"Plan.txt"_s}, QStringList{u"Statik.pdf"_s, u"Foto.jpg"_s}}) {
        QStringList pfade;
        for (const QString& name : namen)
            pfade << datei(name, 100);
        ASSERT_TRUE(importieren(block, pfade));
        n += int(namen.size());
        ASSERT_EQ(block->chips().size(), n);
        chipsGanzSichtbar(block);
    }
}

TEST_F(InspektorDokumenteTest, TheAttachmentsOfATaskOpenedShowAVisibleChipEach)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    // The attachments go into projekt, not into a, which is only a copy; back() is that same task
    // because it was just added. oeffnen then stores them.
    for (const QString& name : {u"Plan.txt"_s, u"Statik.pdf"_s})
        projekt.aufgaben.back().dokumente.push_back({.id = QUuid::createUuid(), .name = name});
    AufgabenInspektor& i = oeffnen(a.id);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    ASSERT_EQ(i.dokumente()->chips().size(), 2);
    chipsGanzSichtbar(i.dokumente());
}

TEST_F(InspektorDokumenteTest, AnAttachmentTheDesktopCannotOpenIsNamedWithItsPath)
{
    // No handler for files: the offscreen desktop opens nothing.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    DokumenteBlock* block = i.dokumente();
    ASSERT_TRUE(importieren(block, {datei(u"Plan.txt"_s, 300, 'p')}));
    QSignalSpy geoeffnet(block, &DokumenteBlock::geoeffnet);
    block->chips()[0]->click();
    ASSERT_TRUE(warteBis([&] { return geoeffnet.size() == 1; }));
    const QString vorn = u"Kein Programm konnte das Dokument öffnen. Die Datei liegt unter "_s;
    // The path may break after each "/" in the line.
    const QString fehler = block->fehler().value_or(QString()).remove(QChar(0x200B));
    // The path is cut out by the length of this prefix, so a different wording must stop the test
    // here.
    ASSERT_TRUE(fehler.startsWith(vorn)) << fehler.toStdString();
    // One character is dropped at each end of the path, the pair that encloses it in the message;
    // the copy is then read to prove that the path shown leads to the attachment's bytes.
    QFile kopie(fehler.mid(vorn.size() + 1).chopped(1)); // inside its isolate
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly)) << kopie.fileName().toStdString();
    EXPECT_EQ(kopie.readAll(), QByteArray(300, 'p'));
    EXPECT_FALSE(block->fehlerZeile()->isHidden());
}

TEST_F(InspektorDokumenteTest, AFifoInTheSelectionDoesNotHangAndBecomesAReference)
{
    const QString fifo = ordner.filePath(u"rohr"_s);
    // A FIFO without a writer blocks a plain open for reading, so an import that treated it as a
    // regular file would never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString text = datei(u"notiz.txt"_s, 10, 'n');
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    i.dokumente()->importieren({fifo, text}, std::nullopt);
    const bool fertig = warteBis([&] { return !i.dokumente()->importLaeuft(); }, 5000);
    // A non-blocking open for writing succeeds only if a reader is waiting; it releases that
    // reader, and the close then gives it end of file. The test still fails on the next assertion.
    if (!fertig) // a reader blocked on the FIFO: give it a writer so that the test ends
        ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
    ASSERT_TRUE(fertig);
    const ProjektAufgabe nachher = gespeichert(a.id);
    ASSERT_EQ(nachher.dokumente.size(), 2u);
    // Nothing was read from the FIFO, so there are no embedded bytes and no size, yet the entry
    // exists and keeps its place ahead of notiz.txt.
    EXPECT_FALSE(nachher.dokumente[0].dateiBase64 || nachher.dokumente[0].groesse);
    EXPECT_TRUE(nachher.dokumente[1].dateiBase64);
    // The note for references is the same whatever the reason, so the FIFO is listed under the
    // size wording too.
    EXPECT_EQ(i.dokumente()->fehler(), u"Zu groß zum Einbetten (>10 MB) — nur Verweis (öffnet nur auf diesem Gerät): rohr"_s);
}

TEST_F(InspektorDokumenteTest, TheImportFinishesOnTheTaskItStartedWithAfterThePanelClosed)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    const QStringList pfade{datei(u"a.bin"_s, 9'000'000), datei(u"b.bin"_s, 9'000'000)};
    AufgabenInspektor& i = oeffnen(a.id);
    i.dokumente()->importieren(pfade, std::nullopt);
    // Destroys the block along with the panel, so i must not be used after this; the outcome can
    // only be read from the saved project.
    panel.reset();
    ASSERT_TRUE(warteBis([&] { return gespeichert(a.id).dokumente.size() == 2; }));
}

// Files that reach a task deleted during the import are named as not kept,
// before any note on references; a panel closed meanwhile hears nothing.
TEST_F(InspektorDokumenteTest, FilesForATaskDeletedDuringTheImportAreNamedAsNotKept)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    // One file would be embedded and one referenced, so both kinds have to appear in the message.
    const QStringList pfade{datei(u"klein.txt"_s, 500), datei(u"gross.bin"_s, 10'485'761)};
    DokumenteBlock* block = oeffnen(a.id).dokumente();
    block->importieren(pfade, std::nullopt);
    // The files land on the UI thread's later turns: the task is gone by then.
    ASSERT_TRUE(projects->aendern(projekt.id, [&](Project& p) { std::erase_if(p.aufgaben, [&](const ProjektAufgabe& x) { return x.id == a.id; }); }));
    ASSERT_TRUE(warteBis([&] { return !block->importLaeuft(); }));
    EXPECT_EQ(block->fehler(), u"Nicht gespeichert — der Eintrag wurde inzwischen entfernt. (klein.txt, gross.bin)"_s);
    // Checked before the next oeffnen, because the fixture's projekt still lists the deleted task
    // and would store it again.
    EXPECT_EQ(projects->project(projekt.id)->aufgabeMitId(a.id), nullptr);

    const ProjektAufgabe b = neueAufgabe(u"Dach"_s);
    // This replaces the panel, so block is dangling from here on. The import is left running while
    // first its panel and then its project go away.
    oeffnen(b.id).dokumente()->importieren({datei(u"c.txt"_s, 10)}, std::nullopt);
    panel.reset();
    projects->remove(*projects->project(projekt.id), *sessions);
    // The late result for c.txt must not bring the removed project back at any moment of the wait.
    EXPECT_TRUE(bleibt([&] { return projects->project(projekt.id) == nullptr; }, 500));
}

} // namespace
} // namespace kx::test

#include "InspektorDokumenteTest.moc"
