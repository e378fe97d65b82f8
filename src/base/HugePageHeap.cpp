#include "base/HugePageHeap.h"

#include <cstdlib>

#include <unistd.h>

namespace kx {

namespace {

constexpr char tunablesVariable[] = "GLIBC_TUNABLES";
constexpr char hugePageSetting[] = "glibc.malloc.hugetlb";
// Set only across the restart: a start that finds it never restarts again,
// even where the C library drops the tunables from the environment.
constexpr char restartMarker[] = "KONTORIX_HEAP_RESTART";

QByteArray currentTunables()
{
    return qgetenv(tunablesVariable);
}

bool namesSetting(const QByteArray& tunables)
{
    for (const QByteArray& entry : tunables.split(':'))
        if (entry.startsWith(hugePageSetting) && entry.mid(qsizetype(sizeof hugePageSetting) - 1).startsWith('='))
            return true;
    return false;
}

} // namespace

std::optional<QByteArray> HugePageHeap::tunablesWithHugePages(const QByteArray& tunables)
{
    if (namesSetting(tunables))
        return std::nullopt;
    const QByteArray setting = QByteArray(hugePageSetting) + "=1";
    return tunables.isEmpty() ? setting : tunables + ':' + setting;
}

void HugePageHeap::restartWithHugePages(char* argv[])
{
#ifdef __GLIBC__
    if (qEnvironmentVariableIsSet(restartMarker)) {
        qunsetenv(restartMarker); // programs started from here decide for themselves
        return;
    }
    const QByteArray before = currentTunables();
    const auto tunables = tunablesWithHugePages(before);
    if (!tunables)
        return;
    qputenv(tunablesVariable, *tunables);
    qputenv(restartMarker, "1");
    ::execv("/proc/self/exe", argv);
    // No restart: go on as started.
    qunsetenv(restartMarker);
    if (before.isEmpty())
        qunsetenv(tunablesVariable);
    else
        qputenv(tunablesVariable, before);
#else
    Q_UNUSED(argv);
#endif
}

bool HugePageHeap::active()
{
    for (const QByteArray& entry : currentTunables().split(':'))
        if (entry == QByteArray(hugePageSetting) + "=1")
            return true;
    return false;
}

} // namespace kx
