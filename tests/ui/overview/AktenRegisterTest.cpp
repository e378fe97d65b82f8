/*
 * Tests the document register of a project through its real widgets: the folder tree, filing,
 * renaming, drag and drop, and the check-out and check-in of working copies. A test prepares a
 * project in the store, shows it with zeigeAkten(), acts by clicks or menu entries, and then
 * compares the visible labels with the store and with projects.json on disk. The register follows
 * the store through the event loop, so many checks first let events run or wait for a condition.
 * Several tests make saving or opening fail and check that neither the lock nor the edited file is
 * lost.
 */
#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/Isoliert.h"
#include "base/Paths.h"
#include "documents/Bearbeiter.h"
#include "documents/Docx.h"
#include "model/Aktenbaum.h"
#include "support/BisZumEnde.h"
#include "support/UrlSammler.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/overview/AktenRegister.h"
#include "ui/overview/AktenplanSection.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/DokumentRow.h"
#include "ui/overview/DropZiel.h"
#include "ui/overview/OrdnerZweig.h"

#include "UebersichtFixture.h"
#include "support/Warten.h"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "base/Clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace kx::test {

namespace {

using namespace Qt::StringLiterals;

// Builds a document that is not yet filed in a folder. With bytes, the content is stored as Base64
// and the size is the raw length, so 3000 bytes count as 3000 although their text is longer.
// Without bytes there is no embedded content, and the size keeps its default.
ProjektDokument aktenDokument(const QString& name, DokumentArt art, const QDateTime& wann, std::optional<QByteArray> bytes = {})
{
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = name;
    d.art = art;
    d.addedAt = Date::fromDateTime(wann);
    if (bytes) {
        d.dateiBase64 = bytes->toBase64();
        d.groesse = bytes->size();
    }
    return d;
}

// The helpers fall into two groups: some read widgets (zweig, sichtbar), the others read the
// stored state (ordnerAufPlatte, dokumentAufPlatte, ordnerId). Most of them need zeigeAkten() to
// have run, because they dereference the section without a check.
class AktenRegisterTest : public UebersichtFixture {
protected:
    void TearDown() override
    {
        // The section was built on the intake, so it goes first; both go before the stores of the
        // base fixture.
        section.reset();
        eingang.reset();
        // Taken out in every case, whether or not the test set it, because the handler would
        // otherwise outlive the collector it points to.
        QDesktopServices::unsetUrlHandler(u"file"_s);
        UebersichtFixture::TearDown();
    }

    // Replaces the fixture's section and intake, so the returned reference holds until the next
    // call or until a test resets the section.
    AktenplanSection& zeigeAkten(const QString& id)
    {
        eingang = std::make_unique<DokumentEingang>(*projects, id, nullptr);
        auto u = umgebung(id);
        u.benutzer = benutzer.get();
        section = std::make_unique<AktenplanSection>(u, *eingang);
        section->resize(1000, 800);
        section->show();
        return *section;
    }
    // A project with its start plan and one text file, "Plan.txt", shown in its files.
    QString zeigePlan()
    {
        const QString id = projekt([&](Project& p) {
            p.startplanAnlegen();
            p.dokumente.push_back(aktenDokument(u"Plan.txt"_s, DokumentArt::anhang, t0, QByteArray("Version eins")));
        });
        zeigeAkten(id);
        return id;
    }
    AktenRegister& reg() { return *section->findChild<AktenRegister*>(); }

    // Branches lie inside one another, so a search below a parent also meets the name labels of
    // its subfolders. The test on the grandparent accepts a label only in the branch's own row.
    // Branches with the property "weg" set are passed over. The result is null when no such branch
    // is built, for instance below a folder that was not opened.
    OrdnerZweig* zweig(const QString& name)
    {
        for (OrdnerZweig* z : section->findChildren<OrdnerZweig*>())
            if (!z->property("weg").toBool())
                for (QLabel* l : z->findChildren<QLabel*>(u"ordnerName"_s))
                    if (l->text() == name && l->parentWidget()->parentWidget() == z)
                        return z;
        return nullptr;
    }
    // Direct children only, since each nested subfolder brings a row with the same object name.
    QWidget* zeileVon(const QString& name) { return zweig(name)->findChild<QWidget*>(u"ordnerZeile"_s, Qt::FindDirectChildrenOnly); }
    // Searches depth first and returns the first entry with exactly this text, so callers need not
    // know in which submenu it sits.
    static QAction* eintrag(QMenu* m, const QString& text)
    {
        for (QAction* a : m->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction* b = eintrag(a->menu(), text))
                    return b;
        }
        return nullptr;
    }
    // Builds the menu afresh, triggers one entry and deletes the menu, which has no parent to do
    // so. ASSERT_TRUE leaves this helper but not the calling test.
    void menuePunkt(const QString& ordner, const QString& text)
    {
        QMenu* m = zweig(ordner)->menue(nullptr);
        QAction* a = eintrag(m, text);
        ASSERT_TRUE(a) << text.toStdString();
        a->trigger();
        delete m;
    }
    // The visible texts of labels with this object name, in layout order.
    QStringList sichtbar(const QString& objekt)
    {
        // Positions are valid only after the layout has run, and the register may still have a
        // store change to follow; both happen here. Calling this helper therefore also brings the
        // screen up to date.
        section->layout()->activate();
        QApplication::processEvents();
        std::vector<std::pair<int, QString>> gefunden;
        // Labels in closed folders or hidden lines are left out. The search returns them in the
        // order of the object tree, which is why they are sorted by height afterwards.
        for (QLabel* l : section->findChildren<QLabel*>(objekt))
            if (l->isVisibleTo(section.get()))
                gefunden.emplace_back(l->mapTo(section.get(), QPoint()).y(), l->text());
        // Stable, so labels at the same height keep the order in which they were found.
        std::stable_sort(gefunden.begin(), gefunden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList out;
        for (const auto& [y, text] : gefunden)
            out.append(text);
        return out;
    }
    // Returns the first folder with this name from the file, or an empty object. The tests use
    // isEmpty() on the result to show that a folder is not there.
    QJsonObject ordnerAufPlatte(const QString& id, const QString& name)
    {
        for (const auto& v : aufPlatte(id).value(u"aktenplan"_s).toArray())
            if (v[u"name"_s].toString() == name)
                return v.toObject();
        return {};
    }
    // Works like ordnerAufPlatte(), for documents. A missing key such as "ordnerId" in the result
    // means the value is not set.
    QJsonObject dokumentAufPlatte(const QString& id, const QString& name)
    {
        for (const auto& v : aufPlatte(id).value(u"dokumente"_s).toArray())
            if (v[u"name"_s].toString() == name)
                return v.toObject();
        return {};
    }
    // The letter case of stored ids is not relied on: both sides of a comparison are brought to
    // lower case.
    static QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toLower(); }
    // Asks the store in memory, not the file. A name that is not found gives a null id.
    QUuid ordnerId(const QString& projectId, const QString& name)
    {
        for (const Aktenordner& o : projects->project(projectId)->aktenplan)
            if (o.name == name)
                return o.id;
        return {};
    }

    // Receives file URLs only in those tests that set it as the desktop's handler.
    UrlSammler oeffner;
    std::unique_ptr<DokumentEingang> eingang;
    std::unique_ptr<AktenplanSection> section;
    // A fixed moment in UTC, so that dates and sort orders do not depend on the day of the run.
    const QDateTime t0 = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
};

TEST_F(AktenRegisterTest, TreeShowsCodesSubtreeBadgesIndentationAndNewestDocumentsFirst)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        // The target exists only after the start plan has been created, so it is asked for after
        // that call.
        const QUuid protokolle = *p.ablageZiel(DokumentArt::protokoll);
        p.ordnerAnlegen(u"Tief"_s, protokolle, std::nullopt);
        for (auto [name, stunden] : {std::pair{u"alt.docx"_s, 0}, std::pair{u"neu.docx"_s, 5}}) {
            ProjektDokument d = aktenDokument(name, DokumentArt::protokoll, t0.addSecs(stunden * 3600), QByteArray(500, 'x'));
            d.ordnerId = protokolle;
            if (stunden == 0) {
                // A reference of 5 MB and 1.5 KB: whole kilobytes, cut, never megabytes.
                d.dateiBase64.reset();
                // 5242880 + 1536 bytes are 5244416, and divided by 1024 that is 5121.5, shown
                // below as "5121 KB". With the content removed, the size can come from this field
                // alone.
                d.groesse = 5 * 1024 * 1024 + 1536;
            }
            p.dokumente.push_back(d);
        }
    });
    AktenplanSection& s = zeigeAkten(id);
    EXPECT_FALSE(s.findChild<QWidget*>(u"planVorschlag"_s));
    // Closed: only the top level, the badge counts the whole subtree.
    EXPECT_EQ(sichtbar(u"ordnerName"_s), (QStringList{u"Projektsteuerung"_s, u"Unterlagen"_s}));
    EXPECT_EQ(sichtbar(u"ordnerCode"_s), (QStringList{u"[0]"_s, u"[1]"_s}));
    // Both documents lie in Protokolle, one level below Projektsteuerung, yet the closed top
    // folder counts them.
    EXPECT_EQ(sichtbar(u"ordnerAnzahl"_s), QStringList{u"2"_s}) << "a subtree without documents shows no badge";

    // Opened from the top down, because the branch of a subfolder is looked up only after its
    // parent is open.
    QTest::mouseClick(zweig(u"Projektsteuerung"_s)->findChild<QToolButton*>(u"ordnerUmschalten"_s), Qt::LeftButton);
    QTest::mouseClick(zweig(u"Protokolle"_s)->findChild<QToolButton*>(u"ordnerUmschalten"_s), Qt::LeftButton);
    QTest::mouseClick(zweig(u"Tief"_s)->findChild<QToolButton*>(u"ordnerUmschalten"_s), Qt::LeftButton);
    // A code is made of positions counted from 0: the first top folder is [0], its first child
    // [00], and the first child of that [00.0]. Unterlagen stays closed, so its subfolder is
    // missing here.
    EXPECT_EQ(sichtbar(u"ordnerCode"_s),
              (QStringList{u"[0]"_s, u"[00]"_s, u"[00.0]"_s, u"[01]"_s, u"[02]"_s, u"[1]"_s}));
    // The line names the kind of document a folder is the filing target for. Of the visible
    // folders three have one; the two top folders and Tief have none.
    EXPECT_EQ(sichtbar(u"ordnerZiel"_s), (QStringList{u"Protokolle"_s, u"Statusberichte"_s, u"Aktionspläne"_s}));
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"neu.docx"_s, u"alt.docx"_s}));
    EXPECT_EQ(sichtbar(u"ordnerLeer"_s), QStringList{u"leer — Dateien hierher ziehen"_s}) << "the open, empty folder Tief";
    // 500 divided by 1024 is cut to 0, not rounded up to 1.
    EXPECT_TRUE(sichtbar(u"dokumentUnterzeile"_s).first().startsWith(u"0 KB · "_s)) << "500 bytes in whole kilobytes";
    EXPECT_TRUE(sichtbar(u"dokumentUnterzeile"_s).last().startsWith(u"5121 KB · "_s)) << sichtbar(u"dokumentUnterzeile"_s).last().toStdString();

    // Depth 2: the row is indented by 36, its lines by 74.
    QWidget* tief = zeileVon(u"Tief"_s);
    QWidget* oben = zeileVon(u"Projektsteuerung"_s);
    QWidget* leer = s.findChild<QLabel*>(u"ordnerLeer"_s);
    const int nameTief = zweig(u"Tief"_s)->findChild<QLabel*>(u"ordnerName"_s)->mapTo(&s, QPoint()).x();
    const int nameOben = zweig(u"Projektsteuerung"_s)->findChild<QLabel*>(u"ordnerName"_s)->mapTo(&s, QPoint()).x();
    // The name stands to the right of the code, and "[00.0]" is wider than "[0]". That difference
    // in width is taken off, so what remains is the indentation alone: 36 over two levels.
    EXPECT_EQ(nameTief - nameOben + (zweig(u"Tief"_s)->findChild<QLabel*>(u"ordnerCode"_s)->width()
                                     - zweig(u"Projektsteuerung"_s)->findChild<QLabel*>(u"ordnerCode"_s)->width()) * -1,
              36);
    EXPECT_EQ(leer->mapTo(&s, QPoint()).x() - oben->mapTo(&s, QPoint()).x(), 74);
    (void)tief;
}

