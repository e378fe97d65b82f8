/*
 * Tests the export of project files into one folder per project id below project-exports in the
 * data folder. exportData() reports through two callbacks, one for the error line and one that
 * shows the finished file, while schreiben() returns its result directly. The tests compare these
 * reports with what lies on disk afterwards, since a refused or failed export must leave earlier
 * files as they were. Ids and file names are tried with separators, dots and control characters.
 */
#include "base/AtomicFile.h"
#include "documents/ProjektExport.h"
#include "support/DateiGrenze.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class ProjektExportTest : public test::IsolatedTest {
protected:
    // Every file below the data folder's parent, so a write outside the export folder shows.
    QStringList alleDateien()
    {
        QStringList out;
        QDirIterator it(env().root(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(it.next());
        return out;
    }
};

TEST_F(ProjektExportTest, WritesIntoTheProjectsFolderAndReplacesTheFile)
{
    // The lists are read right after the calls, so both callbacks must have run by the time
    // exportData() returns. An entry without a value is the report of a success.
    QList<std::optional<QString>> fehler;
    QList<QUrl> gezeigt;
    const auto zeile = [&](const std::optional<QString>& t) { fehler.append(t); };
    const auto zeigen = [&](const QUrl& u, const ProjektExport::FehlerMelder&) { gezeigt.append(u); };
    ProjektExport::exportData(u"20250307-091500"_s, u"projektbericht.md"_s, "eins", zeile, zeigen);
    ProjektExport::exportData(u"20250307-091500"_s, u"projektbericht.md"_s, "zwei", zeile, zeigen);
    const QString pfad = dataDir() + u"/project-exports/20250307-091500/projektbericht.md"_s;
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "zwei");
    EXPECT_EQ(QDir(dataDir() + u"/project-exports/20250307-091500"_s).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"projektbericht.md"_s})
        << "no temporary file left behind";
    EXPECT_EQ(fehler, (QList<std::optional<QString>>{std::nullopt, std::nullopt})) << "each success clears the error line";
    EXPECT_EQ(gezeigt, (QList<QUrl>{QUrl::fromLocalFile(pfad), QUrl::fromLocalFile(pfad)}));
}

// A full disk, for real (the process's file size limit) or at the final
// sync: the earlier export stays whole, nothing is left behind, nothing is
// shown, and the reason is German.
TEST_F(ProjektExportTest, FullDiskKeepsTheEarlierExportAndSaysWhy)
{
    const QString ordner = dataDir() + u"/project-exports/p1"_s;
    // The fault is a factory, not an object, so that it starts only after the earlier export is
    // written. shared_ptr<void> lets two unrelated guard types share one field and still runs the
    // right destructor.
    struct Fall {
        const char* name;
        std::function<std::shared_ptr<void>()> voll;
        QString grund;
    };
    const Fall faelle[] = {
        {"Grenze der Dateigröße", [] { return std::make_shared<test::DateiGrenze>(16); }, u"Die Datei ist zu groß"_s},
        {"voll beim letzten Schreiben", [] { return std::make_shared<AtomicFileFault>(ENOSPC); },
         u"Kein Speicherplatz mehr auf dem Datenträger"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(ProjektExport::schreiben(u"p1"_s, u"bericht.md"_s, "früherer Bericht").ok());
        std::optional<QString> fehler;
        bool gezeigt = false;
        {
            // The guard lives only in this block: the fault is over before the checks below open
            // the file and list the folder.
            const auto voll = f.voll();
            ProjektExport::exportData(
                u"p1"_s, u"bericht.md"_s, QByteArray(4096, 'x'), [&](const std::optional<QString>& t) { fehler = t; },
                [&](const QUrl&, const ProjektExport::FehlerMelder&) { gezeigt = true; });
        }
        EXPECT_EQ(fehler, u"Export fehlgeschlagen: „bericht.md“ konnte nicht geschrieben werden: "_s + f.grund + u"."_s);
        EXPECT_FALSE(gezeigt);
        QFile datei(ordner + u"/bericht.md"_s);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        EXPECT_EQ(datei.readAll(), "früherer Bericht");
        EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList{u"bericht.md"_s});
    }
}

