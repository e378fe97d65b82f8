#include "documents/ProjektExport.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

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
    QStringList fehler;
    QList<QUrl> gezeigt;
    const auto zeile = [&](const std::optional<QString>& t) { fehler.append(t.value_or(QString())); };
    const auto zeigen = [&](const QUrl& u) { gezeigt.append(u); };
    ProjektExport::exportData(u"20250307-091500"_s, u"projektbericht.md"_s, "eins", zeile, zeigen);
    ProjektExport::exportData(u"20250307-091500"_s, u"projektbericht.md"_s, "zwei", zeile, zeigen);
    const QString pfad = dataDir() + u"/project-exports/20250307-091500/projektbericht.md"_s;
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "zwei");
    EXPECT_EQ(QDir(dataDir() + u"/project-exports/20250307-091500"_s).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"projektbericht.md"_s})
        << "no temporary file left behind";
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_EQ(gezeigt, (QList<QUrl>{QUrl::fromLocalFile(pfad), QUrl::fromLocalFile(pfad)}));
}

TEST_F(ProjektExportTest, AnIdFromTheServerBecomesOneSafeFolderOrNothing)
{
    for (const QString& id : {u".."_s, u"."_s, u"../../x"_s, u"a/b"_s, u"a\\b"_s, u""_s, u"  "_s}) {
        SCOPED_TRACE(id.toStdString());
        QStringList fehler;
        bool gezeigt = false;
        ProjektExport::exportData(
            id, u"projektbericht.md"_s, "x", [&](const std::optional<QString>& t) { fehler.append(t.value_or(QString())); },
            [&](const QUrl&) { gezeigt = true; });
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_TRUE(fehler[0].startsWith(u"Export fehlgeschlagen: "_s)) << fehler[0].toStdString();
        EXPECT_FALSE(gezeigt);
        EXPECT_TRUE(alleDateien().isEmpty()) << alleDateien().join(u", "_s).toStdString();
    }
    const ProjektExport::Ergebnis e = ProjektExport::schreiben(u"p1"_s, u"../ausbruch.md"_s, "x");
    EXPECT_FALSE(e.ok());
    EXPECT_TRUE(alleDateien().isEmpty());
}

} // namespace
} // namespace kx