TEST_F(AktenRegisterTest, RenameTrimsSpacesAndABlankNameKeepsTheOldOne)
{
    const QString id = projekt([](Project& p) { p.startplanAnlegen(); });
    zeigeAkten(id);
    menuePunkt(u"Unterlagen"_s, u"Umbenennen"_s);
    auto* feld = section->findChild<QLineEdit*>(u"ordnerNameFeld"_s);
    ASSERT_TRUE(feld);
    EXPECT_EQ(feld->text(), u"Unterlagen"_s);
    feld->selectAll();
    QTest::keyClicks(feld, u"  Vertragsakten "_s);
    // Set through the register, since a pressed Tab key would move the focus instead of entering a
    // character.
    reg().setNeuerName(reg().neuerName() + u'\t'); // a tab typed in from a paste
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_FALSE(section->findChild<QLineEdit*>(u"ordnerNameFeld"_s));
    // Spaces on both sides and the tab are gone: the folder is found under exactly
    // "Vertragsakten".
    EXPECT_FALSE(ordnerAufPlatte(id, u"Vertragsakten"_s).isEmpty());

    menuePunkt(u"Vertragsakten"_s, u"Umbenennen"_s);
    feld = section->findChild<QLineEdit*>(u"ordnerNameFeld"_s);
    feld->selectAll();
    QTest::keyClicks(feld, u"   "_s);
    // Confirmed with the button this time, where the first rename used Return, so both ways are
    // covered.
    QTest::mouseClick(section->findChild<QPushButton*>(u"ordnerNameSichern"_s), Qt::LeftButton);
    EXPECT_FALSE(section->findChild<QLineEdit*>(u"ordnerNameFeld"_s)) << "a blank name ends rename mode";
    // Three spaces trimmed leave nothing to store, so the former name remains on disk.
    EXPECT_FALSE(ordnerAufPlatte(id, u"Vertragsakten"_s).isEmpty());

    // A new subfolder opens its closed parent and waits in rename mode, its
    // name field with the keyboard: typing replaces the proposed name.
    section->activateWindow();
    // Qt reports a focus widget only for an active window, so the checks on the keyboard below
    // need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(section.get()));
    menuePunkt(u"Vertragsakten"_s, u"Unterordner anlegen"_s);
    QCoreApplication::processEvents();
    feld = section->findChild<QLineEdit*>(u"ordnerNameFeld"_s);
    ASSERT_TRUE(feld);
    EXPECT_EQ(feld->text(), u"Neuer Ordner"_s);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), feld) << QApplication::focusWidget()->metaObject()->className();
    // The keys go to whatever has the focus, not to the field found above. Nothing is selected by
    // the test, so the result is "Vertraege" only if the proposed name was already selected.
    QTest::keyClicks(QApplication::focusWidget(), u"Vertraege"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QJsonObject neu = ordnerAufPlatte(id, u"Vertraege"_s);
    // The new folder hangs below the one whose menu was used, not at the top level.
    EXPECT_EQ(neu[u"elternId"_s].toString().toLower(), uuidText(ordnerId(id, u"Vertragsakten"_s)));
    // It is visible, which shows that the closed parent was opened.
    EXPECT_EQ(sichtbar(u"ordnerName"_s).last(), u"Vertraege"_s);
}

TEST_F(AktenRegisterTest, FilingTargetIsExclusiveAndDeletingAFolderLeavesItsDocumentsUnsorted)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        ProjektDokument d = aktenDokument(u"Protokoll 1.docx"_s, DokumentArt::protokoll, t0);
        // Filed in Protokolle, a subfolder of the folder that is deleted later.
        d.ordnerId = p.ablageZiel(DokumentArt::protokoll);
        p.dokumente.push_back(d);
    });
    zeigeAkten(id);
    menuePunkt(u"Projektsteuerung"_s, u"Angehängte Quellen"_s);
    EXPECT_EQ(ordnerAufPlatte(id, u"Projektsteuerung"_s)[u"zielFuer"_s].toString(), u"anhang"_s);
    // A kind has one target at a time: by taking it over, Projektsteuerung removes it from the
    // start plan's folder for attachments.
    EXPECT_FALSE(ordnerAufPlatte(id, u"Quellen und Anhänge"_s).contains(u"zielFuer"_s));
    // A second menu is built because the check marks are compared with the state after the change.
    QMenu* m = zweig(u"Projektsteuerung"_s)->menue(nullptr);
    EXPECT_TRUE(eintrag(m, u"Angehängte Quellen"_s)->isChecked());
    EXPECT_FALSE(eintrag(m, u"Protokolle"_s)->isChecked());
    delete m;
    // The checked kind again: it stays.
    menuePunkt(u"Projektsteuerung"_s, u"Angehängte Quellen"_s);
    EXPECT_EQ(ordnerAufPlatte(id, u"Projektsteuerung"_s)[u"zielFuer"_s].toString(), u"anhang"_s);

    menuePunkt(u"Projektsteuerung"_s, u"Ordner löschen — Dokumente bleiben erhalten"_s);
    // Deleting Projektsteuerung takes its subfolders with it.
    EXPECT_TRUE(ordnerAufPlatte(id, u"Protokolle"_s).isEmpty());
    const QJsonObject d = dokumentAufPlatte(id, u"Protokoll 1.docx"_s);
    ASSERT_FALSE(d.isEmpty());
    // The document outlives its folder but loses the reference, so it does not point to an id that
    // is gone.
    EXPECT_FALSE(d.contains(u"ordnerId"_s));
    EXPECT_EQ(sichtbar(u"ordnerName"_s), QStringList{u"Unterlagen"_s});
    // Codes follow the position and are not stored with the name: Unterlagen moves up from [1] to
    // [0].
    EXPECT_EQ(sichtbar(u"ordnerCode"_s), QStringList{u"[0]"_s});
    EXPECT_EQ(sichtbar(u"unsortiertAnzahl"_s), QStringList{u"1"_s});
}

TEST_F(AktenRegisterTest, ReadOnlyRoleGetsTheNoticeAndDisabledStructureButtonsButRowsStayUsable)
{
    // No plan here, so the register shows the buttons that offer one; the role disables these but
    // still allows documents to be added.
    const QString leerId = projekt([](Project& p) { p.serverRolle = u"projekt_user"_s; });
    zeigeAkten(leerId);
    EXPECT_FALSE(section->findChild<QPushButton*>(u"strukturVorschlagen"_s)->isEnabled());
    EXPECT_FALSE(section->findChild<QPushButton*>(u"leerenOrdnerAnlegen"_s)->isEnabled());
    EXPECT_TRUE(section->findChild<QPushButton*>(u"dokumentHinzufuegen"_s)->isEnabled());

    // The same role with a plan, where other buttons change the structure.
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        p.serverRolle = u"projekt_user"_s;
        p.dokumente.push_back(aktenDokument(u"lose.txt"_s, DokumentArt::anhang, t0, QByteArray("abc")));
    });
    zeigeAkten(id);
    EXPECT_FALSE(section->findChild<QPushButton*>(u"oberOrdner"_s)->isEnabled());
    EXPECT_FALSE(section->findChild<QPushButton*>(u"vorsortieren"_s)->isEnabled());
    QMenu* m = zweig(u"Unterlagen"_s)->menue(nullptr);
    // A single disabled entry takes the place of the actions, so the user reads the reason instead
    // of finding an empty menu.
    ASSERT_EQ(m->actions().size(), 1);
    EXPECT_EQ(m->actions().first()->text(), u"Nur Lesezugriff — die Ordnerstruktur ändert die Projektleitung."_s);
    EXPECT_FALSE(m->actions().first()->isEnabled());
    delete m;
    EXPECT_TRUE(section->findChild<QPushButton*>(u"bearbeiten"_s)->isEnabled());
    // The toggle still works.
    QTest::mouseClick(zweig(u"Unterlagen"_s)->findChild<QToolButton*>(u"ordnerUmschalten"_s), Qt::LeftButton);
    // Opening a folder changes the view, not the project, so the role does not matter.
    EXPECT_TRUE(sichtbar(u"ordnerName"_s).contains(u"Quellen und Anhänge"_s));
}

