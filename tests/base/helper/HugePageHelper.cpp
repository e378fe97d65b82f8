// Makes room on its heap for the data size given as its argument (none: no
// room), then prints whether the huge page heap is on, how much resident
// memory the room cost, and whether blocks allocated afterwards lie in
// memory marked for huge pages.
#include "base/HugePageHeap.h"
#include "support/HeapKarte.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char* argv[])
{
    const long vorher = kx::test::residentKb();
    if (argc > 1)
        kx::HugePageHeap::vorhalten(std::atoll(argv[1]));
    std::printf("aktiv=%s\n", kx::HugePageHeap::active() ? "ja" : "nein");
    std::printf("raumKostetMb=%ld\n", (kx::test::residentKb() - vorher) / 1024);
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
