/*
 * Tries the path and file helpers on a real file system below the environment's own folders: what
 * a name from outside may become, which folder serves for private temporary files, how a file is
 * written with rights for its owner alone, and what may be read. Modes are looked up with lstat
 * and contents are read back, so the checks see the disk and not only the helper's answer. Within
 * a test the order of steps matters, because one step widens rights or plants a link that the next
 * call has to meet.
 */
#include "base/SafePath.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

class SafePathTest : public test::IsolatedTest {
protected:
    // lstat does not follow links, so a symbolic link in the place of the file would show its own
    // mode and not its target's. The mask drops the file type and keeps the permission bits with
    // setuid, setgid and sticky, so one of those set by mistake would show as well.
    static mode_t modeOf(const QString& path)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 07777;
    }
    // A file that cannot be opened gives the same empty array as an empty file, so compare the
    // result only with content that is not empty.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SafePathTest, NamesFromOutsideStayInsideTheFolder)
{
    const QString dir = env().root() + QStringLiteral("/ablage");
    const QString fallback = QStringLiteral("Datei");
    struct Case {
        QString name;
        bool safe;
        QString last;  // lastComponent with the fallback
        QString child; // childPath below dir, empty when refused
    };
    // The three functions answer different questions about the same name. "a/../b" is no safe
    // component, yet childPath resolves it to dir/b, while "a/../../b" climbs out of dir and is
    // refused. "../ablage-fremd/f" leads to a neighbour whose path begins with the same letters as
    // dir, so a comparison of beginnings without the slash would let it in. " .. " with its spaces
    // is an ordinary name to the file system, so childPath keeps it, but lastComponent prefers the
    // fallback.
    const Case cases[] = {
        {QStringLiteral("../x"), false, QStringLiteral("x"), {}},
        {QStringLiteral("a/../../b"), false, QStringLiteral("b"), {}},
        {QStringLiteral("/etc/passwd"), false, QStringLiteral("passwd"), {}},
        {QStringLiteral(".."), false, fallback, {}},
        {QStringLiteral("."), false, fallback, {}},
        {QString(), false, fallback, {}},
        {QStringLiteral("a\\b"), false, QStringLiteral("b"), {}},
        {QStringLiteral("C:\\Daten\\..\\Plan.pdf"), false, QStringLiteral("Plan.pdf"), {}},
        {QStringLiteral("a/.."), false, fallback, {}},
        {QStringLiteral("../ablage-fremd/f"), false, QStringLiteral("f"), {}},
        {QStringLiteral("x") + QChar(0) + QStringLiteral("/../.."), false, fallback, {}},
        {QStringLiteral(" .. "), false, fallback, dir + QStringLiteral("/ .. ")},
        {QStringLiteral("   "), false, fallback, dir + QStringLiteral("/   ")},
        {QStringLiteral("a/../b"), false, QStringLiteral("b"), dir + QStringLiteral("/b")},
        {QStringLiteral("unter/"), false, QStringLiteral("unter"), dir + QStringLiteral("/unter")},
        {QStringLiteral("..versteckt"), true, QStringLiteral("..versteckt"), dir + QStringLiteral("/..versteckt")},
        {QStringLiteral("Plan v2.pdf"), true, QStringLiteral("Plan v2.pdf"), dir + QStringLiteral("/Plan v2.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(SafePath::isSafeComponent(c.name), c.safe);
        EXPECT_EQ(SafePath::lastComponent(c.name, fallback), c.last);
        EXPECT_EQ(SafePath::childPath(dir, c.name), c.child);
    }
    // Below the root the result has one slash and not two. An empty folder gives an empty path,
    // where simply joining the two would give "/etc".
    EXPECT_EQ(SafePath::childPath(QStringLiteral("/"), u"etc"), QStringLiteral("/etc"));
    EXPECT_EQ(SafePath::childPath(QString(), u"etc"), QString());
}

TEST_F(SafePathTest, PrivateTempDirIsTheUsersOwn)
{
    const QString expected = env().runtimeDir() + QStringLiteral("/kontorix-") + QString::number(geteuid());
    QString error;
    EXPECT_EQ(SafePath::privateTempDir(&error), expected) << error.toStdString();
    EXPECT_EQ(modeOf(expected), 0700u);

    // Widened by someone: narrowed again before use.
    ::chmod(QFile::encodeName(expected).constData(), 0755);
    EXPECT_EQ(SafePath::privateTempDir(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);
}

TEST_F(SafePathTest, PrivateTempDirRefusesAPlantedLinkOrAForeignFolder)
{
    const QString path = env().runtimeDir() + QStringLiteral("/kontorix-") + QString::number(geteuid());
    const QString elsewhere = env().root() + QStringLiteral("/fremd");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The link leads to a folder the caller owns, so a check that followed it would find the right
    // owner. It is the link itself that must be refused.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    QString error;
    EXPECT_EQ(SafePath::privateTempDir(&error), QString());
    EXPECT_FALSE(error.isEmpty());

    if (geteuid() != 0)
        return; // only root can hand a folder to another user
    // The link has to go first: mkpath is content with a link to a folder, and chown would then
    // follow it and change the folder "fremd" instead.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    EXPECT_EQ(SafePath::privateTempDir(), QString());
}

TEST_F(SafePathTest, PrivateTempDirFallsBackToTheTempFolderWithoutAPrivateRuntimeDir)
{
    ::chmod(QFile::encodeName(env().runtimeDir()).constData(), 0755);
    // At 0755 others can look into the runtime folder, so it is passed over. The folder made below
    // the temp folder must still come out as 0700.
    const QString dir = SafePath::privateTempDir();
    EXPECT_EQ(dir, env().tempDir() + QStringLiteral("/kontorix-") + QString::number(geteuid()));
    EXPECT_EQ(modeOf(dir), 0700u);
}

TEST_F(SafePathTest, PrivateFileHasMode0600FromTheStart)
{
    // With a mask of 0 nothing is taken away from the mode a file is created with, so 0600 has to
    // come from the writer itself. The mask belongs to the whole process; only EXPECT checks stand
    // before it is put back, since a failed ASSERT would return too early.
    const mode_t oldMask = ::umask(0); // the widest the process could ask for
    const QString dir = env().root();
    const QString fresh = dir + QStringLiteral("/geheim.json");
    QString error;
    EXPECT_TRUE(SafePath::writePrivateFileAtomically(fresh, "{\"token\":1}", &error)) << error.toStdString();
    EXPECT_EQ(modeOf(fresh), 0600u);
    EXPECT_EQ(read(fresh), QByteArray("{\"token\":1}"));

    // An older file with wider rights is replaced, not reused.
    const QString old = dir + QStringLiteral("/alt.json");
    QFile(old).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(old).constData(), 0644);
    EXPECT_TRUE(SafePath::writePrivateFileAtomically(old, "neu"));
    EXPECT_EQ(modeOf(old), 0600u);
    EXPECT_EQ(read(old), QByteArray("neu"));
    ::umask(oldMask);

    // No temporary file is left behind.
    QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    // Hidden files are in the list too, so a leftover whose name begins with a dot would show up
    // here.
    EXPECT_EQ(files, QStringList({QStringLiteral("alt.json"), QStringLiteral("geheim.json")}));
}

TEST_F(SafePathTest, PrivateFileWriteFailsCleanly)
{
    // The folder "gibtsnicht" does not exist and the writer does not create it; the message must
    // name the target.
    const QString target = env().root() + QStringLiteral("/gibtsnicht/geheim.json");
    QString error;
    EXPECT_FALSE(SafePath::writePrivateFileAtomically(target, "x", &error));
    EXPECT_TRUE(error.contains(target));

    // A folder in the way: the rename fails and the temporary file goes away.
    const QString folder = env().root() + QStringLiteral("/ordner");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inhalt")));
    EXPECT_FALSE(SafePath::writePrivateFileAtomically(folder, "x", &error));
    // The list leaves folders out, so "ordner" is not in it, and a temporary file kept after the
    // failed rename would be its one entry.
    EXPECT_EQ(QDir(env().root()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Only a regular file is read, and only up to the bound asked for: a FIFO
// or a device ends at once with a reason instead of blocking or reading
// without end.
TEST_F(SafePathTest, ReadRegularFileReadsOnlyRegularFilesUpToTheBound)
{
    const QString dir = env().root();
    const QString datei = dir + QStringLiteral("/datei.txt");
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("0123456789") == 10);
    }
    QString error;
    EXPECT_EQ(SafePath::readRegularFile(datei, &error), "0123456789");
    // The bound cuts the content and does not refuse the file: 4 of the 10 bytes give "0123". A
    // bound of 0 gives an empty array, which is still a value and not the nullopt of a failure.
    EXPECT_EQ(SafePath::readRegularFile(datei, &error, 4), "0123");
    EXPECT_EQ(SafePath::readRegularFile(datei, &error, 0), "");
    const QString link = dir + QStringLiteral("/link.txt");
    ASSERT_EQ(::symlink("datei.txt", QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(SafePath::readRegularFile(link, &error, 20), "0123456789");

    const QString fifo = dir + QStringLiteral("/x.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir + QStringLiteral("/null.bin");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    // "null.bin" is a link like "link.txt" above, but it leads to a device: what counts is the
    // kind of the target. The message is cleared in each round, so one left by the path before
    // cannot pass for this one's.
    for (const QString& path : {fifo, zero, dir}) {
        error.clear();
        EXPECT_EQ(SafePath::readRegularFile(path, &error), std::nullopt) << path.toStdString();
        EXPECT_EQ(error, path + QStringLiteral(" ist keine gewöhnliche Datei und wird nicht gelesen.")) << path.toStdString();
    }
    error.clear();
    EXPECT_EQ(SafePath::readRegularFile(dir + QStringLiteral("/fehlt.txt"), &error), std::nullopt);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei ") + dir + QStringLiteral("/fehlt.txt kann nicht gelesen werden: ")))
        << error.toStdString();
}

} // namespace
} // namespace kx
