#include "base/Clock.h"
#include "stores/RecordList.h"
#include "stores/StoreFile.h"
#include "StoreTestFiles.h"
#include "support/Gelesen.h"
#include "support/StopNachDenErstenBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

namespace kx {
namespace {

// A small record of this test's own: "id" is required, like a project's.
struct Zeile {
    QString id;
    QString text;
    double wert = 0.0;
    bool operator==(const Zeile&) const = default;
};

// Records decoded so far, to tell whether a save decodes the file again.
std::atomic<int> zeilenGelesen = 0;
// Records encoded so far, to tell which ones a save encodes.
std::atomic<int> zeilenGeschrieben = 0;

bool fromJson(const JsonValue& v, Zeile& z)
{
    ++zeilenGelesen;
    JsonRecord r(v);
    if (!r.isObject() || !r.require("id", z.id))
        return false;
    r.read("text", z.text);
    r.read("wert", z.wert);
    return true;
}

void toJson(JsonWriter& w, const Zeile& z)
{
    ++zeilenGeschrieben;
    JsonObjectWriter o(w);
    o.write("id", z.id);
    o.write("text", z.text);
    o.write("wert", z.wert);
}

using Liste = RecordList<Zeile>;

Liste liste(std::initializer_list<Zeile> zeilen)
{
    return Liste(std::vector<Zeile>(zeilen));
}

class StoreFileTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::reset(); }

    QString folder() const { return m_root.filePath(QStringLiteral("daten/kontorix")); }
    StoreFileSpec layout() const
    {
        return {.directory = folder(),
                .fileName = QStringLiteral("zeilen.json"),
                .unreadableText = QStringLiteral("zeilen.json ist vorhanden, aber nicht lesbar."),
                .damagedText = QStringLiteral("zeilen.json konnte nicht gelesen werden. Gesichert: %1.")};
    }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }

    QTemporaryDir m_root;
};

TEST_F(StoreFileTest, FirstStartHasNoFolderAndTheFirstSaveMakesFileWithoutBackup)
{
    StoreFile file(layout());
    EXPECT_FALSE(file.load<Liste>());
    EXPECT_FALSE(file.ladeFehler());
    EXPECT_FALSE(QFileInfo::exists(folder()));

    file.save(liste({{"a", "Änderung", 1.5}}));
    file.flush();
    EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"a","text":"Änderung","wert":1.5}])");
    EXPECT_FALSE(QFileInfo::exists(file.backupPath()));
    EXPECT_FALSE(file.writer().failure());
}

TEST_F(StoreFileTest, BackupHoldsTheStateBeforeTheMostRecentWrite)
{
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), R"([{"id":"alt"}])"));
    StoreFile file(layout());
    auto geladen = file.load<Liste>();
    ASSERT_TRUE(geladen);
    EXPECT_EQ(geladen->front().id, "alt");

    file.save(liste({{"eins", "", 0}}));
    file.flush();
    EXPECT_EQ(test::fileBytes(file.backupPath()), R"([{"id":"alt"}])");

    file.save(liste({{"zwei", "", 0}}));
    file.flush();
    EXPECT_EQ(test::fileBytes(file.backupPath()), R"([{"id":"eins","text":"","wert":0}])");
    EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"zwei","text":"","wert":0}])");
}

TEST_F(StoreFileTest, DamagedFileIsCopiedAsideAndLocksSavingForGood)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"leer, wie ein Schreiben auf volle Platte es hinterließ", ""},
        {"kein JSON", "[{\"id\":\"a\""},
        {"Objekt statt Liste", R"({"id":"a"})"},
        {"Pflichtschlüssel fehlt", R"([{"id":"a"},{"text":"ohne id"}])"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), bytes));
        ASSERT_TRUE(test::writeFileBytes(path("zeilen.bak.json"), "alte Sicherung"));
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));

        StoreFile file(layout());
        EXPECT_FALSE(file.load<Liste>());
        EXPECT_EQ(file.ladeFehler(),
                  "zeilen.json konnte nicht gelesen werden. Gesichert: zeilen.beschaedigt-1767225600.json.");
        EXPECT_EQ(test::fileBytes(path("zeilen.beschaedigt-1767225600.json")), bytes);

        file.save(liste({{"neu", "", 0}}));
        file.flush();
        EXPECT_EQ(test::fileBytes(file.path()), bytes);
        EXPECT_EQ(test::fileBytes(file.backupPath()), "alte Sicherung");
        EXPECT_EQ(file.writer().finishedCount(), 0);
    }
}

