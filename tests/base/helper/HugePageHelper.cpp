// Makes room on its heap for the data size given as its argument (none: no
// room), then prints whether the huge page heap is on, how much resident
// memory the room cost, and whether blocks allocated afterwards lie in
// memory marked for huge pages.
#include "base/HugePageHeap.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Whether the mapping that holds address is marked for huge pages ("hg").
// The mark does not depend on whether the kernel finds free huge pages at
// that moment.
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

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    const long vorher = residentKb();
    if (argc > 1)
        kx::HugePageHeap::vorhalten(std::atoll(argv[1]));
    std::printf("aktiv=%s\n", kx::HugePageHeap::active() ? "ja" : "nein");
    std::printf("raumKostetMb=%ld\n", (residentKb() - vorher) / 1024);
    // Blocks of the size a store's records take, 48 MB in all, used.
    std::vector<char*> blocks;
    for (int i = 0; i < 48; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(1u << 20)));
        std::memset(blocks.back(), 1, 1u << 20);
    }
    std::printf("grosseSeiten=%s\n", markedForHugePages(blocks.front()) && markedForHugePages(blocks.back()) ? "ja" : "nein");
    for (char* block : blocks)
        std::free(block);
    return 0;
}
