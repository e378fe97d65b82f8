#include "base/HugePageHeap.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

#include <dlfcn.h>
#include <unistd.h>

namespace kx {

namespace {

constexpr char tunablesVariable[] = "GLIBC_TUNABLES";
constexpr char hugePageSetting[] = "glibc.malloc.hugetlb";
// Set only across the restart: a start that finds it never restarts again,
// even where the C library drops the tunables from the environment. It holds
// the tunables as they were before ("-" when unset, else "+" and the text), so
// that programs started from here get the user's environment back.
constexpr char restartMarker[] = "KONTORIX_HEAP_RESTART";

bool restarted = false;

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

// Whether malloc is the C library's own. A sanitizer or another allocator
// put in front of it ignores glibc's tunables, so the setting then does nothing.
bool glibcAllocator()
{
#ifdef __GLIBC__
    void* const libc = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!libc)
        return false;
    void* const own = ::dlsym(libc, "malloc");
    ::dlclose(libc);
    return own && own == ::dlsym(RTLD_DEFAULT, "malloc");
#else
    return false;
#endif
}

void restoreTunables(const QByteArray& saved)
{
    if (saved.startsWith('+'))
        qputenv(tunablesVariable, saved.mid(1));
    else
        qunsetenv(tunablesVariable);
}

} // namespace

bool HugePageHeap::lohntSich(const QString& datenOrdner)
{
    qint64 summe = 0;
    // Sizes from the folder's entries: no file is opened, a link is not followed.
    for (const QFileInfo& datei : QDir(datenOrdner).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden)) {
        if (!datei.isSymLink())
            summe += datei.size();
    }
    return summe >= lohnendeDatenGroesse;
}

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
        // glibc has read its tunables by now; programs started from here
        // get the environment as the user set it and decide for themselves.
        const QByteArray before = qgetenv(restartMarker);
        restarted = namesSetting(currentTunables());
        restoreTunables(before);
        qunsetenv(restartMarker);
        return;
    }
    if (!glibcAllocator())
        return;
    const bool wasSet = qEnvironmentVariableIsSet(tunablesVariable);
    const QByteArray before = currentTunables();
    const auto tunables = tunablesWithHugePages(before);
    if (!tunables)
        return;
    const QByteArray saved = wasSet ? '+' + before : QByteArray("-");
    qputenv(tunablesVariable, *tunables);
    qputenv(restartMarker, saved);
    ::execv("/proc/self/exe", argv);
    // No restart: go on as started.
    restoreTunables(saved);
    qunsetenv(restartMarker);
#else
    Q_UNUSED(argv);
#endif
}

bool HugePageHeap::active()
{
    if (!glibcAllocator())
        return false;
    if (restarted)
        return true;
    for (const QByteArray& entry : currentTunables().split(':'))
        if (entry == QByteArray(hugePageSetting) + "=1")
            return true;
    return false;
}

} // namespace kx