// The damaged-store banner offers the backup as the state to go back to:
// only a backup that holds something is one.
TEST_F(StoreFileTest, ADamagedLoadNamesOnlyABackupWithContent)
{
    const struct {
        const char* fall;
        std::function<bool(const QString&)> anlegen;
        std::optional<QString> genannt;
    } faelle[] = {
        {"mit Inhalt", [](const QString& p) { return test::writeFileBytes(p, R"([{"id":"alt"}])"); },
         QStringLiteral("zeilen.bak.json")},
        {"leer", [](const QString& p) { return test::writeFileBytes(p, ""); }, std::nullopt},
        {"fehlt", [](const QString&) { return true; }, std::nullopt},
        {"ein Ordner", [](const QString& p) { return QDir().mkpath(p); }, std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), "[{\"id\":"));
        ASSERT_TRUE(f.anlegen(path("zeilen.bak.json")));
        StoreFile file(layout());
        EXPECT_FALSE(file.load<Liste>());
        ASSERT_TRUE(file.ladeFehler());
        EXPECT_EQ(file.sicherung(), f.genannt);
    }
}

// A file that does not decode is no state to go back to: it never takes
// the backup's place, whether the store wrote the file before or not.
TEST_F(StoreFileTest, FileThatDoesNotDecodeNeverBecomesTheBackup)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"leer", ""},
        {"abgeschnitten", "[{\"id\":\"ei"},
        {"Pflichtschlüssel fehlt", R"([{"text":"ohne id"}])"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), R"([{"id":"alt"}])"));
        StoreFile file(layout());
        ASSERT_TRUE(file.load<Liste>());
        file.save(liste({{"eins", "", 0}}));
        file.flush();
        ASSERT_EQ(test::fileBytes(file.backupPath()), R"([{"id":"alt"}])");

        ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), bytes)); // damaged behind the store's back
        file.save(liste({{"zwei", "", 0}}));
        file.flush();
        EXPECT_FALSE(file.writer().failure());
        EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"zwei","text":"","wert":0}])");
        EXPECT_EQ(test::fileBytes(file.backupPath()), R"([{"id":"alt"}])");
    }
}

TEST_F(StoreFileTest, FileTheStoreLoadedBecomesTheBackupWithoutBeingDecodedAgain)
{
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), R"([{"id":"alt"}])"));
    StoreFile file(layout());
    ASSERT_TRUE(file.load<Liste>());
    const int gelesen = zeilenGelesen;
    file.save(liste({{"eins", "", 0}}));
    file.flush();
    EXPECT_EQ(zeilenGelesen, gelesen);
    EXPECT_EQ(test::fileBytes(file.backupPath()), R"([{"id":"alt"}])");
}

TEST_F(StoreFileTest, FileChangedBetweenTheReadAndTheTakeoverIsCheckedBeforeItBecomesTheBackup)
{
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), R"([{"id":"alt"}])"));
    auto gelesen = StoreFile::read<Liste>(layout()); // as a background load reads
    ASSERT_TRUE(gelesen.image && gelesen.decoded);
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), "[{\"id\":\"ei")); // damaged meanwhile

    StoreFile file(layout());
    file.lockUntilLoaded();
    file.loaded(gelesen.ladeFehler, gelesen.decoded);
    file.save(liste({{"eins", "", 0}}));
    file.flush();
    EXPECT_FALSE(file.writer().failure());
    EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"eins","text":"","wert":0}])");
    EXPECT_FALSE(QFile::exists(file.backupPath()));
}