TEST_F(AktenRegisterTest, EmbeddedLineCountsOneDocumentInTheSingular)
{
    const QString id = projekt([&](Project& p) {
        p.dokumente.push_back(aktenDokument(u"P1"_s, DokumentArt::protokoll, t0, QByteArray(3000, 'x')));
    });
    AktenplanSection& s = zeigeAkten(id);
    // 2.9 KB in whole kilobytes.
    EXPECT_EQ(s.findChild<QLabel*>(u"eingebettet"_s)->text(), u"1 Dokument · 2 KB eingebettet, wandern mit jedem Sync mit"_s);
}

TEST_F(AktenRegisterTest, ProposalThenPreSortingFilesByKindAndOpensTheTargets)
{
    const QString id = projekt([&](Project& p) {
        // None of the three has content: the line further down counts three documents but 0 KB.
        p.dokumente.push_back(aktenDokument(u"P1"_s, DokumentArt::protokoll, t0));
        p.dokumente.push_back(aktenDokument(u"P2"_s, DokumentArt::protokoll, t0.addSecs(60)));
        p.dokumente.push_back(aktenDokument(u"A1"_s, DokumentArt::anhang, t0.addSecs(120)));
    });
    AktenplanSection& s = zeigeAkten(id);
    // Without a plan the documents are listed as unsorted, below the proposal.
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"A1"_s, u"P2"_s, u"P1"_s}));
    EXPECT_EQ(sichtbar(u"unsortiertAnzahl"_s), QStringList{u"3"_s});
    QWidget* vorschlag = s.findChild<QWidget*>(u"planVorschlag"_s);
    ASSERT_TRUE(vorschlag);
    EXPECT_LT(vorschlag->mapTo(&s, QPoint()).y(), s.findChild<QWidget*>(u"unsortiert"_s)->mapTo(&s, QPoint()).y());
    EXPECT_TRUE(s.findChild<QLabel*>(u"eingebettet"_s)->isVisibleTo(&s));
    EXPECT_TRUE(s.findChild<QLabel*>(u"eingebettet"_s)->text().startsWith(u"3 Dokumente · 0 KB eingebettet"_s));
    QTest::mouseClick(s.findChild<QPushButton*>(u"strukturVorschlagen"_s), Qt::LeftButton);
    // Two top folders, three subfolders of Projektsteuerung and one of Unterlagen make six.
    ASSERT_EQ(projects->project(id)->aktenplan.size(), 6u);
    // Only minutes have a target here.
    menuePunkt(u"Unterlagen"_s, u"Ordner löschen — Dokumente bleiben erhalten"_s);
    EXPECT_EQ(sichtbar(u"vorsortierbar"_s), QStringList{u"2 von 3 haben ein Ablageziel — der Rest bleibt hier."_s});
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"A1"_s, u"P2"_s, u"P1"_s}));
    QTest::mouseClick(s.findChild<QPushButton*>(u"vorsortieren"_s), Qt::LeftButton);
    EXPECT_EQ(dokumentAufPlatte(id, u"P1"_s)[u"ordnerId"_s].toString().toLower(), uuidText(ordnerId(id, u"Protokolle"_s)));
    EXPECT_FALSE(dokumentAufPlatte(id, u"A1"_s).contains(u"ordnerId"_s));
    // The whole path is opened, parent and target, since an open folder below a closed one would
    // still be out of sight.
    EXPECT_TRUE(reg().offen().contains(ordnerId(id, u"Projektsteuerung"_s)));
    EXPECT_TRUE(reg().offen().contains(ordnerId(id, u"Protokolle"_s)));
    EXPECT_EQ(s.findChild<QLabel*>(u"hinweis"_s)->text(), u"Einsortiert — aufgeklappt, damit Sie sehen, wohin."_s);
    EXPECT_EQ(sichtbar(u"unsortiertAnzahl"_s), QStringList{u"1"_s});
    // The two filed documents now stand in the tree, which comes before the unsorted list with A1.
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"P2"_s, u"P1"_s, u"A1"_s}));
}

TEST_F(AktenRegisterTest, AChangeKeepsTheRowsOfUnchangedDocumentsByIdAndClosedFoldersHoldNoRows)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        for (const auto& name : {u"Alt"_s, u"Mitte"_s}) {
            // All three documents carry the same time, so the order of the list cannot come from
            // their dates.
            ProjektDokument d = aktenDokument(name, DokumentArt::protokoll, t0);
            d.ordnerId = p.ablageZiel(DokumentArt::protokoll);
            p.dokumente.push_back(d);
        }
        p.dokumente.push_back(aktenDokument(u"Lose"_s, DokumentArt::anhang, t0));
    });
    zeigeAkten(id);
    reg().pfadOeffnen(ordnerId(id, u"Protokolle"_s));
    // Collects the built rows by document name, hidden ones included. The map holds plain
    // pointers, so equal pointers before and after a change show that the same widget was kept.
    const auto zeilen = [&] {
        // The register follows the store once per turn of the event loop.
        QApplication::processEvents();
        // Deferred deletions are delivered explicitly, as processEvents() alone can leave them
        // pending; a row on its way out would otherwise still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QHash<QString, DokumentRow*> out;
        for (DokumentRow* z : section->findChildren<DokumentRow*>())
            out.insert(z->findChild<QLabel*>(u"dokumentName"_s)->text(), z);
        return out;
    };
    const auto vorher = zeilen();
    ASSERT_EQ(vorher.size(), 3);

    // A renamed document gets a new row; a new one in front shifts every position, not the rows.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        // Renamed before the insertion below, which moves every index up by one.
        p.dokumente[1].name = u"Mitte neu"_s;
        ProjektDokument d;
        d.id = QUuid::createUuid();
        d.name = u"Neu"_s;
        // The same time as the others, so the list falls back to the stored order: Neu, put in
        // front, comes before Lose.
        d.addedAt = p.dokumente[0].addedAt;
        p.dokumente.insert(p.dokumente.begin(), d);
        return true;
    }));
    const auto nachher = zeilen();
    EXPECT_EQ(nachher.size(), 4);
    EXPECT_EQ(nachher.value(u"Alt"_s), vorher.value(u"Alt"_s));
    EXPECT_EQ(nachher.value(u"Lose"_s), vorher.value(u"Lose"_s));
    // The map is keyed by the shown name, so a rename appears as one key gone and another added.
    EXPECT_FALSE(nachher.contains(u"Mitte"_s));
    EXPECT_TRUE(nachher.contains(u"Mitte neu"_s));
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"Alt"_s, u"Mitte neu"_s, u"Neu"_s, u"Lose"_s}));

    // Closed, the folder keeps its rows only until the project changes.
    reg().umschalten(ordnerId(id, u"Protokolle"_s));
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"Neu"_s, u"Lose"_s}));
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        p.systemwissen = u"geändert"_s;
        return true;
    }));
    QStringList uebrig = zeilen().keys();
    // The keys of a QHash come in no fixed order, so they are sorted before the comparison.
    uebrig.sort();
    EXPECT_EQ(uebrig, (QStringList{u"Lose"_s, u"Neu"_s}));
}

TEST_F(AktenRegisterTest, AChangeOfOneRecordLeavesEveryOtherRowAndTheRenameStaysWithItsFolderWhenTheTreeIsResorted)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        for (const auto& [name, minuten] : {std::pair{u"Alt"_s, 0}, std::pair{u"Mitte"_s, 10}}) {
            ProjektDokument d = aktenDokument(name, DokumentArt::protokoll, t0.addSecs(minuten * 60));
            d.ordnerId = p.ablageZiel(DokumentArt::protokoll);
            p.dokumente.push_back(d);
        }
        p.dokumente.push_back(aktenDokument(u"Lose"_s, DokumentArt::anhang, t0));
    });
    zeigeAkten(id);
    reg().pfadOeffnen(ordnerId(id, u"Protokolle"_s));
    // A QPointer turns null when its widget is deleted. A rebuilt row is thus noticed even if a
    // new widget shows the same text.
    QHash<QString, QPointer<QWidget>> zeilen;
    for (DokumentRow* z : section->findChildren<DokumentRow*>())
        zeilen.insert(z->findChild<QLabel*>(u"dokumentName"_s)->text(), z);
    for (const QString& name : {u"Projektsteuerung"_s, u"Protokolle"_s, u"Statusberichte"_s, u"Aktionspläne"_s, u"Unterlagen"_s})
        zeilen.insert(name, zweig(name));
    // Three documents and five folders; a smaller number would mean that a name was not found or
    // occurred twice.
    ASSERT_EQ(zeilen.size(), 8);
    // Checks every collected widget but the one named. The keys are the names from the start of
    // the test and stay the same when a document or folder is renamed.
    const auto alleDa = [&](const QString& ausser) {
        for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
            if (it.key() != ausser) {
                EXPECT_TRUE(*it) << it.key().toStdString() << " was rebuilt";
            }
    };

    // One document renamed and made the newest: its row follows in place and moves up.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        p.dokumente[0].name = u"Alt, neu benannt"_s;
        // One hour after t0 is later than Mitte at ten minutes, so the document moves from second
        // to first place.
        p.dokumente[0].addedAt = Date::fromDateTime(t0.addSecs(3600));
        return true;
    }));
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"Alt, neu benannt"_s, u"Mitte"_s, u"Lose"_s}));
    alleDa({});
    // Looked up under the old name, the same widget now shows the new one: it was updated, not
    // replaced.
    EXPECT_EQ(zeilen.value(u"Alt"_s)->findChild<QLabel*>(u"dokumentName"_s)->text(), u"Alt, neu benannt"_s);

    // A folder being renamed: what is typed stays in its field while a store change re-sorts its siblings.
    menuePunkt(u"Aktionspläne"_s, u"Umbenennen"_s);
    // A QPointer again, so that the check after the re-sorting can tell whether the field
    // survived.
    QPointer<QLineEdit> feld = section->findChild<QLineEdit*>(u"ordnerNameFeld"_s);
    ASSERT_TRUE(feld);
    feld->selectAll();
    QTest::keyClicks(feld, u"Maßnahmen"_s);
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        for (Aktenordner& o : p.aktenplan)
            if (o.name == u"Aktionspläne"_s)
                o.sortierung = -1;
        return true;
    }));
    EXPECT_EQ(sichtbar(u"ordnerCode"_s), (QStringList{u"[0]"_s, u"[00]"_s, u"[01]"_s, u"[02]"_s, u"[1]"_s}));
    ASSERT_TRUE(feld) << "the rename field was rebuilt";
    EXPECT_EQ(feld->text(), u"Maßnahmen"_s);
    // The field must follow the folder's id. Had it stayed at the third place, Return would rename
    // Statusberichte.
    EXPECT_TRUE(zweig(u"Aktionspläne"_s)->isAncestorOf(feld)) << "the field stays on its folder, not on its former place";
    EXPECT_EQ(zweig(u"Aktionspläne"_s)->findChild<QLabel*>(u"ordnerCode"_s)->text(), u"[00]"_s);
    alleDa({});
    EXPECT_TRUE(reg().offen().contains(ordnerId(id, u"Protokolle"_s)));
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_FALSE(ordnerAufPlatte(id, u"Maßnahmen"_s).isEmpty());
    // The branch collected before the rename and the one found under the new name are the same
    // widget.
    EXPECT_EQ(zeilen.value(u"Aktionspläne"_s), zweig(u"Maßnahmen"_s));

    // One folder gone: only its row goes.
    menuePunkt(u"Statusberichte"_s, u"Ordner löschen — Dokumente bleiben erhalten"_s);
    // The deleted folder's branch leaves the QPointer only after its deferred deletion has been
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(zeilen.value(u"Statusberichte"_s));
    alleDa(u"Statusberichte"_s);
}

