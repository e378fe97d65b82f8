// Makes room on its heap for the data size given as its argument (none: no
// room), then prints whether the huge page heap is on, how much resident
// memory the room cost, and whether blocks allocated afterwards lie in
// memory marked for huge pages.
#include "base/HugePageHeap.h"
#include "support/HeapKarte.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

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
    std::printf("grosseSeiten=%s\n", kx::test::markedForHugePages(blocks.front()) && kx::test::markedForHugePages(blocks.back()) ? "ja" : "nein");
    for (char* block : blocks)
        std::free(block);
    return 0;
}
