#include "base/AtomicFile.h"
#include "base/SystemFehler.h"
#include "support/DateiGrenze.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        EXPECT_TRUE(AtomicFile::isTemporaryName(temp)) << temp.toStdString();
        EXPECT_TRUE(temp.contains(name.left(100))) << temp.toStdString();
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

// A sync that fails, of the file before the rename or of its folder after
// it, fails the save: the old file (or none) stays in place, no temporary
// file is left, and the reason is the sync's own.
TEST_F(AtomicFileTest, FailedSyncOfTheFileOrItsFolderFailsTheSaveAndKeepsWhatWasThere)
{
    using Sync = AtomicFileFault::Sync;
    struct Case {
        const char* name;
        Sync sync;
        int errnum;
        bool targetThere;
        AtomicFile::Target target;
    };
    const Case cases[] = {
        {"file, I/O error", Sync::file, EIO, true, AtomicFile::Target::replace},
        {"file, disk full", Sync::file, ENOSPC, true, AtomicFile::Target::replace},
        {"folder, I/O error, file replaced", Sync::folder, EIO, true, AtomicFile::Target::replace},
        {"folder, disk full, file replaced", Sync::folder, ENOSPC, true, AtomicFile::Target::replace},
        {"folder, I/O error, first file", Sync::folder, EIO, false, AtomicFile::Target::replace},
        {"folder, I/O error, new file", Sync::folder, EIO, false, AtomicFile::Target::mustBeNew},
        {"file, I/O error, new file", Sync::file, EIO, false, AtomicFile::Target::mustBeNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        if (c.targetThere)
            ASSERT_TRUE(AtomicFile::write(path("daten.json"), "[\"alt\"]", AtomicFile::Access::standard));
        const QStringList before = files();
        QString reason;
        {
            AtomicFileFault failing(c.errnum, QStringLiteral("daten.json"), c.sync);
            EXPECT_FALSE(AtomicFile::write(path("daten.json"), "[\"neu\"]", AtomicFile::Access::standard, &reason, c.target));
        }
        EXPECT_EQ(reason, systemFehlerText(c.errnum));
        EXPECT_EQ(read(path("daten.json")), c.targetThere ? QByteArray("[\"alt\"]") : QByteArray("<fehlt>"));
        EXPECT_EQ(files(), before);
        // The next save, its sync sound, goes through.
        EXPECT_TRUE(AtomicFile::write(path("daten.json"), "[\"neu\"]", AtomicFile::Access::standard, nullptr, c.target));
        EXPECT_EQ(read(path("daten.json")), "[\"neu\"]");
    }
}

// A write that must make a new file fails on whatever took the name while
// it wrote (a file, a link, a folder), and leaves that as it is.
TEST_F(AtomicFileTest, NewFileNeverReplacesWhatAppearedMeanwhile)
{
    const QString elsewhere = m_root.filePath(QStringLiteral("anderswo.txt"));
    const std::pair<const char*, std::function<void(const QString&)>> comers[] = {
        {"file", [](const QString& p) { ASSERT_TRUE(AtomicFile::write(p, "fremd", AtomicFile::Access::standard)); }},
        {"link to a file", [&](const QString& p) {
             ASSERT_TRUE(AtomicFile::write(elsewhere, "fremd", AtomicFile::Access::standard));
             ASSERT_TRUE(QFile::link(elsewhere, p));
         }},
        {"dangling link", [&](const QString& p) { ASSERT_TRUE(QFile::link(elsewhere, p)); }},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
    };
    for (const auto& [name, appear] : comers) {
        SCOPED_TRACE(name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        QFile::remove(elsewhere);
        AtomicFile file(path("schluessel.pem"), AtomicFile::Access::owner);
        ASSERT_TRUE(file.write("geheim"));
        appear(path("schluessel.pem"));
        const QStringList before = files();
        EXPECT_FALSE(file.commit(AtomicFile::Target::mustBeNew));
        EXPECT_EQ(file.reason(), systemFehlerText(EEXIST));
        EXPECT_NE(read(path("schluessel.pem")), "geheim");
        EXPECT_NE(read(elsewhere), "geheim");
        EXPECT_EQ(files(), before) << "nothing beside it but the temporary file, which goes with the writer";
    }
}

// A writer killed in the middle leaves its temporary file; the clean-up
// takes exactly such files of this user from the folder, by the writer's
// own mark, and no name a user's file can have: not the hidden copies and
// backups users make, not the leftovers of an earlier naming, nothing below
// the folder, no link, FIFO or folder, nothing of another user.
TEST_F(AtomicFileTest, LeftoversOfKilledWritesGoAndNothingElse)
{
    const QDir root(folder());
    const auto killedWhileWriting = [](const QString& target) {
        const pid_t child = ::fork();
        if (child == 0) {
            AtomicFile file(target);
            if (!file.write("halb"))
                ::_exit(1);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child's write failed";
    };
    const auto plain = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    const auto all = [](const QString& dir) {
        QStringList out = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        out.sort();
        return out;
    };

    ASSERT_TRUE(root.mkpath(QStringLiteral("P1")));
    for (const char* target : {"projects.json", "benutzer.json", "P1/bericht.md"})
        killedWhileWriting(root.filePath(QString::fromLatin1(target)));
    const QStringList writersLeftovers = all(folder()).filter(QStringLiteral("json"));
    ASSERT_EQ(writersLeftovers.size(), 2) << all(folder()).join(u' ').toStdString();
    ASSERT_EQ(all(root.filePath(QStringLiteral("P1"))).size(), 1);
    const QString mark = writersLeftovers.front().chopped(QStringLiteral("benutzer.json.Ab3xYz").size());

    const QStringList usersFiles = {
        QStringLiteral(".Notizen.Backup"),
        QStringLiteral(".htaccess.BACKUP"),
        QStringLiteral(".Lebenslauf.Final1"),
        QStringLiteral(".Angebot.Final2"),
        QStringLiteral(".Projektplanung-Entwurf.Final2"), // as long as the writer's names: only the mark tells
        QStringLiteral(".budget.xlsx.Q3Plan"),
        QStringLiteral(".Protokoll2024"),
        QStringLiteral(".kontorix.lock.rmlock"),
        QStringLiteral(".projects.json.Ab3xYz"), // an earlier naming of the writer: left, as a user's could look alike
        mark + QStringLiteral("Protokoll2024"),  // no dot before the suffix
        mark + QStringLiteral("notiz.backup"),   // a word, not a suffix
        mark + QStringLiteral("projects.json.Ab3xY"),
        mark + QStringLiteral("projects.json.Ab3-Yz"),
        mark + QStringLiteral(".Ab3xYz"),        // no name
        mark.mid(1) + QStringLiteral("projects.json.Ab3xYz"), // not hidden
    };
    for (const QString& name : usersFiles)
        ASSERT_TRUE(plain(root.filePath(name))) << name.toStdString();
    for (const QString& name : usersFiles)
        EXPECT_FALSE(AtomicFile::isTemporaryName(name)) << name.toStdString();

    // Under the writer's own name: another user's file, a link (and what it
    // leads to), a FIFO, a folder.
    const QString othersName = mark + QStringLiteral("fremd.json.Ab3xYz");
    ASSERT_TRUE(plain(root.filePath(othersName)));
    if (::chown(QFile::encodeName(root.filePath(othersName)).constData(), ::geteuid() + 1, ::getegid()) != 0) {
        ASSERT_NE(::geteuid(), 0u) << "only root can give a file away";
        QFile::remove(root.filePath(othersName)); // left out where the test may not give files away
    }
    const QString outside = m_root.filePath(QStringLiteral("draussen"));
    QDir().mkpath(outside);
    ASSERT_TRUE(plain(outside + u'/' + writersLeftovers.front()));
    ASSERT_TRUE(QFile::link(outside + u'/' + writersLeftovers.front(), root.filePath(mark + QStringLiteral("link.json.Ab3xYz"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(mark + QStringLiteral("rohr.json.Ab3xYz"))).constData(), 0600), 0);
    ASSERT_TRUE(root.mkpath(mark + QStringLiteral("ordner.json.Ab3xYz")));
    QStringList others = {mark + QStringLiteral("link.json.Ab3xYz"), mark + QStringLiteral("rohr.json.Ab3xYz"),
                                mark + QStringLiteral("ordner.json.Ab3xYz")};
    if (QFileInfo::exists(root.filePath(othersName)))
        others << othersName;

    const QStringList before = all(folder());
    EXPECT_EQ(AtomicFile::removeLeftovers(folder()), 2);
    QStringList expected = before;
    for (const QString& gone : writersLeftovers)
        expected.removeOne(gone);
    EXPECT_EQ(all(folder()), expected);
    for (const QString& name : usersFiles + others)
        EXPECT_TRUE(expected.contains(name)) << name.toStdString();
    EXPECT_EQ(all(root.filePath(QStringLiteral("P1"))).size(), 1) << "a folder below is not swept";
    EXPECT_EQ(all(outside), QStringList{writersLeftovers.front()});
}

} // namespace
} // namespace kx