TEST_F(AktenRegisterTest, AToggleAddsOrRemovesOnlyTheRowsBelowItsFolderAndShowsAChangeStillWaiting)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        ProjektDokument a = aktenDokument(u"Protokoll A"_s, DokumentArt::protokoll, t0);
        a.ordnerId = p.ablageZiel(DokumentArt::protokoll);
        ProjektDokument b = aktenDokument(u"Bericht B"_s, DokumentArt::statusbericht, t0);
        b.ordnerId = p.ablageZiel(DokumentArt::statusbericht);
        p.dokumente = {a, b, aktenDokument(u"Lose"_s, DokumentArt::anhang, t0)};
    });
    zeigeAkten(id);
    reg().pfadOeffnen(ordnerId(id, u"Protokolle"_s));
    QApplication::processEvents();
    // The widgets built before the first toggle. Statusberichte is closed at this time, so the row
    // of Bericht B is not among them and may come and go.
    std::vector<QPointer<QWidget>> vorher;
    for (QWidget* z : section->findChildren<DokumentRow*>())
        vorher.emplace_back(z);
    for (QWidget* z : section->findChildren<OrdnerZweig*>())
        vorher.emplace_back(z);
    // Delivers deferred deletions first, so a widget already marked for deletion counts as gone.
    const auto alleDa = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::ranges::all_of(vorher, [](const QPointer<QWidget>& z) { return !z.isNull(); });
    };
    // The accessible name tells what the next click does, so an open folder says "Zuklappen".
    const auto umschalter = [&] { return zweig(u"Statusberichte"_s)->findChild<QToolButton*>(u"ordnerUmschalten"_s)->accessibleName(); };
    const QUuid statusberichte = ordnerId(id, u"Statusberichte"_s);

    reg().umschalten(statusberichte);
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"Protokoll A"_s, u"Bericht B"_s, u"Lose"_s}));
    EXPECT_EQ(umschalter(), u"Zuklappen"_s);
    EXPECT_TRUE(alleDa());
    reg().umschalten(statusberichte);
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"Protokoll A"_s, u"Lose"_s}));
    EXPECT_EQ(umschalter(), u"Aufklappen"_s);
    EXPECT_TRUE(alleDa());

    // Filed while the register has not followed yet: opening the folder shows it at once.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        // No event runs between this change and the toggle below, so the register still knows the
        // old list when it opens the folder.
        ProjektDokument c = aktenDokument(u"Bericht C"_s, DokumentArt::statusbericht, t0.addSecs(60));
        c.ordnerId = statusberichte;
        p.dokumente.push_back(c);
        return true;
    }));
    reg().umschalten(statusberichte);
    // The rows are collected without sichtbar(), which would let events run and so hide a toggle
    // that works with old data.
    QStringList gebaut;
    for (DokumentRow* z : section->findChildren<DokumentRow*>())
        gebaut.append(z->findChild<QLabel*>(u"dokumentName"_s)->text());
    EXPECT_TRUE(gebaut.contains(u"Bericht C"_s));
    // Bericht C is 60 seconds newer than Bericht B and stands above it.
    EXPECT_EQ(sichtbar(u"dokumentName"_s), (QStringList{u"Protokoll A"_s, u"Bericht C"_s, u"Bericht B"_s, u"Lose"_s}));
}

TEST_F(AktenRegisterTest, AFolderWhoseIdIsDoubledInStoredDataShowsOnceAndOpensWithoutLooping)
{
    const QUuid doppelt = QUuid::createUuid();
    const QString id = projekt([&](Project& p) {
        p.aktenplan.push_back(Aktenordner{.id = doppelt, .name = u"Oben"_s});
        // The second folder names its own id as parent. A walk up the parents or down the children
        // that does not remember where it has been would never end.
        p.aktenplan.push_back(Aktenordner{.id = doppelt, .name = u"Kopie darunter"_s, .elternId = doppelt});
    });
    zeigeAkten(id);
    reg().pfadOeffnen(doppelt);
    // Of the two entries with one id, the first is shown.
    EXPECT_EQ(sichtbar(u"ordnerName"_s), QStringList{u"Oben"_s});
}

TEST_F(AktenRegisterTest, InAScrollAreaAnOpenFolderBuildsTheRowsInViewAndTheRestAsItScrolls)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        for (int i = 0; i < 300; ++i) {
            // Each document is a minute older than the one before, so Dok 000 stands at the top
            // and Dok 299 at the very end. The padding to three digits keeps the names equal in
            // length.
            ProjektDokument d = aktenDokument(u"Dok %1"_s.arg(i, 3, 10, QChar(u'0')), DokumentArt::protokoll, t0.addSecs(-60 * i));
            d.ordnerId = p.ablageZiel(DokumentArt::protokoll);
            p.dokumente.push_back(d);
        }
    });
    // Set up by hand, since zeigeAkten() shows the section without a scroll area and therefore
    // without a limited view.
    eingang = std::make_unique<DokumentEingang>(*projects, id, nullptr);
    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    rahmen.setWidget(new AktenplanSection(umgebung(id), *eingang));
    rahmen.resize(900, 600);
    rahmen.show();
    QApplication::processEvents();
    auto* r = rahmen.findChild<AktenRegister*>();
    r->pfadOeffnen(ordnerId(id, u"Protokolle"_s));
    QApplication::processEvents();
    const auto gebaut = [&] { return rahmen.findChildren<DokumentRow*>().size(); };
    // Wide bounds, because the number of rows in a view of 600 pixels depends on the style and the
    // font: some rows must exist, but far fewer than 300.
    EXPECT_GT(gebaut(), 10);
    EXPECT_LT(gebaut(), 100) << "rows far below the view are not built";
    // Jumps to the end again and again, reading the maximum anew each time because it can grow as
    // rows are built. The limit of 100 rounds turns a list that stops growing into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 100 && gebaut() < 300; ++i) {
        rahmen.verticalScrollBar()->setValue(rahmen.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_EQ(gebaut(), 300);
    QStringList namen;
    for (DokumentRow* z : rahmen.findChildren<DokumentRow*>())
        namen.append(z->findChild<QLabel*>(u"dokumentName"_s)->text());
    EXPECT_TRUE(namen.contains(u"Dok 299"_s));
    // takeWidget() gives the ownership back to the caller, so the section has to be deleted here.
    delete rahmen.takeWidget();
}

TEST_F(AktenRegisterTest, FilingMenuIsOrderedByCodeAndMovesBetweenFolderAndUnsorted)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        ProjektDokument d = aktenDokument(u"Protokoll & Co"_s, DokumentArt::protokoll, t0);
        d.ordnerId = p.ablageZiel(DokumentArt::protokoll);
        p.dokumente.push_back(d);
    });
    zeigeAkten(id);
    reg().pfadOeffnen(ordnerId(id, u"Protokolle"_s));
    auto* zeile = section->findChild<DokumentRow*>();
    ASSERT_TRUE(zeile);
    QMenu* m = zeile->ablegenMenue(nullptr);
    QStringList titel;
    for (QAction* a : m->actions())
        titel.append(a->isSeparator() ? u"--"_s : a->text());
    EXPECT_EQ(titel, (QStringList{u"[0] Projektsteuerung"_s, u"[00] Protokolle"_s, u"[01] Statusberichte"_s, u"[02] Aktionspläne"_s,
                                  u"[1] Unterlagen"_s, u"[10] Quellen und Anhänge"_s, u"--"_s, u"Nicht einsortiert"_s}));
    // Entry 1 is [00] Protokolle, the present folder of the document.
    EXPECT_TRUE(m->actions()[1]->isChecked());
    // Entry 5 is [10] Quellen und Anhänge, a subfolder of Unterlagen, which is closed at this
    // time.
    m->actions()[5]->trigger();
    delete m;
    EXPECT_EQ(dokumentAufPlatte(id, u"Protokoll & Co"_s)[u"ordnerId"_s].toString().toLower(), uuidText(ordnerId(id, u"Quellen und Anhänge"_s)));
    // Unterlagen was opened along with the move, so the user sees where the document went.
    EXPECT_TRUE(reg().offen().contains(ordnerId(id, u"Unterlagen"_s)));
    // Row and menu are fetched again, as the move may have given the document another row.
    m = section->findChild<DokumentRow*>()->ablegenMenue(nullptr);
    // The last entry, "Nicht einsortiert", takes the document out of its folder.
    m->actions().last()->trigger();
    delete m;
    EXPECT_FALSE(dokumentAufPlatte(id, u"Protokoll & Co"_s).contains(u"ordnerId"_s));
    EXPECT_EQ(sichtbar(u"unsortiertAnzahl"_s), QStringList{u"1"_s});
}

