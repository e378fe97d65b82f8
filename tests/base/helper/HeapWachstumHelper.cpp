// Sets the heap's growth when given "festlegen", then lets a fresh thread
// allocate 2 MB in small blocks, as a decoding pool thread does (with
// "gross" after marking its heap for huge pages), and prints how much of the
// mapping that holds its blocks is writable and whether it is so marked.
#include "base/HeapWachstum.h"
#include "support/HeapKarte.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The size of the writable mapping that holds address, in MB.
long writableMb(const void* address)
{
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto wanted = reinterpret_cast<quintptr>(address);
    for (const QByteArray& line : f.readAll().split('\n')) {
        quintptr from = 0;
        quintptr to = 0;
        if (kx::test::heapKarte::bereich(line, from, to) && from <= wanted && wanted < to)
            return line.split(' ').value(1).startsWith("rw") ? long((to - from) >> 20) : -1;
    }
    return -1;
}

bool argument(int argc, char* argv[], const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argument(argc, argv, "festlegen"))
        std::printf("festgelegt=%s\n", kx::HeapWachstum::festlegen() ? "ja" : "nein");
    const bool gross = argument(argc, argv, "gross");
    long mb = -1;
    bool grosseSeiten = false;
    std::thread faden([&] {
        if (gross)
            kx::HeapWachstum::fadenHeapGross();
        std::vector<void*> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.push_back(std::malloc(1000));
            std::memset(blocks.back(), 1, 1000);
        }
        mb = writableMb(blocks.back());
        grosseSeiten = kx::test::markedForHugePages(blocks.back());
        for (void* block : blocks)
            std::free(block);
    });
    faden.join();
    std::printf("beschreibbarMb=%ld\n", mb);
    std::printf("grosseSeiten=%s\n", grosseSeiten ? "ja" : "nein");
    return 0;
}
