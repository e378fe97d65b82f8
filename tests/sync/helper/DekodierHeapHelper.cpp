// Sets the heap's growth as the program does at start, then lets a job on
// the sync's decoding thread allocate 2 MB in small blocks, as decoding a
// document does, and prints whether the heap that holds them is marked for
// huge pages.
#include "base/HeapWachstum.h"
#include "support/HeapKarte.h"
#include "sync/ImHintergrund.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main()
{
    std::printf("festgelegt=%s\n", kx::HeapWachstum::festlegen() ? "ja" : "nein");
    auto arbeit = kx::imHintergrund(kx::dekodierFaden(), [] {
        std::vector<void*> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.push_back(std::malloc(1000));
            std::memset(blocks.back(), 1, 1000);
        }
        const bool gross = kx::test::markedForHugePages(blocks.back());
        for (void* block : blocks)
            std::free(block);
        return gross;
    });
    arbeit.waitForFinished();
    std::printf("grosseSeiten=%s\n", arbeit.takeResult().nehmen() ? "ja" : "nein");
    return 0;
}
