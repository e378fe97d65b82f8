/*
 * Drives the ways a file can reach a project (a dropped file URL, the file promise of a mail
 * program, the file picker, and a direct call of `DokumentEingang::importieren`) and checks what
 * ends up in the store, on disk, in the messages and in the drop log. Drags are built as Qt events
 * and sent straight to the viewport of the main scroll area. Reading goes on after the event has
 * returned, so the tests wait until `laufend()` is zero before they compare documents. Test files
 * lie under the fixture's root folder.
 */
#include "base/Paths.h"
#include "documents/Docx.h"
#include "ui/overview/AktenplanSection.h"
#include "ui/overview/DateiZusage.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/DropHinweis.h"
#include "ui/overview/DropZiel.h"
#include "ui/project/ProjectDetail.h"

#include "UebersichtFixture.h"
#include "support/TestPdf.h"
#include "support/Warten.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class DokumentImportViewTest : public UebersichtFixture {
protected:
    // `WriteOnly` truncates, so a second call with the same name replaces the content under an
    // unchanged path; the reimport check relies on that. The QFile closes on return, so the caller
    // finds all the bytes on disk.
    QString datei(const QString& name, const QByteArray& bytes)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return pfad;
    }
    QString ordner(const QString& name)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        EXPECT_TRUE(QDir().mkpath(pfad));
        return pfad;
    }
    // `fromLocalFile` gives `file:` URLs with an empty host; tests that need a host put it
    // together themselves.
    static QList<QUrl> urls(const QStringList& pfade)
    {
        QList<QUrl> out;
        for (const QString& p : pfade)
            out.append(QUrl::fromLocalFile(p));
        return out;
    }
    // A drag that enters the main column and is dropped there.
    static void ablegen(ProjectDetail& s, const QList<QUrl>& dateien)
    {
        QWidget* ziel = s.hauptScroll()->viewport();
        // Both events keep only a pointer to the mime data, so it has to live until the drop has
        // been handled.
        QMimeData daten;
        daten.setUrls(dateien);
        const QPointF mitte = QRectF(ziel->rect()).center();
        QDragEnterEvent rein(mitte.toPoint(), Qt::CopyAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(ziel, &rein);
        QDropEvent drop(mitte, Qt::CopyAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(ziel, &drop);
    }
    // A mail program's drag: the promise of a file at `url`, under the name it offers.
    static void versprechen(ProjectDetail& s, const QByteArray& url, const QByteArray& name = {})
    {
        // Unlike `ablegen`, this sets no URL list, only the Mozilla formats, which is why the log
        // then reads `urls=0 receivers=1`. Without a name the second format is left out
        // altogether, not sent empty.
        QWidget* ziel = s.hauptScroll()->viewport();
        QMimeData daten;
        daten.setData(QString::fromLatin1(DateiZusage::mozUrlFormat), url);
        if (!name.isEmpty())
            daten.setData(QString::fromLatin1(DateiZusage::mozNameFormat), name);
        const QPointF mitte = QRectF(ziel->rect()).center();
        QDragEnterEvent rein(mitte.toPoint(), Qt::CopyAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(ziel, &rein);
        // Enter and drop are accepted even for a promise that is refused later; the refusal shows
        // up as a message, not in the event.
        EXPECT_TRUE(rein.isAccepted());
        QDropEvent drop(mitte, Qt::CopyAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(ziel, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    static QStringList dropOrdner()
    {
        return QDir(QDir::tempPath()).entryList({u"kontx-drop-*"_s}, QDir::Dirs);
    }
    // A log that cannot be opened reads as an empty string, so a `contains` check on it fails
    // instead of stopping the test.
    static QString log()
    {
        QFile datei(DropZiel::logPfad());
        return datei.open(QIODevice::ReadOnly) ? QString::fromUtf8(datei.readAll()) : QString();
    }
    // This also holds before an import has begun, so it means "finished" only once the drop has
    // been sent or the picker accepted.
    static bool fertig(ProjectDetail& s) { return s.dokumentEingang()->laufend() == 0; }
    // A missing key gives an empty array, so a project without documents can be checked with
    // `isEmpty()`.
    QJsonArray dokumenteAufPlatte(const QString& id) { return aufPlatte(id).value(u"dokumente"_s).toArray(); }
};

TEST_F(DokumentImportViewTest, DropOnTheMainColumnImportsReadableFilesInOneSaveAndShowsTheKnowledgeTab)
{
    // The folder id is carried out of the setup callback so that it can be compared with the
    // stored `ordnerId` of the documents.
    QString anhaenge;
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        anhaenge = p.ablageZiel(DokumentArt::anhang)->toString();
    });
    const QString pdf = datei(u"Angebot.pdf"_s, pdfMit("Angebot Lager"));
    const QString docx = datei(u"Bericht.docx"_s, Docx::package({Docx::paragraph(Docx::run(u"Bericht Text"_s, false, false, 21), 0, 0)}));
    const QString eml = datei(u"Mail.eml"_s, "From: a@example.org\r\nSubject: Hallo\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nMailtext\r\n");
    // An empty file and a folder both yield no text. They must be named in the message without
    // holding up the three readable files.
    const QString leer = datei(u"leer.txt"_s, "");
    const QString mappe = ordner(u"Mappe"_s);

    ProjectDetail& s = oeffnen(*projects->project(id));
    s.show();
    // Read after the project has been created and opened, so that the difference counts just the
    // saves made by the drop.
    const qint64 vorher = projects->changeCounter();
    // "localhost" is this computer; a file of another host is passed over.
    ablegen(s, urls({pdf, docx}) << QUrl(u"file://localhost"_s + eml) << urls({leer, mappe}) << QUrl(u"https://example.org/x.pdf"_s)
                   << QUrl(u"file://otherhost"_s + pdf));
    // Checked before any waiting: the tab changes with the drop itself, not when reading has
    // finished.
    EXPECT_EQ(s.tab(), ProjectTab::wissen);
    ASSERT_TRUE(warteBis([&] { return fertig(s); }));
    EXPECT_EQ(projects->changeCounter(), vorher + 1) << "one write-back for the whole drop";
    // The names follow the order of the drop, joined by commas. The web address and the file of
    // the other host are not mentioned.
    EXPECT_EQ(s.dokumentEingang()->docError(), u"Kein Text extrahierbar aus: leer.txt, Mappe"_s);
    // The tab the drop opened names the files left out.
    QLabel* hier = s.tabInhalt()->findChild<QLabel*>(u"importFehler"_s);
    ASSERT_TRUE(hier);
    // `isVisibleTo` asks whether the label would show within the tab, independent of whether the
    // window itself is on screen.
    EXPECT_TRUE(hier->isVisibleTo(s.tabInhalt()));
    EXPECT_EQ(hier->text(), u"Kein Text extrahierbar aus: leer.txt, Mappe"_s);

    const QJsonArray gespeichert = dokumenteAufPlatte(id);
    ASSERT_EQ(gespeichert.size(), 3);
    QStringList namen;
    for (const auto& d : gespeichert) {
        namen.append(d[u"name"_s].toString());
        EXPECT_EQ(d[u"art"_s].toString(), u"anhang"_s);
        // `QUuid::toString` wraps the id in braces while the stored form has none, so both sides
        // are brought to lower case without braces.
        EXPECT_EQ(d[u"ordnerId"_s].toString().toLower(), anhaenge.toLower().remove(u'{').remove(u'}'));
    }
    EXPECT_EQ(namen, (QStringList{u"Angebot.pdf"_s, u"Bericht.docx"_s, u"Mail.eml"_s}));
    EXPECT_EQ(gespeichert[0][u"text"_s].toString(), u"Angebot Lager"_s);
    EXPECT_EQ(gespeichert[0][u"originalPath"_s].toString(), pdf);
    EXPECT_EQ(gespeichert[1][u"text"_s].toString(), u"Bericht Text"_s);
    EXPECT_TRUE(gespeichert[2][u"text"_s].toString().contains(u"Mailtext"_s));
    EXPECT_EQ(gespeichert[2][u"originalPath"_s].toString(), eml);

    // The Dokumente tab shows the message of that drop.
    s.setTab(ProjectTab::akten);
    auto* akten = qobject_cast<AktenplanSection*>(s.tabInhalt());
    ASSERT_TRUE(akten);
    EXPECT_TRUE(akten->findChild<QLabel*>(u"docError"_s)->isVisibleTo(akten));
    EXPECT_EQ(akten->findChild<QLabel*>(u"docError"_s)->text(), u"Kein Text extrahierbar aus: leer.txt, Mappe"_s);

    // Both events are in the drop log.
    QFile log(DropZiel::logPfad());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(inhalt.contains(u"] draggingEntered\n  text/uri-list\n"_s)) << inhalt.toStdString();
    // The log gives base names and lists what was dropped, including the empty file and the folder
    // from which no text was taken.
    EXPECT_TRUE(inhalt.contains(u"] performDrag: direkte URLs\n  Angebot.pdf\n  Bericht.docx\n  Mail.eml\n  leer.txt\n  Mappe\n"_s))
        << inhalt.toStdString();
}

// A mail dragged from a mail program arrives as the promise of a file; each
// drop receives it into a folder of its own, so the same mail twice gives
// two documents.
TEST_F(DokumentImportViewTest, PromisedFileBecomesADocumentOncePerDrop)
{
    const QString id = projekt([](Project& p) { p.startplanAnlegen(); });
    const QString eml = datei(u"quelle.eml"_s, "From: a@example.org\r\nSubject: Hallo\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nMailtext\r\n");
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.show();
    // Mozilla programs write the offered name as UTF-16.
    const QString name = u"Angebot Nordwerk.eml"_s;
    // `name.size()` counts UTF-16 units of two bytes each, hence the doubling. No terminating zero
    // is sent.
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    for (int drop = 1; drop <= 2; ++drop) {
        versprechen(s, QUrl::fromLocalFile(eml).toEncoded(), utf16);
        // Drop 1 must leave one stored document and drop 2 must leave two. Were the second mail
        // taken for the same path as the first, it would renew the text and the count would stay
        // at one, as the picker test shows for a reimport.
        ASSERT_TRUE(warteBis([&] { return dokumenteAufPlatte(id).size() == drop && fertig(s); })) << drop;
        EXPECT_EQ(s.tab(), ProjectTab::wissen);
    }
    const QJsonArray dokumente = dokumenteAufPlatte(id);
    QStringList pfade;
    for (const auto& d : dokumente) {
        // The document carries the offered name, not `quelle.eml`, the name of the file the
        // promise points to.
        EXPECT_EQ(d[u"name"_s].toString(), name);
        EXPECT_TRUE(d[u"text"_s].toString().contains(u"Mailtext"_s));
        // The path keeps naming the receiving folder although that folder is gone by now, as the
        // check after the loop shows.
        const QString pfad = d[u"originalPath"_s].toString();
        EXPECT_EQ(QFileInfo(pfad).fileName(), name);
        EXPECT_TRUE(QFileInfo(pfad).absolutePath().startsWith(QDir(QDir::tempPath()).filePath(u"kontx-drop-"_s))) << pfad.toStdString();
        pfade.append(pfad);
    }
    EXPECT_NE(pfade.value(0), pfade.value(1));
    // Each drop's folder goes once its file is read.
    EXPECT_EQ(dropOrdner(), QStringList());
    EXPECT_EQ(s.dokumentEingang()->docError(), std::nullopt);
    const QString inhalt = log();
    EXPECT_TRUE(inhalt.contains(u"] performDrag: urls=0 receivers=1\n  file: quelle.eml\n  Angebot Nordwerk.eml\n"_s)) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains(u"] promises geliefert\n  Angebot Nordwerk.eml\n"_s)) << inhalt.toStdString();
}

// A promise is kept only with a regular file on this computer: a link, a
// FIFO (whose opening would wait for a writer), a kernel file, a file of
// another host (even when the same path exists here) and a web address are
// refused with a German reason on the Dokumente tab; nothing is downloaded.
TEST_F(DokumentImportViewTest, PromiseOfALinkAFifoOrAWebAddressIsRefused)
{
    const QString id = projekt([](Project& p) { p.startplanAnlegen(); });
    const QString eml = datei(u"echt.eml"_s, "Subject: x\r\n\r\nText\r\n");
    const QString link = QDir(env().root()).filePath(u"link.eml"_s);
    // Link and target lie in the same folder and the target is an ordinary mail, so the refusal
    // can only be due to the link.
    ASSERT_TRUE(QFile::link(eml, link));
    const QString fifo = QDir(env().root()).filePath(u"rohr.eml"_s);
    // Mode 0600 lets the owner read and write, so it is the file type that leads to the refusal,
    // not a lack of rights.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.show();
    const std::pair<QByteArray, QString> faelle[] = {
        {QUrl::fromLocalFile(link).toEncoded(), link + u" ist eine Verknüpfung und wird nicht gelesen."_s},
        {QUrl::fromLocalFile(fifo).toEncoded(), fifo + u" ist keine gewöhnliche Datei und wird nicht gelesen."_s},
        {"https://example.org/anhang.eml", u"Die gezogene Datei liegt nicht auf diesem Rechner (https) und wird nicht heruntergeladen."_s},
        {"file://otherhost" + QUrl::fromLocalFile(eml).toEncoded().mid(7),
         u"Die gezogene Datei liegt nicht auf diesem Rechner (otherhost) und wird nicht heruntergeladen."_s},
        {"file:///proc/self/environ", u"/proc/self/environ liegt nicht auf einem gewöhnlichen Dateisystem und wird nicht gelesen."_s},
    };
    for (const auto& [url, meldung] : faelle) {
        // Tab and message are reset for each case. Otherwise the wait would end at once on the
        // previous message, and the switch to the Dokumente tab would already be in place.
        s.setTab(ProjectTab::uebersicht);
        s.dokumentEingang()->setDocError(std::nullopt);
        versprechen(s, url);
        ASSERT_TRUE(warteBis([&] { return s.dokumentEingang()->docError().has_value(); })) << url.toStdString();
        EXPECT_EQ(s.dokumentEingang()->docError(), meldung);
        EXPECT_EQ(s.tab(), ProjectTab::akten);
        EXPECT_TRUE(log().contains(u"] promise abgelehnt\n  "_s + meldung + u"\n"_s)) << url.toStdString();
    }
    EXPECT_TRUE(dokumenteAufPlatte(id).isEmpty());
    // A refused promise must leave no receiving folder behind either.
    EXPECT_TRUE(dropOrdner().isEmpty());
}

// The drop log is kept also before a store's first save has made the data
// folder: a drop right after the start is logged like any other.
TEST_F(DokumentImportViewTest, TheDropLogIsKeptBeforeTheDataFolderExists)
{
    // `removeRecursively` also returns true when the folder is not there, so the test does not
    // depend on an earlier save.
    ASSERT_TRUE(QDir(Paths::dataFolder()).removeRecursively());
    DropZiel::loggen(u"promise abgelehnt"_s, {u"Grund"_s});
    EXPECT_TRUE(log().contains(u"] promise abgelehnt\n  Grund\n"_s)) << log().toStdString();
}

TEST_F(DokumentImportViewTest, PickerImportsSeveralFilesAndReimportRenewsTheText)
{
    const QString id = projekt([](Project&) {});
    const QString a = datei(u"a.md"_s, "Erste Fassung");
    const QString b = datei(u"b.txt"_s, "B");
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.setTab(ProjectTab::akten);
    auto* akten = qobject_cast<AktenplanSection*>(s.tabInhalt());
    ASSERT_TRUE(akten);
    // The click returns with the picker open as a child of the section, so the test can go on to
    // operate it.
    akten->findChild<QPushButton*>(u"dokumentHinzufuegen"_s)->click();
    QFileDialog* picker = akten->findChild<QFileDialog*>(u"dokumentPicker"_s);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(picker->nameFilters(), QStringList{AktenplanSection::dokumentFilter()});
    picker->setDirectory(env().root());
    // `fileNameEdit` is the object name of the input field in Qt's own file dialog. Several names
    // are given there in quotes, separated by a space, and are resolved against the directory set
    // just before.
    picker->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(u"\"a.md\" \"b.txt\""_s);
    // `accept` is protected in QFileDialog but public in QDialog. The call through the base class
    // is virtual and still runs the QFileDialog version.
    static_cast<QDialog*>(picker)->accept();
    ASSERT_TRUE(warteBis([&] { return fertig(s) && projects->project(id)->dokumente.size() == 2; }));
    EXPECT_FALSE(akten->findChild<QLabel*>(u"docError"_s)->isVisibleTo(akten));
    EXPECT_EQ(projects->project(id)->dokumente[0].text, u"Erste Fassung"_s);

    // The same path again: no second document, a new text.
    datei(u"a.md"_s, "Zweite Fassung");
    akten->findChild<QPushButton*>(u"dokumentHinzufuegen"_s)->click();
    akten->findChild<QFileDialog*>(u"dokumentPicker"_s)->setDirectory(env().root());
    akten->findChild<QFileDialog*>(u"dokumentPicker"_s)->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(u"a.md"_s);
    static_cast<QDialog*>(akten->findChild<QFileDialog*>(u"dokumentPicker"_s))->accept();
    // Waiting for the new text is needed because the count is already two before the reimport and
    // says nothing about its end.
    ASSERT_TRUE(warteBis([&] { return fertig(s) && projects->project(id)->dokumente[0].text == u"Zweite Fassung"_s; }));
    EXPECT_EQ(dokumenteAufPlatte(id).size(), 2);

    // A cancelled picker hands nothing on.
    const qint64 vorher = projects->changeCounter();
    akten->findChild<QPushButton*>(u"dokumentHinzufuegen"_s)->click();
    akten->findChild<QFileDialog*>(u"dokumentPicker"_s)->reject();
    // That nothing happens cannot be waited for as an event, so the counter is watched for a
    // while.
    EXPECT_TRUE(bleibt([&] { return projects->changeCounter() == vorher; }, 100));
}

TEST_F(DokumentImportViewTest, ImportKeepsEditsMadeMeanwhileAndFilesIntoATargetFolder)
{
    QUuid ziel;
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        ziel = p.ordnerAnlegen(u"Verträge"_s, std::nullopt, std::nullopt);
    });
    const QString groß = datei(u"gross.pdf"_s, pdfMit("Vertrag", 8 * 1024 * 1024));
    // Works on the store by project id, without a view.
    DokumentEingang eingang(*projects, id, nullptr);
    eingang.importieren(urls({groß}), ziel);
    // An edit while the file is read stays.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.notes = u"unterwegs geändert"_s; }));
    ASSERT_TRUE(warteBis([&] { return eingang.laufend() == 0; }));
    const Project& p = *projects->project(id);
    EXPECT_EQ(p.notes, u"unterwegs geändert"_s);
    ASSERT_EQ(p.dokumente.size(), 1u);
    EXPECT_EQ(p.dokumente[0].ordnerId, ziel);
    EXPECT_EQ(p.dokumente[0].text, u"Vertrag"_s);
    EXPECT_FALSE(eingang.docError());

    // A project gone meanwhile is not brought back; the message still comes.
    eingang.importieren(urls({datei(u"leer.md"_s, " ")}));
    projects->remove(*projects->project(id), *sessions);
    ASSERT_TRUE(warteBis([&] { return eingang.laufend() == 0; }));
    // Asks the store by id again, since the reference `p` belongs to the project that was just
    // removed.
    EXPECT_FALSE(projects->project(id));
    EXPECT_EQ(eingang.docError(), u"Kein Text extrahierbar aus: leer.md"_s);
}

