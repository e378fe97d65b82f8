/*
 * Runs the settings store on a real defaults.json in the isolated config folder and compares what
 * an instance answers from memory with what a second one reads from disk. A setter that changes a
 * value emits changed and writes the file before it returns; if the write fails, the reason is in
 * lastError, the value stays in memory and goes out with the next change. A damaged file is left
 * alone while it is only read and is moved aside before the first write. Tests that need the name
 * of that copy fix the clock first.
 */
#include "base/Clock.h"
#include "base/JsonValue.h"
#include "base/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

namespace kx {
namespace {

class UserDefaultsTest : public test::IsolatedTest {
protected:
    // The same file the shared instance uses; the last test holds the two together.
    QString path() const { return configDir() + QStringLiteral("/defaults.json"); }

    // The file is closed when the helper returns, so the bytes are on disk before a UserDefaults
    // is built on it. Call it before that, as the tests here do.
    void writeFile(const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(configDir()));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readFile(const QString& p) const
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(UserDefaultsTest, ValuesSurviveASecondInstanceOnTheSameFile)
{
    {
        UserDefaults a(path());
        a.setBool(QStringLiteral("zeigeLeiste"), true);
        a.setInt(QStringLiteral("fensterBreite"), -1280);
        a.setDouble(QStringLiteral("zoom"), 1.25);
        a.setString(QStringLiteral("name"), QStringLiteral("Jörg \"JB\" Bäcker\n"));
        // The null string in the middle has to keep its place, or three entries would become two.
        // It may come back as an empty string, since Qt compares null and empty strings as equal.
        a.setStringList(QStringLiteral("zuletzt"), {QStringLiteral("Ä"), QString(), QStringLiteral("b")});
        a.setStringList(QStringLiteral("leer"), {});
        a.setString(QStringLiteral("weg"), QStringLiteral("x"));
        a.remove(QStringLiteral("weg"));
        EXPECT_TRUE(a.lastError().isEmpty());
    }
    UserDefaults b(path());
    EXPECT_TRUE(b.boolValue(QStringLiteral("zeigeLeiste"), false));
    EXPECT_EQ(b.intValue(QStringLiteral("fensterBreite"), 0), -1280);
    EXPECT_EQ(b.doubleValue(QStringLiteral("zoom"), 0), 1.25);
    EXPECT_EQ(b.stringValue(QStringLiteral("name")), QStringLiteral("Jörg \"JB\" Bäcker\n"));
    EXPECT_EQ(b.stringListValue(QStringLiteral("zuletzt")), QStringList({QStringLiteral("Ä"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(b.contains(QStringLiteral("leer")));
    // A stored empty list is a value of its own, so the fallback "x" is not used.
    EXPECT_EQ(b.stringListValue(QStringLiteral("leer"), {QStringLiteral("x")}), QStringList());
    EXPECT_FALSE(b.contains(QStringLiteral("weg")));
}

TEST_F(UserDefaultsTest, ValuesItDoesNotKnowSurviveARewrite)
{
    // An object, a null and a list of mixed types stand beside the one flag that is set. Setting
    // it rewrites the whole file, so the others must be carried along as they were read, down to
    // the 2.5 inside the nested list.
    writeFile(R"({"zukunft":{"a":[1,2.5,"x"]},"nichts":null,"gemischt":["a",1],"flag":false})");
    UserDefaults d(path());
    d.setBool(QStringLiteral("flag"), true);

    const auto doc = JsonDocument::parse(readFile(path()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root()["zukunft"].toJsonText(), QByteArray(R"({"a":[1,2.5,"x"]})"));
    EXPECT_TRUE(doc->root()["nichts"].isNull());
    EXPECT_EQ(doc->root()["gemischt"].toJsonText(), QByteArray(R"(["a",1])"));
    EXPECT_EQ(doc->root()["flag"].toBool(), true);
}

TEST_F(UserDefaultsTest, ChangedIsEmittedOnlyWhenTheValueChanges)
{
    UserDefaults d(path());
    QSignalSpy spy(&d, &UserDefaults::changed);
    const QString key = QStringLiteral("sprache");

    d.setString(key, QStringLiteral("de"));
    d.setString(key, QStringLiteral("de"));
    d.setString(key, QStringLiteral("en"));
    d.remove(key);
    d.remove(key);
    d.setInt(QStringLiteral("n"), 3);
    d.setDouble(QStringLiteral("n"), 3.0); // the same number

    // Four of the seven calls change something: "de", "en", the first removal and the 3. The
    // repeated "de", the second removal and 3.0 over the stored 3 stay silent.
    ASSERT_EQ(spy.count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(spy.at(i).at(0).toString(), key);
    EXPECT_EQ(spy.at(3).at(0).toString(), QStringLiteral("n"));
}

TEST_F(UserDefaultsTest, AValueOfAnotherTypeGivesTheFallback)
{
    writeFile(R"({"text":"ja","bruch":2.5,"gross":30000000000,"ganz":7,"ganzAlsBruch":4.0,)"
              R"("wahr":true,"gemischt":["a",1],"nichts":null})");
    UserDefaults d(path());

    EXPECT_TRUE(d.boolValue(QStringLiteral("text"), true));
    // The number 7 is not taken for true: a conversion would give true here, the fallback gives
    // false.
    EXPECT_FALSE(d.boolValue(QStringLiteral("ganz"), false));
    EXPECT_EQ(d.intValue(QStringLiteral("bruch"), -1), -1);
    // 30000000000 is beyond the 2147483647 an int can hold, so the fallback comes back and not a
    // wrapped number. Fractions are judged by value: 2.5 is refused above, while 4.0 is whole and
    // is read as 4 below.
    EXPECT_EQ(d.intValue(QStringLiteral("gross"), -1), -1);
    EXPECT_EQ(d.intValue(QStringLiteral("wahr"), -1), -1);
    EXPECT_EQ(d.intValue(QStringLiteral("ganzAlsBruch"), -1), 4);
    EXPECT_EQ(d.doubleValue(QStringLiteral("ganz"), -1), 7.0);
    EXPECT_EQ(d.doubleValue(QStringLiteral("text"), -1), -1);
    EXPECT_EQ(d.stringValue(QStringLiteral("ganz"), QStringLiteral("f")), QStringLiteral("f"));
    EXPECT_EQ(d.stringValue(QStringLiteral("nichts"), QStringLiteral("f")), QStringLiteral("f"));
    // One entry that is no string refuses the whole list; the result is not a shortened list with
    // just "a".
    EXPECT_EQ(d.stringListValue(QStringLiteral("gemischt"), {QStringLiteral("f")}), QStringList{QStringLiteral("f")});
    EXPECT_EQ(d.stringListValue(QStringLiteral("text"), {QStringLiteral("f")}), QStringList{QStringLiteral("f")});
    EXPECT_EQ(d.stringValue(QStringLiteral("fehlt"), QStringLiteral("f")), QStringLiteral("f"));
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideBeforeTheFirstWrite)
{
    const QByteArray damaged = "{\"sprache\": \"de\", kaputt";
    writeFile(damaged);
    // The name of the copy carries the seconds of the clock, so the clock is fixed to know the
    // name beforehand.
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1772717400));
    const QString aside = configDir() + QStringLiteral("/defaults.beschaedigt-1772717400.json");

    UserDefaults d(path());
    EXPECT_EQ(d.stringValue(QStringLiteral("sprache"), QStringLiteral("fallback")), QStringLiteral("fallback"));
    EXPECT_EQ(readFile(path()), damaged); // reading alone changes nothing
    // The copy comes with the first write and not with loading, so a program that only reads
    // leaves the folder as it found it.
    EXPECT_FALSE(QFile::exists(aside));

    d.setString(QStringLiteral("sprache"), QStringLiteral("en"));
    EXPECT_TRUE(d.lastError().isEmpty()) << d.lastError().toStdString();
    EXPECT_EQ(readFile(aside), damaged);
    EXPECT_EQ(UserDefaults(path()).stringValue(QStringLiteral("sprache")), QStringLiteral("en"));

    // Set aside once only: later writes leave the copy alone.
    Clock::advance(1000);
    d.setString(QStringLiteral("sprache"), QStringLiteral("de"));
    // The two files are defaults.json and the one copy. Setting aside again would add a third,
    // whatever name it took.
    EXPECT_EQ(QDir(configDir()).entryList(QDir::Files).size(), 2);
}

// A FIFO where the file belongs is no settings file: the first write moves
// it aside instead of waiting on a read of it. A damaged file that cannot
// move (every name beside it taken) is never written over, and says so.
TEST_F(UserDefaultsTest, AnUnreadableOrImmovableFileIsNeverWaitedOnNorWrittenOver)
{
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1772717400));
    // Without the ending, because a number may follow before it: first "….json", then "…-2.json"
    // and so on.
    const QString aside = configDir() + QStringLiteral("/defaults.beschaedigt-1772717400");
    ASSERT_TRUE(QDir().mkpath(configDir()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    {
        UserDefaults d(path());
        d.setString(QStringLiteral("sprache"), QStringLiteral("en"));
        EXPECT_TRUE(d.lastError().isEmpty()) << d.lastError().toStdString();
        struct stat st {};
        // lstat looks at the FIFO without opening it; opening it to read would wait for a writer.
        ASSERT_EQ(::lstat(QFile::encodeName(aside + QStringLiteral(".json")).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(UserDefaults(path()).stringValue(QStringLiteral("sprache")), QStringLiteral("en"));
    }

    // Every name beside it taken: the first by an earlier file's copy of the
    // same second, which is never moved over, the others by folders, which
    // stop root too.
    QDir(configDir()).removeRecursively();
    QDir().mkpath(configDir());
    const QByteArray damaged = "{ kaputt";
    writeFile(damaged);
    QFile frueher(aside + QStringLiteral(".json"));
    ASSERT_TRUE(frueher.open(QIODevice::WriteOnly) && frueher.write("frueher") == 7);
    frueher.close();
    // The plain name and the numbers 2 to 9 make nine names, all taken after this loop. The clock
    // still stands at the same second, or the store would look for other names than these.
    for (int n = 2; n <= 9; ++n)
        ASSERT_TRUE(QDir().mkpath(aside + u'-' + QString::number(n) + QStringLiteral(".json")));
    UserDefaults d(path());
    d.setString(QStringLiteral("sprache"), QStringLiteral("en"));
    EXPECT_TRUE(d.lastError().contains(QStringLiteral("konnte nicht beiseitegelegt werden"))) << d.lastError().toStdString();
    // Both the damaged file and the earlier copy keep their bytes: without a free name the change
    // is not written, and lastError says why.
    EXPECT_EQ(readFile(path()), damaged);
    EXPECT_EQ(readFile(aside + QStringLiteral(".json")), "frueher");

    // A name come free: the next change moves the file there and writes.
    ASSERT_TRUE(QFile::remove(aside + QStringLiteral(".json")));
    // The failure is not final. This change tries the move again, finds the plain name free, and
    // only then writes a new file in the old place.
    d.setString(QStringLiteral("sprache"), QStringLiteral("de"));
    EXPECT_TRUE(d.lastError().isEmpty()) << d.lastError().toStdString();
    EXPECT_EQ(readFile(aside + QStringLiteral(".json")), damaged);
    EXPECT_EQ(UserDefaults(path()).stringValue(QStringLiteral("sprache")), QStringLiteral("de"));
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedAndRetriedOnTheNextChange)
{
    // A plain file where the folder should be: the folder cannot be made, even as root.
    const QString blocker = env().root() + QStringLiteral("/blockiert");
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString file = blocker + QStringLiteral("/defaults.json");

    UserDefaults d(file);
    QSignalSpy spy(&d, &UserDefaults::changed);
    d.setString(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_FALSE(d.lastError().isEmpty());
    EXPECT_TRUE(d.lastError().contains(QStringLiteral("Einstellungen")));
    // A failed write does not take the change back: the instance answers with the new value and
    // has emitted changed once for it.
    EXPECT_EQ(d.stringValue(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(spy.count(), 1);

    ASSERT_TRUE(QFile::remove(blocker));
    // Setting "b" writes all values and not just the new one, so "a", which did not reach the disk
    // before, is stored along with it.
    d.setString(QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_TRUE(d.lastError().isEmpty());
    UserDefaults reread(file);
    EXPECT_EQ(reread.stringValue(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(reread.stringValue(QStringLiteral("b")), QStringLiteral("2"));
}

TEST_F(UserDefaultsTest, ANonFiniteNumberIsNotStored)
{
    UserDefaults d(path());
    // JSON has no number for NaN or infinity. Such a value is dropped without an error, and the
    // bool set afterwards shows that the file can still be written and read.
    d.setDouble(QStringLiteral("zoom"), std::nan(""));
    d.setDouble(QStringLiteral("zoom2"), INFINITY);
    d.setBool(QStringLiteral("b"), true);
    EXPECT_FALSE(d.contains(QStringLiteral("zoom")));
    EXPECT_FALSE(d.contains(QStringLiteral("zoom2")));
    EXPECT_TRUE(d.lastError().isEmpty());
    EXPECT_TRUE(UserDefaults(path()).boolValue(QStringLiteral("b"), false));
}

TEST_F(UserDefaultsTest, SharedUsesTheConfigFolderAndCreatesItOnFirstWrite)
{
    UserDefaults& shared = UserDefaults::shared();
    EXPECT_EQ(shared.filePath(), path());
    // Asking for the shared instance and its path creates nothing; the folder comes with the
    // setInt below.
    EXPECT_FALSE(QFile::exists(configDir()));
    shared.setInt(QStringLiteral("x"), 1);
    EXPECT_EQ(UserDefaults(path()).intValue(QStringLiteral("x"), 0), 1);
}

} // namespace
} // namespace kx