// A damaged file that stays in its place is found again at every start: its
// content is copied once, and each later start names the copy that holds it.
// Another content is copied beside it, under the next free name of its
// second. Only regular files under the copies' own names count: a link or a
// FIFO under such a name, or a user's file under another, is no copy.
TEST_F(StoreFileTest, ADamagedFileIsCopiedOncePerContent)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(test::writeFileBytes(path("ziel.txt"), "[{"));
    ASSERT_TRUE(QFile::link(path("ziel.txt"), path("zeilen.beschaedigt-1000.json")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("zeilen.beschaedigt-1001.json")).constData(), 0600), 0);
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.beschaedigt-alt.json"), "[{"));
    const QStringList fremde = QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    const auto kopien = [&] {
        QStringList da = QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : fremde)
            da.removeOne(name);
        da.removeOne("zeilen.json");
        return da;
    };
    const qint64 t = 1767225600;
    const struct Start {
        const char* was;
        qint64 sekunde;
        QByteArray inhalt;
        QString genannt; // the copy the load error names
        QStringList danach;
    } starts[] = {
        {"first start", t, "[{", "zeilen.beschaedigt-1767225600.json", {"zeilen.beschaedigt-1767225600.json"}},
        {"an hour later", t + 3600, "[{", "zeilen.beschaedigt-1767225600.json", {"zeilen.beschaedigt-1767225600.json"}},
        {"another content of the same size", t + 3600, "[[", "zeilen.beschaedigt-1767229200.json",
         {"zeilen.beschaedigt-1767225600.json", "zeilen.beschaedigt-1767229200.json"}},
        {"a third within the same second", t + 3600, "{", "zeilen.beschaedigt-1767229200-2.json",
         {"zeilen.beschaedigt-1767225600.json", "zeilen.beschaedigt-1767229200-2.json", "zeilen.beschaedigt-1767229200.json"}},
        {"the second content again", t + 7200, "[[", "zeilen.beschaedigt-1767229200.json",
         {"zeilen.beschaedigt-1767225600.json", "zeilen.beschaedigt-1767229200-2.json", "zeilen.beschaedigt-1767229200.json"}},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.was);
        ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), start.inhalt));
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(start.sekunde, QTimeZone::utc()));
        StoreFile file(layout());
        EXPECT_FALSE(file.load<Liste>());
        EXPECT_EQ(file.ladeFehler().value_or(QString()).toStdString(),
                  ("zeilen.json konnte nicht gelesen werden. Gesichert: " + start.genannt + ".").toStdString());
        EXPECT_EQ(kopien().join(u' ').toStdString(), start.danach.join(u' ').toStdString());
        EXPECT_EQ(test::fileBytes(path(start.genannt)), start.inhalt);
    }
    EXPECT_EQ(test::fileBytes(path("zeilen.beschaedigt-alt.json")), "[{");
    EXPECT_EQ(QFileInfo(path("zeilen.beschaedigt-1000.json")).symLinkTarget(), path("ziel.txt"));
}

// Blocks the file takes on the disk, in bytes.
qint64 onDisk(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// A file far beyond any real data folder is refused by its size before
// anything of it is read: no byte read (counted by the system, however slow
// the disk), no memory, no copy on the disk.
TEST_F(StoreFileTest, FileAboveTheSizeBoundIsRefusedUnreadAndUncopied)
{
    const qint64 gross = qint64(2) << 30;
    ASSERT_GE(gross, StoreFile::maxFileSize());
    for (const bool sperrt : {true, false}) {
        SCOPED_TRACE(sperrt ? "sperrt" : "sperrt nicht");
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), ""));
        ASSERT_TRUE(QFile::resize(path("zeilen.json"), gross)); // sparse: no block on the disk
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));
        auto aufbau = layout();
        aufbau.lockOnFailure = sperrt;

        const qint64 vorher = test::gelesenBytes();
        ASSERT_GE(vorher, 0);
        StoreFile file(aufbau);
        EXPECT_FALSE(file.load<Liste>());
        EXPECT_LT(test::gelesenBytes() - vorher, 1 << 20) << "never read";
        struct rusage nutzung {};
        ::getrusage(RUSAGE_SELF, &nutzung);
        EXPECT_LT(qint64(nutzung.ru_maxrss) * 1024, gross / 4) << "never read into memory";

        file.save(liste({{"neu", "", 0}}));
        file.flush();
        if (sperrt) {
            EXPECT_EQ(file.ladeFehler(), QStringLiteral("zeilen.json ist mit 2148 MB zu groß zum Laden (höchstens %1 MB). "
                                                        "Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.")
                                             .arg(StoreFile::maxFileSize() / 1000000));
            EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"zeilen.json"});
            EXPECT_EQ(QFileInfo(file.path()).size(), gross);
            EXPECT_EQ(file.writer().finishedCount(), 0);
        } else {
            // Nothing locks: the file moves aside whole and the store writes its own.
            EXPECT_FALSE(file.ladeFehler());
            EXPECT_EQ(QFileInfo(path("zeilen.beschaedigt-1767225600.json")).size(), gross);
            EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"neu","text":"","wert":0}])");
        }
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            EXPECT_LT(onDisk(path(name)), 1 << 20) << name.toStdString();
    }
}