TEST_F(DokumentImportViewTest, DropHintShowsOnlyForLocalFilesAndLetsClicksThrough)
{
    const QString id = projekt([](Project&) {});
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.show();
    QWidget* ziel = s.hauptScroll()->viewport();
    QMimeData web;
    web.setUrls({QUrl(u"https://example.org/a.pdf"_s)});
    QDragEnterEvent fremd(ziel->rect().center(), Qt::CopyAction, &web, Qt::LeftButton, {});
    QApplication::sendEvent(ziel, &fremd);
    EXPECT_FALSE(fremd.isAccepted());
    EXPECT_FALSE(s.dropZiel()->targeted());

    QMimeData lokal;
    // The test creates no such file; on entering, the URL alone is enough for the hint.
    lokal.setUrls({QUrl::fromLocalFile(u"/tmp/x.pdf"_s)});
    QDragEnterEvent rein(ziel->rect().center(), Qt::CopyAction, &lokal, Qt::LeftButton, {});
    QApplication::sendEvent(ziel, &rein);
    EXPECT_TRUE(rein.isAccepted());
    EXPECT_TRUE(s.dropZiel()->targeted());
    // The hint fades in, so full opacity is waited for, whereas `targeted()` holds as soon as the
    // event returns.
    ASSERT_TRUE(warteBis([&] { return s.dropZiel()->hinweis()->deckkraft() == 1.0; }));
    EXPECT_TRUE(s.dropZiel()->hinweis()->isVisible());
    EXPECT_TRUE(s.dropZiel()->hinweis()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The hint's geometry is compared with the viewport's own rectangle, so it has to cover it
    // exactly, starting at the origin.
    EXPECT_EQ(s.dropZiel()->hinweis()->geometry(), ziel->rect());

    QDragLeaveEvent raus;
    QApplication::sendEvent(ziel, &raus);
    EXPECT_FALSE(s.dropZiel()->targeted());
    // Leaving clears `targeted()` at once, but the hint is still there for a moment and is waited
    // for.
    ASSERT_TRUE(warteBis([&] { return !s.dropZiel()->hinweis()->isVisible(); }));
    EXPECT_EQ(s.tab(), ProjectTab::uebersicht) << "only a drop switches the tab";
}

} // namespace
} // namespace kx::test
