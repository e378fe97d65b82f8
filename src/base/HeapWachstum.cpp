#include "base/HeapWachstum.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kx {

namespace {

// Setting any heap parameter stops glibc's threshold for blocks of their own
// mapping from sliding up by itself; it is set to where it would slide.
constexpr int abbildungsSchwelle = 32 * 1024 * 1024;

bool vomBenutzerGesetzt(const char* umgebung, const char* tunable)
{
    return qEnvironmentVariableIsSet(umgebung) || qgetenv("GLIBC_TUNABLES").contains(tunable);
}

} // namespace

bool HeapWachstum::festlegen()
{
#ifdef __GLIBC__
    if (vomBenutzerGesetzt("MALLOC_TOP_PAD_", "glibc.malloc.top_pad") || mallopt(M_TOP_PAD, threadHeap) != 1)
        return false;
    if (!vomBenutzerGesetzt("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold"))
        mallopt(M_MMAP_THRESHOLD, abbildungsSchwelle);
    return true;
#else
    return false;
#endif
}

} // namespace kx