// A stop asked for while a huge file is read ends the read after a few
// pieces, and the file stays as it is: neither set aside nor named damaged.
TEST_F(StoreFileTest, AStopDuringTheReadOfAHugeFileEndsItSoonAndLeavesTheFile)
{
    const qint64 gross = std::min<qint64>(qint64(512) << 20, StoreFile::maxFileSize());
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), ""));
    ASSERT_TRUE(QFile::resize(path("zeilen.json"), gross)); // sparse, and its zeros are no list
    StoreFileRead<Liste> gelesen;
    const auto bytes = test::stopNachDenErstenBytes(path("zeilen.json"), [&](std::stop_token halt) { gelesen = StoreFile::read<Liste>(layout(), halt); });
    if (!bytes)
        GTEST_SKIP() << "the page cache cannot be looked at here";
    EXPECT_LT(*bytes, gross / 4) << *bytes / (1 << 20) << " MiB read";
    EXPECT_FALSE(gelesen.image);
    EXPECT_FALSE(gelesen.ladeFehler);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"zeilen.json"});
    EXPECT_EQ(QFileInfo(path("zeilen.json")).size(), gross);
}

TEST_F(StoreFileTest, UnreadableFileSetsItsTextAndMakesNoCopy)
{
    QDir().mkpath(path("zeilen.json")); // a folder in the file's place cannot be read as a file
    StoreFile file(layout());
    EXPECT_FALSE(file.load<Liste>());
    EXPECT_EQ(file.ladeFehler(), "zeilen.json ist vorhanden, aber nicht lesbar.");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());
}

TEST_F(StoreFileTest, WithoutLockAFailedLoadLocksNothingButKeepsTheDamagedFileAside)
{
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), "kaputt"));
    auto ohneSperre = layout();
    ohneSperre.lockOnFailure = false;
    StoreFile file(ohneSperre);
    EXPECT_FALSE(file.load<Liste>());
    EXPECT_FALSE(file.ladeFehler());
    // Moved aside whole: its name is the next write's anyway.
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("zeilen.beschaedigt-"));
    EXPECT_EQ(test::fileBytes(path(files[0])), "kaputt");
}

TEST_F(StoreFileTest, FailedSaveIsRecordedKeepsTheFileAndTheNextSaveTriesAgain)
{
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), R"([{"id":"alt"}])"));
    StoreFile file(layout());
    file.load<Liste>();
    int meldungen = 0;
    QObject::connect(&file.writer(), &StoreWriter::failureChanged, [&] { ++meldungen; });

    file.save(liste({{"a", "", std::numeric_limits<double>::quiet_NaN()}}));
    file.flush();
    ASSERT_TRUE(file.writer().failure());
    EXPECT_TRUE(file.writer().failure()->startsWith("zeilen.json konnte nicht gespeichert werden (Zahl ist nicht endlich"));
    EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"alt"}])");

    file.save(liste({{"b", "", 2}}));
    file.flush();
    EXPECT_FALSE(file.writer().failure());
    EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"b","text":"","wert":2}])");
    EXPECT_EQ(meldungen, 2);
}

// A backup that cannot be made keeps the new file out: the file it would
// have kept stays, the failure names the backup, and once the obstacle is
// gone the next save makes both. A folder in the way stops root too.
TEST_F(StoreFileTest, ABackupThatCannotBeMadeKeepsTheFileItProtectsAndSaysWhy)
{
    {
        const char* hindernis = "zeilen.bak.json";
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), R"([{"id":"alt"}])"));
        ASSERT_TRUE(QDir().mkpath(path(hindernis) + QStringLiteral("/belegt")));
        StoreFile file(layout());
        file.load<Liste>();

        file.save(liste({{"neu", "", 1}}));
        file.flush();
        ASSERT_TRUE(file.writer().failure());
        EXPECT_TRUE(file.writer().failure()->startsWith("zeilen.json konnte nicht gespeichert werden (die Sicherungskopie "
                                                        "zeilen.bak.json lässt sich nicht anlegen: "))
            << file.writer().failure()->toStdString();
        EXPECT_EQ(test::fileBytes(path("zeilen.json")), R"([{"id":"alt"}])");

        ASSERT_TRUE(QDir(path(hindernis)).removeRecursively());
        file.save(liste({{"neu", "", 2}}));
        file.flush();
        EXPECT_FALSE(file.writer().failure());
        EXPECT_EQ(test::fileBytes(file.backupPath()), R"([{"id":"alt"}])");
        EXPECT_EQ(test::fileBytes(path("zeilen.json")), R"([{"id":"neu","text":"","wert":2}])");
    }
}

