#include "base/HugePageHeap.h"
#include "TestOrte.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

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

} // namespace
} // namespace kx
