// Restarts itself with the huge page heap, then prints what the new start
// sees: the tunables, whether the huge page heap is on, the restart marker,
// its arguments and whether a large allocation is marked for huge pages.
#include "base/HugePageHeap.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the mapping that holds address is marked for huge pages ("hg"),
// which glibc does when its huge page setting is on. The mark does not depend
// on whether the kernel finds free huge pages at that moment.
bool markedForHugePages(const void* address)
{
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const auto wanted = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.endsWith(':') && !line.startsWith("VmFlags")) {
            bool okFrom = false;
            bool okTo = false;
            const quintptr from = line.left(dash).toULongLong(&okFrom, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(&okTo, 16);
            if (okFrom && okTo) {
                inside = from <= wanted && wanted < to;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:"))
            return (line + ' ').contains(" hg ");
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    kx::HugePageHeap::restartWithHugePages(argv);
    std::printf("tunables=%s\n", qgetenv("GLIBC_TUNABLES").constData());
    std::printf("aktiv=%s\n", kx::HugePageHeap::active() ? "ja" : "nein");
    std::printf("marker=%s\n", qEnvironmentVariableIsSet("KONTORIX_HEAP_RESTART") ? "ja" : "nein");
    for (int i = 1; i < argc; ++i)
        std::printf("arg=%s\n", argv[i]);
    const std::size_t size = 64u << 20;
    auto* block = static_cast<char*>(std::malloc(size));
    std::memset(block, 1, size);
    asm volatile("" : : "r"(block) : "memory"); // the block counts as used
    std::printf("grosseSeiten=%s\n", markedForHugePages(block) ? "ja" : "nein");
    std::free(block);
    return 0;
}