TEST_F(StoreFileTest, WriteThatFailsIsRetriedWhenFlushedOnceTheCauseIsGone)
{
    // A plain file where the data folder belongs: the folder cannot be made.
    QDir().mkpath(QFileInfo(folder()).path());
    ASSERT_TRUE(test::writeFileBytes(folder(), "im Weg"));
    StoreFile file(layout());
    file.save(liste({{"a", "", 1}}));
    file.writer().flush();
    ASSERT_TRUE(file.writer().failure());
    EXPECT_TRUE(file.writer().failure()->contains("nur im Speicher"));

    QFile::remove(folder());
    file.flush();
    EXPECT_FALSE(file.writer().failure());
    EXPECT_EQ(test::fileBytes(file.path()), R"([{"id":"a","text":"","wert":1}])");
}

TEST_F(StoreFileTest, DestroyingTheFileWritesTheLastStateOfABurst)
{
    {
        StoreFile file(layout());
        for (int i = 1; i <= 50; ++i)
            file.save(liste({{QString::number(i), "", double(i)}}));
    }
    EXPECT_EQ(test::fileBytes(path("zeilen.json")), R"([{"id":"50","text":"","wert":50}])");
}

TEST_F(StoreFileTest, PrivateFileIsOwnerOnlyAfterEveryWrite)
{
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), "[]"));
    QFile::setPermissions(path("zeilen.json"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    auto privat = layout();
    privat.privateFile = true;
    privat.backup = false;
    StoreFile file(privat);
    for (int i = 0; i < 2; ++i) {
        file.save(liste({{QString::number(i), "", 0}}));
        file.flush();
        EXPECT_EQ(test::fileMode(file.path()), 0600);
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"zeilen.json"});
}

TEST(StoreWriterTest, BurstRunsOneJobAtATimeAndOnlyTheNewestWaitingOne)
{
    StoreWriter writer;
    QSemaphore gate;
    std::mutex mutex;
    std::vector<int> ran;
    std::atomic<int> running = 0, mostAtOnce = 0;
    auto job = [&](int n) {
        return [&, n] {
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            if (n == 1)
                gate.acquire();
            {
                std::lock_guard lock(mutex);
                ran.push_back(n);
            }
            --running;
            return QString();
        };
    };
    writer.submit(job(1));
    for (int n = 2; n <= 5; ++n)
        writer.submit(job(n));
    EXPECT_FALSE(writer.idle());
    gate.release();
    writer.flush();
    EXPECT_TRUE(writer.idle());
    EXPECT_EQ(ran, (std::vector<int>{1, 5}));
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(writer.finishedCount(), 2);
}

TEST(StoreWriterTest, JobsThatWillNotRunAreReleasedOffTheSubmittingThread)
{
    // A dropped job may hold the last copy of a large record.
    struct Merker {
        explicit Merker(std::atomic<QThread*>* w) : wo(w) {}
        ~Merker() { *wo = QThread::currentThread(); }
        std::atomic<QThread*>* wo;
    };
    StoreWriter writer;
    QSemaphore gate;
    writer.submit([&] {
        gate.acquire();
        return QString();
    });
    std::atomic<QThread*> freigegebenIn = nullptr;
    writer.submit([m = std::make_shared<Merker>(&freigegebenIn)] { return QString(); });
    writer.submit([] { return QString(); }); // replaces the waiting one
    gate.release();
    writer.flush();
    QElapsedTimer t;
    t.start();
    while (!freigegebenIn && t.elapsed() < 5000)
        QThread::msleep(1);
    ASSERT_TRUE(freigegebenIn);
    EXPECT_NE(freigegebenIn, QThread::currentThread());
}