TEST_F(AktenRegisterTest, FilesDroppedOnAClosedFolderAreFiledThereAndItOpens)
{
    const QString id = projekt([](Project& p) { p.startplanAnlegen(); });
    const QString pfad = QDir(env().root()).filePath(u"Notiz.txt"_s);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Inhalt der Notiz");
    f.close();
    zeigeAkten(id);
    // The log goes into the data folder only once it exists, as it does in a running program.
    projects->flush();
    QWidget* ziel = zeileVon(u"Unterlagen"_s);
    QMimeData daten;
    // One local file and one web address: the drag is accepted for the file, and the log entry
    // checked below lists only Notiz.txt.
    daten.setUrls({QUrl::fromLocalFile(pfad), QUrl(u"https://example.org/a.pdf"_s)});
    QDragEnterEvent rein(QPoint(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, {});
    // Events are sent straight to the row. The folder is closed, so its row is the target, not a
    // list below it.
    QApplication::sendEvent(ziel, &rein);
    EXPECT_TRUE(rein.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(ziel, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The intake works on the files after the drop returns, and the counter falls to 0 when it is
    // done.
    ASSERT_TRUE(warteBis([&] { return eingang->laufend() == 0; }));
    EXPECT_EQ(dokumentAufPlatte(id, u"Notiz.txt"_s)[u"ordnerId"_s].toString().toLower(), uuidText(ordnerId(id, u"Unterlagen"_s)));
    EXPECT_TRUE(reg().offen().contains(ordnerId(id, u"Unterlagen"_s)));
    EXPECT_TRUE(sichtbar(u"dokumentName"_s).contains(u"Notiz.txt"_s));

    // A drag without local files is refused.
    QMimeData text;
    text.setText(u"nur Text"_s);
    QDragEnterEvent anders(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(zeileVon(u"Unterlagen"_s), &anders);
    EXPECT_FALSE(anders.isAccepted());

    QFile log(DropZiel::logPfad());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(log.readAll());
    // The drop is logged with the file's name, not its folder; the refused drag below is logged
    // with its MIME type.
    EXPECT_TRUE(inhalt.contains(u"] performDrag: direkte URLs\n  Notiz.txt\n"_s)) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains(u"] draggingEntered\n  text/plain\n"_s)) << inhalt.toStdString();
}

TEST_F(AktenRegisterTest, CheckOutEditCheckInMakesANewVersionAndLimitsTheSize)
{
    QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    const QString id = zeigePlan();
    const QUuid dokId = projects->project(id)->dokumente.front().id;
    // Clicks the button and waits until the store holds the lock. It returns false when the wait
    // runs out, which the callers turn into a failed test.
    const auto auschecken = [&] {
        QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
        return warteBis([&] { return projects->project(id)->dokumente.front().ausgechecktVon.has_value(); });
    };

    ASSERT_TRUE(auschecken());
    ASSERT_EQ(oeffner.urls.size(), 1);
    // The path is made of document id and name. Both stay the same, so the later rounds use it
    // again.
    const QString arbeit = oeffner.urls.first().toLocalFile();
    // The folder carries the id in upper case and without braces.
    EXPECT_TRUE(arbeit.endsWith(u"auscheck/"_s + dokId.toString(QUuid::WithoutBraces).toUpper() + u"/Plan.txt"_s)) << arbeit.toStdString();
    // The mask picks execution by the owner and reading by group and others; none of the three may
    // be set.
    EXPECT_EQ(QFile(arbeit).permissions() & (QFile::ExeUser | QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_TRUE(dokumentAufPlatte(id, u"Plan.txt"_s).contains(u"ausgechecktVon"_s));
    {
        // The block closes the file, and so writes it out, before the check-in reads it.
        QFile f(arbeit);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Version zwei");
    }
    QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
    QJsonObject d = dokumentAufPlatte(id, u"Plan.txt"_s);
    EXPECT_EQ(QByteArray::fromBase64(d[u"dateiBase64"_s].toString().toLatin1()), "Version zwei");
    // The content differs from the stored one, so the version goes from 1 to 2.
    EXPECT_EQ(d[u"fassung"_s].toInt(), 2);
    EXPECT_FALSE(d.contains(u"ausgechecktVon"_s));
    EXPECT_EQ(section->findChild<QLabel*>(u"hinweis"_s)->text(), u"Eingecheckt — die neue Fassung ist für alle sichtbar."_s);

    // Checked out and straight back in: with equal content the version stays 2, while the lock is
    // released as after a real edit.
    ASSERT_TRUE(auschecken());
    QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
    EXPECT_EQ(section->findChild<QLabel*>(u"hinweis"_s)->text(), u"Eingecheckt — es hatte sich nichts geändert."_s);
    EXPECT_EQ(dokumentAufPlatte(id, u"Plan.txt"_s)[u"fassung"_s].toInt(), 2);

    // Exactly 10 MiB is taken, one byte more is refused with lock and file kept.
    for (const qint64 groesse : {qint64(10485760), qint64(10485761)}) {
        // The second round can check out because the first one, at exactly the limit, was accepted
        // and gave the lock back.
        ASSERT_TRUE(auschecken());
        QFile f(arbeit);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(groesse, 'z'));
        f.close();
        QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
        if (groesse == 10485760) {
            EXPECT_EQ(dokumentAufPlatte(id, u"Plan.txt"_s)[u"groesse"_s].toInteger(), groesse);
        } else {
            EXPECT_EQ(section->findChild<QLabel*>(u"docError"_s)->text(),
                      u"Einchecken fehlgeschlagen — Datei nicht lesbar oder über 10 MB. In Word schließen und erneut versuchen."_s);
            EXPECT_TRUE(dokumentAufPlatte(id, u"Plan.txt"_s).contains(u"ausgechecktVon"_s));
            EXPECT_TRUE(QFile::exists(arbeit));
        }
    }
    // Withdrawing keeps the working file and says so.
    QTest::mouseClick(section->findChild<QToolButton*>(u"auscheckenAufheben"_s), Qt::LeftButton);
    EXPECT_EQ(section->findChild<QLabel*>(u"hinweis"_s)->text(), u"Auschecken zurückgenommen. Die bearbeitete Datei liegt weiterhin im Auscheck-Ordner."_s);
    EXPECT_FALSE(dokumentAufPlatte(id, u"Plan.txt"_s).contains(u"ausgechecktVon"_s));
}

// The working copy is the edit's only place on disk until projects.json
// holds it: a write that fails (or a crash before it) must not cost the
// edit. It goes once a later write succeeds, unless it was edited again.
TEST_F(AktenRegisterTest, TheWorkingCopyStaysUntilProjectsAreWrittenAndAnEditAfterTheCheckInStays)
{
    QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    const QString id = zeigePlan();
    // A file that cannot be opened gives empty bytes, so a missing copy fails the comparisons
    // below.
    const auto inhalt = [](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto schreiben = [](const QString& pfad, const QByteArray& bytes) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // One case of the loop: what happens to the copy between the check-in and the successful
    // write, and whether it must still exist after that.
    struct Fall {
        const char* name;
        QByteArray danach; // written to the copy after the check-in; empty: left alone
        bool bleibt;
    };
    // Both cases use the same project and document, so the second starts from what the first has
    // stored.
    for (const Fall& fall : {Fall{"untouched", {}, false}, Fall{"edited again", "Version drei", true}}) {
        SCOPED_TRACE(fall.name);
        QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return projects->project(id)->dokumente.front().ausgechecktVon.has_value(); }));
        // The last URL, since the collector keeps those of the earlier case.
        const QString arbeit = oeffner.urls.last().toLocalFile();
        schreiben(arbeit, "Version zwei");
        {
            // While this object lives, writing projects.json fails as if the disk were full; the
            // end of the block lifts that.
            AtomicFileFault voll(ENOSPC, u"projects.json"_s);
            QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
            projects->flush();
            // Gives a removal that does not wait for the write the chance to run, so that the next
            // checks would notice it.
            QCoreApplication::processEvents();
            ASSERT_TRUE(projects->speicherFehler());
            EXPECT_EQ(inhalt(arbeit), "Version zwei");
            // Written after the check-in but before the write succeeds. At that time the program
            // has taken "Version zwei", so the copy now holds something stored nowhere else.
            if (!fall.danach.isEmpty())
                schreiben(arbeit, fall.danach);
        }
        // The failed write is made again and succeeds.
        projects->flush();
        // From here on the content is on disk; the copy is no longer needed if it still equals
        // what was checked in.
        ASSERT_FALSE(projects->speicherFehler());
        ASSERT_EQ(QByteArray::fromBase64(dokumentAufPlatte(id, u"Plan.txt"_s)[u"dateiBase64"_s].toString().toLatin1()),
                  "Version zwei");
        if (fall.bleibt) {
            QCoreApplication::processEvents();
            EXPECT_EQ(inhalt(arbeit), fall.danach);
            // Removed by the test itself, because the register leaves an edited copy where it is.
            QFile::remove(arbeit);
        } else {
            // The removal follows the successful write with a delay, hence the wait.
            EXPECT_TRUE(warteBis([&] { return !QFile::exists(arbeit); }));
        }
    }
}

// A withdrawal keeps the edited copy; the next check-out must not write
// over it: it moves beside the fresh copy, or the check-out stops and says so.
TEST_F(AktenRegisterTest, ACopyLeftByAWithdrawalIsSetAsideOrTheCheckOutStopsAndSaysSo)
{
    QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    // The clock stands still, because the time becomes part of the file name expected below.
    Clock::setFixed(t0);
    const QString id = zeigePlan();
    const auto auschecken = [&] {
        QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
    };
    // Edits the working copy and gives the lock back without a check-in. The file must be closed
    // before the click, so that its content is on disk.
    const auto bearbeitenUndZuruecknehmen = [&](const QString& arbeit, const QByteArray& text) {
        QFile f(arbeit);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        QTest::mouseClick(section->findChild<QToolButton*>(u"auscheckenAufheben"_s), Qt::LeftButton);
        ASSERT_FALSE(projects->project(id)->dokumente.front().ausgechecktVon.has_value());
    };
    const auto inhalt = [](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auschecken();
    ASSERT_TRUE(warteBis([&] { return oeffner.urls.size() == 1; }));
    const QString arbeit = oeffner.urls.first().toLocalFile();
    // The name carries the local time with dots in place of colons. Where local time is UTC, t0
    // gives "Plan (vorher 2026-03-02 09.00.00).txt".
    const QString beiseite = QFileInfo(arbeit).absolutePath() + u"/Plan (vorher "_s
        + t0.toLocalTime().toString(u"yyyy-MM-dd HH.mm.ss"_s) + u").txt"_s;
    bearbeitenUndZuruecknehmen(arbeit, "halb bearbeitet");

    auschecken();
    ASSERT_TRUE(warteBis([&] { return oeffner.urls.size() == 2; }));
    // The shown path contains zero-width spaces as places to break the line; they are removed
    // before the comparison. The isolating marks around the path stay and are part of the expected
    // text.
    EXPECT_EQ(section->findChild<QLabel*>(u"hinweis"_s)->text().remove(QChar(0x200B)),
              u"Die frühere Arbeitskopie mit anderem Inhalt liegt jetzt unter "_s + isoliert(beiseite) + u'.');
    EXPECT_EQ(inhalt(beiseite), "halb bearbeitet");
    // The new working copy starts from the stored content, since the withdrawn edit did not enter
    // the document.
    EXPECT_EQ(inhalt(arbeit), "Version eins");

    // Every name beside it taken: nothing is written, the lock is not taken, and the line says why.
    Clock::setFixed(t0.addSecs(1));
    bearbeitenUndZuruecknehmen(arbeit, "noch einmal bearbeitet");
    const QString zweiter = QFileInfo(arbeit).absolutePath() + u"/Plan (vorher "_s
        + t0.addSecs(1).toLocalTime().toString(u"yyyy-MM-dd HH.mm.ss"_s);
    // Folders occupy the names: the plain one here and those ending in -2 to -9 in the loop, nine
    // in all. A folder cannot be replaced by a moved file.
    ASSERT_TRUE(QDir().mkpath(zweiter + u").txt"_s));
    for (int n = 2; n <= 9; ++n)
        ASSERT_TRUE(QDir().mkpath(zweiter + u'-' + QString::number(n) + u").txt"_s));
    auschecken();
    // The error is what the test waits for here, as neither a lock nor an opened file will come.
    ASSERT_TRUE(warteBis([&] { return eingang->docError().has_value(); }));
    const QString fehler = QString(*eingang->docError()).remove(QChar(0x200B));
    EXPECT_TRUE(fehler.startsWith(u"Auschecken nicht möglich — unter "_s + isoliert(arbeit)
                                  + u" liegt eine frühere Arbeitskopie mit anderem Inhalt"_s))
        << fehler.toStdString();
    // The edit is still at its place, no lock was taken and no further file was opened: the
    // check-out stopped before it changed anything.
    EXPECT_EQ(inhalt(arbeit), "noch einmal bearbeitet");
    EXPECT_FALSE(projects->project(id)->dokumente.front().ausgechecktVon.has_value());
    EXPECT_EQ(oeffner.urls.size(), 2);

    // A name come free: the check-out goes ahead and the failure line is gone.
    ASSERT_TRUE(QDir().rmdir(zweiter + u").txt"_s));
    auschecken();
    ASSERT_TRUE(warteBis([&] { return oeffner.urls.size() == 3; }));
    EXPECT_FALSE(eingang->docError().has_value());
    EXPECT_EQ(inhalt(zweiter + u").txt"_s), "noch einmal bearbeitet");
}

TEST_F(AktenRegisterTest, WhenTheDesktopCannotOpenTheFileTheErrorLineSaysWhereItLies)
{
    // No handler for files: the offscreen desktop opens nothing.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    const QString id = zeigePlan();
    const QUuid dokId = projects->project(id)->dokumente.front().id;

    QTest::mouseClick(section->findChild<QToolButton*>(u"nurAnsehen"_s), Qt::LeftButton);
    const QString vorn = u"Kein Programm konnte das Dokument öffnen. Die Datei liegt unter "_s;
    // Paths may break after each "/" in the line.
    const QString text = section->findChild<QLabel*>(u"docError"_s)->text().remove(QChar(0x200B));
    // Stops here if the line reads differently, because the path is cut out of it by position.
    ASSERT_TRUE(text.startsWith(vorn)) << text.toStdString();
    // Takes one character off each end of the rest: the mark that opens the isolate and the one
    // that closes it. What remains must be a path that can be opened.
    QFile kopie(text.mid(vorn.size() + 1).chopped(1)); // inside its isolate
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly)) << kopie.fileName().toStdString();
    EXPECT_EQ(kopie.readAll(), "Version eins");

    // The check-out is stored all the same: the line names the working copy.
    QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
    // Lock and working copy do not depend on whether a program starts, so the wait succeeds and
    // only the message differs.
    ASSERT_TRUE(warteBis([&] { return projects->project(id)->dokumente.front().ausgechecktVon.has_value(); }));
    EXPECT_EQ(section->findChild<QLabel*>(u"docError"_s)->text().remove(QChar(0x200B)), u"Ausgecheckt, aber kein Programm konnte die Arbeitskopie öffnen. Sie liegt unter "_s
                                                  + isoliert(Project::arbeitsPfad(dokId, u"Plan.txt"_s))
                                                  + u" — dort bearbeiten und danach einchecken."_s);
    EXPECT_FALSE(section->findChild<QLabel*>(u"docError"_s)->isHidden());
}

TEST_F(AktenRegisterTest, ALinkAtTheWorkingCopyOrItsFolderIsRefusedWithTheReason)
{
    QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    const QString id = zeigePlan();
    QTemporaryDir draussen;
    // A file outside the check-out folder whose content must not get into the document.
    const QString geheim = draussen.filePath(u"geheim.txt"_s);
    {
        QFile f(geheim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("geheim");
    }
    QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return oeffner.urls.size() == 1; }));
    const QString arbeit = oeffner.urls.first().toLocalFile();
    // The working copy is replaced by a link to that file under the same name, so a check-in that
    // follows links would read the foreign content.
    ASSERT_TRUE(QFile::remove(arbeit));
    ASSERT_TRUE(QFile::link(geheim, arbeit));
    QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
    EXPECT_EQ(section->findChild<QLabel*>(u"docError"_s)->text().remove(QChar(0x200B)), u"Einchecken abgelehnt — "_s + isoliert(arbeit)
                                                  + u" ist keine gewöhnliche Datei (eine Verknüpfung oder eine Sonderdatei). Die Sperre bleibt."_s);
    const QJsonObject d = dokumentAufPlatte(id, u"Plan.txt"_s);
    // Content and lock are as before the refused check-in.
    EXPECT_EQ(QByteArray::fromBase64(d[u"dateiBase64"_s].toString().toLatin1()), "Version eins");
    EXPECT_TRUE(d.contains(u"ausgechecktVon"_s));

    // Withdrawn, then the id folder made a link: the next check-out writes nothing there.
    QTest::mouseClick(section->findChild<QToolButton*>(u"auscheckenAufheben"_s), Qt::LeftButton);
    const QString ordner = QFileInfo(arbeit).absolutePath();
    // The folder is cleared away so that a link can take its name. A check-out that follows it
    // would write into the folder outside.
    ASSERT_TRUE(QDir(ordner).removeRecursively());
    ASSERT_TRUE(QFile::link(draussen.path(), ordner));
    QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return eingang->docError().has_value(); }));
    EXPECT_EQ(section->findChild<QLabel*>(u"docError"_s)->text().remove(QChar(0x200B)), u"Auschecken nicht möglich — die Arbeitskopie kann nicht angelegt werden: "_s + isoliert(ordner));
    EXPECT_FALSE(projects->project(id)->dokumente.front().ausgechecktVon.has_value());
    // Hidden entries are listed too, so a temporary file left there would also be noticed.
    EXPECT_EQ(QDir(draussen.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{u"geheim.txt"_s});
    // Removes the link itself, not the folder it leads to.
    QFile::remove(ordner);
}

