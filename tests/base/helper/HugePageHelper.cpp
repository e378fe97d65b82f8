// Restarts itself with the huge page heap, then prints what the new start
// sees: the tunables, whether the huge page heap is on, the restart marker, its arguments and whether a large
// allocation got huge pages.
#include "base/HugePageHeap.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long anonHugePagesKb()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("AnonHugePages:"))
            return line.mid(14).trimmed().split(' ').front().toLong();
    return -1;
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
    const long before = anonHugePagesKb();
    const std::size_t size = 64u << 20;
    auto* block = static_cast<char*>(std::malloc(size));
    std::memset(block, 1, size);
    asm volatile("" : : "r"(block) : "memory"); // the block counts as used
    std::printf("grosseSeiten=%s\n", anonHugePagesKb() > before ? "ja" : "nein");
    std::free(block);
    return 0;
}