TEST(StoreWriterTest, FinishedJobIsReportedThroughTheEventLoop)
{
    StoreWriter writer;
    QSignalSpy written(&writer, &StoreWriter::written);
    writer.submit([] { return QString(); });
    EXPECT_FALSE(writer.idle());
    EXPECT_TRUE(written.wait(5000));
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(writer.idle());
}

int eigeneGewichtung()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

// Saves run at a lower weight than the UI thread, so that on a busy machine
// they do not take its processor between a change and its paint; what they
// report still arrives on the submitting thread. With the write threads all
// busy, flush() runs the retry on the waiting thread itself, whose weight
// stays as it was.
TEST(StoreWriterTest, JobsRunAtLowWeightAndReportTheirFailureOnTheSubmittingThread)
{
    const int hier = eigeneGewichtung();
    if (hier >= 19)
        GTEST_SKIP() << "already at the lowest weight";
    // Declared before the writer: its end retries the failed job once more.
    std::atomic<int> dort = hier;
    std::atomic<QThread*> woGelaufen = nullptr;
    QThread* gemeldetIn = nullptr;
    StoreWriter writer;
    QObject::connect(&writer, &StoreWriter::failureChanged, [&] { gemeldetIn = QThread::currentThread(); });
    QSignalSpy fehler(&writer, &StoreWriter::failureChanged);
    writer.submit([&] {
        dort = eigeneGewichtung();
        woGelaufen = QThread::currentThread();
        return QStringLiteral("Der Datenträger ist voll.");
    });
    ASSERT_TRUE(fehler.wait(5000));
    EXPECT_GT(dort.load(), hier);
    EXPECT_NE(woGelaufen.load(), QThread::currentThread());
    EXPECT_EQ(gemeldetIn, QThread::currentThread());
    EXPECT_EQ(writer.failure(), QStringLiteral("Der Datenträger ist voll."));

    // Other stores' saves hold every write thread.
    QSemaphore gestartet, weiter;
    std::vector<std::unique_ptr<StoreWriter>> andere;
    for (int i = 0; i < 4; ++i) {
        andere.push_back(std::make_unique<StoreWriter>());
        andere.back()->submit([&] {
            gestartet.release();
            weiter.acquire();
            return QString();
        });
    }
    ASSERT_TRUE(gestartet.tryAcquire(4, 5000));
    woGelaufen = nullptr;
    writer.flush(); // tries the failed job once more
    EXPECT_EQ(woGelaufen.load(), QThread::currentThread()) << "taken over by the waiting thread";
    EXPECT_EQ(eigeneGewichtung(), hier);
    weiter.release(4);
}

// Texts that encode with escapes, in several bytes, or at length.
Liste vielerlei(int n)
{
    std::vector<Zeile> zeilen;
    for (int i = 0; i < n; ++i) {
        QString text = QStringLiteral("Zeile %1 \"zitiert\"\tÄrger\n€ 😀").arg(i);
        if (i % 50 == 7)
            text += QString(64 * 1024 + i, u'x'); // a long text, past any buffer step
        zeilen.push_back({QString::number(i), text, i / 3.0});
    }
    return Liste(std::move(zeilen));
}

class StoreFileCopyTest : public StoreFileTest {
protected:
    // Saves and waits; the bytes must be what encoding the whole list gives.
    void speichern(StoreFile& file, const Liste& list, int encoded, const char* was)
    {
        zeilenGeschrieben = 0;
        file.save(list);
        file.flush();
        EXPECT_EQ(zeilenGeschrieben, encoded) << was;
        ASSERT_FALSE(file.writer().failure()) << was;
        EXPECT_EQ(test::fileBytes(file.path()), *encodeJson(list)) << was;
    }
};

TEST_F(StoreFileCopyTest, ASaveEncodesOnlyChangedRecordsAndWritesWhatAWholeEncodingWrites)
{
    StoreFile file(layout());
    Liste list = vielerlei(200);
    speichern(file, list, 200, "erstes Speichern");
    EXPECT_EQ(file.copiedRecords(), 200u);

    list.replace(100, {"100", "geändert", 1});
    speichern(file, list, 1, "eine Zeile geändert");
    list.prepend({"neu", "vorne", 2});
    list.removeWhere([](const Zeile& z) { return z.id == "199" || z.id == "57"; });
    speichern(file, list, 1, "vorne eine neu, hinten und mitten eine weg");
    list.replace(3, list[150]); // a copy of another record is a record of its own
    speichern(file, list, 1, "Kopie eines anderen Datensatzes");

    Liste kaputt = list;
    kaputt.replace(5, {"nan", "", std::numeric_limits<double>::quiet_NaN()});
    file.save(kaputt);
    file.flush();
    ASSERT_TRUE(file.writer().failure());
    list.replace(9, {"9", "danach", 9});
    speichern(file, list, 1, "nach einem gescheiterten Speichern");
    EXPECT_EQ(decodeJson<Liste>(test::fileBytes(file.path()))->toVector(), list.toVector());
}