TEST_F(AktenRegisterTest, AnotherHoldersLockShowsLockedAndRefusesCheckOut)
{
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        // Markup in the document's name and in the holder's name shows where each text is treated
        // as plain characters.
        ProjektDokument d = aktenDokument(u"Vertrag <b>.txt"_s, DokumentArt::anhang, t0, QByteArray("x"));
        d.ausgechecktVon = u"<i>Berta</i>"_s;
        d.ausgechecktAm = Date::fromDateTime(t0);
        p.dokumente.push_back(d);
    });
    zeigeAkten(id);
    EXPECT_FALSE(section->findChild<QPushButton*>(u"bearbeiten"_s));
    EXPECT_FALSE(section->findChild<QPushButton*>(u"einchecken"_s));
    QWidget* gesperrt = section->findChild<QWidget*>(u"dokumentGesperrt"_s);
    ASSERT_TRUE(gesperrt);
    // Qt may read a tool tip as rich text, so the name is escaped there. The error text below
    // carries it unescaped.
    EXPECT_EQ(gesperrt->toolTip(), u"&lt;i&gt;Berta&lt;/i&gt; bearbeitet dieses Dokument gerade."_s);
    EXPECT_EQ(sichtbar(u"dokumentName"_s), QStringList{u"Vertrag <b>.txt"_s});
    // Check-out through the action as a late click would run it.
    DokumentRow::auschecken(&reg(), projects->project(id)->dokumente.front().id);
    ASSERT_TRUE(warteBis([&] { return eingang->docError().has_value(); }));
    EXPECT_TRUE(eingang->docError()->startsWith(u"<i>Berta</i> hat das Dokument ausgecheckt (seit "_s)) << eingang->docError()->toStdString();
    EXPECT_TRUE(eingang->docError()->endsWith(u" — Bearbeiten ist gesperrt, bis es eingecheckt wird."_s));
}

