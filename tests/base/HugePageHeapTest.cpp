#include "base/HugePageHeap.h"
#include "TestOrte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kx {
namespace {

TEST(HugePageHeapTest, AddsTheSettingUnlessTheTunablesNameIt)
{
    const struct {
        QByteArray tunables;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"", QByteArray("glibc.malloc.hugetlb=1")},
        {"glibc.malloc.arena_max=2", QByteArray("glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1")},
        {"glibc.malloc.hugetlbx=1", QByteArray("glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1")},
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugePageHeap::tunablesWithHugePages(c.tunables), c.expected) << c.tunables.constData();
}

// The sanitizer brings its own allocator, which glibc's tunables do not reach.
// GCC names it with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool glibcHeap = false;
#elif defined(__has_feature)
constexpr bool glibcHeap = !__has_feature(address_sanitizer);
#else
constexpr bool glibcHeap = true;
#endif

QString aktiv()
{
    return glibcHeap ? QStringLiteral("aktiv=ja\n") : QStringLiteral("aktiv=nein\n");
}

struct HelperRun {
    int exitCode = -1;
    QString out;
};

HelperRun runHelper(const QString& tunables, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("KONTORIX_HEAP_RESTART"));
    if (!tunables.isEmpty())
        env.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KX_HUGE_PAGE_HELPER), arguments);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

bool hugePagesOnRequest()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return f.open(QIODevice::ReadOnly) && !f.readAll().contains("[never]");
}

TEST(HugePageHeapTest, RestartKeepsArgumentsAndOtherTunablesAndGetsHugePages)
{
    const HelperRun run = runHelper(QStringLiteral("glibc.malloc.arena_max=4"),
                                    {QStringLiteral("zwei Wörter"), QStringLiteral("--weiter"), QString()});
    ASSERT_EQ(run.exitCode, 0);
    // Programs started from the restarted one see the user's tunables again.
    const QString expected = QStringLiteral("tunables=glibc.malloc.arena_max=4\n") + aktiv()
        + QStringLiteral("marker=nein\n"
                         "arg=zwei Wörter\n"
                         "arg=--weiter\n"
                         "arg=\n");
    EXPECT_TRUE(run.out.startsWith(expected)) << run.out.toStdString();
    if (hugePagesOnRequest() || !glibcHeap) {
        EXPECT_TRUE(run.out.endsWith(glibcHeap ? QStringLiteral("grosseSeiten=ja\n") : QStringLiteral("grosseSeiten=nein\n")))
            << run.out.toStdString();
    }
}

TEST(HugePageHeapTest, WithoutTunablesTheRestartLeavesNoneBehind)
{
    const HelperRun run = runHelper(QString(), {});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("tunables=\n") + aktiv() + QStringLiteral("marker=nein\n")))
        << run.out.toStdString();
}

TEST(HugePageHeapTest, UsersOwnChoiceMeansNoRestart)
{
    const HelperRun run = runHelper(QStringLiteral("glibc.malloc.hugetlb=0"), {});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("tunables=glibc.malloc.hugetlb=0\naktiv=nein\nmarker=nein\n"))) << run.out.toStdString();
}

// The restart only where the stores are large enough to gain: a start on an
// empty or small data folder loads the program's libraries once.
TEST(HugePageHeapTest, PaysOnlyForLargeStoresInTheDataFolder)
{
    const qint64 grenze = HugePageHeap::lohnendeDatenGroesse;
    const struct {
        const char* fall;
        std::vector<std::pair<QString, qint64>> dateien;
        bool lohnt;
    } faelle[] = {
        {"leer", {}, false},
        {"knapp darunter", {{"projects.json", grenze - 1}}, false},
        {"zusammen erreicht", {{"projects.json", grenze - 1}, {"sessions.json", 1}}, true},
        {"eine große Datei", {{"sessions.json", grenze}}, true},
        {"anderes als JSON", {{"aufnahme.wav", 4 * grenze}}, false},
        {"nur tiefer im Ordner", {{"recordings/alt.json", 4 * grenze}}, false},
    };
    for (const auto& f : faelle) {
        QTemporaryDir ordner;
        for (const auto& [name, groesse] : f.dateien) {
            const QString pfad = ordner.filePath(name);
            QDir().mkpath(QFileInfo(pfad).absolutePath());
            QFile datei(pfad);
            // Sparse: the size without writing the bytes.
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.resize(groesse)) << f.fall;
        }
        EXPECT_EQ(HugePageHeap::lohntSich(ordner.path()), f.lohnt) << f.fall;
    }
    EXPECT_FALSE(HugePageHeap::lohntSich(QStringLiteral("/gibt/es/nicht")));

    // A link to a large file counts nothing: sizes come from the folder's own files.
    QTemporaryDir ordner;
    QTemporaryDir anderswo;
    QFile gross(anderswo.filePath(QStringLiteral("gross.json")));
    ASSERT_TRUE(gross.open(QIODevice::WriteOnly) && gross.resize(4 * grenze));
    ASSERT_TRUE(QFile::link(gross.fileName(), ordner.filePath(QStringLiteral("projects.json"))));
    EXPECT_FALSE(HugePageHeap::lohntSich(ordner.path()));
}

} // namespace
} // namespace kx