TEST_F(ProjektExportTest, AnIdFromTheServerBecomesOneSafeFolderOrNothing)
{
    for (const QString& id : {u".."_s, u"."_s, u"../../x"_s, u"a/b"_s, u"a\\b"_s, u""_s, u"  "_s}) {
        SCOPED_TRACE(id.toStdString());
        // One message is expected for each id. A success reports no value, which becomes an empty
        // string here and then fails the check for the German prefix.
        QStringList fehler;
        bool gezeigt = false;
        ProjektExport::exportData(
            id, u"projektbericht.md"_s, "x", [&](const std::optional<QString>& t) { fehler.append(t.value_or(QString())); },
            [&](const QUrl&, const ProjektExport::FehlerMelder&) { gezeigt = true; });
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_TRUE(fehler[0].startsWith(u"Export fehlgeschlagen: "_s)) << fehler[0].toStdString();
        EXPECT_FALSE(gezeigt);
        EXPECT_TRUE(alleDateien().isEmpty()) << alleDateien().join(u", "_s).toStdString();
    }
}

// Before the first export the folder is missing, after it the folder is
// there; neither state lets a name reach a sub-folder or the folder's parent.
TEST_F(ProjektExportTest, OnlyOnePlainFileNameIsAcceptedWhetherTheFolderExistsOrNot)
{
    const QString ordner = dataDir() + u"/project-exports/p1"_s;
    const QString boese[] = {u"a/b.md"_s, u"../x.md"_s, u"../p2/x.md"_s, u"./x.md"_s, u"x.md/"_s, u"/tmp/x.md"_s,
                             u"a\\b.md"_s, u".."_s, u"."_s, u" .. "_s, u""_s, u"  "_s, u"x\0.md"_s, u"x\n.md"_s,
                             u"x\r.md"_s, u"\t"_s, u"x\u0001.md"_s, u"x\u007F.md"_s, u"x\u2028.md"_s};
    // The order matters: the first round needs the missing folder, and the second creates it with
    // raci.md. Nothing in the test removes it again.
    for (const bool ordnerDa : {false, true}) {
        if (ordnerDa)
            ASSERT_TRUE(ProjektExport::schreiben(u"p1"_s, u"raci.md"_s, "erst").ok());
        const QStringList vorher = alleDateien();
        for (const QString& name : boese) {
            SCOPED_TRACE(QString(u"Ordner da: "_s + (ordnerDa ? u"ja"_s : u"nein"_s) + u", Name: "_s + name).toStdString());
            const ProjektExport::Ergebnis e = ProjektExport::schreiben(u"p1"_s, name, "x");
            ASSERT_FALSE(e.ok());
            // The name stands between the direction marks U+2068 and U+2069, so that characters in
            // it cannot reorder the rest of the sentence.
            EXPECT_EQ(*e.fehler, u"Der Dateiname „\u2068"_s + name + u"\u2069“ ist nicht zulässig."_s);
            EXPECT_EQ(alleDateien(), vorher);
            // alleDateien() lists files only, so an empty sub-folder left by a name such as
            // "a/b.md" would show just here. A missing folder gives an empty list.
            EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      ordnerDa ? QStringList{u"raci.md"_s} : QStringList{});
        }
    }
    // Dots are refused only as the whole name: "..raci.md" starts with two and is still a plain
    // file name. Spaces inside and umlauts are kept.
    for (const QString& gut : {u"..raci.md"_s, u"Bericht März 2026.md"_s, u".versteckt"_s}) {
        const ProjektExport::Ergebnis e = ProjektExport::schreiben(u"p1"_s, gut, "x");
        ASSERT_TRUE(e.ok()) << gut.toStdString();
        EXPECT_EQ(e.pfad, ordner + u'/' + gut);
    }
}

} // namespace
} // namespace kx