TEST_F(AktenRegisterTest, OlderWordMinutesAreListedNewestFirstAndFiledEmbeddedIntoProtokolle)
{
    const QString id = projekt([](Project& p) { p.startplanAnlegen(); });
    // Puts minutes where an earlier meeting left them: as protokoll.docx in the folder of the
    // session. Empty bytes still create the file, which one of the cases needs.
    const auto protokoll = [&](const QString& sessionId, const QByteArray& bytes) {
        QDir().mkpath(QDir(Paths::dataDir()).filePath(sessionId));
        QFile f(QDir(Paths::dataDir()).filePath(sessionId + u"/protokoll.docx"_s));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A real Word package with one known sentence, so that an outside program can read it at the
    // end.
    const QByteArray word = Docx::package({Docx::paragraph(Docx::run(u"Festlegung Lager"_s, false, false, 21), 0, 0)});
    // Each meeting stands for one case: two that can be filed, one too large, one of no project
    // and one with an empty file. The last two must not be offered.
    meeting(u"m-a"_s, id, t0.addSecs(3600), SessionStatus::transcribed, u"Abstimmung"_s);
    meeting(u"m-b"_s, id, t0, SessionStatus::transcribed, u"Review 1/2"_s);
    meeting(u"m-gross"_s, id, t0.addDays(-1), SessionStatus::transcribed, u"Riesig"_s);
    meeting(u"m-fremd"_s, std::nullopt, t0, SessionStatus::transcribed, u"Ohne Projekt"_s);
    meeting(u"m-leer"_s, id, t0, SessionStatus::transcribed, u"Leer"_s);
    protokoll(u"m-a"_s, word);
    protokoll(u"m-b"_s, word);
    // One byte more than 10 * 1024 * 1024 = 10485760.
    protokoll(u"m-gross"_s, QByteArray(10485761, 'w'));
    protokoll(u"m-fremd"_s, word);
    protokoll(u"m-leer"_s, QByteArray());

    zeigeAkten(id);
    // Same day: by the whole display name, descending; slashes become hyphens.
    EXPECT_EQ(sichtbar(u"nachtragName"_s),
              (QStringList{u"2026-03-02 Protokoll — Review 1-2.docx"_s, u"2026-03-02 Protokoll — Abstimmung.docx"_s,
                           u"2026-03-01 Protokoll — Riesig.docx"_s}));
    auto knoepfe = section->findChildren<QPushButton*>(u"nachtragAblegen"_s);
    // The last button belongs to the minutes that are too large: they are offered, and refused
    // only when they are to be filed.
    QTest::mouseClick(knoepfe.last(), Qt::LeftButton);
    EXPECT_EQ(section->findChild<QLabel*>(u"docError"_s)->text(), u"Zu groß für die Ablage im Projekt (über 10 MB)."_s);
    EXPECT_EQ(sichtbar(u"nachtragName"_s).size(), 3);

    // The buttons are searched anew, since the list may have been rebuilt. The first one now is
    // "Review 1-2".
    QTest::mouseClick(section->findChildren<QPushButton*>(u"nachtragAblegen"_s).first(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !section->findChild<QLabel*>(u"hinweis"_s)->text().isEmpty(); }));
    EXPECT_EQ(section->findChild<QLabel*>(u"hinweis"_s)->text(), u"Bei den Dokumenten abgelegt — über den Sync für alle sichtbar."_s);
    // The success also takes away the error of the attempt before it.
    EXPECT_FALSE(section->findChild<QLabel*>(u"docError"_s)->isVisibleTo(section.get()));
    const QJsonArray dokumente = aufPlatte(id).value(u"dokumente"_s).toArray();
    ASSERT_EQ(dokumente.size(), 1);
    const QJsonObject d = dokumente.first().toObject();
    EXPECT_EQ(d[u"name"_s].toString(), u"2026-03-02 Protokoll — Review 1-2.docx"_s);
    EXPECT_EQ(d[u"ordnerId"_s].toString().toLower(), uuidText(ordnerId(id, u"Protokolle"_s)));
    // The document remembers the meeting it came from, here m-b.
    EXPECT_EQ(d[u"herkunftSessionId"_s].toString(), u"m-b"_s);
    EXPECT_EQ(d[u"fassung"_s].toInt(), 1);
    EXPECT_EQ(sichtbar(u"nachtragName"_s).size(), 2) << "the filed meeting leaves the box";

    // A project file that cannot be written: no confirmation, the reason instead.
    projects->flush();
    const QString datei = projects->filePath();
    // The file is moved aside and a folder put in its place, so that saving to this path must
    // fail.
    ASSERT_TRUE(QFile::rename(datei, datei + u".weg"_s));
    ASSERT_TRUE(QDir().mkpath(datei));
    QTest::mouseClick(section->findChildren<QPushButton*>(u"nachtragAblegen"_s).first(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return section->findChild<QLabel*>(u"docError"_s)->isVisibleTo(section.get()); }));
    EXPECT_TRUE(section->findChild<QLabel*>(u"docError"_s)->text().startsWith(u"Nicht gespeichert — "_s)) << section->findChild<QLabel*>(u"docError"_s)->text().toStdString();
    // The label may be hidden or empty; what must not happen is that the former confirmation still
    // shows.
    EXPECT_FALSE(section->findChild<QLabel*>(u"hinweis"_s)->isVisibleTo(section.get()) && !section->findChild<QLabel*>(u"hinweis"_s)->text().isEmpty());
    // The folder has to go first, since QFile::rename() does not replace something that exists.
    ASSERT_TRUE(QDir(datei).removeRecursively());
    ASSERT_TRUE(QFile::rename(datei + u".weg"_s, datei));
    // Writable again: once a later save succeeds, the failure line goes.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.notes += u" Nachtrag."_s; }));
    EXPECT_TRUE(warteBis([&] { return !section->findChild<QLabel*>(u"docError"_s)->isVisibleTo(section.get()); }))
        << section->findChild<QLabel*>(u"docError"_s)->text().toStdString();

    // The embedded bytes come back as a Word file python-docx reads.
    QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    // Opens the folder so that the row of the filed document, with its button, is built.
    reg().pfadOeffnen(ordnerId(id, u"Protokolle"_s));
    QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !oeffner.urls.isEmpty(); }));
    QProcess py;
    // Needs a python3 with the docx module on the machine. A file that cannot be read ends the
    // script with an exit code other than 0.
    py.start(u"/usr/bin/python3"_s, {u"-c"_s, u"import sys, docx\nfor p in docx.Document(sys.argv[1]).paragraphs: print(p.text)"_s,
                                      oeffner.urls.first().toLocalFile()});
    ASSERT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(py.readAllStandardOutput()).contains(u"Festlegung Lager"_s));
}

TEST_F(AktenRegisterTest, CheckInIsRefusedWhileProjectsCannotBeSavedAndTheWorkingFileStays)
{
    // A damaged projects file: the store loads with an error and saves nothing.
    projects->flush();
    QDir().mkpath(QFileInfo(projects->filePath()).absolutePath());
    QFile kaputt(projects->filePath());
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Well-formed JSON that the store cannot take as a project, so the load error comes from the
    // content and not from the syntax.
    kaputt.write("[{\"nome\": 1}]");
    kaputt.close();
    // A second store on the same path; it reads the damaged file while the fixture's own store
    // keeps its state.
    ProjectStore gesperrt;
    ASSERT_TRUE(gesperrt.ladeFehler());
    // The project exists in the memory of this store only, which is enough to show a register for
    // it.
    const QString id = gesperrt.create(u"Im Speicher"_s).id;
    QUuid dokId;
    EXPECT_TRUE(gesperrt.aendern(id, [&](Project& p) {
        p.startplanAnlegen();
        ProjektDokument d = aktenDokument(u"Plan.txt"_s, DokumentArt::anhang, t0, QByteArray("alt"));
        // The environment built below names no user, and a lock under the computer's name counts
        // as the own one there: the check-in button is offered.
        d.ausgechecktVon = Bearbeiter::rechnerName();
        dokId = d.id;
        p.dokumente.push_back(d);
    }));
    const QString arbeit = Project::arbeitsPfad(dokId, u"Plan.txt"_s);
    QFile f(arbeit);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bearbeitet");
    f.close();

    eingang = std::make_unique<DokumentEingang>(gesperrt, id, nullptr);
    auto u = umgebung(id);
    // Everything but the store comes from the fixture; the store with the load error takes its
    // place.
    UebersichtUmgebung v{.projects = gesperrt, .personen = u.personen, .sessions = u.sessions, .sync = u.sync, .projectId = id};
    section = std::make_unique<AktenplanSection>(v, *eingang);
    section->show();
    QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
    EXPECT_TRUE(section->findChild<QLabel*>(u"docError"_s)->text().startsWith(u"Einchecken nicht möglich"_s)) << section->findChild<QLabel*>(u"docError"_s)->text().toStdString();
    EXPECT_TRUE(QFile::exists(arbeit));
    // The refusal comes before the lock is touched, so the check-in can be repeated later.
    EXPECT_TRUE(gesperrt.project(id)->dokumente.front().ausgechecktVon.has_value());
    // Section and intake work on the local store, which ends with this function, earlier than
    // TearDown() would reset them.
    section.reset();
    eingang.reset();
}