TEST_F(StoreFileCopyTest, TheFirstSaveAfterALoadEncodesEveryRecordAndKeepsTheFileAsRead)
{
    // Written elsewhere: blanks between the records, and two records whose
    // text reads back to the same record but is not how it encodes.
    const Liste original = vielerlei(60);
    QByteArray bytes = *encodeJson(original);
    bytes.replace("},{", "} ,\n {");
    bytes.replace(R"("wert":4})", R"("wert":4.0})");
    bytes.replace(R"("id":"20")", R"("id" : "20")");
    ASSERT_TRUE(test::writeFileBytes(path("zeilen.json"), bytes));

    StoreFile file(layout());
    zeilenGeschrieben = 0;
    auto list = file.load<Liste>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->toVector(), original.toVector());
    file.flush();
    EXPECT_EQ(zeilenGeschrieben, 0) << "a load encodes nothing";
    EXPECT_EQ(file.copiedRecords(), 0u);

    list->replace(30, {"30", "geändert", 0});
    speichern(file, *list, 60, "nach dem Laden eine Zeile geändert");
    EXPECT_EQ(test::fileBytes(file.backupPath()), bytes);
    list->replace(31, {"31", "auch geändert", 0});
    speichern(file, *list, 1, "danach noch eine");
}

TEST_F(StoreFileCopyTest, AFileChangedBehindTheStoresBackIsNotCopiedFrom)
{
    const auto ersetzen = [](const QString& pfad, const QByteArray& bytes) {
        const QString neu = pfad + QStringLiteral(".anders");
        return test::writeFileBytes(neu, bytes) && ::rename(QFile::encodeName(neu), QFile::encodeName(pfad)) == 0;
    };
    // Same size, other bytes, the old time set again: only the text tells.
    const auto unterschieben = [](const QString& pfad, const QByteArray& von, const QByteArray& zu) {
        struct stat vorher {};
        QFile f(pfad);
        if (::stat(QFile::encodeName(pfad), &vorher) != 0 || !f.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = f.readAll();
        if (!bytes.contains(von))
            return false;
        bytes.replace(von, zu);
        f.seek(0);
        f.write(bytes);
        f.close();
        const struct timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
        return ::utimensat(AT_FDCWD, QFile::encodeName(pfad), zeiten, 0) == 0;
    };
    const std::pair<const char*, std::function<bool(const QString&)>> cases[] = {
        {"gekürzt", [](const QString& p) { return ::truncate(QFile::encodeName(p), QFileInfo(p).size() / 2) == 0; }},
        {"gleich lang überschrieben", [&](const QString& p) { return unterschieben(p, "Zeile", "Spalt"); }},
        // Records before it are copied into the new file already when the copy of this one fails.
        {"ein Datensatz weit hinten gleich lang überschrieben",
         [&](const QString& p) { return unterschieben(p, "Zeile 110 ", "Spalt 110 "); }},
        {"ersetzt", [&](const QString& p) { return ersetzen(p, R"([{"id":"fremd"}])"); }},
        {"gelöscht", [](const QString& p) { return QFile::remove(p); }},
    };
    for (const auto& [name, aendern] : cases) {
        SCOPED_TRACE(name);
        QDir(folder()).removeRecursively();
        StoreFile file(layout());
        Liste list = vielerlei(120);
        speichern(file, list, 120, "vorher");
        ASSERT_TRUE(aendern(file.path()));

        list.replace(60, {"60", "geändert", 0});
        zeilenGeschrieben = 0;
        file.save(list);
        // Waited for, not flushed: a flush runs a failed save once more,
        // and this save must succeed at its first run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return file.writer().idle(); }, 5000));
        EXPECT_EQ(file.writer().finishedCount(), 2);
        EXPECT_GE(zeilenGeschrieben, 1);
        ASSERT_FALSE(file.writer().failure());
        EXPECT_EQ(test::fileBytes(file.path()), *encodeJson(list));

        list.replace(61, {"61", "danach", 0});
        speichern(file, list, 1, "das nächste Speichern kopiert wieder");
    }
}

TEST(RecordListTest, LongListReadsInOrderAndOneBadRecordFailsIt)
{
    std::vector<Zeile> zeilen;
    for (int i = 0; i < 500; ++i)
        zeilen.push_back({QString::number(i), QStringLiteral("Zeile"), double(i)});
    QByteArray bytes = *encodeJson(zeilen);
    EXPECT_EQ(decodeJson<RecordList<Zeile>>(bytes)->toVector(), zeilen);
    EXPECT_EQ(decodeJson<RecordArray<Zeile>>(bytes)->records, zeilen);

    bytes.replace(R"({"id":"321",)", R"({"ID":"321",)");
    EXPECT_FALSE(decodeJson<RecordList<Zeile>>(bytes));
    EXPECT_FALSE(decodeJson<RecordArray<Zeile>>(bytes));
}

TEST(RecordListTest, CopiesShareRecordsAndChangesStayApart)
{
    RecordList<Zeile> a(std::vector<Zeile>{{"1", "x", 0}, {"2", "y", 0}});
    const RecordList<Zeile> snapshot = a;
    a.replace(0, {"1", "geändert", 0});
    a.prepend({"0", "", 0});
    EXPECT_EQ(snapshot[0].text, "x");
    EXPECT_EQ(&snapshot[1], &a[2]); // unchanged records are shared, not copied
    EXPECT_EQ(a.removeWhere([](const Zeile& z) { return z.id != "2"; }), 2u);
    EXPECT_EQ(a.toVector(), std::vector<Zeile>({{"2", "y", 0}}));
    EXPECT_EQ(a.indexWhere([](const Zeile& z) { return z.id == "2"; }), 0u);
}

// Each step changes the list as a store does; afterwards every id (and one
// that is not there) is found where a search from the front finds it.
TEST(RecordListTest, LookupByIdFollowsEveryKindOfChange)
{
    RecordList<Zeile> liste(std::vector<Zeile>{{"a", "", 0}, {"b", "", 0}, {"c", "", 0}});
    RecordList<Zeile> kopie;
    const std::vector<std::pair<const char*, std::function<void()>>> schritte{
        {"vorn angefügt", [&] { liste.prepend({"d", "", 0}); }},
        {"hinten angefügt", [&] { liste.append({"e", "", 0}); }},
        {"in der Mitte eingefügt", [&] { liste.insert(2, {"f", "", 0}); }},
        {"ersetzt, gleiche Id", [&] { liste.replace(1, {"a", "neu", 0}); }},
        {"ersetzt, andere Id", [&] { liste.replace(0, {"g", "", 0}); }},
        {"eine entfernt", [&] { liste.removeWhere([](const Zeile& z) { return z.id == "b"; }); }},
        {"doppelte Id hinten", [&] { liste.append({"c", "zweite", 0}); }},
        {"doppelte Id vorn", [&] { liste.prepend({"c", "dritte", 0}); }},
        {"vorn entfernt", [&] { liste.removeWhere([](const Zeile& z) { return z.text == "dritte"; }); }},
        {"kopiert", [&] { kopie = liste; liste = kopie; kopie.prepend({"h", "", 0}); }},
        {"überlagert", [&] { liste.ueberlagern(RecordList<Zeile>(std::vector<Zeile>{{"e", "neuer", 0}, {"i", "", 0}})); }},
        {"vorn nach dem Überlagern", [&] { liste.prepend({"j", "", 0}); }},
    };
    for (const auto& [name, schritt] : schritte) {
        schritt();
        for (const QString id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "fehlt"}) {
            const auto erwartet = liste.indexWhere([&](const Zeile& z) { return z.id == id; });
            EXPECT_EQ(liste.indexOf(id), erwartet) << name << ": " << qPrintable(id);
            EXPECT_EQ(liste.find(id), erwartet ? &liste[*erwartet] : nullptr) << name << ": " << qPrintable(id);
        }
    }
    EXPECT_EQ(kopie.indexOf("h"), 0u);
    EXPECT_EQ(liste[*liste.indexOf("e")].text, "neuer");
}

} // namespace
} // namespace kx
