#include "base/AtomicFile.h"
#include "support/DateiGrenze.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <sys/stat.h>

namespace kx {
namespace {

class AtomicFileTest : public test::IsolatedTest {
protected:
    QString path(const char* name) const { return QDir(folder()).filePath(QString::fromLatin1(name)); }
    QString folder() const { return m_root.filePath(QStringLiteral("ablage")); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }
    static mode_t modeOf(const QString& path)
    {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    }
    void SetUp() override
    {
        IsolatedTest::SetUp();
        m_root.setPath(env().root());
        QDir().mkpath(folder());
    }

    QDir m_root;
};

TEST_F(AtomicFileTest, WritesTheWholeFileWithTheModeItReplacesOrTheUsualOne)
{
    const mode_t oldMask = ::umask(022);
    QString reason;
    EXPECT_TRUE(AtomicFile::write(path("neu.txt"), "neu", AtomicFile::Access::standard, &reason)) << reason.toStdString();
    EXPECT_EQ(read(path("neu.txt")), "neu");
    EXPECT_EQ(modeOf(path("neu.txt")), 0644u);

    ::chmod(QFile::encodeName(path("neu.txt")).constData(), 0640);
    AtomicFile inPieces(path("neu.txt"));
    EXPECT_TRUE(inPieces.write("zwei ") && inPieces.write("Teile") && inPieces.commit());
    EXPECT_EQ(read(path("neu.txt")), "zwei Teile");
    EXPECT_EQ(modeOf(path("neu.txt")), 0640u);

    EXPECT_TRUE(AtomicFile::write(path("privat.json"), "{}", AtomicFile::Access::owner));
    EXPECT_EQ(modeOf(path("privat.json")), 0600u);
    ::umask(oldMask);
    EXPECT_EQ(files(), QStringList({"neu.txt", "privat.json"}));
}

// Names up to the file system's 255 bytes are written, also when the
// temporary name beside them would pass that length: its base is cut, at
// a character's start, and it keeps the form ".<name>.XXXXXX".
TEST_F(AtomicFileTest, NamesOfUpTo255BytesAreWritten)
{
    const QString ae = QStringLiteral("ä");
    const QString namen[] = {QString(247, u'n') + QStringLiteral(".txt"), QString(251, u'n') + QStringLiteral(".txt"),
                             QString(122, ae[0]) + QStringLiteral("nnnnnnn.txt"), QString(124, ae[0]) + QStringLiteral(".pdf")};
    for (const QString& name : namen) {
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        const QString ziel = QDir(folder()).filePath(name);
        AtomicFile datei(ziel);
        ASSERT_TRUE(datei.write("inhalt")) << datei.reason().toStdString();
        const QStringList vorher = files();
        ASSERT_EQ(vorher.size(), 1) << name.toStdString();
        const QString temp = vorher.first();
        EXPECT_LE(QFile::encodeName(temp).size(), 255);
        EXPECT_TRUE(temp.startsWith(u'.')) << temp.toStdString();
        EXPECT_TRUE(name.startsWith(temp.mid(1, temp.size() - 8))) << temp.toStdString();
        EXPECT_EQ(temp.at(temp.size() - 7), u'.');
        EXPECT_TRUE(QFile::decodeName(QFile::encodeName(temp)) == temp); // whole characters only
        ASSERT_TRUE(datei.commit()) << datei.reason().toStdString();
        EXPECT_EQ(read(ziel), "inhalt");
        EXPECT_EQ(files(), QStringList{name});
        QFile::remove(ziel);
    }
}

// A failed write, whichever step it fails in, leaves the file as it was,
// no temporary file behind, and says why in German.
TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileWholeAndSaysWhyInGerman)
{
    const QByteArray big(64 * 1024, 'x');
    // Each writes big under its fault and answers the reason (empty on success).
    const auto written = [&](const QString& target) {
        QString reason;
        return AtomicFile::write(target, big, AtomicFile::Access::standard, &reason) ? QString() : reason;
    };
    struct Case {
        const char* name;
        std::function<QString()> write;
        QString reason;
    };
    const Case cases[] = {
        {"file size limit of the process: a real failing write",
         [&] {
             test::DateiGrenze limit(1024);
             return written(path("daten.json"));
         },
         QStringLiteral("Die Datei ist zu groß")},
        {"full disk at the final sync",
         [&] {
             AtomicFileFault full(ENOSPC);
             return written(path("daten.json"));
         },
         QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger")},
        {"folder missing", [&] { return written(path("fehlt/daten.json")); },
         QStringLiteral("Datei oder Ordner nicht vorhanden")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AtomicFile::write(path("daten.json"), "[\"alt\"]", AtomicFile::Access::standard));
        EXPECT_EQ(c.write(), c.reason);
        EXPECT_EQ(read(path("daten.json")), "[\"alt\"]");
        EXPECT_EQ(files(), QStringList({"daten.json"}));
    }
}

TEST_F(AtomicFileTest, InjectedFaultHitsOnlyTheNamedFile)
{
    AtomicFileFault full(ENOSPC, QStringLiteral("b.json"));
    EXPECT_TRUE(AtomicFile::write(path("a.json"), "a", AtomicFile::Access::standard));
    EXPECT_FALSE(AtomicFile::write(path("b.json"), "b", AtomicFile::Access::standard));
    EXPECT_EQ(files(), QStringList({"a.json"}));
}

} // namespace
} // namespace kx