// A change the store refuses (its project holds a number it cannot write)
// leaves the lock, the working copy and the sorting as they were, and the
// screen claims none of them.
TEST_F(AktenRegisterTest, AChangeTheStoreRefusesKeepsTheWorkingCopyAndClaimsNothing)
{
    QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        p.dokumente.push_back(aktenDokument(u"Plan.txt"_s, DokumentArt::anhang, t0, QByteArray("Version eins")));
        // Stays unsorted although its kind has a target, so that pre-sorting has something to do
        // at the end.
        p.dokumente.push_back(aktenDokument(u"P1"_s, DokumentArt::protokoll, t0));
    });
    AktenplanSection& s = zeigeAkten(id);
    QTest::mouseClick(s.findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return projects->project(id)->dokumente.front().ausgechecktVon.has_value(); }));
    ASSERT_EQ(oeffner.urls.size(), 1);
    const QString arbeit = oeffner.urls.first().toLocalFile();
    {
        QFile f(arbeit);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Version zwei");
    }
    Project unschreibbar = *projects->project(id);
    // JSON has no way to write NaN, so a project with this value cannot be saved.
    unschreibbar.eskalationsSchwelle = std::numeric_limits<double>::quiet_NaN();
    // The sync path puts the value into the store, and the changes tried below are then refused
    // because of it.
    projects->applyFromSync(unschreibbar);
    QApplication::processEvents();

    const auto fehler = [&] { return s.findChild<QLabel*>(u"docError"_s)->text(); };
    const auto hinweis = [&] { return s.findChild<QLabel*>(u"hinweis"_s)->text(); };
    QTest::mouseClick(s.findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
    EXPECT_TRUE(fehler().startsWith(u"Nicht gespeichert — "_s)) << fehler().toStdString();
    // The confirmation must stay away, since the user would otherwise take the edit for stored.
    EXPECT_FALSE(hinweis().startsWith(u"Eingecheckt"_s)) << hinweis().toStdString();
    QFile kopie(arbeit);
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly)) << "the working copy is the only place of the edit";
    EXPECT_EQ(kopie.readAll(), "Version zwei");
    EXPECT_TRUE(projects->project(id)->dokumente.front().ausgechecktVon.has_value());

    QTest::mouseClick(s.findChild<QToolButton*>(u"auscheckenAufheben"_s), Qt::LeftButton);
    EXPECT_TRUE(fehler().startsWith(u"Nicht gespeichert — "_s)) << fehler().toStdString();
    EXPECT_FALSE(hinweis().startsWith(u"Auschecken zurückgenommen"_s)) << hinweis().toStdString();
    // The withdrawal was refused as well, so the lock in the store is still the one from the
    // check-out.
    EXPECT_TRUE(projects->project(id)->dokumente.front().ausgechecktVon.has_value());

    QTest::mouseClick(s.findChild<QPushButton*>(u"vorsortieren"_s), Qt::LeftButton);
    EXPECT_FALSE(hinweis().startsWith(u"Einsortiert"_s)) << hinweis().toStdString();
    // The last document is P1; its move into Protokolle was not kept either.
    EXPECT_FALSE(projects->project(id)->dokumente.back().ordnerId.has_value());
}

TEST_F(AktenRegisterTest, CheckInAfterProjectsAreReadAgainTakesTheEarlierWorkingCopyOrNamesHowManyThereAre)
{
    QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    const QString id = zeigePlan();
    QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return oeffner.urls.size() == 1; }));
    const QString arbeit = oeffner.urls.first().toLocalFile();
    // True only if the file could be opened and every byte was taken, so the callers can assert on
    // it.
    const auto schreibe = [](const QString& pfad, const QByteArray& inhalt) {
        QFile f(pfad);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
    };
    ASSERT_TRUE(schreibe(arbeit, "Version zwei"));
    // Both go before the flush and before another store is read, so nothing of the old screen
    // takes part in what follows.
    section.reset();
    eingang.reset();
    projects->flush();

    // Another start of the program: the documents come back from projects.json with new ids.
    const auto neuGelesen = [&](ProjectStore& gelesen) {
        eingang = std::make_unique<DokumentEingang>(gelesen, id, nullptr);
        auto u = umgebung(id);
        UebersichtUmgebung v{.projects = gelesen, .personen = u.personen, .sessions = u.sessions, .sync = u.sync, .projectId = id, .benutzer = benutzer.get()};
        section = std::make_unique<AktenplanSection>(v, *eingang);
        section->show();
        // The folder of the working copy is named after the old id. The test makes sense only if
        // the document now has another one, because the copy can then not be found by id.
        ASSERT_NE(gelesen.project(id)->dokumente.front().id.toString(QUuid::WithoutBraces).toUpper(), QFileInfo(arbeit).dir().dirName());
        QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
        gelesen.flush();
    };
    {
        // Reads projects.json in its constructor, as a new start would. The block ends its life
        // before the next store is created.
        ProjectStore wieder;
        neuGelesen(wieder);
        EXPECT_EQ(section->findChild<QLabel*>(u"hinweis"_s)->text(), u"Eingecheckt — die neue Fassung ist für alle sichtbar."_s);
        const QJsonObject d = dokumentAufPlatte(id, u"Plan.txt"_s);
        EXPECT_EQ(QByteArray::fromBase64(d[u"dateiBase64"_s].toString().toLatin1()), "Version zwei");
        EXPECT_EQ(d[u"fassung"_s].toInt(), 2);
        EXPECT_FALSE(d.contains(u"ausgechecktVon"_s));
        // The folder of the old id is gone as well, so no left-over copy can be mistaken for a
        // current one.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(arbeit).absolutePath()));

        QTest::mouseClick(section->findChild<QPushButton*>(u"bearbeiten"_s), Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return oeffner.urls.size() == 2; }));
        // An edit under the present id, which the next store will again not recognise by id.
        ASSERT_TRUE(schreibe(oeffner.urls.last().toLocalFile(), "Version drei"));
        section.reset();
        eingang.reset();
        wieder.flush();
    }
    // A second left-over copy of the name: which one is meant is not guessed.
    const QString zweite = Project::arbeitsPfad(QUuid::createUuid(), u"Plan.txt"_s);
    ASSERT_TRUE(schreibe(zweite, "fremde Fassung"));
    ProjectStore nochmal;
    neuGelesen(nochmal);
    EXPECT_EQ(section->findChild<QLabel*>(u"docError"_s)->text(),
              u"Mehrere Arbeitskopien mit diesem Namen gefunden (2) — bitte die richtige Datei öffnen und manuell übernehmen."_s);
    const QJsonObject d = dokumentAufPlatte(id, u"Plan.txt"_s);
    // No version was made, the lock is still there, and neither of the two files was touched.
    EXPECT_EQ(d[u"fassung"_s].toInt(), 2);
    EXPECT_TRUE(d.contains(u"ausgechecktVon"_s));
    EXPECT_TRUE(QFile::exists(oeffner.urls.last().toLocalFile()));
    EXPECT_TRUE(QFile::exists(zweite));
    // Needed here as well, since the store is a local object.
    section.reset();
    eingang.reset();
}

TEST_F(AktenRegisterTest, CheckInNeverTakesTheWorkingCopyOfAnotherProjectsDocument)
{
    const QString mein = projekt([&](Project& p) {
        p.startplanAnlegen();
        ProjektDokument d = aktenDokument(u"Plan.txt"_s, DokumentArt::anhang, t0, QByteArray("alt"));
        // Locked, but without a working copy on disk; the one file of this name belongs to the
        // other project.
        d.ausgechecktVon = Bearbeiter::rechnerName();
        p.dokumente.push_back(d);
    });
    ProjektDokument fremd = aktenDokument(u"Plan.txt"_s, DokumentArt::anhang, t0, QByteArray("B alt"));
    // Same file name and same holder as in the first project, so neither of them tells the two
    // documents apart.
    fremd.ausgechecktVon = Bearbeiter::rechnerName();
    const QString anderes = projects->create(u"Anderes"_s).id;
    EXPECT_TRUE(projects->aendern(anderes, [&](Project& p) { p.dokumente.push_back(fremd); }));
    const QUuid fremdId = projects->project(anderes)->dokumente.front().id;
    // The path is made from the id under which the store holds the document, so the copy clearly
    // belongs to it.
    const QString fremdeKopie = Project::arbeitsPfad(fremdId, u"Plan.txt"_s);
    {
        QFile f(fremdeKopie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Entwurf im anderen Projekt");
    }
    zeigeAkten(mein);
    QTest::mouseClick(section->findChild<QPushButton*>(u"einchecken"_s), Qt::LeftButton);
    // The own copy is missing, and the check-in reports that instead of taking the file found
    // under the same name.
    EXPECT_EQ(section->findChild<QLabel*>(u"docError"_s)->text(),
              u"Einchecken fehlgeschlagen — Datei nicht lesbar oder über 10 MB. In Word schließen und erneut versuchen."_s);
    EXPECT_EQ(projects->project(mein)->dokumente.front().fassung, 1);
    EXPECT_TRUE(projects->project(mein)->dokumente.front().ausgechecktVon.has_value());
    QFile f(fremdeKopie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The foreign draft is neither moved nor removed.
    EXPECT_EQ(f.readAll(), "Entwurf im anderen Projekt");
}

// Pre-sorting a long unsorted list into opened folders of a page in a
// scroll area builds the tree's rows about as far as the view reaches, as
// opening a folder does; scrolled to the end, every document has its row.
TEST_F(AktenRegisterTest, PreSortingManyDocumentsBuildsTheTreeToTheViewAndEveryRowIsReachable)
{
    constexpr int anzahl = 300;
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        for (int i = 0; i < anzahl; ++i)
            p.dokumente.push_back(aktenDokument(u"Protokoll "_s + QString::number(i), DokumentArt::protokoll, t0.addSecs(60 * i)));
    });
    eingang = std::make_unique<DokumentEingang>(*projects, id, nullptr);
    auto u = umgebung(id);
    u.benutzer = benutzer.get();
    QWidget fenster;
    // The scroll area belongs to the window, which also lets the helpers at the end search from
    // the window downwards.
    auto* rahmen = new QScrollArea(&fenster);
    rahmen->setWidgetResizable(true);
    rahmen->setWidget(new AktenplanSection(u, *eingang));
    rahmen->resize(1000, 800);
    fenster.resize(1000, 800);
    fenster.show();
    QApplication::processEvents();
    AktenRegister& r = *rahmen->findChild<AktenRegister*>();
    // The list is taken from inside the folder tree, so the rows of the unsorted list do not
    // count.
    const ZeilenListe& baum = *r.findChild<QWidget*>(u"ordnerBaum"_s)->findChild<ZeilenListe*>();

    r.vorsortieren();
    QApplication::processEvents();
    // More than 300 rows, because the folders have rows of their own beside the documents.
    ASSERT_GT(baum.zeilenGesamt(), anzahl);
    // A loose limit: it depends on the font how many rows fill 800 pixels, but it is far from the
    // total.
    EXPECT_LT(baum.zeilenGebaut(), 80) << "of " << baum.zeilenGesamt();

    bisZumEnde(&fenster);
    EXPECT_EQ(listenMitLuecken(&fenster), QStringList());
    // Folder rows are left out of the count by the cast, so the number can be compared with the
    // documents exactly.
    int dokumentZeilen = 0;
    for (const QWidget* zeile : baum.zeilen())
        dokumentZeilen += qobject_cast<const DokumentRow*>(zeile) ? 1 : 0;
    EXPECT_EQ(dokumentZeilen, anzahl);
}

} // namespace
} // namespace kx::test
